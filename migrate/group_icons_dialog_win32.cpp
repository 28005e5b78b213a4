// The group icons dialog: chosen items of a Program Manager group onto a menu
// that exists.
#include <windows.h>

#include "common/callback_guard_win32.h"

#include <string>
#include <string_view>
#include <vector>

#include "common/dialog_win32.h"
#include "common/message_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "migrate/group_text.h"
#include "migrate/help.h"
#include "migrate/migrate_app_win32.h"
#include "migrate/migration_dialog_win32.h"
#include "migrate/migration_messages.h"
#include "migrate/migrations.h"
#include "migrate/migrations_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp group_icons_help{migrate_help::file, migrate_help::group_icons,
                                      IDC_HELP_BUTTON};

struct GroupIconsDialog {
    Win32Profile vimbrel{vimbrel_ini};
    std::string reply;                    // the chosen group's reply
    // These are views into reply, so any change to reply invalidates them. Entry i matches line i
    // only while the list box does not sort.
    std::vector<std::string_view> lines;  // its item lines; entry i of the list is line i
};

void enable_migrate(HWND dialog, bool on) { enable_control(dialog, IDOK, on); }

void choose_group(HWND dialog, GroupIconsDialog& d) {
    HWND list = GetDlgItem(dialog, IDC_GI_ITEMS);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // The views go before the text they point into.
    d.lines.clear();
    d.reply.clear();
    const std::string group = combo_choice(dialog, IDC_GI_GROUP);
    if (!group.empty()) {
        bool out_of_memory = false;
        d.reply = request_group(dialog, group, out_of_memory);
        if (out_of_memory) show(dialog, migrate_messages::out_of_memory);
        // The views are taken from the stored reply, not from a temporary. The first line is the
        // group's own and gives the item count: if it says 2 and five lines follow, two are
        // listed.
        d.lines = group_item_lines(d.reply);
    }
    // A big group is listed without a repaint per item.
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    for (std::string_view line : d.lines) {
        // A line beginning "Notes, old", in its quotes is listed as Notes, old: the quoted comma
        // does not split the field. The caption is cut to 60 bytes for the list only; migrate
        // parses the whole line again.
        const std::string caption = list_caption(line);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    // Turning redraw on again does not paint what was added meanwhile.
    InvalidateRect(list, nullptr, TRUE);
    enable_migrate(dialog, false);
}

// Choosing a combo entry by program sends no CBN_SELCHANGE, so the room text and the first group's
// items are filled in here. False, when either combo cannot be filled, closes the dialog as
// NotOpened.
bool on_init(HWND dialog, GroupIconsDialog& d) {
    if (!fill_menu_combo(dialog, IDC_GI_MENU, d.vimbrel)) return false;
    show_room_text(dialog, IDC_GI_STATUS, d.vimbrel, combo_choice(dialog, IDC_GI_MENU));
    if (!fill_group_combo(dialog, IDC_GI_GROUP)) return false;
    choose_group(dialog, d);
    return true;
}

void select_all(HWND dialog, GroupIconsDialog& d, bool on) {
    // With nothing listed, Migrate stays disabled as choose_group left it.
    if (d.lines.empty()) return;
    SendDlgItemMessageA(dialog, IDC_GI_ITEMS, LB_SETSEL, on, -1);  // -1: every item
    enable_migrate(dialog, on);
}

void migrate(HWND dialog, GroupIconsDialog& d) {
    WaitCursor waiting;
    const std::string menu = combo_choice(dialog, IDC_GI_MENU);
    if (menu_window_open(menu)) {
        show(dialog, migrate_messages::menu_open);
        return;
    }
    // One lock covers the whole walk and the room text after it, so the menu's entries are added
    // under a single hold. Without it nothing is written.
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(dialog, lock, g_migrate.error_caption.c_str())) return;
    MenuWalk walk{menu, std::nullopt};
    // Nothing is removed from the group, so the walk can go forward and add icons in list order.
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        if (SendDlgItemMessageA(dialog, IDC_GI_ITEMS, LB_GETSEL, i, 0) <= 0) continue;
        // A command of notepad.exe a.txt splits at the blank into program and argument, unless a
        // file with that whole name exists; then all of it is the program.
        const GroupItem item = parse_item_line(d.lines[i], file_exists);
        set_control_text(dialog, IDC_GI_STATUS, "Now migrating " + item.caption);
        const NewIcon added = add_icon_to_menu(d.vimbrel, walk, icon_of_group_item(item));
        // The menu is full. Items added so far stay, and the rest are not tried.
        if (added.change == Change::None) {
            show_string_message(dialog, IDS_MENU_FULL, menu, MessageIcon::Stop);
            break;
        }
        if (added.change == Change::Failed) {
            show(dialog, migrate_messages::not_written);
            break;
        }
    }
    show_room_text(dialog, IDC_GI_STATUS, d.vimbrel, menu);
    // The selection stays after a migration. With the focus on Cancel, the space bar closes the
    // dialog instead of adding the same items again.
    SetFocus(GetDlgItem(dialog, IDCANCEL));
}

void on_command(HWND dialog, GroupIconsDialog& d, WORD id, WORD code) {
    switch (id) {
    case IDC_GI_GROUP:
        if (code == CBN_SELCHANGE) choose_group(dialog, d);
        break;
    case IDC_GI_MENU:
        if (code == CBN_SELCHANGE)
            show_room_text(dialog, IDC_GI_STATUS, d.vimbrel, combo_choice(dialog, IDC_GI_MENU));
        break;
    case IDC_GI_ITEMS:
        if (code == LBN_SELCHANGE)
            enable_migrate(dialog, SendDlgItemMessageA(dialog, id, LB_GETSELCOUNT, 0, 0) > 0);
        else if (code == LBN_SELCANCEL)
            enable_migrate(dialog, false);
        break;
    case IDC_GI_ALL:
        select_all(dialog, d, true);
        break;
    case IDC_GI_NONE:
        select_all(dialog, d, false);
        break;
    case IDOK:
        migrate(dialog, d);
        break;
    case IDCANCEL:
        end_dialog(dialog, MigrationResult::Closed);
        break;
    }
}

// No timer or cursor handling is needed here: a migration starts and ends within one WM_COMMAND.
// Exceptions are stopped at this boundary because the caller is system code.
INT_PTR CALLBACK group_icons_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &group_icons_help)) return TRUE;
    GroupIconsDialog* d = dialog_record<GroupIconsDialog>(dialog);
    if (!d) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        if (!on_init(dialog, *d)) end_dialog(dialog, MigrationResult::NotOpened);
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, *d, LOWORD(wp), HIWORD(wp));
        return TRUE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

// The record outlives the dialog, since run_dialog returns only once the modal dialog is closed.
MigrationResult run_group_icons_dialog(HWND owner) {
    GroupIconsDialog d;
    return run_dialog<MigrationResult>(IDD_GROUP_ICONS, owner, group_icons_dialog_proc, &d);
}

}  // namespace vimbrel
