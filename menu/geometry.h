// Layout of a menu window: one row or column of 40 by 40 cells, the Config
// icon (cell 0) at the end farthest from the origin and icon N next to it.
// Pure arithmetic; the window procedure and the dialogs call it.
#pragma once

namespace vimbrel {

constexpr int cell_size = 40;
// The origin is the centre of a 40 by 40 desktop icon: the window starts
// half an icon away from it.
constexpr int origin_gap = cell_size / 2;

// Expand directions; also the control ids of the direction buttons.
constexpr int expand_left = 1003;
constexpr int expand_right = 1004;
constexpr int expand_top = 1005;
constexpr int expand_bottom = 1006;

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

// Screen rectangle of the window of a menu with `icon_count` icons.
Rect place_window(Point origin, int icon_count, int direction);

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
