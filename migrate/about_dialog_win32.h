// The utility's About dialog, opened from the main dialog: closed by its OK
// button only (Esc, the Cancel command, does nothing there).
#pragma once

#include <windows.h>

namespace vimbrel {

enum class AboutResult {
    Ok,        // closed by OK
    NotShown,  // the dialog could not be made
};

// Shows the dialog modally over `owner` until OK is chosen.
AboutResult run_about_dialog(HWND owner);

}  // namespace vimbrel
