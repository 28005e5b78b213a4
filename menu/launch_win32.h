// Launching the program or document of one icon of the open menu.
#pragma once

#include <string>

namespace vimbrel {

struct MenuWindow;

// Starts the icon of cell `cell` (1 to N) with the files of `dropped` (each
// path followed by a blank; empty when the launch does not come from a
// drop); with `release_capture`, the window gives up the mouse capture
// before the program runs. Failures have been shown to the user when it
// returns. A stretch that uses the record (RecordInUse): unless Ctrl was
// held the window closes as it ends. True while the window is open; false
// when it has gone, and its record with it.
bool launch_icon(MenuWindow& w, int cell, const std::string& dropped, bool release_capture);

}  // namespace vimbrel
