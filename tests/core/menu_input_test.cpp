/*
 * Runs the menu's input rules without a window, so each test can compare the returned Decision
 * with the expected one. Menu holds an InputState and the size that place_window gives, and its
 * events go through on_mouse, on_key and on_system_key. The state is changed by the calls, so the
 * steps of a test depend on those before them: a press leaves what the next release is judged by,
 * and an arrow key leaves the selection. The hook, drop and dialog tests ask their functions with
 * a state set by hand. The last test covers the text built from dropped paths, whose length is
 * bounded by a buffer.
 */
#include "menu/menu_input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace vimbrel {

// Gives PrintTo a readable word for the action. The switch has no default label, so a compiler
// that warns about unhandled enumerators can point here when Action grows.
const char* action_name(Action a) {
    switch (a) {
    case Action::None:
        return "None";
    case Action::Default:
        return "Default";
    case Action::Close:
        return "Close";
    case Action::EnterConfig:
        return "EnterConfig";
    case Action::Launch:
        return "Launch";
    case Action::IconProperties:
        return "IconProperties";
    case Action::HelpThenClose:
        return "HelpThenClose";
    case Action::MoveSelection:
        return "MoveSelection";
    }
    // Reached by a value that matches none of the enumerators above, so that printing a failure
    // still gets a valid string.
    return "?";
}

// googletest finds this by argument-dependent lookup, which does not see into the unnamed
// namespace below, so it has to stay out here. moved(1, 2) prints as {MoveSelection cell 2 old 1};
// the word release is added only when the flag is set.
void PrintTo(const Decision& d, std::ostream* os) {
    *os << "{" << action_name(d.action) << " cell " << d.cell << " old " << d.old_cell
        << (d.release_capture ? " release" : "") << "}";
}

namespace {

// A window of `count` icons as the window procedure sees it.
struct Menu {
    // Kept across calls: each event is judged against what the earlier ones left here.
    InputState state;
    int width = 0;
    int height = 0;

    // The window has one cell more than there are icons, because cell 0 is the Config icon: three
    // icons give four cells of 40 pixels, 160 by 40 in a horizontal menu.
    Menu(int count, int direction) {
        state.count = count;
        state.direction = direction;
        const Rect r = place_window({600, 500}, count, direction);
        width = r.width;
        height = r.height;
    }
    // Expects a real cell, 0 to count. Cell 3 of a three-icon Left menu starts at x 120, so its
    // centre is at 140. The negative markers of Step must be turned into points before this is
    // called.
    Point centre_of(int cell) const {
        const Point p = cell_position(cell, state.count, state.direction);
        return {p.x + cell_size / 2, p.y + cell_size / 2};
    }
    // Each event its own time stamp, as real input has.
    std::uint32_t clock = 0;
    // The clock moves on before the event is built, so the first is stamped 100, the next 200. Two
    // releases with one stamp would count as one release delivered twice, and the second would be
    // ignored.
    Decision mouse(Button b, Press p, Point at) {
        clock += 100;
        return on_mouse(state, MouseEvent{b, p, at, width, height, clock});
    }
};

// A negative x is outside a menu of whatever size and direction, while y 10 lies within the
// height, so x alone decides.
constexpr Point beside{-30, 10};

// One mouse event and what the window must do about it.
struct Step {
    Button button;
    Press press;
    int cell;  // -1: the point `beside`, -2: one pixel right of the window
    // Compared as a whole, so a step also fails when only release_capture or old_cell differs.
    Decision expect;
};

// Both markers are negative so that they cannot clash with a cell, as cells count from 0.
constexpr int at_beside = -1;
constexpr int at_right_edge = -2;

// The event is used up without effect. Action::Default is a different answer, which config mode
// gives for keys and for the left button.
constexpr Decision nothing{};
// A launch by mouse from a menu that is not sticky also lets the capture go. Launches from the
// keyboard or from a sticky menu lack that flag, and are therefore written out as plain decisions
// in their tests.
constexpr Decision launch(int k) { return {Action::Launch, k, no_selection, true}; }
constexpr Decision config_mode{Action::EnterConfig, 0, no_selection, true};
// The answer to a press beside the menu. Escape and a right press on the Config icon close too,
// but without the release flag, so they are spelled {Action::Close}.
constexpr Decision close_releasing{Action::Close, 0, no_selection, true};
// Leaves release_capture unset, unlike a launch by mouse.
constexpr Decision properties(int k) { return {Action::IconProperties, k}; }

// A starting state and the events that follow it. The steps run on one menu, so their order is
// part of the case.
struct MouseCase {
    const char* name;
    bool single_click;
    // The left button that opened the menu is still down, so the first event may be a release with
    // no press before it.
    bool held_at_open;
    MenuMode mode;
    std::vector<Step> steps;
};

using B = Button;
using P = Press;

// Cells 1 to 4 are icons and 0 is the Config icon. The first case shows that a click needs press
// and release on one cell, and that a failed click does not spoil the next. The release that ends
// a double click must not start the program again. The opening press is its own rule: its release
// over an icon launches whether single_click is on or off, and released beside the menu it is
// spent, so a later release needs a new press.
const MouseCase mouse_cases[] = {
    {"press on 2, release on 3, then a click on 3",
     true,
     false,
     MenuMode::Normal,
     {{B::Left, P::Down, 2, nothing},
      {B::Left, P::Up, 3, nothing},
      {B::Left, P::Down, 3, nothing},
      {B::Left, P::Up, 3, launch(3)}}},
    {"single-click off: a click does nothing, a double click starts",
     false,
     false,
     MenuMode::Normal,
     {{B::Left, P::Down, 2, nothing},
      {B::Left, P::Up, 2, nothing},
      {B::Left, P::DoubleClick, 2, launch(2)},
      {B::Left, P::Up, 2, nothing}}},
    {"single-click on: the double click itself does nothing",
     true,
     false,
     MenuMode::Normal,
     {{B::Left, P::DoubleClick, 2, nothing}}},
    {"held at open, released over 4 with single-click off",
     false,
     true,
     MenuMode::Normal,
     {{B::Left, P::Up, 4, launch(4)}}},
    {"held at open, released over 4 with single-click on",
     true,
     true,
     MenuMode::Normal,
     {{B::Left, P::Up, 4, launch(4)}}},
    {"held at open, released beside: stays open, the next plain release does nothing",
     true,
     true,
     MenuMode::Normal,
     {{B::Left, P::Up, at_beside, nothing},
      {B::Left, P::Up, 4, nothing},
      {B::Left, P::Down, 1, nothing},
      {B::Left, P::Up, 1, launch(1)}}},
    {"held at open, released over the Config icon",
     false,
     true,
     MenuMode::Normal,
     {{B::Left, P::Up, 0, config_mode}}},
    {"a click on the Config icon",
     true,
     false,
     MenuMode::Normal,
     {{B::Left, P::Down, 0, nothing}, {B::Left, P::Up, 0, config_mode}}},
    {"a double click on the Config icon",
     false,
     false,
     MenuMode::Normal,
     {{B::Left, P::DoubleClick, 0, config_mode}}},
    {"a release beside clears the press",
     true,
     false,
     MenuMode::Normal,
     {{B::Left, P::Down, 2, nothing},
      {B::Left, P::Up, at_beside, nothing},
      {B::Left, P::Up, 2, nothing}}},
    {"a press beside closes",
     true,
     false,
     MenuMode::Normal,
     {{B::Left, P::Down, at_beside, close_releasing}}},
    {"one pixel right of the last cell is beside",
     false,
     false,
     MenuMode::Normal,
     {{B::Left, P::Down, at_right_edge, close_releasing}}},
    {"double click beside does nothing",
     false,
     false,
     MenuMode::Normal,
     {{B::Left, P::DoubleClick, at_beside, nothing}}},
    {"right press on 2, release on 3",
     true,
     false,
     MenuMode::Normal,
     {{B::Right, P::Down, 2, nothing}, {B::Right, P::Up, 3, nothing}}},
    {"right press and release on 2",
     true,
     false,
     MenuMode::Normal,
     {{B::Right, P::Down, 2, nothing}, {B::Right, P::Up, 2, properties(2)}}},
    {"right press on the Config icon closes at once",
     true,
     false,
     MenuMode::Normal,
     {{B::Right, P::Down, 0, {Action::Close}}}},
    {"right release beside",
     true,
     false,
     MenuMode::Normal,
     {{B::Right, P::Down, 2, nothing}, {B::Right, P::Up, at_beside, nothing}}},
    {"right press beside closes",
     true,
     false,
     MenuMode::Normal,
     {{B::Right, P::Down, at_beside, close_releasing}}},
    {"config mode: right press and release on 2",
     true,
     false,
     MenuMode::Config,
     {{B::Right, P::Down, 2, nothing}, {B::Right, P::Up, 2, properties(2)}}},
    {"config mode: right press beside forgets the cell",
     true,
     false,
     MenuMode::Config,
     {{B::Right, P::Down, 2, nothing},
      {B::Right, P::Down, at_beside, nothing},
      {B::Right, P::Up, 2, nothing}}},
    {"config mode: right press on the Config icon closes",
     true,
     false,
     MenuMode::Config,
     {{B::Right, P::Down, 0, {Action::Close}}}},
    {"config mode: the left button is the drag handling's",
     true,
     true,
     MenuMode::Config,
     {{B::Left, P::Down, 2, {Action::Default}}, {B::Left, P::Up, 2, {Action::Default}}}},
};

TEST(MenuInput, MouseButtons) {
    // One horizontal and one vertical layout: the decisions must depend on the cell that was hit
    // and not on where it lies.
    for (int direction : {expand_left, expand_bottom}) {
        for (const MouseCase& c : mouse_cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", direction " << direction);
            // A new menu for each case and direction, so that no press or time stamp leaks from
            // one case into the next.
            Menu m(4, direction);
            m.state.single_click = c.single_click;
            // Set directly because the press that opened the menu happened before there was a menu
            // to receive it.
            m.state.left = c.held_at_open ? LeftPress::HeldAtOpen : LeftPress::None;
            m.state.mode = c.mode;
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                const Step& s = c.steps[i];
                SCOPED_TRACE(testing::Message() << "step " << i);
                // The pixels of the window run from 0 to width - 1, so x = width is the first one
                // outside. With four icons in a row that is x 200, in a column x 40.
                Point at = s.cell == at_beside       ? beside
                           : s.cell == at_right_edge ? Point{m.width, 10}
                                                     : m.centre_of(s.cell);
                // EXPECT lets the remaining steps run after a mismatch. The first failing step is
                // the one to look at, since later ones may only follow from the state it left.
                EXPECT_EQ(m.mouse(s.button, s.press, at), s.expect);
            }
        }
    }
}

// The window is half open: 0 and width - 1 are inside, -1 and width are not, and the same holds
// for the height.
TEST(MenuInput, EdgesOfTheWindow) {
    Menu m(3, expand_left);  // 160 by 40
    const Point inside_corners[] = {{0, 0}, {159, 0}, {0, 39}, {159, 39}};
    for (Point p : inside_corners) EXPECT_TRUE(inside_menu(p, m.width, m.height));
    const Point outside[] = {{160, 0}, {-1, 0}, {0, 40}, {0, -1}};
    for (Point p : outside) EXPECT_FALSE(inside_menu(p, m.width, m.height));
    // The last pixel column is still icon 3.
    m.state.left = LeftPress::HeldAtOpen;
    // One release is enough because the opening press counts as held. Column 159 belongs to the
    // fourth cell, which spans 120 to 159.
    EXPECT_EQ(m.mouse(B::Left, P::Up, {159, 39}), launch(3));
}

// The same clicks as in a normal menu, but the expected decisions leave release_capture unset.
// single_click is not set here, so the test also relies on its default letting a single click
// launch.
TEST(MenuInput, StickyMenusHoldNoCaptureToRelease) {
    Menu m(4, expand_left);
    m.state.sticky = true;
    EXPECT_EQ(m.mouse(B::Left, P::Down, m.centre_of(2)), nothing);
    EXPECT_EQ(m.mouse(B::Left, P::Up, m.centre_of(2)), (Decision{Action::Launch, 2}));
    EXPECT_EQ(m.mouse(B::Left, P::Down, m.centre_of(0)), nothing);
    EXPECT_EQ(m.mouse(B::Left, P::Up, m.centre_of(0)), (Decision{Action::EnterConfig}));
}

// The hook handles what the capture would have delivered but Wine's X input
// does not: presses beside a non-sticky menu, and the releases of the press
// that opened the menu. Nothing inside the window is taken from the normal
// route.
TEST(MenuInput, HookHandlesOnlyWhatTheCaptureMisses) {
    // Take means the hook deals with the event in place of the normal route. Copy means it answers
    // while the event also travels on, which is why on_mouse has to recognise the second delivery
    // by its time stamp. Pass leaves the event alone.
    const auto take = HookUse::Take, copy = HookUse::Copy, pass = HookUse::Pass;
    // The menu holds the capture and no dialog of its own is open, unless
    // a case says otherwise.
    const HookView in{true, true, true}, out{false, true, true};
    const HookView out_no_capture{false, false, true};
    // The flags say, in order, that the point is inside, that the menu holds the capture and that
    // no dialog of its own is open. in_dialog_open differs from in by the last flag alone, and
    // that turns the held release from copy into pass.
    const HookView in_dialog_open{true, true, false}, out_dialog_open{false, false, false};
    // Many cases differ from a neighbour in one field, which shows what that field decides. A
    // press beside is taken, but passed when the menu is sticky, has no capture or is in config
    // mode. A left release is copied only while the opening press is held, inside or beside; a
    // right release is passed even then.
    const struct {
        const char* name;
        bool sticky;
        bool held;
        MenuMode mode;
        Button b;
        Press p;
        HookView view;
        HookUse use;
    } cases[] = {
        {"left press beside", false, false, MenuMode::Normal, B::Left, P::Down, out, take},
        {"right press beside", false, false, MenuMode::Normal, B::Right, P::Down, out, take},
        {"left press inside", false, false, MenuMode::Normal, B::Left, P::Down, in, pass},
        {"right press inside", false, false, MenuMode::Normal, B::Right, P::Down, in, pass},
        {"sticky: a press beside is the other window's", true, false, MenuMode::Normal, B::Left,
         P::Down, out, pass},
        {"a press beside while the menu has let the capture go", false, false, MenuMode::Normal,
         B::Left, P::Down, out_no_capture, pass},
        {"left release beside", false, false, MenuMode::Normal, B::Left, P::Up, out, pass},
        {"left release inside", false, false, MenuMode::Normal, B::Left, P::Up, in, pass},
        {"held: release inside", false, true, MenuMode::Normal, B::Left, P::Up, in, copy},
        {"held: release beside", false, true, MenuMode::Normal, B::Left, P::Up, out, copy},
        {"held, sticky: release inside", true, true, MenuMode::Normal, B::Left, P::Up, in, copy},
        {"held: the release belongs to the menu's open dialog", false, true, MenuMode::Normal,
         B::Left, P::Up, in_dialog_open, pass},
        {"held: a press beside while a dialog has the capture", false, true, MenuMode::Normal,
         B::Left, P::Down, out_dialog_open, pass},
        {"held: right release", false, true, MenuMode::Normal, B::Right, P::Up, in, pass},
        {"held: press inside", false, true, MenuMode::Normal, B::Left, P::Down, in, pass},
        {"held: press beside", false, true, MenuMode::Normal, B::Left, P::Down, out, take},
        {"config mode: press beside", false, false, MenuMode::Config, B::Left, P::Down, out, pass},
        {"config mode: held release", false, true, MenuMode::Config, B::Left, P::Up, in, pass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A bare state is enough, without a window size: whether the point is inside arrives ready
        // made in the view.
        InputState s;
        s.count = 3;
        s.sticky = c.sticky;
        s.left = c.held ? LeftPress::HeldAtOpen : LeftPress::None;
        s.mode = c.mode;
        EXPECT_EQ(hook_use(s, c.b, c.p, c.view), c.use);
    }
}

// The cases fit one rule: normal mode, and either the capture or the opening press is held. This
// matches hook_use, which without the capture passes presses beside the menu and has only the held
// release left to copy.
TEST(MenuInput, TheHookIsWantedWhileItHasSomethingToDo) {
    const struct {
        const char* name;
        bool sticky, held, capture;
        MenuMode mode;
        bool wanted;
    } cases[] = {
        {"a menu holding the capture", false, false, true, MenuMode::Normal, true},
        {"the capture let go for a launch", false, false, false, MenuMode::Normal, false},
        {"sticky, nothing held", true, false, false, MenuMode::Normal, false},
        {"sticky, the opening press held", true, true, false, MenuMode::Normal, true},
        {"config mode", false, true, true, MenuMode::Config, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InputState s;
        s.sticky = c.sticky;
        s.left = c.held ? LeftPress::HeldAtOpen : LeftPress::None;
        s.mode = c.mode;
        EXPECT_EQ(hook_wanted(s, c.capture), c.wanted);
    }
}

// A Right menu moved back from the right edge over its own desktop icon,
// which lies across cells 2 and 1 (window x 50 to 89 of four cells): the
// opening press made there is released there without a choice, as it is
// beside a menu that the table places; elsewhere, and for a click of its
// own, a cell starts as ever.
TEST(MenuInput, TheOpeningPressReleasedOnTheCoveredDesktopIconChoosesNothing) {
    // In window coordinates, covering x 50 to 89. In a Right menu of three the cells run
    // backwards, cell 3 at 0 to 39, cell 2 at 40 to 79 and cell 1 at 80 to 119, so the icon hides
    // parts of cells 2 and 1.
    const Rect icon{50, 0, 40, 40};
    const Point on_icon{60, 20};  // cell 2
    Menu held(3, expand_right);
    held.state.desktop_icon = icon;
    held.state.left = LeftPress::HeldAtOpen;
    EXPECT_EQ(held.mouse(B::Left, P::Up, on_icon), nothing);
    // The release has used up the opening press. Were the flag still set, the next release inside
    // would launch without a press of its own.
    EXPECT_EQ(held.state.left, LeftPress::None);
    // The menu stays open: a click on the same place starts the cell.
    EXPECT_EQ(held.mouse(B::Left, P::Down, on_icon), nothing);
    EXPECT_EQ(held.mouse(B::Left, P::Up, on_icon), launch(2));

    Menu moved_off(3, expand_right);
    moved_off.state.desktop_icon = icon;
    moved_off.state.left = LeftPress::HeldAtOpen;
    // The centre of cell 3 is at x 20, left of the icon, so the ordinary rule for the opening
    // release applies.
    EXPECT_EQ(moved_off.mouse(B::Left, P::Up, moved_off.centre_of(3)), launch(3));
}

// The hook's copy of the opening release and the capture's delivery of the
// same release carry one time stamp: only the first is answered, in either
// order, also when the menu stays open after the launch (Ctrl held).
TEST(MenuInput, TheOpeningReleaseIsAnsweredOnce) {
    Menu m(4, expand_left);
    m.state.left = LeftPress::HeldAtOpen;
    // Calls on_mouse directly with a chosen time, because Menu::mouse gives every event a new
    // stamp and could not deliver one release twice.
    auto release = [&](int cell, std::uint32_t time) {
        const Point at = cell < 0 ? beside : m.centre_of(cell);
        return on_mouse(m.state, MouseEvent{B::Left, P::Up, at, m.width, m.height, time});
    };
    EXPECT_EQ(release(4, 1000), launch(4));
    // A launch leaves HeldAtOpen set, so the equal time stamp is all that keeps this second
    // delivery from launching again.
    EXPECT_EQ(release(4, 1000), nothing);
    // The flag stays: a later release inside starts again.
    EXPECT_EQ(release(2, 1300), launch(2));
    EXPECT_EQ(release(2, 1300), nothing);

    Menu beside_first(4, expand_left);
    beside_first.state.left = LeftPress::HeldAtOpen;
    // The same helper bound to the second menu, whose state and answered time stamp are separate
    // from those of the first.
    auto release_b = [&](int cell, std::uint32_t time) {
        const Point at = cell < 0 ? beside : beside_first.centre_of(cell);
        return on_mouse(beside_first.state, MouseEvent{B::Left, P::Up, at, beside_first.width,
                                                       beside_first.height, time});
    };
    beside_first.state.single_click = true;
    // A press inside before the release: the opening press's rule stays.
    EXPECT_EQ(beside_first.mouse(B::Left, P::Down, beside_first.centre_of(3)), nothing);
    EXPECT_EQ(beside_first.state.left, LeftPress::HeldAtOpen);
    // Released beside the menu, the opening press is spent, whereas a launch leaves it set. The
    // stamp 500 is now the one that has been answered.
    EXPECT_EQ(release_b(-1, 500), nothing);
    EXPECT_EQ(beside_first.state.left, LeftPress::None);
    // The copy must not count as a plain release on cell 3.
    beside_first.state.left = LeftPress::Inside;
    EXPECT_EQ(release_b(3, 500), nothing);
    // One unit later is already a different release. Stamps are tested for being equal, not for
    // being close, so this one launches on cell 3.
    EXPECT_EQ(release_b(3, 501), launch(3));
}

// Key presses against the cell they select, read as a screen position so
// that menus whose indexes run the other way can be compared.
Decision key(Menu& m, unsigned k, bool shift = false, bool ctrl = false) {
    // KeyEvent takes ctrl before shift, while the parameters of this helper are in the opposite
    // order. key(m, vkey::enter, false, true) is therefore Ctrl+Enter.
    return on_key(m.state, KeyEvent{k, ctrl, shift});
}

// The arguments read from old to new, but Decision stores the new cell first: moved(1, 2) is
// {MoveSelection, 2, 1}.
constexpr Decision moved(int old_cell, int cell) { return {Action::MoveSelection, cell, old_cell}; }

TEST(MenuInput, ArrowWalkInALeftMenu) {
    Menu m(3, expand_left);
    EXPECT_EQ(key(m, vkey::right), moved(no_selection, 0));
    EXPECT_EQ(key(m, vkey::right), moved(0, 1));
    EXPECT_EQ(key(m, vkey::right), moved(1, 2));
    EXPECT_EQ(key(m, vkey::right), moved(2, 3));
    // At the end of the row the key does not wrap. The answer is still MoveSelection, with the old
    // and the new cell both 3.
    EXPECT_EQ(key(m, vkey::right), moved(3, 3));
    EXPECT_EQ(key(m, vkey::left), moved(3, 2));

    // A new menu, because the first arrow key acts differently while nothing is selected: Right
    // starts at the left end, Left at the right end.
    Menu fresh(3, expand_left);
    EXPECT_EQ(key(fresh, vkey::left), moved(no_selection, 3));
    EXPECT_EQ(key(fresh, vkey::left), moved(3, 2));
    EXPECT_EQ(key(fresh, vkey::left), moved(2, 1));
    EXPECT_EQ(key(fresh, vkey::left), moved(1, 0));
    EXPECT_EQ(key(fresh, vkey::left), moved(0, 0));
}

struct KeyPress {
    unsigned key;
    bool shift;
};

// Every key walk gives the same screen positions in the two menus of each
// orientation, and in a horizontal menu Up acts as Left, in a vertical one
// Left acts as Up.
TEST(MenuInput, KeysMoveTheSameWayOnTheScreenInEveryDirection) {
    const KeyPress tab{vkey::tab, false};
    const KeyPress back_tab{vkey::tab, true};
    const KeyPress l{vkey::left, false}, r{vkey::right, false};
    const KeyPress u{vkey::up, false}, d{vkey::down, false};
    // Several walks are longer than the menu, so they also run into its ends. In the first, the
    // Left menu goes through cells 0, 1, 2, 3, 3, 2 and the Right menu through 3, 2, 1, 0, 0, 1,
    // which are the same places on the screen.
    const std::vector<std::vector<KeyPress>> walks = {
        {r, r, r, r, r, l},        {l, l, r, l, l, l, l},
        {u, d, d, d, d, d, u},     {tab, tab, back_tab, tab, tab, tab, tab},
        {back_tab, back_tab, tab}, {d, l, u, r, r},
    };
    const struct { int a, b; } pairs[] = {{expand_left, expand_right}, {expand_top, expand_bottom}};
    for (const auto& pair : pairs) {
        for (std::size_t w = 0; w < walks.size(); ++w) {
            SCOPED_TRACE(testing::Message() << "walk " << w << " directions " << pair.a);
            Menu a(3, pair.a), b(3, pair.b);
            for (const KeyPress& k : walks[w]) {
                key(a, k.key, k.shift);
                key(b, k.key, k.shift);
                // Compared after each key and not only at the end, so two walks that part and meet
                // again still fail. The indexes differ by design; the positions may not.
                EXPECT_EQ(cell_position(a.state.selection, 3, pair.a),
                          cell_position(b.state.selection, 3, pair.b));
            }
        }
    }
    // Tab starts at the left end of the screen, Shift+Tab at the right end.
    Menu right_menu(3, expand_right);
    EXPECT_EQ(key(right_menu, vkey::tab), moved(no_selection, 3));
    // In a Right menu cell 3 is leftmost, so a step to the right on the screen lowers the index.
    EXPECT_EQ(key(right_menu, vkey::tab), moved(3, 2));
    Menu right_back(3, expand_right);
    EXPECT_EQ(key(right_back, vkey::tab, true), moved(no_selection, 0));
    // Up in a horizontal menu is Left; Left in a vertical menu is Up.
    Menu horizontal(3, expand_left), vertical(3, expand_top);
    // Up stands for Left here, and Left with nothing selected starts at the far end, cell 3.
    EXPECT_EQ(key(horizontal, vkey::up), moved(no_selection, 3));
    EXPECT_EQ(key(vertical, vkey::left), moved(no_selection, 3));
}

TEST(MenuInput, StartingKeys) {
    Menu m(3, expand_left);
    // Space and Enter act on the selected cell, and a new menu has none.
    EXPECT_EQ(key(m, vkey::space), nothing);
    EXPECT_EQ(key(m, vkey::enter), nothing);
    // Ctrl+Enter needs no selection. Config mode holds no capture.
    EXPECT_EQ(key(m, vkey::enter, false, true), config_mode);
    // Only the new selection matters, so the returned decision is dropped.
    key(m, vkey::right);  // the Config icon
    EXPECT_EQ(key(m, vkey::space), config_mode);
    EXPECT_EQ(key(m, vkey::enter), config_mode);
    key(m, vkey::right);
    key(m, vkey::right);
    // A launch from the keys keeps the capture.
    EXPECT_EQ(key(m, vkey::space), (Decision{Action::Launch, 2}));
    EXPECT_EQ(key(m, vkey::enter), (Decision{Action::Launch, 2}));
    // Ctrl+Enter goes to config mode even though icon 2 is selected and plain Enter would launch
    // it.
    EXPECT_EQ(key(m, vkey::enter, false, true), config_mode);

    Menu sticky(3, expand_left);
    sticky.state.sticky = true;
    // A sticky menu gives the same action without the release flag, as it does for the mouse.
    EXPECT_EQ(key(sticky, vkey::enter, false, true), (Decision{Action::EnterConfig}));
}

TEST(MenuInput, ClosingAndIgnoredKeys) {
    Menu m(3, expand_left);
    EXPECT_EQ(key(m, vkey::escape), (Decision{Action::Close}));
    EXPECT_EQ(key(m, vkey::f1), (Decision{Action::HelpThenClose}));
    // Includes the code right after F1, which would catch a comparison that takes a range of keys
    // instead of one.
    const unsigned ignored[] = {vkey::f1 + 1, 0x73 /* F4 */, 0x7B /* F12 */,    0xBA,
                                'A',          '1',           0x2E /* Delete */, 0x24 /* Home */};
    for (unsigned k : ignored) {
        SCOPED_TRACE(k);
        EXPECT_EQ(key(m, k), nothing);
    }
    // Neither the closing keys nor the ignored ones may touch the selection.
    EXPECT_EQ(m.state.selection, no_selection);

    m.state.mode = MenuMode::Config;
    // In normal mode Escape, F1 and Right each act at once. In config mode on_key hands them all
    // back as Default, and Right selects nothing.
    for (unsigned k : {vkey::escape, vkey::f1, vkey::right, vkey::space}) {
        EXPECT_EQ(key(m, k), (Decision{Action::Default}));
    }
    EXPECT_EQ(m.state.selection, no_selection);
}

TEST(MenuInput, SelectionBeyondADeletedLastIcon) {
    Menu m(3, expand_left);
    m.state.selection = 3;
    m.state.count = 2;  // the icon properties dialog deleted icon 3
    // A selection above count is treated as no selection, so no icon that has gone can be started.
    EXPECT_EQ(key(m, vkey::space), nothing);
    EXPECT_EQ(on_system_key(m.state, vkey::enter), (Decision{Action::Default}));
    // Right still counts from the stale 3 and is held at the new last cell, 2; a menu with no
    // selection at all would have started at cell 0. The old cell is reported as no_selection
    // because cell 3 is no longer there.
    EXPECT_EQ(key(m, vkey::right), moved(no_selection, 2));
}

TEST(MenuInput, AltEnterOpensPropertiesOfASelectedIcon) {
    Menu m(3, expand_left);
    EXPECT_EQ(on_system_key(m.state, vkey::enter), (Decision{Action::Default}));
    // Cell 0 is the Config icon, which has no icon properties to open.
    m.state.selection = 0;
    EXPECT_EQ(on_system_key(m.state, vkey::enter), (Decision{Action::Default}));
    m.state.selection = 2;
    EXPECT_EQ(on_system_key(m.state, vkey::enter), properties(2));
    // Default and not nothing, because on Windows it is the default window procedure that turns
    // Alt+F4 into closing the window.
    EXPECT_EQ(on_system_key(m.state, 0x73 /* F4 */), (Decision{Action::Default}));
    m.state.mode = MenuMode::Config;
    EXPECT_EQ(on_system_key(m.state, vkey::enter), (Decision{Action::Default}));
}

TEST(MenuInput, AfterTheIconPropertiesDialog) {
    Menu m(3, expand_left);
    EXPECT_EQ(after_icon_properties(m.state, 3).redraw_cell, true);
    EXPECT_EQ(after_icon_properties(m.state, 3).recapture, true);
    m.state.count = 2;  // icon 3 deleted
    // Cell 3 is above the new count of 2, so there is nothing left to redraw.
    EXPECT_EQ(after_icon_properties(m.state, 3).redraw_cell, false);
    m.state.sticky = true;
    // The capture is taken again only in normal mode and when the menu is not sticky; this line
    // and the last one change one condition each.
    EXPECT_EQ(after_icon_properties(m.state, 1).recapture, false);
    m.state.sticky = false;
    m.state.mode = MenuMode::Config;
    EXPECT_EQ(after_icon_properties(m.state, 1).recapture, false);
}

TEST(MenuInput, AStickyMenuAndEveryMenuInConfigModeTakeDrops) {
    // All four combinations: drops are refused only by a menu that is neither sticky nor in config
    // mode.
    const struct {
        MenuMode mode;
        bool sticky;
        bool accepts;
    } cases[] = {
        {MenuMode::Normal, true, true},
        {MenuMode::Normal, false, false},
        {MenuMode::Config, true, true},
        {MenuMode::Config, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.mode == MenuMode::Normal ? "normal" : "config")
                                        << (c.sticky ? ", sticky" : ""));
        InputState s;
        s.mode = c.mode;
        s.sticky = c.sticky;
        EXPECT_EQ(accepts_drops(s), c.accepts);
    }
}

TEST(MenuInput, DropTargets) {
    Menu m(3, expand_right);
    // x 5 lies in the leftmost cell, which is 3 in a Right menu, and x 125 in the last one, 120 to
    // 159, which is cell 0. The cell is returned and also stored in hit_cell.
    EXPECT_EQ(drop_target_cell(m.state, {5, 5}, m.width, m.height), 3);
    EXPECT_EQ(m.state.hit_cell, 3);
    EXPECT_EQ(drop_target_cell(m.state, {125, 5}, m.width, m.height), 0);
    EXPECT_EQ(m.state.hit_cell, 0);
    // A leftover value, so that a point outside which merely returned the previous hit would give
    // 2 and fail.
    m.state.hit_cell = 2;
    // Outside the window the answer is 0, the same as for the Config icon, so a caller cannot tell
    // the two apart by this number.
    EXPECT_EQ(drop_target_cell(m.state, {m.width, 5}, m.width, m.height), 0);
    EXPECT_EQ(drop_target_cell(m.state, {-1, 5}, m.width, m.height), 0);
}

// What a drag over the window is told before the drop: config mode takes
// files anywhere on the menu, a sticky menu only on an icon (whose own key
// then decides), a menu that takes no drops nowhere.
TEST(MenuInput, DragsOverTheWindow) {
    Menu m(3, expand_right);
    const Point icon_2 = m.centre_of(2), config_icon = m.centre_of(0);
    // Hides the constant of the same name: this point is just past the right edge, at x 160.
    const Point beside{m.width, 5};
    // Refuse comes with cell 0 in each case, but so does Take on the Config icon in config mode.
    // The answer must be read before the cell.
    const struct {
        const char* name;
        MenuMode mode;
        bool sticky;
        Point at;
        DragAnswer answer;
        int cell;
    } cases[] = {
        {"sticky, on an icon", MenuMode::Normal, true, icon_2, DragAnswer::IfIconTakes, 2},
        {"sticky, on the Config icon", MenuMode::Normal, true, config_icon, DragAnswer::Refuse, 0},
        {"sticky, beside the menu", MenuMode::Normal, true, beside, DragAnswer::Refuse, 0},
        {"not sticky, on an icon", MenuMode::Normal, false, icon_2, DragAnswer::Refuse, 0},
        {"config mode, on an icon", MenuMode::Config, false, icon_2, DragAnswer::Take, 2},
        {"config mode, on the Config icon", MenuMode::Config, false, config_icon, DragAnswer::Take,
         0},
        {"config mode, sticky", MenuMode::Config, true, icon_2, DragAnswer::Take, 2},
        {"config mode, beside the menu", MenuMode::Config, false, beside, DragAnswer::Refuse, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One menu serves all cases, so both fields are set each time and nothing is carried over
        // from the case before.
        m.state.mode = c.mode;
        m.state.sticky = c.sticky;
        const DragOver got = drag_over(m.state, c.at, m.width, m.height);
        EXPECT_EQ(got.answer, c.answer);
        EXPECT_EQ(got.cell, c.cell);
    }
}

std::string path_of(std::size_t length, char fill) {
    std::string p = "C:\\";
    // Pads after the three characters of the drive, so length is the size of the whole path: 254
    // means 251 fill characters.
    p.resize(length, fill);
    return p;
}

TEST(MenuInput, DroppedFileList) {
    // 254 characters is the longest path the list accepts; one more and the path is left out.
    const std::string p254 = path_of(254, 'a');
    const std::string p253 = path_of(253, 'b');
    const std::string p255 = path_of(255, 'c');
    // Each path costs its length plus one blank, and 511 characters fit. In the full case 255 +
    // 255 = 510 leaves room for neither of the others. In the skipped case 255 + 254 = 509, so XY
    // would make 512 and is passed over, while Z ends at 511. A path with blanks costs two more
    // for its quotes: 255 + 257 = 512 is too much.
    const struct {
        const char* name;
        std::vector<std::string> paths;
        std::string list;
    } cases[] = {
        {"none", {}, ""},
        {"two files in drop order", {"C:\\A.TXT", "C:\\B.TXT"}, "C:\\A.TXT C:\\B.TXT "},
        {"exactly full: 511 characters and the terminator",
         {p254, p253, "D", "E"},
         p254 + " " + p253 + " D "},
        {"full: nothing more fits", {p254, p254, "DE", "F"}, p254 + " " + p254 + " "},
        {"skipped in the middle", {p254, p253, "XY", "Z"}, p254 + " " + p253 + " Z "},
        {"too long a path is left out, not cut", {p255, "C:\\A.TXT"}, "C:\\A.TXT "},
        {"a path with a blank stays one argument",
         {"C:\\My Files\\A.TXT", "C:\\B.TXT"},
         "\"C:\\My Files\\A.TXT\" C:\\B.TXT "},
        {"the quotes count toward the buffer", {p254, path_of(254, ' '), "Z"}, p254 + " " + "Z "},
        {"no empty items, no quote characters", {"", "C:\\A\"B", "C:\\C"}, "C:\\C "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string list = build_dropped_list(c.paths);
        EXPECT_EQ(list, c.list);
        // The one added is for the terminating zero, which size() does not count.
        EXPECT_LE(list.size() + 1, dropped_list_buffer);
    }
    // Exactly at the limit: 254 + 1 + 253 + 1 + 1 + 1 = 511.
    EXPECT_EQ(build_dropped_list({p254, p253, "D"}).size(), 511u);
}

}  // namespace
}  // namespace vimbrel
