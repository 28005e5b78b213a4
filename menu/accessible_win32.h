// The menu window for assistive technology: an accessible object whose
// children are the cells, each named by its caption (as the caption help
// shows it) with the role of a push button, and the keyboard selection
// reported as the accessibility focus. The accessibility library (oleacc)
// and COM are loaded at the first request, so that a start pays nothing.
#pragma once

#include <windows.h>

#include "menu/menu_record_win32.h"

namespace vimbrel {

// WM_GETOBJECT: the answer for OBJID_CLIENT; 0 (the default handling) for
// other objects or when the library cannot be had.
LRESULT accessible_on_get_object(MenuWindow& w, WPARAM wp, LPARAM lp);

// The keyboard selection is now on cell k: the focus event for its child.
void accessible_selection_moved(const MenuWindow& w, int k);

}  // namespace vimbrel
