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

// Strings
#define IDS_CONFIGURE 5  // "Configure this menu"

// Dialogs and their controls. OK is IDOK (1) and Cancel IDCANCEL (2) in
// every dialog. Controls that no other program or document refers to by
// number have ours, from 1100 up, clear of the fixed ones.
#define IDC_STATIC -1  // labels and frame lines that nothing refers to

// About dialog
#define IDD_ABOUT 124
#define IDC_ABOUT_ICON 1100     // the program's icon IDI_ABOUT
#define IDC_ABOUT_VERSION 1101  // "Vimbrel version 1.21"
