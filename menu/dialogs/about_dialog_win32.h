// The About dialog: the program's name, version and icon, closed by OK only.
#pragma once

#include <windows.h>

namespace vimbrel {

// Shows the dialog modally over `owner` (nullptr: none) until OK is chosen.
// Returns IDOK, or -1 when the dialog could not be made.
int run_about_dialog(HWND owner);

}  // namespace vimbrel
