#include "menu/geometry.h"

#include <algorithm>

#include "common/menu_settings.h"

namespace vimbrel {

namespace {

// What sets the four directions apart, indexed by direction - expand_left.
struct Layout {
    bool horizontal;    // cells run along x
    bool toward_minus;  // the menu unrolls toward smaller coordinates (Left, Top)
};
constexpr Layout layouts[] = {
    {true, true},    // Left
    {true, false},   // Right
    {false, true},   // Top
    {false, false},  // Bottom
};

// Normalizing first keeps the index within 0 to 3: 1005 gives row 2, and an unknown 7 becomes
// 1003, row 0.
const Layout& layout_of(int direction) {
    return layouts[normalize_direction(direction) - expand_left];
}

// Coordinates along the menu and across it, so each rule is written once.
int& along(Point& p, const Layout& l) { return l.horizontal ? p.x : p.y; }
// Returning references lets the same helper both read a coordinate and assign it.
int& across(Point& p, const Layout& l) { return l.horizontal ? p.y : p.x; }
int& along_start(Rect& r, const Layout& l) { return l.horizontal ? r.left : r.top; }
int& along_length(Rect& r, const Layout& l) { return l.horizontal ? r.width : r.height; }
int& across_start(Rect& r, const Layout& l) { return l.horizontal ? r.top : r.left; }
int& across_length(Rect& r, const Layout& l) { return l.horizontal ? r.height : r.width; }

// An origin edited by hand to near the integer's limits would overflow the
// arithmetic below; no screen is a million pixels away.
constexpr int origin_limit = 1'000'000;

// [start, start + length) moved into [low, high): unmoved when it lies
// inside; one longer than the room starts at `low`.
int moved_into(int start, int length, int low, int high) {
    if (start > high - length) start = high - length;
    if (start < low) start = low;
    return start;
}

}  // namespace

int normalize_direction(int stored) {
    return stored >= expand_left && stored <= expand_bottom ? stored : expand_left;
}

int clamp_icon_count(int stored) { return std::clamp(stored, 0, max_icons_per_menu); }

// The result is not clamped. With 3 icons, x = 130 gives d = 3, which is cell 3 for Left but cell
// 0 for Right.
int cell_at_point(Point p, int icon_count, int direction) {
    const Layout& l = layout_of(direction);
    const int d = along(p, l) / cell_size;  // truncates toward zero
    return l.toward_minus ? d : icon_count - d;
}

Point cell_position(int k, int icon_count, int direction) {
    const Layout& l = layout_of(direction);
    Point p;
    along(p, l) = cell_size * (l.toward_minus ? k : icon_count - k);
    return p;
}

Rect place_window(Point origin, int icon_count, int direction) {
    const Layout& l = layout_of(direction);
    origin.x = std::clamp(origin.x, -origin_limit, origin_limit);
    origin.y = std::clamp(origin.y, -origin_limit, origin_limit);
    const int length = cell_size * (icon_count + 1);
    Rect r;
    along_start(r, l) =
        l.toward_minus ? along(origin, l) - (length + origin_gap) : along(origin, l) + origin_gap;
    along_length(r, l) = length;
    across_start(r, l) = across(origin, l) - origin_gap;
    across_length(r, l) = cell_size;
    return r;
}

Rect fit_menu_in_work_area(Rect wanted, Rect work, int direction) {
    const Layout& l = layout_of(direction);
    const int low = along_start(work, l);
    const int high = low + along_length(work, l);
    const int length = along_length(wanted, l);
    int& start = along_start(wanted, l);
    if (length <= high - low)
        start = moved_into(start, length, low, high);
    else
        start = l.toward_minus ? low : high - length;  // the Config icon's end inside
    const int across_low = across_start(work, l);
    across_start(wanted, l) = moved_into(across_start(wanted, l), across_length(wanted, l),
                                         across_low, across_low + across_length(work, l));
    return wanted;
}

Rect fit_in_work_area(Rect wanted, Rect work) {
    wanted.left = moved_into(wanted.left, wanted.width, work.left, work.left + work.width);
    wanted.top = moved_into(wanted.top, wanted.height, work.top, work.top + work.height);
    return wanted;
}

namespace {

bool lies_inside(const Rect& r, const Rect& work) { return fit_in_work_area(r, work) == r; }

}  // namespace

Rect dialog_place(Rect wanted, Rect platform, Rect work) {
    if (!lies_inside(wanted, work)) return fit_in_work_area(wanted, work);
    return lies_inside(platform, work) ? platform : wanted;
}

Rect same_place_in(Rect wanted, Rect from, Rect to) {
    wanted.left += to.left - from.left;
    wanted.top += to.top - from.top;
    return wanted;
}

Point origin_of_window(Rect window, int direction) {
    const Layout& l = layout_of(direction);
    Point origin;
    along(origin, l) = l.toward_minus
                           ? along_start(window, l) + along_length(window, l) + origin_gap
                           : along_start(window, l) - origin_gap;
    across(origin, l) = across_start(window, l) + origin_gap;
    return origin;
}

Rect desktop_icon_in_window(Rect wanted, Rect shown, int direction) {
    const Point origin = origin_of_window(wanted, direction);
    return {origin.x - origin_gap - shown.left, origin.y - origin_gap - shown.top, cell_size,
            cell_size};
}

Rect resize_by_one_cell(Rect window, Resize how, int direction) {
    const Layout& l = layout_of(direction);
    const int step = how == Resize::Grow ? cell_size : -cell_size;
    // Moving the start by the same step holds the edge near the origin still: a Left window at
    // 320, 160 long, grows to 280 and 200, and still ends at 480.
    if (l.toward_minus) along_start(window, l) -= step;
    along_length(window, l) += step;
    return window;
}

// icon_count must match the window's present length, since one icon too many shifts a Left or Top
// origin by 40.
Point origin_from_window(Point window_top_left, int icon_count, int direction) {
    const Layout& l = layout_of(direction);
    const int length = cell_size * (icon_count + 1);
    Point origin;
    along(origin, l) = l.toward_minus ? along(window_top_left, l) + length + origin_gap
                                      : along(window_top_left, l) - origin_gap;
    across(origin, l) = across(window_top_left, l) + origin_gap;
    return origin;
}

CellSpan cells_in_rect(Rect update, int icon_count, int direction) {
    // The span returned here has high and low at 0, which is also a real cell, so callers must
    // test empty.
    if (update.width <= 0 || update.height <= 0) return {};
    const int first = cell_at_point({update.left, update.top}, icon_count, direction);
    const int last = cell_at_point({update.left + update.width - 1, update.top + update.height - 1},
                                   icon_count, direction);
    CellSpan span;
    // Cell numbers fall as coordinates rise for Right and Bottom, hence max and min. For Right
    // with 3 icons, x from 30 to 49 gives first 3 and last 2.
    span.high = std::clamp(std::max(first, last), 0, icon_count);
    span.low = std::clamp(std::min(first, last), 0, icon_count);
    span.empty = false;
    return span;
}

}  // namespace vimbrel
