/*
 * Checks the arithmetic that places a menu window beside its origin and its icons inside it. A
 * window holds one 40-pixel cell more than it has icons, since cell 0 is the Config icon. The
 * functions are tested against tables of numbers and against one another: a placed window must
 * lead back to its origin, a cell found from a point must contain that point, and growing or
 * shrinking a window must agree with placing it anew with one icon more or less.
 */
#include "menu/geometry.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vimbrel {

// GoogleTest finds this by the namespace of the argument's type, so it has to stand outside the
// unnamed namespace below.
void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << "," << p.y << ")"; }
// A failed comparison then reads {320,280 160x40} instead of raw bytes.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.left << "," << r.top << " " << r.width << "x" << r.height << "}";
}

namespace {

constexpr Point origin{500, 300};

struct PlacementCase {
    int direction;
    int icons;
    Rect window;
};

// The menu starts 20 pixels from the origin and is centred on it across.
const PlacementCase placement_cases[] = {
    {expand_left, 0, {440, 280, 40, 40}},
    {expand_right, 0, {520, 280, 40, 40}},
    {expand_top, 0, {480, 240, 40, 40}},
    {expand_bottom, 0, {480, 320, 40, 40}},
    {expand_left, 3, {320, 280, 160, 40}},
    {expand_right, 3, {520, 280, 160, 40}},
    {expand_top, 3, {480, 120, 40, 160}},
    {expand_bottom, 3, {480, 320, 40, 160}},
    {expand_left, 26, {500 - 1100, 280, 1080, 40}},
    {expand_bottom, 26, {480, 320, 40, 1080}},
    {0, 3, {320, 280, 160, 40}},  // not a direction: Left
    {7, 3, {320, 280, 160, 40}},
};

// Three icons to the left: 4 cells make a width of 160, x is 500 - 20 - 160 = 320, and y is 300 -
// 20 = 280, half a cell above the origin.
TEST(Geometry, PlacesTheWindowFromItsOriginAndBack) {
    for (const auto& c : placement_cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.icons);
        const Rect r = place_window(origin, c.icons, c.direction);
        EXPECT_EQ(r, c.window);
        // The way back starts from the window's top left corner alone, so it must work out the
        // same size from the count and direction.
        EXPECT_EQ(origin_from_window({r.left, r.top}, c.icons, c.direction), origin);
    }
}

TEST(Geometry, ConfigIconIsFarthestFromTheOrigin) {
    // Left: window from x 320; Config at 320, icon 3 at 440.
    EXPECT_EQ(cell_position(0, 3, expand_left), (Point{0, 0}));
    // Left and Top count cells from the window's start: 3 * 40 = 120.
    EXPECT_EQ(cell_position(3, 3, expand_left), (Point{120, 0}));
    // Bottom: Config lowest, icon 3 highest.
    EXPECT_EQ(cell_position(0, 3, expand_bottom), (Point{0, 120}));
    // Right and Bottom count from the far end: (3 - 3) * 40 = 0, and icon 1 lies at (3 - 1) * 40 =
    // 80.
    EXPECT_EQ(cell_position(3, 3, expand_bottom), (Point{0, 0}));
    EXPECT_EQ(cell_position(1, 3, expand_right), (Point{80, 0}));
    EXPECT_EQ(cell_position(1, 3, expand_top), (Point{0, 40}));
    // 0 is not a direction and is laid out as Left.
    EXPECT_EQ(cell_position(2, 3, 0), (Point{80, 0}));
}

// A cell runs from its first pixel up to, but not including, the next cell's. To the right with
// three icons, x 39 is still in the first column, cell 3, while x 40 is in the second, 3 - 1 = 2.
TEST(Geometry, CellAtPoint) {
    const struct {
        int direction;
        Point p;
        int cell;
    } cases[] = {
        {expand_right, {5, 5}, 3},     {expand_right, {125, 5}, 0}, {expand_right, {39, 39}, 3},
        {expand_right, {40, 0}, 2},    {expand_left, {5, 5}, 0},    {expand_left, {159, 39}, 3},
        {expand_top, {39, 0}, 0},      {expand_top, {0, 80}, 2},    {expand_bottom, {0, 0}, 3},
        {expand_bottom, {39, 159}, 0}, {1234, {45, 5}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " " << c.p.x << "," << c.p.y);
        EXPECT_EQ(cell_at_point(c.p, 3, c.direction), c.cell);
        // The cell found contains the point it was found for.
        const Point at = cell_position(c.cell, 3, c.direction);
        EXPECT_LE(at.x, c.p.x);
        EXPECT_LT(c.p.x, at.x + cell_size);
        EXPECT_LE(at.y, c.p.y);
        EXPECT_LT(c.p.y, at.y + cell_size);
    }
}

// Growing to the left moves x from 320 to 280 and the width from 160 to 200, so the right edge
// stays at 480. To the right and downwards the corner stays and the size alone changes.
TEST(Geometry, ResizeKeepsTheSideNextToTheOrigin) {
    const struct {
        int direction;
        Rect from;
        Rect grown;
        Rect shrunk;
    } cases[] = {
        {expand_left, {320, 280, 160, 40}, {280, 280, 200, 40}, {360, 280, 120, 40}},
        {expand_right, {520, 280, 160, 40}, {520, 280, 200, 40}, {520, 280, 120, 40}},
        {expand_top, {480, 120, 40, 160}, {480, 80, 40, 200}, {480, 160, 40, 120}},
        {expand_bottom, {480, 320, 40, 160}, {480, 320, 40, 200}, {480, 320, 40, 120}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(resize_by_one_cell(c.from, Resize::Grow, c.direction), c.grown);
        EXPECT_EQ(resize_by_one_cell(c.from, Resize::Shrink, c.direction), c.shrunk);
    }
}

TEST(Geometry, ResizeMatchesPlacingOneMoreIcon) {
    // Stepping by one relies on the four direction codes following each other without a gap.
    for (int direction = expand_left; direction <= expand_bottom; ++direction) {
        SCOPED_TRACE(direction);
        const Rect three = place_window(origin, 3, direction);
        EXPECT_EQ(resize_by_one_cell(three, Resize::Grow, direction),
                  place_window(origin, 4, direction));
        EXPECT_EQ(resize_by_one_cell(three, Resize::Shrink, direction),
                  place_window(origin, 2, direction));
    }
}

// The span names cells, not columns, with the higher number first. For Right, an update from x 41
// to 80 touches columns 1 and 2, which are cells 2 and 1. The last pixel is x + width - 1, so a
// rectangle 40 high from 0 stays within one cell.
TEST(Geometry, PaintSpanOfAnUpdateRectangle) {
    const struct {
        int direction;
        Rect update;
        CellSpan span;
    } cases[] = {
        {expand_left, {0, 0, 160, 40}, {3, 0, false}},
        {expand_right, {0, 0, 160, 40}, {3, 0, false}},
        {expand_right, {41, 0, 40, 40}, {2, 1, false}},
        {expand_top, {0, 40, 40, 1}, {1, 1, false}},
        {expand_bottom, {0, 0, 40, 40}, {3, 3, false}},
        {expand_left, {10, 10, 0, 5}, {0, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        const CellSpan s = cells_in_rect(c.update, 3, c.direction);
        EXPECT_EQ(s.empty, c.span.empty);
        // An empty span has no meaningful ends, so they are not compared.
        if (!s.empty) {
            EXPECT_EQ(s.high, c.span.high);
            EXPECT_EQ(s.low, c.span.low);
        }
    }
}

// Settings files can hold any number. An unknown direction falls back to Left, and a count is
// brought into 0 to 26.
TEST(Geometry, StoredValuesOutsideTheirRange) {
    EXPECT_EQ(normalize_direction(1006), expand_bottom);
    EXPECT_EQ(normalize_direction(1002), expand_left);
    EXPECT_EQ(normalize_direction(-1), expand_left);
    EXPECT_EQ(clamp_icon_count(-3), 0);
    EXPECT_EQ(clamp_icon_count(26), 26);
    EXPECT_EQ(clamp_icon_count(27), 26);
    EXPECT_EQ(clamp_icon_count(32767), 26);
}

}  // namespace
}  // namespace vimbrel
