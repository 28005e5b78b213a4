// The About box: closed by its OK button only (Esc, the Cancel command, does
// nothing here).
#include "common/dialog_win32.h"
#include "migrate/main_dialog_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

INT_PTR CALLBACK about_procedure(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (shared_dialog_message(dialog, msg, wp, lp, nullptr)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) != IDOK) return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void run_about_box(HWND owner) { run_dialog(IDD_ABOUT, owner, about_procedure, nullptr); }

}  // namespace vimbrel
