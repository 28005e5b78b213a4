// The menu configuration dialog: up for as long as config mode lasts, while
// the menu window itself takes the drags and drops. It works on the menu
// window, so it is part of the program, not of the dialog library.
#pragma once

#include <windows.h>

namespace vimbrel {

struct MenuWindow;

enum class ConfigResult {
    Close,     // Done (or Close) without Shift: the menu closes
    KeepOpen,  // Done with Shift: back to normal mode
    Removed,   // the menu was removed and its window has been told to close
    NotShown,  // the dialog could not be made
};

// Runs the dialog modally over `owner` (config mode has none) for the menu of
// window `w`, whose direction, size and place it changes as the user asks.
ConfigResult run_config_dialog(HWND owner, MenuWindow& w);

}  // namespace vimbrel
