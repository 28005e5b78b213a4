// The utility's modeless main dialog: the three migrations to choose from,
// About, Help and Exit.
#pragma once

#include <windows.h>

namespace vimbrel {

// Creates the main dialog without owner; nullptr when it cannot be made.
HWND create_main_dialog(HINSTANCE instance);

// Without DDEML only the Pommick desktop migration stays: it becomes the
// checked choice and the two Program Manager choices are disabled.
void main_dialog_without_progman(HWND dialog);

// The About box, modal over `owner`; closed by its OK button only.
enum class AboutResult { Ok, NotShown };
AboutResult run_about_dialog(HWND owner);

}  // namespace vimbrel
