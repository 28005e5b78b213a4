// Resource numbers of the menu program, shared by the .rc file and the code,
// grouped by kind and, for dialogs, by dialog.
// Stored icon records address the program's own icons by index, and the
// shell counts icons in the order of their numbers: keep the icon numbers
// ascending in the order About, main, Config, document, program, DOS.
#pragma once

// Icons (index as the shell counts them in brackets)
#define IDI_ABOUT 103     // [0] About box
#define IDI_MAIN 104      // [1] the program's default icon, class icon
#define IDI_CONFIG 106    // [2] first cell of every menu
#define IDI_DOCUMENT 107  // [3] a file whose application gives no icon
#define IDI_PROGRAM 108   // [4] a program without icons
#define IDI_DOS 109       // [5] a DOS program

// Bitmaps: the cell looks, 40 by 40
#define IDB_NORMAL 121
#define IDB_DROP_TARGET 122
#define IDB_DRAG_SOURCE 123
#define IDB_SELECTION 1007

// Cursors of the icon drag
#define IDC_DELETE_DRAG 119  // pointer outside the menu
#define IDC_MOVE_DRAG 120    // pointer inside the menu

// Strings: the file choosers' filters (the last character separates the
// pairs) and titles, and the Config icon's caption
#define IDS_ICON_FILE_FILTER 1     // icon from file...
#define IDS_PROGRAM_FILE_FILTER 2  // program filename...
#define IDS_ICON_FILE_TITLE 3
#define IDS_PROGRAM_FILE_TITLE 4
#define IDS_CONFIGURE 5  // "Configure this menu"

// Dialogs and their controls. OK is IDOK (1) and Cancel IDCANCEL (2) in
// every dialog. Controls that no other program or document refers to by
// number have ours, from 1100 up, clear of the fixed ones.
#define IDC_STATIC -1  // labels and frame lines that nothing refers to

// About dialog
#define IDD_ABOUT 124
#define IDC_ABOUT_ICON 1100     // the program's icon IDI_ABOUT
#define IDC_ABOUT_VERSION 1101  // "Vimbrel version 1.21"

// Controls that several dialogs share
#define IDC_PREVIEW 1009      // the static icon of the chosen image
#define IDC_PREV_ICON 1010    // previous image of the icon file
#define IDC_NEXT_ICON 1011    // next image
#define IDC_EXPAND_LEFT 1003  // the direction buttons: the ids are the
#define IDC_EXPAND_RIGHT 1004 // values stored as "Expand"
#define IDC_EXPAND_TOP 1005
#define IDC_EXPAND_BOTTOM 1006
#define IDC_HELP_BUTTON 1035  // "&Help" (1036 in the icon properties dialog)

// Icon properties dialog
#define IDD_ICON_PROPERTIES 113
#define IDC_PROGRAM 1024
#define IDC_CAPTION 1053
#define IDC_ARGUMENTS 1025
#define IDC_WORKING_DIR 1026
#define IDC_ICON_FROM_FILE 1047  // "&Icon from file..."
#define IDC_ICON_FILE 1027
#define IDC_ACCEPTS_DROPPED 1041
#define IDC_RUN_MINIMIZED 1022
#define IDC_PROPERTIES_HELP 1036
#define IDC_DELETE_ICON 1045
#define IDC_PROGRAM_FILENAME 1046  // "&Program filename..."

// Add-to-which-menu dialog
#define IDD_CHOOSE_MENU 114
#define IDC_DROPPED_FILES 1013
#define IDC_MENU_LIST 1012

// Welcome dialog
#define IDD_WELCOME 115
#define IDC_CONTINUE 1000
#define IDC_WELCOME_ABOUT 1032

// Setup dialog
#define IDD_SETUP 116
#define IDC_MENU_NAME 1001
#define IDC_MENU_ICON_FILE 1002

// Preferences dialog
#define IDD_PREFERENCES 117
#define IDC_CONFIRM_ADD 1018
#define IDC_CONFIRM_REMOVE 1019
#define IDC_CONFIRM_SAVE_POMMICK 1020
#define IDC_CAPTION_FILENAME 1051
#define IDC_CAPTION_PATHNAME 1052
#define IDC_SHOW_CAPTION_HELP 1054
#define IDC_CAPTION_HELP_DELAY 1055
#define IDC_SINGLE_CLICK 1021
#define IDC_USE_3D 1042
#define IDC_ICON_BORDERS 1043
#define IDC_SET_DOS_ICON 1048
#define IDC_DOS_ICON_METHOD 1049
#define IDC_STICKY_MENUS 1040
#define IDC_STAY_FOREGROUND 1044

// Menu configuration dialog
#define IDD_MENU_CONFIGURATION 118
#define IDC_NEW_ICON 1017
#define IDC_REMOVE_MENU 1015
#define IDC_AUTO_POSITION 1016
#define IDC_PREFERENCES 1014
#define IDC_CONFIG_ABOUT 1032
