// The location picker: the user clicks the screen point where a new menu's
// desktop icon and origin go.
#pragma once

#include <windows.h>

namespace vimbrel {

enum class LocationPickerResult {
    Picked,    // a point was picked and confirmed with OK
    Cancel,    // Cancel or Escape
    NotShown,  // the dialog could not be made
};

// Runs the picker modally over `owner`; `point` holds the picked point in
// screen pixels.
LocationPickerResult run_location_picker_dialog(HWND owner, POINT& point);

}  // namespace vimbrel
