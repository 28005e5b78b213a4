// The location picker: the user clicks the screen point where a new menu's
// desktop icon and origin go.
#pragma once

#include <windows.h>

namespace vimbrel {

// True when a point was picked and confirmed with OK; `point` then holds it
// in screen pixels.
bool run_location_picker(HWND owner, POINT& point);

}  // namespace vimbrel
