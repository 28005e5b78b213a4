#include "menu/dialogs/about_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include "common/dialog_win32.h"
#include "menu/screen_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, nullptr)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        keep_dialog_by_its_owner(dialog, IDD_ABOUT);
        return TRUE;  // the focus on OK, the default button
    case WM_COMMAND:
        // Only OK closes it: Escape and the system's close come as IDCANCEL.
        if (LOWORD(wp) == IDOK) end_dialog(dialog, AboutResult::Ok);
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
