#include "common/commdlg_win32.h"

#include <string>

namespace vimbrel {

namespace {

// Loaded once from the system directory (never from the program's own or
// the current directory) and kept until the process ends.
HMODULE commdlg_library() {
    static HMODULE library = [] {
        char dir[MAX_PATH];
        const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return HMODULE{};
        return LoadLibraryA((std::string(dir) + "\\comdlg32.dll").c_str());
    }();
    return library;
}

template <class Function>
Function commdlg_entry(const char* name) {
    HMODULE library = commdlg_library();
    if (!library) return nullptr;
    // Through void*: the entry's real type is the one asked for.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

BOOL get_open_file_name(OPENFILENAMEA* ofn) {
    static const auto f = commdlg_entry<decltype(&GetOpenFileNameA)>("GetOpenFileNameA");
    return f ? f(ofn) : FALSE;
}

DWORD common_dialog_error() {
    static const auto f = commdlg_entry<decltype(&CommDlgExtendedError)>("CommDlgExtendedError");
    // The library's own code for "could not be initialized".
    return f ? f() : CDERR_INITIALIZATION;
}

}  // namespace vimbrel
