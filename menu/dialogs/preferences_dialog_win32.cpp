#include "menu/dialogs/preferences_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include <string>

#include "common/dialog_win32.h"
#include "common/message_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "common/ui_win32.h"
#include "menu/dialogs/preferences.h"
#include "menu/help.h"
#include "menu/messages.h"
#include "menu/screen_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

// What the dialog keeps while it is up.
struct PreferencesDialog {
    // Borrowed from run_preferences_dialog, whose local it is; it lasts because that function
    // returns only after the modal dialog has ended.
    Profile& profile;
    Preferences fields;  // as read at the opening; OK reads the controls back into it
    // Set when the Sticky Menus warning needs no showing: Sticky Menus was
    // on at the opening, or the warning has been shown in this opening.
    bool sticky_warning_done = false;
};

constexpr DialogHelp preferences_help{help::file, help::preferences, IDC_HELP_BUTTON};

// The list's items, in the order of the methods they stand for.
constexpr const char* dos_icon_method_items[dos_icon_methods] = {"1", "2", "3"};

// Enables `dependent` as the check box `box` is checked.
void follow(HWND dialog, int box, int dependent) {
    enable_control(dialog, dependent, control_checked(dialog, box));
}

void on_init(HWND dialog, const PreferencesDialog& d) {
    const Preferences& r = d.fields;
    set_control_checked(dialog, IDC_CONFIRM_ADD, r.confirm_add_icon);
    set_control_checked(dialog, IDC_CONFIRM_REMOVE, r.confirm_remove);
    set_control_checked(dialog, IDC_CONFIRM_SAVE_POMMICK, r.confirm_save_pommick);
    CheckRadioButton(dialog, IDC_CAPTION_FILENAME, IDC_CAPTION_PATHNAME,
                     r.caption_full_pathname ? IDC_CAPTION_PATHNAME : IDC_CAPTION_FILENAME);
    set_control_checked(dialog, IDC_SHOW_CAPTION_HELP, r.show_caption_help);
    if (r.show_caption_help)
        SetDlgItemInt(dialog, IDC_CAPTION_HELP_DELAY, r.caption_help_delay, FALSE);
    follow(dialog, IDC_SHOW_CAPTION_HELP, IDC_CAPTION_HELP_DELAY);
    set_control_checked(dialog, IDC_SINGLE_CLICK, r.single_click_launch);
    set_control_checked(dialog, IDC_STICKY_MENUS, r.sticky_menus);
    set_control_checked(dialog, IDC_USE_3D, r.use_3d);
    set_control_checked(dialog, IDC_STAY_FOREGROUND, r.stay_foreground);
    set_control_checked(dialog, IDC_ICON_BORDERS, r.icon_borders);
    set_control_checked(dialog, IDC_SET_DOS_ICON, r.set_dos_icon);
    for (const char* item : dos_icon_method_items)
        SendDlgItemMessageA(dialog, IDC_DOS_ICON_METHOD, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(item));
    // Method 0 (none) is index -1: no item selected.
    SendDlgItemMessageA(dialog, IDC_DOS_ICON_METHOD, CB_SETCURSEL,
                        static_cast<WPARAM>(r.dos_icon_method - 1), 0);
    follow(dialog, IDC_SET_DOS_ICON, IDC_DOS_ICON_METHOD);
    follow(dialog, IDC_STICKY_MENUS, IDC_STAY_FOREGROUND);
}

void on_sticky_menus(HWND dialog, PreferencesDialog& d) {
    follow(dialog, IDC_STICKY_MENUS, IDC_STAY_FOREGROUND);
    if (d.sticky_warning_done || !control_checked(dialog, IDC_STICKY_MENUS)) return;
    d.sticky_warning_done = true;
    show(dialog, messages::sticky_warning);
}

// The controls as OK stores them. Disabled controls count as they stand.
Preferences read_controls(HWND dialog, Preferences r) {
    r.confirm_add_icon = control_checked(dialog, IDC_CONFIRM_ADD);
    r.confirm_remove = control_checked(dialog, IDC_CONFIRM_REMOVE);
    r.confirm_save_pommick = control_checked(dialog, IDC_CONFIRM_SAVE_POMMICK);
    r.caption_full_pathname = control_checked(dialog, IDC_CAPTION_PATHNAME);
    r.show_caption_help = control_checked(dialog, IDC_SHOW_CAPTION_HELP);
    r.caption_help_delay = delay_of_field(control_text(dialog, IDC_CAPTION_HELP_DELAY));
    r.single_click_launch = control_checked(dialog, IDC_SINGLE_CLICK);
    r.sticky_menus = control_checked(dialog, IDC_STICKY_MENUS);
    r.use_3d = control_checked(dialog, IDC_USE_3D);
    r.stay_foreground = control_checked(dialog, IDC_STAY_FOREGROUND);
    r.icon_borders = control_checked(dialog, IDC_ICON_BORDERS);
    r.set_dos_icon = control_checked(dialog, IDC_SET_DOS_ICON);
    // CB_ERR (none selected) gives method 0.
    r.dos_icon_method =
        static_cast<int>(SendDlgItemMessageA(dialog, IDC_DOS_ICON_METHOD, CB_GETCURSEL, 0, 0)) + 1;
    return r;
}

void on_ok(HWND dialog, PreferencesDialog& d) {
    d.fields = read_controls(dialog, d.fields);
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(dialog, lock, captions::error)) return;
    if (write_preferences(d.profile, d.fields) == Change::Failed) {
        show(dialog, messages::preferences_not_saved);
        return;
    }
    end_dialog(dialog, PreferencesResult::Saved);
}

INT_PTR CALLBACK preferences_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &preferences_help)) return TRUE;
    PreferencesDialog* d = dialog_record<PreferencesDialog>(dialog);
    switch (msg) {
    case WM_INITDIALOG:
        keep_dialog_by_its_owner(dialog, IDD_PREFERENCES);
        on_init(dialog, *d);
        return TRUE;  // the focus where the dialog manager puts it
    case WM_COMMAND:
        if (!d) return FALSE;
        switch (LOWORD(wp)) {
        case IDC_SHOW_CAPTION_HELP:
            follow(dialog, IDC_SHOW_CAPTION_HELP, IDC_CAPTION_HELP_DELAY);
            return TRUE;
        case IDC_SET_DOS_ICON:
            follow(dialog, IDC_SET_DOS_ICON, IDC_DOS_ICON_METHOD);
            return TRUE;
        case IDC_STICKY_MENUS:
            on_sticky_menus(dialog, *d);
            return TRUE;
        case IDOK:
            on_ok(dialog, *d);
            return TRUE;
        case IDCANCEL:
            end_dialog(dialog, PreferencesResult::Cancel);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

PreferencesResult run_preferences_dialog(HWND owner) {
    Win32Profile profile(vimbrel_ini);
    PreferencesDialog d{profile, read_preferences(profile)};
    d.sticky_warning_done = d.fields.sticky_menus;
    return run_dialog<PreferencesResult>(IDD_PREFERENCES, owner, preferences_dialog_proc, &d);
}

bool run_confirm_save_pommick() {
    Win32Profile profile(vimbrel_ini);
    MessageBoxUi ui(nullptr);
    return confirm_save_pommick(profile, ui);
}

}  // namespace vimbrel
