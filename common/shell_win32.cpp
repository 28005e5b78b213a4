#include "common/shell_win32.h"

#include <string>

namespace vimbrel {

namespace {

// Loaded once from the system directory (never from the program's own or
// the current directory) and kept until the process ends.
HMODULE shell_library() {
    static HMODULE library = [] {
        char dir[MAX_PATH];
        const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return HMODULE{};
        return LoadLibraryA((std::string(dir) + "\\shell32.dll").c_str());
    }();
    return library;
}

template <class Function>
Function shell_entry(const char* name) {
    HMODULE library = shell_library();
    if (!library) return nullptr;
    // Through void*: the entry's real type is the one asked for.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

BOOL shell_execute_ex(SHELLEXECUTEINFOA* info) {
    static const auto f = shell_entry<decltype(&ShellExecuteExA)>("ShellExecuteExA");
    if (f) return f(info);
    info->hInstApp = nullptr;  // the shell's "out of memory or resources"
    return FALSE;
}

HINSTANCE find_executable(const char* file, const char* directory, char* result) {
    static const auto f = shell_entry<decltype(&FindExecutableA)>("FindExecutableA");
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
    static const auto f = shell_entry<decltype(&DragFinish)>("DragFinish");
    if (f) f(drop);
}

}  // namespace vimbrel
