// The three migrations, each a modal dialog owned by the main dialog.
#pragma once

#include <windows.h>

namespace vimbrel {

enum class MigrationResult {
    Closed,     // closed by the user, or with nothing left to migrate
    NotOpened,  // ended as it opened: nothing to migrate from or to, or the
                // user would not go on (the user has been told)
    NotShown,   // the dialog could not be made
};

MigrationResult run_group_icons_dialog(HWND owner);    // icons of a group onto a menu
MigrationResult run_new_menu_dialog(HWND owner);       // a new menu from a whole group
MigrationResult run_desktop_icons_dialog(HWND owner);  // desktop icons onto a menu

}  // namespace vimbrel
