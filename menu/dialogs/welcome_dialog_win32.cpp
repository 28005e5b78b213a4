#include "menu/dialogs/welcome_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include "common/dialog_win32.h"
#include "menu/dialogs/about_dialog_win32.h"
#include "menu/help.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp welcome_help{help::file, help::welcome, IDC_HELP_BUTTON};

INT_PTR CALLBACK welcome_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &welcome_help)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;  // the focus on Continue, the default button
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_CONTINUE:
            end_dialog(dialog, WelcomeResult::Continue);
            return TRUE;
        case IDCANCEL:
            end_dialog(dialog, WelcomeResult::Cancel);
            return TRUE;
        case IDC_WELCOME_ABOUT:
            run_about_dialog(dialog);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

WelcomeResult run_welcome_dialog(HWND owner) {
    return run_dialog<WelcomeResult>(IDD_WELCOME, owner, welcome_dialog_proc, nullptr);
}

}  // namespace vimbrel
