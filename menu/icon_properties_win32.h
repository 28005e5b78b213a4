// The icon properties dialog opened from the menu window (the right button,
// or Alt+Enter on a selected icon).
#pragma once

namespace vimbrel {

struct MenuWindow;

// Runs the dialog for cell k (1 to N) modally, owned by the menu window. It
// may change the icon's record or delete the icon; the caller redraws the
// cell and takes the capture back afterwards. A stretch that uses the
// record (RecordInUse): true while the window is open, false when it has
// gone meanwhile, and its record with it.
bool open_icon_properties(MenuWindow& w, int k);

}  // namespace vimbrel
