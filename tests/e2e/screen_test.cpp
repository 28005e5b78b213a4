// Menus stay on the screen: a menu whose cells would run past an edge of the
// work area of the monitor that holds its origin is shown moved inside it,
// and so are its caption label and the dialogs it opens. The suite OneScreen
// runs in the usual session (one monitor of 1280x1024), TwoMonitors in a
// session of two 1024x768 monitors side by side (scripts/with-wine
// --two-monitors, started by two_monitors_test.sh). Every expected place is
// written here: the table's place, or the place inside.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace {

using namespace e2e;

constexpr char config_caption[] = "Vimbrel menu configuration";
constexpr char properties_caption[] = "Vimbrel icon properties";
constexpr char label_class[] = "VLTag";

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

bool inside(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right &&
           r.bottom <= area.bottom;
}

// The monitors as the platform gives them: where each is and its work area.
struct Monitor {
    RECT area;
    RECT work;
};

std::vector<Monitor> monitors() {
    std::vector<Monitor> all;
    EnumDisplayMonitors(
        nullptr, nullptr,
        [](HMONITOR m, HDC, LPRECT, LPARAM out) -> BOOL {
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (GetMonitorInfoA(m, &info))
                reinterpret_cast<std::vector<Monitor>*>(out)->push_back(
                    {info.rcMonitor, info.rcWork});
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
    return all;
}

std::string describe(const std::vector<Monitor>& all) {
    std::string s;
    for (const Monitor& m : all)
        s += (s.empty() ? "" : ", ") + e2e::describe(m.area) + " working " + e2e::describe(m.work);
    return s.empty() ? "no monitor" : s;
}

// Icons whose programs do not exist: the cells show their frames only.
std::vector<Icon> missing_icons(int n) {
    std::vector<Icon> icons;
    for (int i = 0; i < n; ++i) icons.push_back({"C:\\NOWHERE\\P" + std::to_string(i) + ".EXE"});
    return icons;
}

bool config_first(int direction) { return direction != expand_right && direction != expand_bottom; }
bool horizontal(int direction) { return direction != expand_top && direction != expand_bottom; }

// Cell k of a menu of `icons` icons shown at `shown`: the Config icon (cell
// 0) at the end far from the origin.
RECT cell_in(const RECT& shown, int direction, int icons, int k) {
    const int slot = config_first(direction) ? k : icons - k;
    const int x = shown.left + (horizontal(direction) ? cell_side * slot : 0);
    const int y = shown.top + (horizontal(direction) ? 0 : cell_side * slot);
    return {x, y, x + cell_side, y + cell_side};
}

// The cell's outer frame, which every cell shows in the normal look: white
// along the top, dark grey down the right.
bool shows_frame(const Image& cell) {
    if (cell.width != cell_side || cell.height != cell_side) return false;
    for (int i = 0; i < cell_side - 1; ++i)
        if (cell.at(i, 0) != RGB(255, 255, 255) ||
            cell.at(cell_side - 1, i + 1) != RGB(128, 128, 128))
            return false;
    return true;
}

// Puts the pointer at a screen point to stay there, for the label: the menu
// reads it back at every tick. While the menu's low-level mouse hook is in,
// a move made with SendInput can leave the X pointer where it was; a
// one-pixel detour moves it, made again until the pointer is there.
bool put_pointer(POINT s) {
    move_to(s);
    return wait_until([&] {
        SetCursorPos(s.x + 1, s.y);
        SetCursorPos(s.x, s.y);
        POINT c{};
        GetCursorPos(&c);
        return c.x == s.x && c.y == s.y;
    });
}

// A menu of the table below and where it must stand.
struct Placed {
    const char* what;
    int direction;
    int icons;
    POINT origin;
    RECT shown;
};

class OnScreen : public PeerTest {
protected:
    // The session's monitors must be these, or nothing here means anything.
    void expect_monitors(const std::vector<RECT>& want) {
        const std::vector<Monitor> got = monitors();
        bool same = got.size() == want.size();
        for (std::size_t i = 0; same && i < got.size(); ++i)
            same = same_rect(got[i].area, want[i]) && same_rect(got[i].work, want[i]);
        ASSERT_TRUE(same) << "the session's monitors are " << describe(got);
    }

    Menu menu_of(const Placed& p) {
        Menu m;
        m.name = "Kept";
        m.direction = p.direction;
        m.origin = p.origin;
        m.icons = missing_icons(p.icons);
        return m;
    }

    // Opens the menu and waits until its window stands at `shown`.
    HWND open_at(const Menu& m, const RECT& shown, Where where = Where::current()) {
        if (!write_menu(m)) {
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line())) << "no settings";
            return nullptr;
        }
        process_ = start_menu(m);
        HWND w =
            expect_window("Vimbrel", menu_title(m.name), process_.pid(), default_timeout_ms, where);
        if (!w) return nullptr;
        const bool there =
            expect_until([&] { return same_rect(window_rect(w), shown); },
                         "the menu's window at " + e2e::describe(shown),
                         [&] { return "the window at " + e2e::describe(window_rect(w)); },
                         default_timeout_ms, where);
        return there ? w : nullptr;
    }

    // The stored origin is the one written: showing the menu elsewhere does
    // not change it.
    void expect_origin(const Menu& m, POINT origin, Where where = Where::current()) {
        const std::string x = menu_ini_value(m.name, "OriginX").value_or("absent");
        const std::string y = menu_ini_value(m.name, "OriginY").value_or("absent");
        EXPECT_TRUE(x == std::to_string(origin.x) && y == std::to_string(origin.y))
            << "the stored origin is (" << x << ", " << y << "), was (" << origin.x << ", "
            << origin.y << ")\n  at " << where.file_name() << ":" << where.line();
    }

    void expect_config_cell_painted(const RECT& cell, Where where = Where::current()) {
        expect_until([&] { return shows_frame(capture_screen(cell)); },
                     "the Config icon's cell painted at " + e2e::describe(cell), default_timeout_ms,
                     where);
    }

    void close_menu(HWND w) {
        PostMessageA(w, WM_CLOSE, 0, 0);
        expect_exit_code(process_, 0);
    }

    // Each table's menus opened in turn: each stands at its place, its
    // origin is kept and its Config icon painted.
    void expect_placed(const std::vector<Placed>& cases) {
        for (const Placed& c : cases) {
            SCOPED_TRACE(c.what);
            const Menu m = menu_of(c);
            HWND w = open_at(m, c.shown);
            if (!w) continue;
            expect_origin(m, c.origin);
            expect_config_cell_painted(cell_in(c.shown, c.direction, c.icons, 0));
            close_menu(w);
        }
    }

    // A click on the Config icon of a menu longer than the screen enters
    // config mode.
    void expect_config_mode_reached(const Placed& c) {
        SCOPED_TRACE(c.what);
        const Menu m = menu_of(c);
        HWND w = open_at(m, c.shown);
        ASSERT_TRUE(w);
        const RECT config = cell_in(c.shown, c.direction, c.icons, 0);
        expect_config_cell_painted(config);
        ASSERT_TRUE(click(rect_centre(config)));
        HWND dialog = expect_dialog(config_caption, process_.pid());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(click_button(dialog, IDOK));
        expect_exit_code(process_, 0);
    }

    Process process_;
};

// ================================================================ one monitor

class OneScreen : public OnScreen {
protected:
    void SetUp() override {
        OnScreen::SetUp();
        expect_monitors({screen});
    }

    static constexpr RECT screen{0, 0, 1280, 1024};
};

TEST_F(OneScreen, MenusNearEachEdgeAreMovedInsideAndOnesThatFitStandAsTheTableSays) {
    expect_placed({
        // Past an edge along the direction: moved back along it.
        {"past the right edge", expand_right, 3, {1200, 300}, {1120, 280, 1280, 320}},
        {"past the left edge", expand_left, 3, {100, 300}, {0, 280, 160, 320}},
        {"past the top edge", expand_top, 3, {500, 100}, {480, 0, 520, 160}},
        {"past the bottom edge", expand_bottom, 3, {500, 1000}, {480, 864, 520, 1024}},
        // Any other Expand value is Left: from (40, 300) the table says x -140.
        {"Expand 7 by the left edge", 7, 3, {40, 300}, {0, 280, 160, 320}},
        // Its row past an edge: moved across as well.
        {"row past the bottom edge", expand_left, 0, {600, 1015}, {540, 984, 580, 1024}},
        {"origin beyond the top left corner", expand_right, 2, {-500, -500}, {0, 0, 120, 40}},
        // Menus that fit stand where the table puts them, at an edge too.
        {"fits at the right edge", expand_right, 3, {1100, 300}, {1120, 280, 1280, 320}},
        {"fits at the bottom edge", expand_bottom, 3, {500, 844}, {480, 864, 520, 1024}},
        {"fits", expand_top, 3, {500, 300}, {480, 120, 520, 280}},
        {"26 icons across the screen", expand_left, 26, {1150, 500}, {50, 480, 1130, 520}},
        // Longer than the screen: the Config icon's end on it.
        {"26 up", expand_top, 26, {600, 1000}, {580, 0, 620, 1080}},
        {"26 down", expand_bottom, 26, {600, 20}, {580, -56, 620, 1024}},
    });
}

TEST_F(OneScreen, AMenuLongerThanTheScreenKeepsItsConfigIconReachable) {
    expect_config_mode_reached({"26 down", expand_bottom, 26, {600, 20}, {580, -56, 620, 1024}});
    expect_config_mode_reached({"26 up", expand_top, 26, {600, 1000}, {580, 0, 620, 1080}});
}

// New icons added to a Right menu at the right edge: each grows it on its
// far side, and the Config icon there stays on the screen; the origin is
// never written. The menu opens again where it was left.
TEST_F(OneScreen, NewIconsOfAMenuAtTheRightEdgeKeepItsConfigIconOnTheScreen) {
    const Placed start{"two icons", expand_right, 2, {1100, 300}, {1120, 280, 1240, 320}};
    const Menu m = menu_of(start);
    HWND w = open_at(m, start.shown);
    ASSERT_TRUE(w);
    ASSERT_TRUE(click(rect_centre(cell_in(start.shown, expand_right, 2, 0))));
    HWND config = expect_dialog(config_caption, process_.pid());
    ASSERT_TRUE(config);
    const RECT grown[] = {
        {1120, 280, 1280, 320},  // three icons end at the edge
        {1080, 280, 1280, 320},  // four: moved back by a cell
        {1040, 280, 1280, 320},  // five: by two
    };
    for (const RECT& want : grown) {
        ASSERT_TRUE(click_button(config, IDC_NEW_ICON));
        HWND props = expect_dialog(properties_caption, process_.pid());
        ASSERT_TRUE(props);
        ASSERT_TRUE(type_into(props, IDC_PROGRAM, "C:\\windows\\notepad.exe"));
        ASSERT_TRUE(click_button(props, IDOK));
        ASSERT_TRUE(expect_window_gone(props));
        EXPECT_TRUE(expect_until([&] { return same_rect(window_rect(w), want); },
                                 "the menu at " + e2e::describe(want),
                                 [&] { return "the menu at " + e2e::describe(window_rect(w)); }));
    }
    // Five icons: the Config icon is the rightmost cell.
    expect_config_cell_painted({1240, 280, 1280, 320});
    expect_origin(m, start.origin);
    ASSERT_TRUE(click_button(config, IDOK));
    expect_exit_code(process_, 0);

    process_ = start_menu(m);
    w = expect_window("Vimbrel", menu_title(m.name), process_.pid());
    ASSERT_TRUE(w);
    const RECT again{1040, 280, 1280, 320};
    EXPECT_TRUE(expect_until([&] { return same_rect(window_rect(w), again); },
                             "the menu opened again at " + e2e::describe(again),
                             [&] { return "the menu at " + e2e::describe(window_rect(w)); }));
    close_menu(w);
}

// A direction chosen in config mode places the menu from its origin, and
// inside the screen.
TEST_F(OneScreen, ADirectionChosenInConfigModeIsPlacedInside) {
    const Placed start{
        "Left by the right edge", expand_left, 3, {1250, 500}, {1070, 480, 1230, 520}};
    const Menu m = menu_of(start);
    HWND w = open_at(m, start.shown);
    ASSERT_TRUE(w);
    ASSERT_TRUE(click(rect_centre(cell_in(start.shown, expand_left, 3, 0))));
    HWND config = expect_dialog(config_caption, process_.pid());
    ASSERT_TRUE(config);
    const struct {
        int button;
        RECT want;
    } cases[] = {
        {IDC_EXPAND_RIGHT, {1120, 480, 1280, 520}},  // the table: 1270 to 1430
        {IDC_EXPAND_BOTTOM, {1230, 520, 1270, 680}},
        {IDC_EXPAND_LEFT, {1070, 480, 1230, 520}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(click_button(config, c.button));
        EXPECT_TRUE(expect_until([&] { return same_rect(window_rect(w), c.want); },
                                 "the menu at " + e2e::describe(c.want),
                                 [&] { return "the menu at " + e2e::describe(window_rect(w)); }));
    }
    expect_origin(m, start.origin);
    ASSERT_TRUE(click_button(config, IDOK));
    expect_exit_code(process_, 0);
}

// A Right menu whose origin is 30 pixels from the right edge is moved back
// over its own desktop icon, which then lies under its Config icon. The
// press on that icon that opened it, released where it was made, is a click
// on the icon and chooses nothing (beside a menu that the table places it
// lands beside it); the menu stays open, and a click on icon 1 starts it.
TEST_F(OneScreen, TheOpeningPressReleasedOnTheDesktopIconUnderTheMenuChoosesNothing) {
    const std::string dir = fresh_dir("screen");
    Menu m;
    m.name = "Kept";
    m.direction = expand_right;
    m.origin = {1250, 300};
    m.preferences = {{"ShowDescriptions", "0"}};
    std::vector<Peer> peers;
    for (const char* name : {"one", "two", "three"}) {
        peers.push_back(make_peer(dir, name));
        m.icons.push_back({peers.back().exe()});
    }
    ASSERT_TRUE(write_menu(m));
    process_ = start_menu(m, holding(Button::Left, m.origin));
    HWND w = expect_window("Vimbrel", menu_title(m.name), process_.pid());
    ASSERT_TRUE(w);
    const RECT shown{1120, 280, 1280, 320};
    ASSERT_TRUE(expect_until([&] { return same_rect(window_rect(w), shown); },
                             "the menu at " + e2e::describe(shown),
                             [&] { return "the menu at " + e2e::describe(window_rect(w)); }));
    expect_config_cell_painted({1240, 280, 1280, 320});
    ASSERT_TRUE(release());
    // Icon 1 is the cell left of the Config icon.
    ASSERT_TRUE(click({1220, 300}));
    EXPECT_TRUE(expect_until([&] { return record_has(peers[0], "done"); }, "icon 1 started",
                             [&] { return describe_process(process_.pid()); }));
    expect_exit_code(process_, 0);
    EXPECT_FALSE(find_dialog(config_caption, process_.pid())) << "config mode was entered";
    for (const std::size_t k : {1u, 2u})
        EXPECT_FALSE(record_value(peers[k], "cmdline=").has_value())
            << "icon " << k + 1 << " started";
}

// Auto Position by a Pommick icon at the right edge (Pommick not running):
// the icon's place becomes the origin, and the menu is shown inside.
TEST_F(OneScreen, AutoPositionByAnIconAtTheRightEdgePlacesTheMenuInside) {
    const Placed start{"in the middle", expand_right, 2, {500, 300}, {520, 280, 640, 320}};
    const Menu m = menu_of(start);
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({{{"Caption", m.name},
                                                      {"Executable", program_path("VIMBREL.EXE")},
                                                      {"Arguments", "%s \"" + m.name + "\""},
                                                      {"XPos", "1250"},
                                                      {"YPos", "300"}}})));
    HWND w = open_at(m, start.shown);
    ASSERT_TRUE(w);
    ASSERT_TRUE(click(rect_centre(cell_in(start.shown, expand_right, 2, 0))));
    HWND config = expect_dialog(config_caption, process_.pid());
    ASSERT_TRUE(config);
    ASSERT_TRUE(click_button(config, IDC_AUTO_POSITION));
    // The table: 1270 to 1390.
    const RECT want{1160, 280, 1280, 320};
    EXPECT_TRUE(expect_until([&] { return same_rect(window_rect(w), want); },
                             "the menu at " + e2e::describe(want),
                             [&] { return "the menu at " + e2e::describe(window_rect(w)); }));
    expect_origin(m, {1250, 300});
    ASSERT_TRUE(click_button(config, IDOK));
    expect_exit_code(process_, 0);
}

// The icon properties dialog opened beside a menu at the right edge: its
// template puts it past the edge; it ends at the edge instead, at the
// height that it has beside a menu in the middle.
TEST_F(OneScreen, TheIconPropertiesDialogOfAMenuAtTheRightEdgeIsInside) {
    const Placed middle{"middle", expand_right, 3, {500, 300}, {520, 280, 680, 320}};
    const Placed edge{"edge", expand_right, 3, {1100, 300}, {1120, 280, 1280, 320}};
    RECT beside_middle{};
    for (const Placed* c : {&middle, &edge}) {
        SCOPED_TRACE(c->what);
        const Menu m = menu_of(*c);
        HWND w = open_at(m, c->shown);
        ASSERT_TRUE(w);
        ASSERT_TRUE(click(rect_centre(cell_in(c->shown, expand_right, 3, 1)), Button::Right));
        HWND props = expect_dialog(properties_caption, process_.pid());
        ASSERT_TRUE(props);
        const RECT r = window_rect(props);
        if (c == &middle) {
            beside_middle = r;
            EXPECT_GT(r.left, c->shown.left)
                << "the dialog beside the menu at " << e2e::describe(r);
        } else {
            const LONG width = beside_middle.right - beside_middle.left;
            const RECT want{screen.right - width, beside_middle.top, screen.right,
                            beside_middle.bottom};
            EXPECT_TRUE(same_rect(r, want))
                << "the dialog at " << e2e::describe(r) << ", expected " << e2e::describe(want);
        }
        ASSERT_TRUE(click_button(props, IDCANCEL));
        ASSERT_TRUE(expect_window_gone(props));
        close_menu(w);
    }
}

// ================================================================ two monitors

class TwoMonitors : public OnScreen {
protected:
    void SetUp() override {
        OnScreen::SetUp();
        expect_monitors({first, second});
    }

    static constexpr RECT first{0, 0, 1024, 768};
    static constexpr RECT second{1024, 0, 2048, 768};
};

TEST_F(TwoMonitors, MenusNearEachEdgeOfEachMonitorStayOnIt) {
    expect_placed({
        // The first monitor: its edges, and the one between the two on its right.
        {"first, past its left edge", expand_left, 3, {100, 300}, {0, 280, 160, 320}},
        {"first, past its top edge", expand_top, 3, {500, 100}, {480, 0, 520, 160}},
        {"first, past its bottom edge", expand_bottom, 3, {500, 700}, {480, 608, 520, 768}},
        {"first, past the edge between", expand_right, 3, {950, 300}, {864, 280, 1024, 320}},
        {"first, fits", expand_right, 3, {300, 300}, {320, 280, 480, 320}},
        {"first, fits at the edge between", expand_right, 3, {844, 300}, {864, 280, 1024, 320}},
        // The second: the edge between on its left, then its own.
        {"second, past the edge between", expand_left, 3, {1100, 300}, {1024, 280, 1184, 320}},
        {"second, past its right edge", expand_right, 3, {2000, 300}, {1888, 280, 2048, 320}},
        {"second, past its top edge", expand_top, 2, {1500, 60}, {1480, 0, 1520, 120}},
        {"second, past its bottom edge", expand_bottom, 3, {1500, 700}, {1480, 608, 1520, 768}},
        {"second, fits", expand_left, 3, {1500, 300}, {1320, 280, 1480, 320}},
        {"second, fits at the edge between", expand_left, 3, {1204, 300}, {1024, 280, 1184, 320}},
        // Longer than a monitor: the Config icon's end on the origin's.
        {"first, 26 right", expand_right, 26, {100, 500}, {-56, 480, 1024, 520}},
        {"first, 26 left", expand_left, 26, {1000, 500}, {0, 480, 1080, 520}},
        {"second, 26 left", expand_left, 26, {2000, 500}, {1024, 480, 2104, 520}},
        {"second, 26 up", expand_top, 26, {1500, 700}, {1480, 0, 1520, 1080}},
    });
}

TEST_F(TwoMonitors, AMenuLongerThanItsMonitorKeepsItsConfigIconReachable) {
    expect_config_mode_reached(
        {"first, 26 right", expand_right, 26, {100, 500}, {-56, 480, 1024, 520}});
    expect_config_mode_reached(
        {"second, 26 left", expand_left, 26, {2000, 500}, {1024, 480, 2104, 520}});
}

// The Config icon of a menu on the first monitor dragged past the second's
// right edge: the window follows the pointer there while the button is
// held; the origin written is the place dropped, and the window is shown
// inside the second monitor, which holds that origin.
TEST_F(TwoMonitors, AMenuDraggedOntoTheOtherMonitorPastItsEdgeIsShownInsideIt) {
    const Placed start{"first", expand_right, 2, {500, 300}, {520, 280, 640, 320}};
    const Menu m = menu_of(start);
    HWND w = open_at(m, start.shown);
    ASSERT_TRUE(w);
    const POINT config = rect_centre(cell_in(start.shown, expand_right, 2, 0));  // (620, 300)
    ASSERT_TRUE(click(config));
    HWND dialog = expect_dialog(config_caption, process_.pid());
    ASSERT_TRUE(dialog);
    const auto at = [&](const RECT& want, const char* what) {
        return expect_until([&] { return same_rect(window_rect(w), want); },
                            std::string(what) + " at " + e2e::describe(want),
                            [&] { return "the menu at " + e2e::describe(window_rect(w)); });
    };
    ASSERT_TRUE(move_to(config));
    ASSERT_TRUE(press());
    for (const LONG x : {900, 1300, 1700}) move_to({x, 300});
    // The press was 100 pixels from the window's left edge.
    const RECT dragged{1940, 280, 2060, 320};
    move_until_seen({2040, 300}, [&] { return same_rect(window_rect(w), dragged); });
    EXPECT_TRUE(at(dragged, "the dragged menu"));
    EXPECT_TRUE(release());
    EXPECT_TRUE(at({1928, 280, 2048, 320}, "the dropped menu"));
    expect_origin(m, {1920, 300});
    ASSERT_TRUE(click_button(dialog, IDOK));
    expect_exit_code(process_, 0);
}

// Labels of cells at the edge between the monitors stay on the menu's side
// of it.
TEST_F(TwoMonitors, CaptionLabelsAtTheEdgeBetweenStayOnTheirMonitor) {
    const struct {
        const char* what;
        Placed menu;
        POINT pointer;
        bool ends_at_edge;  // else starts at it
    } cases[] = {
        {"first", {"first", expand_right, 0, {964, 500}, {984, 480, 1024, 520}}, {1020, 500}, true},
        {"second",
         {"second", expand_left, 0, {1084, 500}, {1024, 480, 1064, 520}},
         {1028, 500},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m = menu_of(c.menu);
        m.preferences = {{"ShowDescriptions", "1"}};
        HWND w = open_at(m, c.menu.shown);
        ASSERT_TRUE(w);
        ASSERT_TRUE(put_pointer(c.pointer));
        HWND label = expect_window(label_class, std::nullopt, process_.pid());
        ASSERT_TRUE(label);
        const RECT r = window_rect(label);
        if (c.ends_at_edge)
            EXPECT_EQ(r.right, 1024) << "the label at " << e2e::describe(r);
        else
            EXPECT_EQ(r.left, 1024) << "the label at " << e2e::describe(r);
        EXPECT_EQ(r.top, 521) << "the label at " << e2e::describe(r);
        close_menu(w);
    }
}

// The icon properties dialog of a menu by the edge between, and of one by
// the second monitor's right edge: each inside its menu's monitor.
TEST_F(TwoMonitors, TheIconPropertiesDialogStaysOnItsMenusMonitor) {
    const struct {
        Placed menu;
        RECT monitor;
    } cases[] = {
        {{"first, by the edge between", expand_right, 3, {844, 300}, {864, 280, 1024, 320}}, first},
        {{"second, by its right edge", expand_right, 3, {1868, 300}, {1888, 280, 2048, 320}},
         second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu.what);
        const Menu m = menu_of(c.menu);
        HWND w = open_at(m, c.menu.shown);
        ASSERT_TRUE(w);
        ASSERT_TRUE(click(rect_centre(cell_in(c.menu.shown, expand_right, 3, 1)), Button::Right));
        HWND props = expect_dialog(properties_caption, process_.pid());
        ASSERT_TRUE(props);
        const RECT r = window_rect(props);
        EXPECT_TRUE(inside(r, c.monitor)) << "the dialog at " << e2e::describe(r);
        EXPECT_EQ(r.right, c.monitor.right) << "the dialog at " << e2e::describe(r);
        ASSERT_TRUE(click_button(props, IDCANCEL));
        ASSERT_TRUE(expect_window_gone(props));
        close_menu(w);
    }
}

// The configuration dialog has no owner: for a menu on the second monitor
// it comes up there, where it stands on the first for a menu there; the
// dialogs it opens stay on that monitor too.
TEST_F(TwoMonitors, TheConfigurationDialogAndItsDialogsComeUpOnTheMenusMonitor) {
    const Placed on_first{"first", expand_right, 3, {300, 300}, {320, 280, 480, 320}};
    const Placed on_second{"second", expand_right, 3, {1868, 300}, {1888, 280, 2048, 320}};
    RECT for_first{};
    for (const Placed* c : {&on_first, &on_second}) {
        SCOPED_TRACE(c->what);
        const Menu m = menu_of(*c);
        HWND w = open_at(m, c->shown);
        ASSERT_TRUE(w);
        ASSERT_TRUE(click(rect_centre(cell_in(c->shown, expand_right, 3, 0))));
        HWND config = expect_dialog(config_caption, process_.pid());
        ASSERT_TRUE(config);
        const RECT r = window_rect(config);
        if (c == &on_first) {
            for_first = r;
            EXPECT_TRUE(inside(r, first)) << "the dialog at " << e2e::describe(r);
        } else {
            const RECT want{for_first.left + 1024, for_first.top, for_first.right + 1024,
                            for_first.bottom};
            EXPECT_TRUE(same_rect(r, want))
                << "the dialog at " << e2e::describe(r) << ", expected " << e2e::describe(want);
            const struct {
                int button;
                const char* caption;
                int close_with;
            } others[] = {
                {IDC_PREFERENCES, "Vimbrel Preferences", IDCANCEL},
                {IDC_CONFIG_ABOUT, "About Vimbrel", IDOK},
                {IDC_NEW_ICON, properties_caption, IDCANCEL},
            };
            for (const auto& o : others) {
                SCOPED_TRACE(o.caption);
                ASSERT_TRUE(click_button(config, o.button));
                HWND other = expect_dialog(o.caption, process_.pid());
                ASSERT_TRUE(other);
                const RECT ro = window_rect(other);
                EXPECT_TRUE(inside(ro, second)) << "the dialog at " << e2e::describe(ro);
                ASSERT_TRUE(click_button(other, o.close_with));
                ASSERT_TRUE(expect_window_gone(other));
                ASSERT_TRUE(expect_until([&] { return IsWindowEnabled(config) != 0; },
                                         "the configuration dialog enabled again"));
            }
        }
        ASSERT_TRUE(click_button(config, IDOK));
        expect_exit_code(process_, 0);
    }
}

}  // namespace
