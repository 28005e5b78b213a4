// The add-to-which-menu dialog: the dropped files and a sorted list of the
// menus, one of which receives them.
#pragma once

#include <windows.h>

#include "menu/dialogs/choose_menu.h"

namespace vimbrel {

// Shows the dialog modally over `owner` (nullptr: none). Returns 1 with
// `record.chosen` set when a menu was chosen (OK or a double click), 2 on
// Cancel, 0 when there are no menus to choose from (the user has been told),
// -1 when the dialog could not be made.
int run_choose_menu_dialog(HWND owner, ChooseMenu& record);

}  // namespace vimbrel
