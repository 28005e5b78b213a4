// What the three migration dialogs share: the target menu's combo box and
// its room text, the open-menu test, the status line, the group names from
// Program Manager, the wait cursor and the string table's messages.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "common/message.h"
#include "common/profile.h"

namespace vimbrel {

// Fills the combo box with the menus of the list and selects the first
// (sorted) one; false, after string 1, when there are none.
bool fill_menu_combo(HWND dialog, int combo, Profile& vimbrel);

// The chosen entry of a combo box ("" when none is chosen).
std::string combo_choice(HWND dialog, int combo);

// String 3 with the menu and its room, in the status line.
void show_room_text(HWND dialog, int status, Profile& vimbrel, std::string_view menu);

// Whether the menu's window is on the screen.
bool menu_window_open(std::string_view menu);

// String `id` of the table with the name filled in, shown as a message with
// the error caption.
void show_string_message(HWND owner, int id, std::string_view name, MessageIcon icon);

// Fills the combo box with Program Manager's groups and selects the first.
// False when the dialog must end, with the message told.
bool fill_group_combo(HWND dialog, int combo);

// A group's reply; empty (after the message) when it cannot be had.
// `out_of_memory` is set instead of the message when no buffer could be had.
std::string request_group(HWND dialog, const std::string& group, bool& out_of_memory);

// Whether a path names an existing file (a command line that does is all
// program).
bool file_exists(const std::string& path);

// The system's wait cursor, the previous one put back at the end of scope.
class WaitCursor {
public:
    WaitCursor() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(previous_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR previous_;
};

}  // namespace vimbrel
