// The add-to-which-menu dialog: the dropped files and a sorted list of the
// menus, one of which receives them.
#pragma once

#include <windows.h>

#include "menu/dialogs/choose_menu.h"

namespace vimbrel {

enum class ChooseMenuResult {
    Chosen,    // a menu was chosen (OK or a double click): record.chosen names it
    Cancel,    // Cancel or Escape
    NoMenus,   // there are no menus to choose from; the user has been told
    NotShown,  // the dialog could not be made
};

// Shows the dialog modally over `owner` (nullptr: none).
ChooseMenuResult run_choose_menu_dialog(HWND owner, ChooseMenu& record);

}  // namespace vimbrel
