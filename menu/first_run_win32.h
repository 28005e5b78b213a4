// First-run setup: a Pommick icon that runs the menu program without a menu
// name becomes the icon of a new menu.
#pragma once

namespace vimbrel {

// Runs the whole setup; the program ends when it returns, whatever happened.
void run_first_run_setup();

}  // namespace vimbrel
