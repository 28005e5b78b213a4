// Resource numbers of POMMICK.EXE, used by pommick.rc and the code.
#pragma once

// The settings window. 305 and 306 are the commands other programs send it
// to make Pommick save and end; 1 closes it.
#define IDD_SETTINGS 100
#define IDC_SETTINGS_TEXT 101
#define IDC_ICON_LABEL 102
#define IDC_ICON_LIST 103
#define IDC_CAPTION_LABEL 104
#define IDC_ICON_CAPTION 105
#define IDC_RENAME_ICON 106
#define IDC_SHOW_CAPTION 107
#define IDC_SAVE_SETTINGS 305
#define IDC_EXIT_POMMICK 306
#define IDC_CLOSE_SETTINGS 1
