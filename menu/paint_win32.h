// Drawing the cells of a menu window and fetching their icon images.
#pragma once

#include <windows.h>

#include <string_view>

#include "menu/geometry.h"
#include "menu/icon_source.h"

namespace vimbrel {

struct MenuWindow;

// Icon padding inside a 40 by 40 cell: the 32 by 32 image sits in the well.
constexpr int icon_inset = 4;

// The image of a source as an icon object, made by the platform from the
// image's bytes as the icon reader finds them in the file; the caller owns
// it and destroys it with DestroyIcon. nullptr when the file holds no such
// icon or its image is not whole.
HICON load_icon_image(const IconSource& source);

// Without icon borders: takes the copy of what lies below the screen
// rectangle `r` that the window is about to be moved to.
void take_backdrop(MenuWindow& w, const Rect& r);

// Redraws cell k of the window in the look of `background`, outside a paint:
// the background bitmap (only with icon borders on; without them what lay
// below the window), then the image (if any) 4 pixels in from the cell's
// top-left corner.
void redraw_cell(MenuWindow& w, int k, HBITMAP background);

// Every cell of the window in the look of `background`, drawn into a
// picture of the window's size that the caller keeps for a while: a drag in
// config mode shows cells from it at each pointer move rather than read
// every icon again. A 32-bit DIB section; nullptr when it cannot be made.
HBITMAP draw_cells_picture(MenuWindow& w, HBITMAP background);

// Shows cell k of a picture made by draw_cells_picture on the window, from
// the picture's bits.
void show_picture_cell(MenuWindow& w, int k, HBITMAP picture);

// The paint message: every cell of the update rectangle in the normal look,
// from the larger index down to the smaller.
void paint_menu_window(MenuWindow& w);

}  // namespace vimbrel
