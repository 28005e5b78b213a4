// Shows one message box, as a program under test would, and exits with the
// id of the button that closed it. Command line: STYLE CAPTION TEXT (STYLE in
// decimal, MB_* bits).
#include <windows.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 4) return 255;
    UINT style = static_cast<UINT>(std::strtoul(argv[1], nullptr, 10));
    return MessageBoxA(nullptr, argv[3], argv[2], style);
}
