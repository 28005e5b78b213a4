// The new menu dialog: a whole Program Manager group becomes a new menu with
// its own desktop icon, at a point the user picks on the screen.
#include <windows.h>

#include "common/callback_guard_win32.h"

#include <algorithm>
#include <string>

#include "common/dialog_win32.h"
#include "common/expand_directions.h"
#include "common/handles_win32.h"
#include "common/icon_file_win32.h"
#include "common/icon_source_rule_win32.h"
#include "common/message_win32.h"
#include "common/pommick_rules.h"
#include "common/pommick_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "common/settings_names.h"
#include "common/ui_win32.h"
#include "migrate/group_text.h"
#include "migrate/help.h"
#include "migrate/location_picker_win32.h"
#include "migrate/migrate_app_win32.h"
#include "migrate/migration_dialog_win32.h"
#include "migrate/migration_messages.h"
#include "migrate/migrations.h"
#include "migrate/migrations_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp new_menu_help{migrate_help::file, migrate_help::new_menu, IDC_HELP_BUTTON};
// The icon file field holds what a reader's 255-byte buffer takes.
constexpr int icon_file_max = 254;

struct NewMenuDialog {
    Win32Profile vimbrel{vimbrel_ini};
    Win32Profile pommick{pommick_ini};
    int expand = IDC_EXPAND_LEFT;
    int icon_index = 0;
    int icon_count = 0;  // at the last preview
    OwnedIcon preview;
    bool ending = false;  // the dialog goes: the icon field's loss of focus tells nothing
    // One migration, from the location picked to the reset.
    bool migrating = false;
    std::string name;
    POINT point{};
    PommickRoundTrip round_trip;  // from Pommick closed to its restart
    HCURSOR previous_cursor = nullptr;
};

void show_preview(HWND dialog, NewMenuDialog& d) {
    const std::string file = control_text(dialog, IDC_NM_ICON_FILE, icon_file_max);
    d.icon_count = count_file_icons(file).count;
    OwnedIcon icon(load_file_icon(file, d.icon_index));
    SendDlgItemMessageA(dialog, IDC_NM_PREVIEW, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()),
                        0);
    d.preview = std::move(icon);  // the one shown before goes now
}

void step_icon(HWND dialog, NewMenuDialog& d, int by) {
    if (by < 0)
        d.icon_index = std::max(d.icon_index - 1, 0);
    else
        d.icon_index = std::max(0, std::min(d.icon_index + 1, d.icon_count - 1));
    show_preview(dialog, d);
}

// The field's start: VIMBREL.EXE beside the utility. Its change makes the
// index 0 and shows that icon.
void put_default_icon_file(HWND dialog) {
    set_control_text(dialog, IDC_NM_ICON_FILE, menu_program_beside(own_program_path()));
}

// A direction button's id is the direction stored as "Expand", as the menu
// program reads it.
static_assert(IDC_EXPAND_LEFT == expand_left && IDC_EXPAND_RIGHT == expand_right &&
              IDC_EXPAND_TOP == expand_top && IDC_EXPAND_BOTTOM == expand_bottom);

void check_direction(HWND dialog, NewMenuDialog& d, int id) {
    // The direction buttons' ids run from Left to Bottom without a gap.
    CheckRadioButton(dialog, IDC_EXPAND_LEFT, IDC_EXPAND_BOTTOM, id);
    d.expand = id;
}

bool on_init(HWND dialog, NewMenuDialog& d) {
    MessageBoxUi ui(dialog);
    if (!ask_before_saving_pommick(d.vimbrel, ui, migrate_messages::new_menu_question))
        return false;
    if (!fill_group_combo(dialog, IDC_NM_GROUP)) return false;
    SendDlgItemMessageA(dialog, IDC_NM_NAME, EM_LIMITTEXT, menu_name_max, 0);
    SendDlgItemMessageA(dialog, IDC_NM_ICON_FILE, EM_LIMITTEXT, icon_file_max, 0);
    check_direction(dialog, d, IDC_EXPAND_LEFT);
    put_default_icon_file(dialog);
    step_icon(dialog, d, 1);  // the menu program's own menu icon, its second
    return true;
}

void set_busy(HWND dialog, NewMenuDialog& d, bool busy) {
    d.migrating = busy;
    enable_control(dialog, IDOK,
                   !busy && SendDlgItemMessageA(dialog, IDC_NM_NAME, EM_LINELENGTH, 0, 0) > 0);
}

// After the migration, or when it stopped before writing: Pommick back, the
// dialog ready for the next group.
void end_migration(HWND dialog, NewMenuDialog& d, bool reset) {
    end_pommick_round_trip(d.round_trip);
    if (reset) {
        set_control_text(dialog, IDC_NM_NAME, "");
        check_direction(dialog, d, IDC_EXPAND_LEFT);
        put_default_icon_file(dialog);
    }
    set_busy(dialog, d, false);
    SetCursor(d.previous_cursor);
}

// The group's items onto the new menu, which is not open anywhere, but an
// adder may write into it: under the lock.
void add_group_items(HWND dialog, NewMenuDialog& d, const std::string& reply) {
    const SettingsLock menus(vimbrel_ini);
    if (!held_or_told(dialog, menus, g_migrate.error_caption.c_str())) return;
    MenuWalk walk{d.name, std::nullopt};
    for (std::string_view line : group_item_lines(reply)) {
        const GroupItem item = parse_item_line(line, file_exists);
        const NewIcon added = add_icon_to_menu(d.vimbrel, walk, icon_of_group_item(item));
        if (added.change == Change::None) {
            show_string_message(dialog, IDS_MENU_FULL, d.name, MessageIcon::Stop);
            return;
        }
        if (added.change == Change::Failed) {
            show(dialog, migrate_messages::not_written);
            return;
        }
    }
}

// Pommick has gone: the desktop icon and the menu, together or not at all,
// then the group's items.
void write_new_menu_now(HWND dialog, NewMenuDialog& d) {
    const std::string own = own_program_path();
    std::string dir = directory_of_path(own);
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    const NewDesktopIcon icon =
        new_menu_desktop_icon(dir, d.name, control_text(dialog, IDC_NM_ICON_FILE, icon_file_max),
                              d.icon_index, d.point.x, d.point.y);
    {
        const SettingsLock menus(vimbrel_ini);
        const SettingsLock desktop(pommick_ini);
        if (!held_or_told(dialog, menus, g_migrate.error_caption.c_str()) ||
            !held_or_told(dialog, desktop, g_migrate.error_caption.c_str())) {
            end_migration(dialog, d, false);
            return;
        }
        if (write_new_menu_and_icon(d.vimbrel, d.pommick, d.name, d.expand, icon) != Change::Made) {
            show(dialog, migrate_messages::new_menu_not_written);
            end_migration(dialog, d, false);
            return;
        }
    }
    // The request is made without the lock: a server may take its bound
    // to answer, and no other program must wait for it.
    bool out_of_memory = false;
    const std::string reply =
        request_group(dialog, combo_choice(dialog, IDC_NM_GROUP), out_of_memory);
    if (out_of_memory) show(dialog, migrate_messages::out_of_memory);
    add_group_items(dialog, d, reply);
    end_migration(dialog, d, true);
}

// The round trip's step: the writes, the wait (Migrate greyed), or the end
// with nothing written (Pommick has been started again).
void migration_step(HWND dialog, NewMenuDialog& d, PommickTripStep step) {
    if (step == PommickTripStep::Rewrite) write_new_menu_now(dialog, d);
    if (step == PommickTripStep::Wait) set_busy(dialog, d, true);
    if (step == PommickTripStep::Ended) end_migration(dialog, d, false);
}

const Message* name_refused(MigratedMenuName answer) {
    switch (answer) {
    case MigratedMenuName::Free:
        return nullptr;
    case MigratedMenuName::Exists:
        return &migrate_messages::menu_exists;
    case MigratedMenuName::Quote:
        return &migrate_messages::menu_name_quote;
    case MigratedMenuName::FixedSection:
        return &migrate_messages::menu_name_reserved;
    }
    return nullptr;
}

void migrate(HWND dialog, NewMenuDialog& d) {
    if (d.migrating) return;
    d.name = control_text(dialog, IDC_NM_NAME, menu_name_max);
    if (d.name.empty()) return;
    if (const Message* refused = name_refused(check_migrated_menu_name(d.vimbrel, d.name))) {
        show(dialog, *refused);
        SetFocus(GetDlgItem(dialog, IDC_NM_NAME));
        return;
    }
    if (run_location_picker_dialog(dialog, d.point) != LocationPickerResult::Picked) return;
    d.previous_cursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    // Migrate is refused from here on; its button goes grey only when the
    // dialog has to wait for Pommick (without a wait the whole migration
    // runs before the dialog is drawn again).
    d.migrating = true;
    migration_step(dialog, d, begin_pommick_round_trip(dialog, d.round_trip, locate_pommick()));
}

void on_command(HWND dialog, NewMenuDialog& d, WORD id, WORD code) {
    switch (id) {
    case IDC_NM_ICON_FILE:
        if (code == EN_CHANGE) {
            d.icon_index = 0;
            show_preview(dialog, d);
        } else if (code == EN_KILLFOCUS && !d.ending && d.icon_count == 0) {
            d.icon_index = 0;
            show(dialog, migrate_messages::no_icons_in_file);
        }
        break;
    case IDC_NM_PREV:
        step_icon(dialog, d, -1);
        break;
    case IDC_NM_NEXT:
        step_icon(dialog, d, 1);
        break;
    case IDC_NM_NAME:
        if (code == EN_CHANGE) set_busy(dialog, d, d.migrating);
        break;
    case IDC_EXPAND_LEFT:
    case IDC_EXPAND_RIGHT:
    case IDC_EXPAND_TOP:
    case IDC_EXPAND_BOTTOM:
        d.expand = id;
        break;
    case IDOK:
        migrate(dialog, d);
        break;
    case IDCANCEL:
        // During the wait for Pommick the dialog stays: the wait itself
        // offers to stop after a while, and the rewrite must not be cut off.
        if (d.migrating) break;
        d.ending = true;
        end_dialog(dialog, MigrationResult::Closed);
        break;
    }
}

INT_PTR CALLBACK new_menu_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &new_menu_help)) return TRUE;
    NewMenuDialog* d = dialog_record<NewMenuDialog>(dialog);
    if (!d) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        if (!on_init(dialog, *d)) {
            d->ending = true;
            end_dialog(dialog, MigrationResult::NotOpened);
        }
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, *d, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_TIMER:
        if (wp != pommick_wait_timer) return FALSE;
        migration_step(dialog, *d, pommick_round_trip_timer(dialog, d->round_trip, wp));
        return TRUE;
    case WM_SETCURSOR:
        // The wait cursor stays while the dialog waits for Pommick.
        if (!d->migrating) return FALSE;
        SetCursor(LoadCursorA(nullptr, IDC_WAIT));
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_DESTROY:
        d->ending = true;
        pommick_round_trip_window_gone(dialog, d->round_trip);
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

MigrationResult run_new_menu_dialog(HWND owner) {
    NewMenuDialog d;
    return run_dialog<MigrationResult>(IDD_NEW_MENU, owner, new_menu_dialog_proc, &d);
}

}  // namespace vimbrel
