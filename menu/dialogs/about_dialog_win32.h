// The About dialog: the program's name, version and icon, closed by OK only.
#pragma once

#include <windows.h>

namespace vimbrel {

enum class AboutResult {
    Ok,        // closed by OK
    NotShown,  // the dialog could not be made
};

// Shows the dialog modally over `owner` (nullptr: none) until OK is chosen.
AboutResult run_about_dialog(HWND owner);

}  // namespace vimbrel
