// The desktop icons dialog: icons of the Pommick desktop onto a menu that
// exists, and on request off the desktop.
#include <windows.h>

#include "common/callback_guard_win32.h"

#include <string>
#include <vector>

#include "common/desktop_icons.h"
#include "common/dialog_win32.h"
#include "common/message_win32.h"
#include "common/pommick_rules.h"
#include "common/pommick_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "common/settings_names.h"
#include "common/ui_win32.h"
#include "migrate/help.h"
#include "migrate/migrate_app_win32.h"
#include "migrate/migration_dialog_win32.h"
#include "migrate/migration_messages.h"
#include "migrate/migrations.h"
#include "migrate/migrations_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp desktop_icons_help{migrate_help::file, migrate_help::desktop_icons,
                                        IDC_HELP_BUTTON};
// One tab stop lines the executables up.
constexpr int list_tab_stop = 60;  // dialog units

// The remove-after-migration box.
enum class Removal {
    // Each value is the button state that shows it, so set_removal can hand it to CheckDlgButton
    // unchanged.
    Off = BST_UNCHECKED,
    On = BST_CHECKED,
    Unavailable = BST_INDETERMINATE,  // the user would not have Pommick save first
};

struct DesktopIconsDialog {
    Win32Profile vimbrel{vimbrel_ini};
    Win32Profile pommick{pommick_ini};
    Removal removal = Removal::Off;
    // One Migrate, from Pommick closed to its restart.
    bool migrating = false;
    // Taken from the combo when Migrate is pressed: with removal the walk may start from a later
    // timer message, and it must write to the menu that was checked for an open window.
    std::string menu;
    PommickRoundTrip round_trip;  // with removal: from Pommick closed to its restart
    HCURSOR previous_cursor = nullptr;
};

void enable_migrate(HWND dialog, bool on) { enable_control(dialog, IDOK, on); }

// Record and box change together here, so later code can ask d.removal instead of the control.
void set_removal(HWND dialog, DesktopIconsDialog& d, Removal r) {
    d.removal = r;
    CheckDlgButton(dialog, IDC_DI_REMOVE, static_cast<UINT>(r));
}

// False when no icon can be migrated.
bool fill_list(HWND dialog, DesktopIconsDialog& d) {
    HWND list = GetDlgItem(dialog, IDC_DI_ICONS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const std::vector<DesktopEntry> entries = migratable_desktop_icons(d.pommick);
    for (const DesktopEntry& e : entries) {
        const std::string text = desktop_entry_text(e);
        const LRESULT i =
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // The entry carries the icon's desktop number, because its place in the list need not
        // match it. A negative result means the list box refused the text, so there is no entry to
        // tag.
        if (i >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(i), e.number);
    }
    // A freshly filled list has no selection, so there is nothing to migrate yet.
    enable_migrate(dialog, false);
    return !entries.empty();
}

// Pommick saves before the list is read, so that the list shows the desktop as it stands now. If
// the user declines, the list comes from the settings as last saved and removal stays unavailable.
// False makes the dialog procedure end the dialog as NotOpened.
bool on_init(HWND dialog, DesktopIconsDialog& d) {
    MessageBoxUi ui(dialog);
    if (!ask_before_saving_pommick(d.vimbrel, ui, migrate_messages::save_pommick_question)) {
        set_removal(dialog, d, Removal::Unavailable);
    } else {
        const Pommick p = locate_pommick();
        if (p.running) save_pommick_settings(dialog, p);
    }
    if (!fill_list(dialog, d)) {
        show_string_message(dialog, IDS_NO_DESKTOP, "", MessageIcon::Exclamation);
        return false;
    }
    const int stops[] = {list_tab_stop};
    SendDlgItemMessageA(dialog, IDC_DI_ICONS, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops));
    if (!fill_menu_combo(dialog, IDC_DI_MENU, d.vimbrel)) return false;
    show_room_text(dialog, IDC_DI_STATUS, d.vimbrel, combo_choice(dialog, IDC_DI_MENU));
    return true;
}

// Clearing the flag lets Cancel and Migrate work again and stops the WM_SETCURSOR handler from
// forcing the hourglass.
void end_migrate(DesktopIconsDialog& d) {
    d.migrating = false;
    SetCursor(d.previous_cursor);
}

// The walk from the last listed icon to the first: a removed icon's number
// goes to the desktop's last icon, whose entry (if listed) has been walked.
void migrate_selected(HWND dialog, DesktopIconsDialog& d) {
    const bool remove = d.removal == Removal::On;
    const LRESULT count = SendDlgItemMessageA(dialog, IDC_DI_ICONS, LB_GETCOUNT, 0, 0);
    {
        // Once the walk is over, the end of this block drops both locks before the room text is
        // read, Pommick is restarted and the list is filled again.
        const SettingsLock menus(vimbrel_ini);
        const SettingsLock desktop(pommick_ini);
        // The second lock is asked about only if the first is held, so the user gets at most one
        // message. Without both, nothing is written, and a Pommick closed for the removal is still
        // brought back.
        if (!held_or_told(dialog, menus, g_migrate.error_caption.c_str()) ||
            !held_or_told(dialog, desktop, g_migrate.error_caption.c_str())) {
            end_migrate(d);
            if (remove) end_pommick_round_trip(d.round_trip);
            return;
        }
        MenuWalk walk{d.menu, std::nullopt};
        // With icons 1 to 4 listed in order and 2 and 4 selected, 4 goes first, then 2, whose
        // number passes to the walked icon 3. Walking forward, removing 2 would turn icon 4 into
        // 2, and the stored number 4 would point at nothing.
        for (LRESULT i = count - 1; i >= 0; --i) {
            // Zero is an unselected entry and a negative result an error; both are passed over.
            if (SendDlgItemMessageA(dialog, IDC_DI_ICONS, LB_GETSEL, i, 0) <= 0) continue;
            const int k =
                static_cast<int>(SendDlgItemMessageA(dialog, IDC_DI_ICONS, LB_GETITEMDATA, i, 0));
            const MigratedIcon icon = read_desktop_icon(d.pommick, k);
            set_control_text(dialog, IDC_DI_STATUS, "Now migrating " + icon.program);
            const NewIcon added = add_icon_to_menu(d.vimbrel, walk, icon);
            // No change means the menu has no room, so later icons would not fit either. This icon
            // stays on the desktop; those migrated before it are kept.
            if (added.change == Change::None) {
                show_string_message(dialog, IDS_MENU_FULL, d.menu, MessageIcon::Stop);
                break;
            }
            // The icon is added to the menu before it leaves the desktop, and removal is tried
            // only after a successful add. A failure between the two leaves the icon in both
            // places rather than in neither.
            if (added.change == Change::Failed ||
                (remove && remove_desktop_icon(d.pommick, k, DesktopRemoval::MigrateUtility) ==
                               Change::Failed)) {
                show(dialog, migrate_messages::not_written);
                break;
            }
        }
    }
    show_room_text(dialog, IDC_DI_STATUS, d.vimbrel, d.menu);
    end_migrate(d);
    // fill_list below disables Migrate, and a disabled button holding the focus would leave the
    // keyboard without a target.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
    // Without removal the list and its selection are still true, so the same icons can go onto
    // another menu.
    if (!remove) return;
    end_pommick_round_trip(d.round_trip);
    // Removals have changed the numbers stored with the entries, so the list is built anew before
    // another Migrate can use them.
    if (!fill_list(dialog, d)) {
        show(dialog, migrate_messages::all_migrated);
        end_dialog(dialog, MigrationResult::Closed);
    }
}

// The round trip's step: the walk, the wait, or the end with nothing
// written (Pommick has been started again).
void migration_step(HWND dialog, DesktopIconsDialog& d, PommickTripStep step) {
    // Any other step means the wait goes on: migrating stays set and the next timer message brings
    // the next step.
    if (step == PommickTripStep::Rewrite) migrate_selected(dialog, d);
    if (step == PommickTripStep::Ended) end_migrate(d);
}

void migrate(HWND dialog, DesktopIconsDialog& d) {
    if (d.migrating) return;
    d.previous_cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    d.menu = combo_choice(dialog, IDC_DI_MENU);
    // The flag is not set yet, so the cursor is put back by hand, before the message box appears.
    if (menu_window_open(d.menu)) {
        SetCursor(d.previous_cursor);
        show(dialog, migrate_messages::menu_open);
        return;
    }
    d.migrating = true;
    // Unavailable counts as no removal: Pommick keeps running and the walk is done at once.
    if (d.removal != Removal::On) {
        migrate_selected(dialog, d);
        return;
    }
    // The first step may already be Rewrite or Ended, so it takes the same route as the steps from
    // the timer.
    migration_step(dialog, d, begin_pommick_round_trip(dialog, d.round_trip, locate_pommick()));
}

void on_command(HWND dialog, DesktopIconsDialog& d, WORD id, WORD code) {
    switch (id) {
    case IDC_DI_MENU:
        if (code == CBN_SELCHANGE)
            show_room_text(dialog, IDC_DI_STATUS, d.vimbrel, combo_choice(dialog, IDC_DI_MENU));
        break;
    case IDC_DI_ICONS:
        if (code == LBN_SELCHANGE)
            enable_migrate(dialog, SendDlgItemMessageA(dialog, id, LB_GETSELCOUNT, 0, 0) > 0);
        else if (code == LBN_SELCANCEL)
            enable_migrate(dialog, false);
        break;
    case IDC_DI_ALL:
    case IDC_DI_NONE: {
        const bool all = id == IDC_DI_ALL;
        if (SendDlgItemMessageA(dialog, IDC_DI_ICONS, LB_GETCOUNT, 0, 0) > 0)
            SendDlgItemMessageA(dialog, IDC_DI_ICONS, LB_SETSEL, all, -1);  // -1: every entry
        // LB_SETSEL sent by the program brings no LBN_SELCHANGE, so the button is set here.
        enable_migrate(dialog, all);
        break;
    }
    case IDC_DI_REMOVE:
        if (code != BN_CLICKED) break;
        // This state lasts as long as the dialog: a click explains it and leaves the box alone.
        if (d.removal == Removal::Unavailable)
            show(dialog, migrate_messages::removal_unavailable);
        else
            set_removal(dialog, d, d.removal == Removal::On ? Removal::Off : Removal::On);
        break;
    case IDOK:
        migrate(dialog, d);
        break;
    case IDCANCEL:
        // During the wait for Pommick the dialog stays: the wait itself
        // offers to stop after a while.
        if (!d.migrating) end_dialog(dialog, MigrationResult::Closed);
        break;
    }
}

// An exception must not pass into the system code that calls this procedure, so the handler turns
// it into a result. FALSE leaves a message to the dialog manager, as happens while no record is
// attached.
INT_PTR CALLBACK desktop_icons_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &desktop_icons_help)) return TRUE;
    DesktopIconsDialog* d = dialog_record<DesktopIconsDialog>(dialog);
    if (!d) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        if (!on_init(dialog, *d)) end_dialog(dialog, MigrationResult::NotOpened);
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, *d, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_TIMER:
        if (wp != pommick_wait_timer) return FALSE;
        migration_step(dialog, *d, pommick_round_trip_timer(dialog, d->round_trip, wp));
        return TRUE;
    case WM_SETCURSOR:
        if (!d->migrating) return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        // A dialog procedure passes the result of WM_SETCURSOR through DWLP_MSGRESULT. TRUE there
        // ends the processing; otherwise the default handling would bring the arrow back at the
        // next mouse move.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DESTROY:
        // The round trip may still be waiting on this window's timer, so it is told before the
        // record goes away.
        pommick_round_trip_window_gone(dialog, d->round_trip);
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

// The record can live on the stack because the modal run returns only after the dialog has closed.
MigrationResult run_desktop_icons_dialog(HWND owner) {
    DesktopIconsDialog d;
    return run_dialog<MigrationResult>(IDD_DESKTOP_ICONS, owner, desktop_icons_dialog_proc, &d);
}

}  // namespace vimbrel
