// Where the menu window stands: placed from its menu's origin, moved,
// resized by a cell, and kept inside the work area of the monitor that
// holds its origin (the arithmetic is in menu/geometry.*).
#pragma once

#include "common/section_view.h"
#include "menu/geometry.h"
#include "menu/menu_record_win32.h"

namespace vimbrel {

// Where the placement table puts the window of a menu of `count` icons in
// `direction`: beside the origin of the menu's section.
Rect menu_window_rect(const SectionView& menu, int count, int direction);
// The same with the count and direction the section holds (as creation
// reads them).
Rect menu_window_rect(const SectionView& menu);
// Where a window that is wanted at `wanted` is shown: inside the work area
// of the monitor that holds its origin.
Rect shown_menu_rect(const Rect& wanted, int direction);
// The work area the menu is kept in: of the monitor that holds its origin.
Rect menu_work_area(const MenuWindow& w);
// Moves and sizes the window from the menu's "OriginX" and "OriginY", as
// read by the caller, or read here.
void place_menu_window(MenuWindow& w, const SectionView& menu);
void place_menu_window(MenuWindow& w);
// One cell more or less on the side away from the origin; the caller
// changes N.
void resize_menu_window(MenuWindow& w, Resize how);
// Wants the window at a screen rectangle and shows it there, inside the
// work area, repainting it as the icon borders ask: erased and painted with
// borders, painted over what lies below without.
void move_menu_window(MenuWindow& w, const Rect& wanted);
// The same for the moves of a drag in config mode, without the work area:
// the window follows the pointer. The release shows it inside again.
void move_menu_window_as_dragged(MenuWindow& w, const Rect& r);

}  // namespace vimbrel
