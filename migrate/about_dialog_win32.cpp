// The About box: closed by its OK button only (Esc, the Cancel command, does
// nothing here).
#include "common/dialog_win32.h"

#include "common/callback_guard_win32.h"
#include "migrate/main_dialog_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, nullptr)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) != IDOK) return FALSE;
        end_dialog(dialog, AboutResult::Ok);
        return TRUE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

AboutResult run_about_dialog(HWND owner) {
    return run_dialog<AboutResult>(IDD_ABOUT, owner, about_dialog_proc, nullptr);
}

}  // namespace vimbrel
