// Layout of a menu window: one row or column of 40 by 40 cells, the Config
// icon (cell 0) at the end farthest from the origin and icon N next to it.
// Pure arithmetic; the window procedure and the dialogs call it.
#pragma once

#include "common/expand_directions.h"

namespace vimbrel {

constexpr int cell_size = 40;
// The origin is the centre of a 40 by 40 desktop icon: the window starts
// half an icon away from it.
constexpr int origin_gap = cell_size / 2;

// Any stored value other than the four directions counts as Left.
int normalize_direction(int stored);

// "NumIcons" as the window uses it: a hand-edited value below 0 or above 26
// would make a window of negative or absurd size.
int clamp_icon_count(int stored);

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

enum class Resize { Grow, Shrink };

// The cell under a point of the window (0 <= x < width, 0 <= y < height).
int cell_at_point(Point p, int icon_count, int direction);

// Top-left corner of cell k in window coordinates.
Point cell_position(int k, int icon_count, int direction);

// Screen rectangle of the window of a menu with `icon_count` icons, as the
// placement table puts it beside its origin.
Rect place_window(Point origin, int icon_count, int direction);

// Where a window that the placement table (or a drag in config mode) puts
// at `wanted` is shown: moved just enough to lie inside `work`, the work
// area of the monitor that holds its origin, its size kept. It moves along
// its direction; across it only when its row itself runs past an edge (an
// origin less than half a cell inside the work area, or outside it). A menu
// longer than the work area keeps the end with the Config icon inside, so
// that config mode can always be reached; the end by the origin runs past
// the work area then. A menu that fits where the table puts it stays there.
Rect fit_menu_in_work_area(Rect wanted, Rect work, int direction);

// A label or a dialog moved just enough to lie inside `work`; one wider or
// taller than the work area keeps its left or top edge (a dialog's caption)
// inside.
Rect fit_in_work_area(Rect wanted, Rect work);

// Where a dialog is shown: where its template puts it (`wanted`), moved
// inside `work` when it runs past it. One whose template's place lies
// inside stays where the platform has put it (`platform`), unless that is
// outside `work` (a dialog without owner put on another monitor).
Rect dialog_place(Rect wanted, Rect platform, Rect work);

// A place counted from the corner of the work area `from` (a template's
// place without owner: the first monitor's), the same in the work area `to`.
Rect same_place_in(Rect wanted, Rect from, Rect to);

// The menu's desktop icon, the cell-sized square centred on the origin of
// `wanted`, in the coordinates of the window shown at `shown`.
Rect desktop_icon_in_window(Rect wanted, Rect shown, int direction);

// The origin that the placement table places `window` from, whatever its
// length: the point half a cell beyond its end by the origin, on its middle
// line.
Point origin_of_window(Rect window, int direction);

// One cell more or less, on the side away from the origin.
Rect resize_by_one_cell(Rect window, Resize how, int direction);

// The origin that would place a window of `icon_count` icons with its
// top-left corner at `window_top_left` (the inverse of place_window).
Point origin_from_window(Point window_top_left, int icon_count, int direction);

// The cells a paint of the update rectangle (window coordinates, right and
// bottom exclusive) covers, drawn from `high` down to `low`. Empty when the
// rectangle is.
struct CellSpan {
    int high = 0;
    int low = 0;
    bool empty = true;
};
CellSpan cells_in_rect(Rect update, int icon_count, int direction);

}  // namespace vimbrel
