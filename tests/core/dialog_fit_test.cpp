#include "common/dialog_fit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vimbrel {

void PrintTo(const Box& b, std::ostream* os) {
    *os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

namespace {

constexpr FitSpacing spacing{4, 5, 9, 5};
constexpr int line = 13;

FitControl fixed(Box b) { return {b, FitKind::fixed, {}, {}, 0}; }
// A button, check box or radio button that needs `width` by `height`.
FitControl one_line(Box b, int width, int height = 13) {
    return {b, FitKind::line, {width, height}, {}, 0};
}
// A static text: its lines unwrapped, and wrapped at the box's width.
FitControl text(Box b, Extent unwrapped, Extent wrapped) {
    return {b, FitKind::text, unwrapped, wrapped, line};
}
FitControl container(Box b, int caption_width = 0) {
    return {b, FitKind::container, {caption_width, 0}, {}, 0};
}

struct NeedCase {
    const char* name;
    FitControl control;
    Box want;
};

TEST(DialogFit, EachControlGetsTheRoomItsTextNeeds) {
    const NeedCase cases[] = {
        {"a text that fits stays", text({10, 10, 110, 23}, {90, 13}, {90, 13}), {10, 10, 110, 23}},
        {"a label of one line's room widens",
         text({10, 10, 110, 24}, {150, 13}, {95, 26}),
         {10, 10, 160, 24}},
        {"a paragraph grows by the lines it needs",
         text({10, 10, 110, 36}, {290, 13}, {100, 39}),
         {10, 10, 110, 49}},
        {"a word longer than a paragraph's width widens it",
         text({10, 10, 50, 36}, {70, 13}, {60, 26}),
         {10, 10, 70, 36}},
        {"a label's own line breaks heighten it",
         text({10, 10, 110, 23}, {90, 26}, {90, 26}),
         {10, 10, 110, 36}},
        {"a check box widens to its glyph and text", one_line({5, 5, 85, 21}, 97), {5, 5, 102, 21}},
        {"a button that holds its text stays", one_line({5, 5, 85, 28}, 60, 17), {5, 5, 85, 28}},
        {"a group box widens to its caption", container({0, 0, 40, 80}, 58), {0, 0, 58, 80}},
        {"a field never changes", fixed({1, 2, 3, 4}), {1, 2, 3, 4}},
    };
    for (const NeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(needed_box(c.control), c.want);
    }
}

TEST(DialogFit, WhatFitsIsLeftAsTheTemplateHasIt) {
    const std::vector<FitControl> controls = {
        text({8, 8, 200, 34}, {300, 13}, {190, 26}),
        one_line({8, 40, 100, 56}, 90),
        container({8, 60, 120, 120}, 60),
        one_line({16, 76, 100, 92}, 80),
        fixed({210, 8, 290, 31}),
        // Placed past the dialog's edge by the template, and fitting.
        one_line({250, 100, 302, 116}, 40),
    };
    const DialogFit fit = fit_dialog(controls, 300, 130, spacing);
    EXPECT_FALSE(fit.changed);
    EXPECT_EQ(fit.client_width, 300);
    EXPECT_EQ(fit.client_height, 130);
    for (std::size_t i = 0; i < controls.size(); ++i) EXPECT_EQ(fit.boxes[i], controls[i].box) << i;
}

// A label takes the free room before its field first; once it would come
// closer than the gap the field moves aside, and the dialog widens.
TEST(DialogFit, AWiderLabelPushesItsFieldOnlyPastTheFreeRoom) {
    struct Case {
        int label_needs;
        int field_left;
        int client_width;
    } cases[] = {
        {60, 80, 200},  // fits
        {71, 80, 200},  // the free room taken, the gap of 4 left
        {75, 84, 204},  // the field keeps 4, and its margin of 5
        {105, 114, 234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label_needs);
        const std::vector<FitControl> controls = {
            text({5, 10, 65, 23}, {c.label_needs, 13}, {60, 26}), fixed({80, 8, 195, 29}),
            fixed({5, 40, 195, 60}),  // below, untouched
        };
        const DialogFit fit = fit_dialog(controls, 200, 70, spacing);
        EXPECT_EQ(fit.boxes[0], (Box{5, 10, 5 + std::max(60, c.label_needs), 23}));
        EXPECT_EQ(fit.boxes[1], (Box{c.field_left, 8, c.field_left + 115, 29}));
        EXPECT_EQ(fit.boxes[2], controls[2].box);
        EXPECT_EQ(fit.client_width, c.client_width);
        EXPECT_EQ(fit.client_height, 70);
    }
}

// A paragraph that needs a line more moves everything below it down by that
// line, the spaces of a column of buttons kept; what lies beside it, or
// below but in another column, stays.
TEST(DialogFit, ATallerParagraphMovesWhatLiesBelowItByAsMuch) {
    const std::vector<FitControl> controls = {
        text({5, 38, 178, 69}, {400, 13}, {170, 39}),  // 8 pixels more
        fixed({5, 75, 120, 150}),                      // a list below
        one_line({128, 75, 178, 98}, 30),              // a column of buttons below
        one_line({128, 108, 178, 131}, 30),
        one_line({128, 141, 178, 164}, 30),
        one_line({185, 40, 235, 63}, 30),  // beside the paragraph
        fixed({185, 150, 235, 170}),       // below only the one beside
    };
    const DialogFit fit = fit_dialog(controls, 240, 175, spacing);
    ASSERT_TRUE(fit.changed);
    EXPECT_EQ(fit.boxes[0], (Box{5, 38, 178, 77}));
    for (std::size_t i = 1; i <= 4; ++i) {
        Box want = controls[i].box;
        want.top += 8;
        want.bottom += 8;
        EXPECT_EQ(fit.boxes[i], want) << i;
    }
    EXPECT_EQ(fit.boxes[5], controls[5].box);
    EXPECT_EQ(fit.boxes[6], controls[6].box);
    EXPECT_EQ(fit.client_height, 183);  // the lowest moved control keeps its 11
    EXPECT_EQ(fit.client_width, 240);
}

// A radio button that widens past its group box grows the box, which pushes
// what lies beside it; a group box moved down takes what it holds along.
TEST(DialogFit, AGroupBoxGrowsAroundWhatItHoldsAndTakesItAlong) {
    const std::vector<FitControl> controls = {
        text({5, 5, 150, 31}, {300, 13}, {145, 39}),  // grows 13 down
        container({5, 40, 80, 100}, 50),
        one_line({15, 55, 60, 71}, 70),  // needs 10 past the box's edge
        one_line({15, 75, 60, 91}, 40),
        fixed({90, 60, 140, 80}),  // beside the box
    };
    const DialogFit fit = fit_dialog(controls, 160, 110, spacing);
    EXPECT_EQ(fit.boxes[1], (Box{5, 53, 89, 113}));  // 85 + the 4 of gap_x; 13 down
    EXPECT_EQ(fit.boxes[2], (Box{15, 68, 85, 84}));
    EXPECT_EQ(fit.boxes[3], (Box{15, 88, 60, 104}));
    EXPECT_EQ(fit.boxes[4], (Box{93, 73, 143, 93}));
    EXPECT_EQ(fit.client_width, 160);
    EXPECT_EQ(fit.client_height, 123);
}

// A control that grows keeps at least the minimum margin to the dialog's
// edges, even where the template left it less; one that did not change
// never widens the dialog.
TEST(DialogFit, MarginsOfTheControlsThatChanged) {
    const std::vector<FitControl> controls = {
        one_line({5, 80, 243, 90}, 239, 10),   // 2 from the edge, needs 1 more
        one_line({5, 95, 244, 105}, 230, 10),  // 1 from the edge, fits
    };
    const DialogFit fit = fit_dialog(controls, 245, 122, spacing);
    EXPECT_EQ(fit.boxes[0], (Box{5, 80, 244, 90}));
    EXPECT_EQ(fit.boxes[1], controls[1].box);
    EXPECT_EQ(fit.client_width, 249);
    EXPECT_EQ(fit.client_height, 122);

    // At the bottom: the template's margin, at least the minimum.
    const DialogFit low =
        fit_dialog({text({5, 100, 100, 126}, {200, 13}, {95, 39})}, 120, 130, spacing);
    EXPECT_EQ(low.boxes[0], (Box{5, 100, 100, 139}));
    EXPECT_EQ(low.client_height, 144);
}

// Controls that lie neither beside nor below a grown one, and controls that
// overlap it in the template, do not move.
TEST(DialogFit, OnlyWhatLiesBesideOrBelowMoves) {
    const std::vector<FitControl> controls = {
        one_line({10, 10, 60, 26}, 90),  // grows 30 to the right
        fixed({70, 30, 120, 50}),        // below and to the right: diagonal
        fixed({50, 12, 100, 24}),        // overlaps it
        one_line({10, 30, 60, 46}, 40),  // below, fits
    };
    const DialogFit fit = fit_dialog(controls, 200, 60, spacing);
    EXPECT_EQ(fit.boxes[0], (Box{10, 10, 100, 26}));
    EXPECT_EQ(fit.boxes[1], controls[1].box);
    EXPECT_EQ(fit.boxes[2], controls[2].box);
    EXPECT_EQ(fit.boxes[3], controls[3].box);
}

}  // namespace
}  // namespace vimbrel
