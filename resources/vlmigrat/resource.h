// Resource numbers of the migrate utility, shared by its .rc files and the
// code, grouped by kind and, for dialogs, by dialog. They collide with the
// menu program's on purpose: each program has its own resources.
#pragma once

// Icons and the location picker's cursor
#define IDI_ARROW 103    // an arrow pointing down onto a bar (About box)
#define IDI_MIGRATE 104  // the utility's own picture
#define IDC_PICKER 105   // a square frame with a diagonal cross, hot spot 15,14

// Strings, loaded by number
#define IDS_NO_MENUS 1       // no menus exist yet
#define IDS_ERROR_CAPTION 2  // "Vimbrel Migrate Utility error"
#define IDS_MENU_ROOM 3      // "Menu \"%s\" has room for %d icons."
#define IDS_MENU_FULL 4      // a menu that takes no more icons
#define IDS_NO_DESKTOP 5     // no Pommick icons to migrate
#define IDS_PLAIN_CAPTION 6  // "Vimbrel Migrate Utility"

// Dialog templates. OK, Done or Migrate is IDOK (1), Cancel, Done or Exit
// IDCANCEL (2) in every dialog.
#define IDD_MAIN 101
#define IDD_GROUP_ICONS 102
#define IDD_DESKTOP_ICONS 103
#define IDD_LOCATION 104
#define IDD_ABOUT 124
#define IDD_NEW_MENU 125

#define IDC_STATIC -1         // labels and frame lines that nothing refers to
#define IDC_HELP_BUTTON 1015  // the Help button of every dialog that has one

// Main dialog: the three choices
#define IDC_FROM_DESKTOP 1001    // Pommick desktop onto an existing menu
#define IDC_GROUP_ICONS 1002     // group icons onto an existing menu
#define IDC_GROUP_NEW_MENU 1003  // a whole group into a new menu
#define IDC_ABOUT 1004           // the About... button

// About box: our own numbers, clear of the fixed ones
#define IDC_ABOUT_ARROW 1100
#define IDC_ABOUT_ICON 1101
#define IDC_ABOUT_VERSION 1102

// The migration dialogs' controls are in their own sections below, added by
// those dialogs.

// Group icons dialog (102)
#define IDC_GI_STATUS 1000  // the room text and "Now migrating ..."
#define IDC_GI_MENU 1007    // the target menu
#define IDC_GI_ALL 1008
#define IDC_GI_NONE 1009
#define IDC_GI_GROUP 1014  // Program Manager's groups
#define IDC_GI_ITEMS 1016  // the chosen group's items

// New menu dialog (125). The direction buttons' ids are the stored "Expand"
// values: keep them as they are.
#define IDC_NM_ICON_FILE 1002
#define IDC_EXPAND_LEFT 1003
#define IDC_EXPAND_RIGHT 1004
#define IDC_EXPAND_TOP 1005
#define IDC_EXPAND_BOTTOM 1006
#define IDC_NM_PREVIEW 1009
#define IDC_NM_PREV 1010
#define IDC_NM_NAME 1011
#define IDC_NM_NEXT 1012
#define IDC_NM_GROUP 1014

// Location picker (104)
#define IDC_LP_X 1012
#define IDC_LP_Y 1013

// Desktop icons dialog (103)
#define IDC_DI_STATUS 1000
#define IDC_DI_MENU 1007
#define IDC_DI_ALL 1008
#define IDC_DI_NONE 1009
#define IDC_DI_REMOVE 1010  // remove the migrated icons from the desktop
#define IDC_DI_ICONS 1016
