#include "migrate/main_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include "common/ctl3d_win32.h"
#include "common/dialog_win32.h"
#include "common/help_win32.h"
#include "migrate/help.h"
#include "migrate/main_choices.h"
#include "migrate/migrate_app_win32.h"
#include "migrate/migrations_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp main_help{migrate_help::file, migrate_help::main_dialog, IDC_HELP_BUTTON};

// start_choices gives GroupIcons or FromDesktop, so show_choices does not meet the 0 that stands
// for None.
int choice_id(MainChoice c) {
    switch (c) {
    case MainChoice::GroupIcons:
        return IDC_GROUP_ICONS;
    case MainChoice::FromDesktop:
        return IDC_FROM_DESKTOP;
    case MainChoice::NewMenu:
        return IDC_GROUP_NEW_MENU;
    case MainChoice::None:
        break;
    }
    return 0;
}

// The choices as start-up leaves them.
void show_choices(HWND dialog, const MainChoices& c) {
    CheckRadioButton(dialog, IDC_FROM_DESKTOP, IDC_GROUP_NEW_MENU, choice_id(c.checked));
    enable_control(dialog, IDC_GROUP_ICONS, c.progman_enabled);
    enable_control(dialog, IDC_GROUP_NEW_MENU, c.progman_enabled);
}

// The DDEML client is made once the dialog's first picture is out: painted
// pixels reach the screen when the thread next waits for messages (under
// Wine), so the start waits for a timer rather than following the paint.
constexpr UINT_PTR dde_timer_id = 1;

void migrate(HWND dialog) {
    // A failed start leaves the desktop choice alone checked: Migrate opens
    // that one.
    start_dde_once();
    switch (migrate_choice(control_checked(dialog, IDC_GROUP_ICONS),
                           control_checked(dialog, IDC_FROM_DESKTOP),
                           control_checked(dialog, IDC_GROUP_NEW_MENU))) {
    case MainChoice::GroupIcons:
        run_group_icons_dialog(dialog);
        break;
    case MainChoice::FromDesktop:
        run_desktop_icons_dialog(dialog);
        break;
    case MainChoice::NewMenu:
        run_new_menu_dialog(dialog);
        break;
    case MainChoice::None:
        break;
    }
}

void open_main_help(HWND dialog) {
    open_help(dialog, migrate_help::file, migrate_help::main_dialog);
}

INT_PTR on_command(HWND dialog, WPARAM wp) {
    switch (LOWORD(wp)) {
    case IDOK:
        migrate(dialog);
        return TRUE;
    case IDC_ABOUT:
        run_about_dialog(dialog);
        return TRUE;
    case IDCANCEL:
        DestroyWindow(dialog);
        return TRUE;  // Exit, and Esc
    }
    return FALSE;
}

INT_PTR CALLBACK main_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    // F1 (WM_HELP on Win32) and the Help button.
    if (shared_dialog_message(dialog, msg, wp, lp, &main_help)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        show_choices(dialog, start_choices(true));
        return TRUE;
    case WM_PAINT:
        if (!g_migrate.dde_tried) SetTimer(dialog, dde_timer_id, USER_TIMER_MINIMUM, nullptr);
        return FALSE;  // painted by the dialog's own handling
    case WM_TIMER:
        if (wp != dde_timer_id) return FALSE;
        KillTimer(dialog, dde_timer_id);
        start_dde_once();
        return TRUE;
    case WM_COMMAND:
        return on_command(dialog, wp);
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        g_migrate.main_dialog = nullptr;
        PostQuitMessage(0);
        return TRUE;
    case WM_KEYDOWN:
        if (wp != VK_F1) return FALSE;
        open_main_help(dialog);
        return TRUE;
    case WM_SYSCOLORCHANGE:
        ctl3d_color_change(g_migrate.ctl3d);
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

HWND create_main_dialog(HINSTANCE instance) {
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, main_dialog_proc, 0);
}

void main_dialog_without_progman(HWND dialog) { show_choices(dialog, start_choices(false)); }

}  // namespace vimbrel
