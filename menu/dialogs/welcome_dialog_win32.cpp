/*
 * Shows a modal dialog and returns the id of the button that ended it. The procedure keeps no
 * state, so run_dialog gets no record.
 */
#include "menu/dialogs/welcome_dialog_win32.h"

#include <windows.h>

#include "common/dialog_win32.h"
#include "menu/dialogs/about_dialog_win32.h"
#include "menu/help.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp welcome_help{help::file, help::welcome, IDC_HELP_BUTTON};

INT_PTR CALLBACK welcome_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (shared_dialog_message(dialog, msg, wp, lp, &welcome_help)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;  // the focus on Continue, the default button
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDC_CONTINUE:
        case IDCANCEL:
            // The command's id becomes the dialog's result; Escape comes as IDCANCEL too.
            EndDialog(dialog, LOWORD(wp));
            return TRUE;
        case IDC_WELCOME_ABOUT:
            // Opened over this dialog, which stays up so that the choice can still be made
            // afterwards.
            run_about_dialog(dialog);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

}  // namespace

int run_welcome_dialog() {
    return static_cast<int>(run_dialog(IDD_WELCOME, nullptr, welcome_dialog_proc, nullptr));
}

}  // namespace vimbrel
