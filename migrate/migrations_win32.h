// The three migrations, each a modal dialog owned by the main dialog.
#pragma once

#include <windows.h>

namespace vimbrel {

void run_group_icons_dialog(HWND owner);    // icons of a group onto a menu
void run_new_menu_dialog(HWND owner);       // a new menu from a whole group
void run_desktop_icons_dialog(HWND owner);  // desktop icons onto a menu

}  // namespace vimbrel
