// The welcome dialog of first-run setup: what the program is for, and the
// choice to go on or stop.
#pragma once

#include <windows.h>

namespace vimbrel {

enum class WelcomeResult {
    Continue,  // go on with the setup
    Cancel,    // stop
    NotShown,  // the dialog could not be made
};

// Shows the dialog modally over `owner` (first-run setup has none).
WelcomeResult run_welcome_dialog(HWND owner);

}  // namespace vimbrel
