#include "menu/geometry.h"

#include <gtest/gtest.h>

#include <climits>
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

// ---------------------------------------------------------------- on the screen

// One screen of 1280x1024; two of 1024x768 side by side; work areas that
// leave room for a taskbar at the bottom and on the left.
constexpr Rect one_screen{0, 0, 1280, 1024};
constexpr Rect left_monitor{0, 0, 1024, 768};
constexpr Rect right_monitor{1024, 0, 1024, 768};
constexpr Rect above_taskbar{0, 0, 1280, 994};
constexpr Rect beside_taskbar{60, 0, 1220, 1024};

struct FitCase {
    const char* what;
    int direction;
    int icons;
    Point origin;
    Rect work;
    Rect shown;
};

const FitCase fit_cases[] = {
    // Menus that fit where the table puts them stay there, also when they
    // touch an edge.
    {"fits", expand_left, 3, {500, 300}, one_screen, {320, 280, 160, 40}},
    {"ends at the right edge", expand_right, 3, {1100, 300}, one_screen, {1120, 280, 160, 40}},
    {"starts at the left edge", expand_left, 3, {180, 300}, one_screen, {0, 280, 160, 40}},
    {"26 icons across the screen", expand_left, 26, {1150, 500}, one_screen, {50, 480, 1080, 40}},
    {"row at the top edge", expand_left, 0, {600, 20}, one_screen, {540, 0, 40, 40}},
    // Past an edge along the direction: moved back along it only.
    {"past the right edge", expand_right, 3, {1200, 300}, one_screen, {1120, 280, 160, 40}},
    {"past the left edge", expand_left, 3, {100, 300}, one_screen, {0, 280, 160, 40}},
    {"past the top edge", expand_top, 3, {500, 100}, one_screen, {480, 0, 40, 160}},
    {"past the bottom edge", expand_bottom, 3, {500, 1000}, one_screen, {480, 864, 40, 160}},
    // Its row past an edge across the direction: moved across too.
    {"row past the top edge", expand_left, 0, {600, 10}, one_screen, {540, 0, 40, 40}},
    {"column past the right edge", expand_bottom, 2, {1275, 500}, one_screen, {1240, 520, 40, 120}},
    {"origin beyond the corner", expand_right, 2, {-500, -500}, one_screen, {0, 0, 120, 40}},
    // Longer than the work area: the Config icon's end inside.
    {"26 up", expand_top, 26, {600, 1000}, one_screen, {580, 0, 40, 1080}},
    {"26 down", expand_bottom, 26, {600, 20}, one_screen, {580, -56, 40, 1080}},
    {"26 right on 1024", expand_right, 26, {100, 500}, left_monitor, {-56, 480, 1080, 40}},
    {"26 left on 1024", expand_left, 26, {1000, 500}, left_monitor, {0, 480, 1080, 40}},
    // The right one of two monitors: its own edges, the one between them
    // on its left.
    {"right monitor, fits", expand_left, 3, {1500, 300}, right_monitor, {1320, 280, 160, 40}},
    {"right monitor, past the edge between",
     expand_left,
     3,
     {1100, 300},
     right_monitor,
     {1024, 280, 160, 40}},
    {"right monitor, past its right edge",
     expand_right,
     3,
     {2000, 300},
     right_monitor,
     {1888, 280, 160, 40}},
    {"right monitor, past its bottom",
     expand_bottom,
     2,
     {1500, 740},
     right_monitor,
     {1480, 648, 40, 120}},
    {"left monitor, past the edge between",
     expand_right,
     3,
     {950, 300},
     left_monitor,
     {864, 280, 160, 40}},
    // The work area, not the monitor.
    {"above a taskbar", expand_bottom, 3, {500, 900}, above_taskbar, {480, 834, 40, 160}},
    {"beside a taskbar", expand_left, 3, {150, 300}, beside_taskbar, {60, 280, 160, 40}},
    // Hand-edited origins at the integer's limits: no overflow, and inside.
    {"origin at the limits", expand_right, 3, {INT_MAX, INT_MIN}, one_screen, {1120, 0, 160, 40}},
};

TEST(Geometry, MenusAreMovedInsideTheWorkArea) {
    for (const FitCase& c : fit_cases) {
        SCOPED_TRACE(c.what);
        const Rect wanted = place_window(c.origin, c.icons, c.direction);
        const Rect shown = fit_menu_in_work_area(wanted, c.work, c.direction);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(shown.width, wanted.width);
        EXPECT_EQ(shown.height, wanted.height);
    }
}

TEST(Geometry, OriginOfAWindowOfAnyLength) {
    for (int direction = expand_left; direction <= expand_bottom; ++direction) {
        for (const int icons : {0, 3, 26}) {
            SCOPED_TRACE(testing::Message() << direction << " " << icons);
            EXPECT_EQ(origin_of_window(place_window(origin, icons, direction), direction), origin);
        }
    }
    EXPECT_EQ(origin_of_window({320, 280, 160, 40}, 7), origin);  // not a direction: Left
}

// The desktop icon, centred on the origin, as the shown window sees it:
// beside the window where the table places it, under it once moved back.
TEST(Geometry, DesktopIconInTheShownWindow) {
    const Rect wanted = place_window({1250, 300}, 3, expand_right);  // x 1270 to 1429
    EXPECT_EQ(desktop_icon_in_window(wanted, wanted, expand_right), (Rect{-40, 0, 40, 40}));
    const Rect shown = fit_menu_in_work_area(wanted, one_screen, expand_right);  // x 1120
    EXPECT_EQ(desktop_icon_in_window(wanted, shown, expand_right), (Rect{110, 0, 40, 40}));
    const Rect top = place_window({500, 60}, 2, expand_top);  // y -80 to 39
    EXPECT_EQ(
        desktop_icon_in_window(top, fit_menu_in_work_area(top, one_screen, expand_top), expand_top),
        (Rect{0, 40, 40, 40}));
}

TEST(Geometry, LabelsAndDialogsAreMovedInsideTheWorkArea) {
    const struct {
        const char* what;
        Rect wanted;
        Rect work;
        Rect shown;
    } cases[] = {
        {"inside", {100, 100, 400, 300}, one_screen, {100, 100, 400, 300}},
        {"past the right edge by 3", {883, 100, 400, 300}, one_screen, {880, 100, 400, 300}},
        {"past the bottom", {100, 900, 400, 300}, one_screen, {100, 724, 400, 300}},
        {"before the left and top", {-10, -5, 400, 300}, one_screen, {0, 0, 400, 300}},
        {"on the other monitor", {90, 114, 400, 300}, right_monitor, {1024, 114, 400, 300}},
        {"past the edge between", {1900, 100, 400, 300}, left_monitor, {624, 100, 400, 300}},
        {"above a taskbar", {100, 900, 400, 300}, above_taskbar, {100, 694, 400, 300}},
        {"larger than the work area", {100, 100, 1500, 1100}, one_screen, {0, 0, 1500, 1100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fit_in_work_area(c.wanted, c.work), c.shown);
    }
}

// A dialog stands where the platform puts it when its template's place is
// inside; past an edge, its template's place moved inside (the platform may
// have moved it elsewhere, or not at all).
TEST(Geometry, DialogsStandAtTheirTemplatesPlaceInsideTheWorkArea) {
    const struct {
        const char* what;
        Rect wanted;
        Rect platform;
        Rect work;
        Rect shown;
    } cases[] = {
        {"inside", {700, 315, 463, 274}, {700, 315, 463, 274}, one_screen, {700, 315, 463, 274}},
        {"inside, the platform a pixel off",
         {700, 315, 463, 274},
         {701, 316, 463, 274},
         one_screen,
         {701, 316, 463, 274}},
        {"past the edge, the platform 3 short of it",
         {1187, 315, 463, 274},
         {814, 315, 463, 274},
         one_screen,
         {817, 315, 463, 274}},
        {"past the edge between, the platform not",
         {931, 315, 463, 274},
         {931, 315, 463, 274},
         left_monitor,
         {561, 315, 463, 274}},
        {"on another monitor than the platform's place",
         {1114, 114, 400, 300},
         {90, 114, 400, 300},
         right_monitor,
         {1114, 114, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(dialog_place(c.wanted, c.platform, c.work), c.shown);
    }
}

// A dialog without owner, placed by its template from the first monitor's
// corner, at the same place on another one.
TEST(Geometry, TheSamePlaceOnAnotherMonitor) {
    EXPECT_EQ(same_place_in({90, 114, 400, 300}, left_monitor, left_monitor),
              (Rect{90, 114, 400, 300}));
    EXPECT_EQ(same_place_in({90, 114, 400, 300}, left_monitor, right_monitor),
              (Rect{1114, 114, 400, 300}));
    EXPECT_EQ(same_place_in({90, 114, 400, 300}, {0, 30, 1024, 738}, {0, 768, 1024, 350}),
              (Rect{90, 852, 400, 300}));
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
