#include "menu/config_dialog_win32.h"

#include "common/dialog_win32.h"
#include "menu/help.h"
#include "menu/menu_window_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp config_help{help::file, help::menu_configuration, IDC_HELP_BUTTON};

constexpr INT_PTR ended_keep_open = 1;
constexpr INT_PTR ended_close = 0;

INT_PTR CALLBACK config_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (shared_dialog_message(dialog, msg, wp, lp, &config_help)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        // Close from the system menu, or Alt+F4, is Done.
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            const bool shift = (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
            EndDialog(dialog, shift ? ended_keep_open : ended_close);
        }
        // Cancel and Escape leave the dialog up.
        return TRUE;
    }
    return FALSE;
}

}  // namespace

ConfigEnd run_config_dialog(MenuWindow& w) {
    const INT_PTR r = run_dialog(IDD_MENU_CONFIGURATION, nullptr, config_dialog_proc, &w);
    return r == ended_keep_open ? ConfigEnd::KeepOpen : ConfigEnd::Close;
}

}  // namespace vimbrel
