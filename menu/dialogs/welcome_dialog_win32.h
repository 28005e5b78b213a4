// The welcome dialog of first-run setup: what the program is for, and the
// choice to go on or stop.
#pragma once

namespace vimbrel {

// Shows the dialog modally, without owner. Returns IDC_CONTINUE, IDCANCEL,
// or -1 when the dialog could not be made.
int run_welcome_dialog();

}  // namespace vimbrel
