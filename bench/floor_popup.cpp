// The floors of the benchmarks: the least a program can do to show a popup
// of a menu's size and paint its cells, and to start a program when clicked.
//   X Y CELLS                 paint benchmark: a popup of CELLS cells at X,Y
//   launch X Y CELLS COMMAND  launch benchmark: the same popup; the release
//                             of a left click starts COMMAND at once
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int g_cells = 27;
const char* g_command = nullptr;  // started on a click, in launch mode

void start_command() {
    std::string line = g_command;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
    HBRUSH dark = CreateSolidBrush(RGB(128, 128, 128));
    for (int k = 0; k < g_cells; ++k) {
        RECT cell{40 * k, 0, 40 * k + 40, 40};
        FillRect(dc, &cell, dark);
        RECT inner{cell.left + 1, 1, cell.right - 1, 39};
        FillRect(dc, &inner, face);
    }
    DeleteObject(face);
    DeleteObject(dark);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK floor_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_LBUTTONUP:
        if (g_command) start_command();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR cmd, int) {
    int x = 0, y = 0, used = 0;
    if (std::strncmp(cmd, "launch ", 7) == 0) {
        std::sscanf(cmd + 7, "%d %d %d %n", &x, &y, &g_cells, &used);
        g_command = cmd + 7 + used;
    } else {
        std::sscanf(cmd, "%d %d %d", &x, &y, &g_cells);
    }
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = floor_proc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BenchFloor";
    RegisterClassA(&wc);
    CreateWindowExA(0, "BenchFloor", "floor", WS_POPUP | WS_VISIBLE, x, y, 40 * g_cells, 40,
                    nullptr, nullptr, inst, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
