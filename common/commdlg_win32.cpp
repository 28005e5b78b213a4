#include "common/commdlg_win32.h"

#include "common/system_library_win32.h"

namespace vimbrel {

namespace {

// Loaded at the first call of either and kept.
constinit SystemLibrary comdlg32("comdlg32.dll");

}  // namespace

BOOL get_open_file_name(OPENFILENAMEA* ofn) {
    static const auto f = comdlg32.entry<decltype(&GetOpenFileNameA)>("GetOpenFileNameA");
    return f ? f(ofn) : FALSE;
}

DWORD common_dialog_error() {
    static const auto f = comdlg32.entry<decltype(&CommDlgExtendedError)>("CommDlgExtendedError");
    // The library's own code for "could not be initialized".
    return f ? f() : CDERR_INITIALIZATION;
}

}  // namespace vimbrel
