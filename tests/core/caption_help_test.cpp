#include "menu/caption_help.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vimbrel {
namespace {

// Ticks until the first one that asks for a label; 0 when none does within
// `limit` ticks.
int ticks_until_label(CaptionHelp& c, bool slot_taken, int limit = 100) {
    for (int t = 1; t <= limit; ++t)
        if (caption_tick(c, slot_taken)) return t;
    return 0;
}

TEST(CaptionHelp, LabelComesOnTheTickAfterTheDelay) {
    for (int delay : {0, 1, 5, 30}) {
        CaptionHelp c;
        c.delay = delay;
        EXPECT_EQ(ticks_until_label(c, false), delay + 1) << "delay " << delay;
        // Still due on every later tick until a label takes the slot.
        EXPECT_TRUE(caption_tick(c, false));
        EXPECT_FALSE(caption_tick(c, true));
    }
}

TEST(CaptionHelp, NothingWhileTheSlotIsTakenButTheCountGoesOn) {
    CaptionHelp c;
    c.delay = 3;
    EXPECT_EQ(ticks_until_label(c, true, 50), 0);
    // The dialog has closed: the rest already waited counts.
    EXPECT_TRUE(caption_tick(c, false));
}

TEST(CaptionHelp, TheCountStopsPastTheDelay) {
    CaptionHelp c;
    c.delay = 2;
    for (int t = 0; t < 1000; ++t) caption_tick(c, true);
    EXPECT_EQ(c.ticks, 3);
    EXPECT_TRUE(caption_tick(c, false));
}

TEST(CaptionHelp, ResetsByMouseAndKeys) {
    CaptionHelp c;
    c.delay = 5;
    c.last_pointer = {70, 12};
    for (int t = 0; t < 4; ++t) caption_tick(c, false);

    // The pointer where the last label came: ignored, the count goes on.
    EXPECT_FALSE(caption_mouse_moved(c, {70, 12}));
    EXPECT_EQ(c.ticks, 4);

    caption_key_pressed(c);
    EXPECT_EQ(c.ticks, 0);
    EXPECT_EQ(c.source, CaptionSource::Keyboard);
    EXPECT_EQ(ticks_until_label(c, false), 6);

    // One pixel off in either coordinate is a real move.
    for (Point p : {Point{71, 12}, Point{70, 11}, Point{-3, 12}}) {
        caption_key_pressed(c);
        caption_tick(c, false);
        EXPECT_TRUE(caption_mouse_moved(c, p));
        EXPECT_EQ(c.ticks, 0);
        EXPECT_EQ(c.source, CaptionSource::Pointer);
    }
    // A move does not change the place of the last label; only a new label does.
    EXPECT_EQ(c.last_pointer, (Point{70, 12}));
}

TEST(CaptionHelp, PointerAnchorIsTwoPixelsAboveTheRowBottom) {
    const struct {
        Point pointer;
        Point anchor;
    } cases[] = {
        {{0, 0}, {0, 38}},
        {{65, 39}, {65, 38}},
        {{5, 40}, {5, 78}},  // second row of a vertical menu
        {{13, 119}, {13, 118}},
    };
    for (const auto& t : cases) EXPECT_EQ(caption_pointer_anchor(t.pointer), t.anchor);
}

TEST(CaptionHelp, KeyboardAnchorMidCellOnTheFarEdge) {
    const struct {
        int direction;
        int k;
        Point anchor;
    } cases[] = {
        // N = 3
        {expand_left, 0, {20, 40}},
        {expand_left, 2, {100, 40}},
        {expand_right, 0, {140, 40}},
        {expand_right, 3, {20, 40}},
        {expand_top, 0, {40, 20}},
        {expand_top, 3, {40, 140}},
        {expand_bottom, 0, {40, 140}},
        {expand_bottom, 1, {40, 100}},
        {0, 2, {100, 40}},  // not a direction: Left
    };
    for (const auto& t : cases)
        EXPECT_EQ(caption_keyboard_anchor(t.k, 3, t.direction), t.anchor)
            << "direction " << t.direction << " cell " << t.k;
}

TEST(CaptionHelp, LabelRectangleKeptInTheWorkArea) {
    const Rect screen{0, 0, 1280, 1024};
    const struct {
        Extent text;
        Point anchor;
        Rect label;
    } cases[] = {
        // 60x16 text: the label is 66x18, 35 left of the anchor, 3 below.
        {{60, 16}, {400, 300}, {365, 303, 66, 18}},
        {{61, 16}, {400, 300}, {365, 303, 67, 18}},
        // Right edge: ends at the edge; one pixel short of it stays.
        {{60, 16}, {1270, 300}, {1214, 303, 66, 18}},
        {{60, 16}, {1248, 300}, {1213, 303, 66, 18}},
        {{60, 16}, {1249, 300}, {1214, 303, 66, 18}},
        // Bottom edge.
        {{60, 16}, {400, 1020}, {365, 1006, 66, 18}},
        {{60, 16}, {400, 1002}, {365, 1005, 66, 18}},
        {{60, 16}, {400, 1003}, {365, 1006, 66, 18}},
        // Left and top: never before 0.
        {{60, 16}, {10, 300}, {0, 303, 66, 18}},
        {{60, 16}, {34, 300}, {0, 303, 66, 18}},
        {{60, 16}, {36, 300}, {1, 303, 66, 18}},
        {{60, 16}, {-50, -40}, {0, 0, 66, 18}},
        // Wider than the screen: the edge rule first, then 0.
        {{1300, 16}, {640, 300}, {0, 303, 1306, 18}},
        {{60, 1030}, {400, 10}, {365, 0, 66, 1032}},
    };
    for (const auto& t : cases)
        EXPECT_EQ(caption_label_rect(t.text, t.anchor, screen), t.label)
            << "anchor " << t.anchor.x << "," << t.anchor.y;

    // The right one of two monitors side by side, above a taskbar: its own
    // edges, not the screen's.
    const Rect right_monitor{1024, 0, 1024, 738};
    const struct {
        Point anchor;
        Rect label;
    } monitor_cases[] = {
        {{1500, 300}, {1465, 303, 66, 18}},
        {{1030, 300}, {1024, 303, 66, 18}},  // at the edge between the two
        {{2040, 300}, {1982, 303, 66, 18}},
        {{1500, 730}, {1465, 720, 66, 18}},  // above the taskbar
    };
    for (const auto& t : monitor_cases)
        EXPECT_EQ(caption_label_rect({60, 16}, t.anchor, right_monitor), t.label)
            << "anchor " << t.anchor.x << "," << t.anchor.y;
}

struct TextCase {
    const char* what;
    SectionEntries menu;
    int cell;
    bool full_path;
    std::optional<std::string> want;
};

const std::string long_text(300, 'x');

const TextCase text_cases[] = {
    {"config icon", {}, 0, false, "Configure this menu"},
    {"description",
     {{"Icon Order", "BA"}, {"Icon A", "C:\\A.EXE"}, {"Icon A Description", "Alpha"}},
     2,
     true,
     "Alpha"},
    {"file name of the path",
     {{"Icon Order", "A"}, {"Icon A", "\\APPS\\EDIT.EXE"}},
     1,
     false,
     "EDIT.EXE"},
    {"whole path",
     {{"Icon Order", "A"}, {"Icon A", "\\APPS\\EDIT.EXE"}},
     1,
     true,
     "\\APPS\\EDIT.EXE"},
    {"path without backslash", {{"Icon Order", "A"}, {"Icon A", "EDIT.EXE"}}, 1, false, "EDIT.EXE"},
    {"path ending in a backslash", {{"Icon Order", "A"}, {"Icon A", "C:\\DOCS\\"}}, 1, false, ""},
    {"empty description falls back",
     {{"Icon Order", "A"}, {"Icon A", "D:\\X\\VIEW.EXE"}, {"Icon A Description", ""}},
     1,
     false,
     "VIEW.EXE"},
    {"keys match without case",
     {{"icon order", "C"}, {"ICON C", "D:\\X\\VIEW.EXE"}, {"icon c description", "Viewer"}},
     1,
     false,
     "Viewer"},
    {"no path, no description", {{"Icon Order", "A"}}, 1, false, ""},
    {"order shorter than the cell",
     {{"Icon Order", "A"}, {"Icon A", "A.EXE"}},
     2,
     false,
     std::nullopt},
    {"no order", {}, 1, false, std::nullopt},
    {"description cut to the label's buffer",
     {{"Icon Order", "A"}, {"Icon A Description", long_text}},
     1,
     false,
     long_text.substr(0, 254)},
};

TEST(CaptionHelp, LabelText) {
    for (const TextCase& t : text_cases)
        EXPECT_EQ(
            caption_label_text(SectionView(t.menu), t.cell, t.full_path, "Configure this menu"),
            t.want)
            << t.what;
}

}  // namespace
}  // namespace vimbrel
