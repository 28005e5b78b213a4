/*
 * Puts menu names and Program Manager groups into combo boxes, reads the chosen entry back, and
 * tells the user when a step fails. Menu data comes from the settings profile, while group names
 * and group replies each take one progman_round call. Failures are shown here, except running out
 * of memory in request_group, which is left to the caller.
 */
#include "migrate/migration_dialog_win32.h"

#include "common/dialog_win32.h"
#include "common/menu_window_name.h"
#include "common/message_win32.h"
#include "common/settings_lock_win32.h"
#include "migrate/group_text.h"
#include "migrate/messages.h"
#include "migrate/migrate_app_win32.h"
#include "migrate/migrations.h"
#include "migrate/progman_win32.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

bool fill_menu_combo(HWND dialog, int combo, Profile& vimbrel) {
    const std::vector<std::string> names = read_menu_names(vimbrel);
    if (names.empty()) {
        show_string_message(dialog, IDS_NO_MENUS, "", MessageIcon::Exclamation);
        return false;
    }
    for (const std::string& name : names)
        SendDlgItemMessageA(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Index 0 is the box's own order, so in a sorted box it need not be the first name added.
    SendDlgItemMessageA(dialog, combo, CB_SETCURSEL, 0, 0);
    return true;
}

std::string combo_choice(HWND dialog, int combo) {
    const LRESULT i = SendDlgItemMessageA(dialog, combo, CB_GETCURSEL, 0, 0);
    if (i == CB_ERR) return "";
    const LRESULT length = SendDlgItemMessageA(dialog, combo, CB_GETLBTEXTLEN, i, 0);
    if (length == CB_ERR) return "";
    // The length leaves out the terminating null that CB_GETLBTEXT also writes: "Main" reports 4
    // and needs 5 bytes. The resize below then cuts the text to the count really copied.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got =
        SendDlgItemMessageA(dialog, combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(got == CB_ERR ? 0 : static_cast<std::size_t>(got));
    return text;
}

void show_room_text(HWND dialog, int status, Profile& vimbrel, std::string_view menu) {
    const std::string text =
        fill_message(migrate_string(IDS_MENU_ROOM), menu, menu_room(vimbrel, menu));
    set_control_text(dialog, status, text);
}

bool menu_window_open(std::string_view menu) {
    // FindWindow matches the whole title, letter case aside.
    return FindWindowA(menu_window_class, menu_window_title(menu).c_str()) != nullptr;
}

void show_string_message(HWND owner, int id, std::string_view name, MessageIcon icon) {
    const std::string text = fill_message(migrate_string(id), name);
    // The message only points into the local text, which has to live until show returns.
    show(owner, Message{text.c_str(), g_migrate.error_caption.c_str(), {.icon = icon}});
}

bool fill_group_combo(HWND dialog, int combo) {
    const ProgmanText list = progman_round("GROUPS");
    if (list.outcome == ProgmanText::Outcome::NoConversation) {
        show(dialog, migrate_messages::no_progman);
        return false;
    }
    if (list.outcome != ProgmanText::Outcome::Text) {
        show(dialog, migrate_messages::progman_error);
        return false;
    }
    HWND box = GetDlgItem(dialog, combo);
    SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    for (const std::string& name : read_group_names(list.text))
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(box, WM_SETREDRAW, TRUE, 0);
    // With no groups this selects nothing and the function still returns true; combo_choice then
    // gives "".
    SendMessageA(box, CB_SETCURSEL, 0, 0);
    return true;
}

std::string request_group(HWND dialog, const std::string& group, bool& out_of_memory) {
    out_of_memory = false;
    ProgmanText reply = progman_round(group);
    // A member is not moved implicitly on return, so the move spares copying the reply.
    if (reply.outcome == ProgmanText::Outcome::Text) return std::move(reply.text);
    if (reply.outcome == ProgmanText::Outcome::NoMemory)
        out_of_memory = true;
    else
        show(dialog, migrate_messages::progman_error);
    return "";
}

bool file_exists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    // A directory has attributes too, but cannot be a program, so it answers false.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace vimbrel
