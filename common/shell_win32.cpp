#include "common/shell_win32.h"

#include "common/system_library_win32.h"

namespace vimbrel {

namespace {

// Loaded at the first call of any of these and kept.
constinit SystemLibrary shell32("shell32.dll");

}  // namespace

BOOL shell_execute_ex(SHELLEXECUTEINFOA* info) {
    static const auto f = shell32.entry<decltype(&ShellExecuteExA)>("ShellExecuteExA");
    if (f) return f(info);
    info->hInstApp = nullptr;  // the shell's "out of memory or resources"
    return FALSE;
}

HINSTANCE find_executable(const char* file, const char* directory, char* result) {
    static const auto f = shell32.entry<decltype(&FindExecutableA)>("FindExecutableA");
    if (f) return f(file, directory, result);
    if (result) result[0] = '\0';
    return nullptr;
}

// What the shell's DragAcceptFiles does, without loading the shell for it at
// every open of a sticky menu: the style is what senders of files look for.
void drag_accept_files(HWND hwnd, BOOL accept) {
    const LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_EXSTYLE);
    const LONG_PTR want = accept ? style | WS_EX_ACCEPTFILES : style & ~LONG_PTR{WS_EX_ACCEPTFILES};
    if (want != style) SetWindowLongPtrA(hwnd, GWL_EXSTYLE, want);
}

void drag_finish(HDROP drop) {
    static const auto f = shell32.entry<decltype(&DragFinish)>("DragFinish");
    if (f) f(drop);
}

}  // namespace vimbrel
