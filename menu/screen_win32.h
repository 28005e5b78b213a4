// The work areas of the monitors, as the platform tells them. A menu, its
// caption label and the dialogs it opens are kept inside the work area of
// one monitor (the arithmetic is in menu/geometry.*).
#pragma once

#include <windows.h>

#include "menu/geometry.h"

namespace vimbrel {

// Where a window stands on the screen.
Rect window_rect(HWND window);

// The work area of the monitor that holds `p`, or of the one nearest to it.
Rect work_area_at(Point p);

// The work area of the monitor that holds the largest part of `window`, or
// of the one nearest to it.
Rect work_area_of(HWND window);

// At WM_INITDIALOG of an owned dialog made from template `template_id`:
// one whose template puts it past an edge of the work area of its owner's
// monitor (beside a menu near that edge) is moved inside it, from the
// template's place; platforms differ in what they do with it themselves.
void keep_dialog_by_its_owner(HWND dialog, int template_id);

// At WM_INITDIALOG of a dialog without owner, which its template places
// from the first monitor's corner: it comes up at the same place in `work`
// (the work area of the menu's monitor), and inside it.
void show_dialog_on(HWND dialog, int template_id, const Rect& work);

}  // namespace vimbrel
