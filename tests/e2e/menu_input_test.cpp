// The menu window in normal mode, driven as a person drives it: real clicks,
// presses held from before the menu opened, keys, file drops and help, on the
// real VIMBREL.EXE with a real settings file. An icon has "started" when its
// test peer has recorded its start; a menu has closed when its process ends.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace e2e;

constexpr char menu_name[] = "Input";
constexpr int icons_in_menu = 3;
constexpr POINT origin{500, 300};

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF dark = RGB(128, 128, 128);
constexpr COLORREF yellow = RGB(255, 255, 0);
constexpr COLORREF olive = RGB(128, 128, 0);

struct MenuSetup {
    int direction = expand_left;
    Keys preferences;
    Keys icon_keys[icons_in_menu];  // further keys of icons 1 to 3
};

// Cells 1 to 3 start the peers one, two and three.
class MenuInput : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        dir_ = fresh_dir("input");
        for (const char* name : {"one", "two", "three"}) peers_.push_back(make_peer(dir_, name));
    }

    void write(const MenuSetup& s) {
        menu_ = Menu{};
        menu_.name = menu_name;
        menu_.direction = s.direction;
        menu_.origin = origin;
        // No caption labels: they would stand where the tests click beside.
        menu_.preferences = {{"ShowDescriptions", "0"}};
        menu_.preferences.insert(menu_.preferences.end(), s.preferences.begin(),
                                 s.preferences.end());
        for (int i = 0; i < icons_in_menu; ++i)
            menu_.icons.push_back({peers_[i].exe(), s.icon_keys[i]});
        ASSERT_TRUE(write_menu(menu_));
    }

    // Opens the menu (holding the left button at the origin from before the
    // start when asked) and waits until it is placed and painted.
    bool open(bool holding = false) {
        OpenMenu o = open_menu(menu_, holding ? e2e::holding(Button::Left, origin) : Start{});
        process_ = std::move(o.process);
        menu_window_ = o.window;
        if (!menu_window_) return false;
        return expect_until(
            [&] {
                return look_at_slot(0) == Look::Normal &&
                       look_at_slot(icons_in_menu) == Look::Normal;
            },
            "the menu painted: both end cells in the normal look", [&] { return looks(); });
    }

    RECT cell_rect(int cell) const { return e2e::cell_rect(menu_, cell); }
    POINT cell_centre(int cell) const { return e2e::cell_centre(menu_, cell); }

    enum class Look { Normal, Selected, Other };
    // Told from the outermost top and bottom edge of the cell, which no
    // icon image covers.
    Look look_at_slot(int slot) const {
        const RECT r = slot_rect(menu_, slot);
        const COLORREF top = screen_pixel({r.left + 10, r.top});
        const COLORREF bottom = screen_pixel({r.left + 10, r.top + 39});
        if (top == white && bottom == dark) return Look::Normal;
        if (top == yellow && bottom == olive) return Look::Selected;
        return Look::Other;
    }
    // The look of every slot from the left or top end, for failure messages.
    std::string looks() const {
        std::string s = "slots from the left or top:";
        for (int slot = 0; slot <= icons_in_menu; ++slot) {
            const Look l = look_at_slot(slot);
            s += l == Look::Normal ? " normal" : l == Look::Selected ? " selected" : " other";
        }
        return s;
    }
    // Exactly `slot` shows the keyboard selection (none: -1).
    bool selection_shown_at(int slot) const {
        for (int s = 0; s <= icons_in_menu; ++s)
            if (look_at_slot(s) != (s == slot ? Look::Selected : Look::Normal)) return false;
        return true;
    }

    bool started(int cell) const { return record_value(peers_[cell - 1], "cmdline=").has_value(); }
    // Which icons have started, for failure messages.
    std::string starts() const {
        std::string s;
        for (int k = 1; k <= icons_in_menu; ++k)
            if (started(k)) s += (s.empty() ? "" : ", ") + std::to_string(k);
        return s.empty() ? "no icon started" : "started: icon " + s;
    }

    // The menu has ended and, of all its icons, exactly `cell` has started
    // (0: none). A launch ends before the menu does, so once the menu has
    // gone every start it made is on record.
    void expect_outcome(int cell, Where where = Where::current()) {
        if (cell)
            expect_until(
                [&] { return record_has(peers_[cell - 1], "done"); },
                "icon " + std::to_string(cell) + " started",
                [&] { return "the menu: " + describe_process(process_.pid()) + "; " + starts(); },
                default_timeout_ms, where);
        expect_exit_code(process_, 0, default_timeout_ms, where);
        for (int k = 1; k <= icons_in_menu; ++k) {
            if (k == cell) continue;
            EXPECT_FALSE(started(k)) << "icon " << k << " started too, line " << where.line();
        }
    }

    // A sticky menu open, whose icon 2 takes no dropped files (icon 1 with
    // `icon_1_keys`), and a file dropped on icon 2: the message that refuses
    // it, or no window (a failure says why).
    HWND drop_on_refusing_icon(const std::string& file, const Keys& icon_1_keys = {}) {
        MenuSetup s;
        s.preferences = {{"StickyMenus", "1"}};
        s.icon_keys[0] = icon_1_keys;
        s.icon_keys[1] = {{"AcceptsDropped", "0"}};
        write(s);
        if (!open()) return nullptr;
        if (!drop_files(menu_window_, cell_client_centre(menu_, 2), {file})) {
            ADD_FAILURE() << "the drop did not reach the menu";
            return nullptr;
        }
        return expect_message_box({"Vimbrel error",
                                   "That icon doesn't accept dropped files.",
                                   MbIcon::None,
                                   {"OK"},
                                   process_.pid()})
            .hwnd;
    }

    std::string dir_;
    std::vector<Peer> peers_;
    Menu menu_;
    Process process_;
    HWND menu_window_ = nullptr;
};

// ------------------------------------------------------------------ mouse

enum class Do { Click, DoubleClick, Press, Release, MoveTo, RightClick, RightPress, RightRelease };
// Targets: a cell, or one of these points.
constexpr int beside = -1;      // on the desktop below the menu
constexpr int right_edge = -2;  // the first pixel right of the rightmost cell
constexpr int at_origin = -3;   // where the opening press was held

struct Step {
    Do what;
    int target;
};

struct MouseCase {
    const char* name;
    Keys preferences;
    bool held_at_open;
    std::vector<Step> steps;
    int started;  // the icon that starts, 0 none; the menu always ends
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

// Cells: 0 the Config icon, 1 to 3 the icons. The cases that leave the menu
// open end with a click that starts an icon, which shows that it was open
// and that the steps before it started nothing.
const MouseCase mouse_cases[] = {
    {"ClickStartsTheIcon", {}, false, {{Do::Click, 2}}, 2},
    {"PressOnOneCellReleaseOnAnotherDoesNothing",
     {},
     false,
     {{Do::Press, 2}, {Do::MoveTo, 3}, {Do::Release, 3}, {Do::Click, 3}},
     3},
    {"WithoutSingleClickAClickDoesNothing",
     {{"SingleClickLaunch", "0"}},
     false,
     {{Do::Click, 2}, {Do::DoubleClick, 3}},
     3},
    {"WithoutSingleClickADoubleClickStarts",
     {{"SingleClickLaunch", "0"}},
     false,
     {{Do::DoubleClick, 2}},
     2},
    {"HeldPressReleasedOverACellStartsIt", {}, true, {{Do::MoveTo, 2}, {Do::Release, 2}}, 2},
    {"HeldPressStartsAlsoWithoutSingleClick",
     {{"SingleClickLaunch", "0"}},
     true,
     {{Do::MoveTo, 1}, {Do::Release, 1}},
     1},
    {"HeldPressReleasedBesideLeavesTheMenuOpen",
     {},
     true,
     {{Do::Release, at_origin}, {Do::Click, 1}},
     1},
    {"PressBesideCloses", {}, false, {{Do::Click, beside}}, 0},
    {"PressOnePixelRightOfTheLastCellCloses", {}, false, {{Do::Click, right_edge}}, 0},
    {"StickyMenuStaysOpenAfterAClickBeside",
     {{"StickyMenus", "1"}},
     false,
     {{Do::Click, beside}, {Do::Click, 1}},
     1},
    {"RightPressBesideCloses", {}, false, {{Do::RightClick, beside}}, 0},
    {"RightPressOnTheConfigIconCloses", {}, false, {{Do::RightPress, 0}}, 0},
    {"RightPressOnOneCellReleaseOnAnotherDoesNothing",
     {},
     false,
     {{Do::RightPress, 2}, {Do::MoveTo, 3}, {Do::RightRelease, 3}, {Do::Click, 1}},
     1},
};

class MouseTable : public MenuInput, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseTable, Case) {
    const MouseCase& c = GetParam();
    MenuSetup s;
    s.preferences = c.preferences;
    write(s);
    ASSERT_TRUE(open(c.held_at_open));
    for (const Step& step : c.steps) {
        POINT at;
        if (step.target >= 0) {
            at = cell_centre(step.target);
        } else if (step.target == beside) {
            at = {400, 500};
        } else if (step.target == right_edge) {
            const RECT last = cell_rect(icons_in_menu);
            at = {last.right, last.top + 20};
        } else {
            at = origin;
        }
        switch (step.what) {
        case Do::Click:
            ASSERT_TRUE(click(at));
            break;
        case Do::DoubleClick:
            ASSERT_TRUE(double_click(at));
            break;
        case Do::Press:
            ASSERT_TRUE(move_to(at));
            ASSERT_TRUE(press());
            break;
        case Do::Release:
            ASSERT_TRUE(move_to(at));
            ASSERT_TRUE(release());
            break;
        case Do::MoveTo:
            ASSERT_TRUE(move_to(at));
            break;
        case Do::RightClick:
            ASSERT_TRUE(click(at, Button::Right));
            break;
        case Do::RightPress:
            ASSERT_TRUE(move_to(at));
            ASSERT_TRUE(press(Button::Right));
            break;
        case Do::RightRelease:
            ASSERT_TRUE(move_to(at));
            ASSERT_TRUE(release(Button::Right));
            break;
        }
    }
    expect_outcome(c.started);
}

INSTANTIATE_TEST_SUITE_P(Menu, MouseTable, ::testing::ValuesIn(mouse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ keys

struct WalkCase {
    const char* name;
    int direction;
    std::vector<std::pair<WORD, unsigned>> keys;  // key and modifiers
    std::vector<int> slots;                       // the screen slot selected after each key
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// Slots count from the left or top end; the Config icon is slot 0 of a Left
// menu and slot 3 of a Right or Bottom one. The keys move the same way on
// the screen whichever way the indexes run.
const WalkCase walk_cases[] = {
    {"LeftMenuRightArrowWalksFromTheConfigIcon",
     expand_left,
     {{VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}},
     {0, 1, 2, 3, 3}},
    {"LeftMenuLeftArrowFirstSelectsTheLastIcon",
     expand_left,
     {{VK_LEFT, 0}, {VK_UP, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}},
     {3, 2, 1, 0, 0}},
    {"RightMenuRightArrowWalksTheSameWayOnTheScreen",
     expand_right,
     {{VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}},
     {0, 1, 2, 3, 3}},
    {"RightMenuLeftArrowFirstSelectsTheRightEnd",
     expand_right,
     {{VK_LEFT, 0}, {VK_LEFT, 0}, {VK_UP, 0}, {VK_LEFT, 0}},
     {3, 2, 1, 0}},
    {"TabAndShiftTabInABottomMenu",
     expand_bottom,
     {{VK_TAB, 0}, {VK_TAB, 0}, {VK_TAB, mod_shift}, {VK_TAB, mod_shift}},
     {0, 1, 0, 0}},
    {"ShiftTabFirstSelectsTheBottomEnd", expand_bottom, {{VK_TAB, mod_shift}}, {3}},
};

class WalkTable : public MenuInput, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTable, Case) {
    const WalkCase& c = GetParam();
    MenuSetup s;
    s.direction = c.direction;
    write(s);
    ASSERT_TRUE(open());
    ASSERT_TRUE(activate(menu_window_));
    for (size_t i = 0; i < c.keys.size(); ++i) {
        ASSERT_TRUE(key(c.keys[i].first, c.keys[i].second));
        expect_until([&] { return selection_shown_at(c.slots[i]); },
                     "key " + std::to_string(i + 1) + ": slot " + std::to_string(c.slots[i]) +
                         " selected, the rest normal",
                     [&] { return looks(); });
    }
    // A repaint (as when a window that covered the menu goes) shows every
    // cell in the normal look again.
    InvalidateRect(menu_window_, nullptr, TRUE);
    expect_until([&] { return selection_shown_at(-1); }, "the repaint shows no selection",
                 [&] { return looks(); });
    ASSERT_TRUE(key(VK_ESCAPE));
    expect_outcome(0);
}

INSTANTIATE_TEST_SUITE_P(Menu, WalkTable, ::testing::ValuesIn(walk_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartKeyCase {
    const char* name;
    std::vector<std::pair<WORD, unsigned>> keys;
    int started;
};

void PrintTo(const StartKeyCase& c, std::ostream* os) { *os << c.name; }

const StartKeyCase start_key_cases[] = {
    // Nothing selected: Space and Enter do nothing; Right, Right selects icon 1.
    {"SpaceWithoutSelectionDoesNothing",
     {{VK_SPACE, 0}, {VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_SPACE, 0}},
     1},
    {"EnterStartsTheSelectedIcon", {{VK_RETURN, 0}, {VK_LEFT, 0}, {VK_LEFT, 0}, {VK_RETURN, 0}}, 2},
    {"EscapeCloses", {{VK_RIGHT, 0}, {VK_ESCAPE, 0}}, 0},
    {"AltF4Closes", {{VK_F4, mod_alt}}, 0},
    // A key above F1 is not looked at; the keys after it still work.
    {"KeysAboveF1DoNothing", {{VK_F5, 0}, {VK_LEFT, 0}, {VK_SPACE, 0}}, 3},
};

class StartKeyTable : public MenuInput, public ::testing::WithParamInterface<StartKeyCase> {};

TEST_P(StartKeyTable, Case) {
    const StartKeyCase& c = GetParam();
    write(MenuSetup{});
    ASSERT_TRUE(open());
    ASSERT_TRUE(activate(menu_window_));
    for (const auto& [vk, mods] : c.keys) ASSERT_TRUE(key(vk, mods));
    expect_outcome(c.started);
}

INSTANTIATE_TEST_SUITE_P(Menu, StartKeyTable, ::testing::ValuesIn(start_key_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------------ help

// What the platform's help call hands the help viewer, a window of class
// "MS_WINHELP": the requesting window and a record of the command.
struct HelpRequest {
    WPARAM from = 0;
    ULONG_PTR kind = 0;
    std::vector<std::uint8_t> bytes;
    unsigned word(size_t at) const {
        return at + 1 < bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0;
    }
    unsigned dword(size_t at) const { return word(at) | word(at + 2) << 16; }
    std::string text_at(size_t at) const {
        std::string s;
        for (size_t i = at; i < bytes.size() && bytes[i]; ++i) s += static_cast<char>(bytes[i]);
        return s;
    }
};
std::vector<HelpRequest> help_requests;

LRESULT on_copy_data(WPARAM from, const COPYDATASTRUCT* cds) {
    HelpRequest r;
    r.from = from;
    r.kind = cds->dwData;
    const auto* p = static_cast<const std::uint8_t*>(cds->lpData);
    if (p) r.bytes.assign(p, p + cds->cbData);
    help_requests.push_back(r);
    return TRUE;
}

LRESULT CALLBACK help_viewer_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COPYDATA:
        return on_copy_data(wp, reinterpret_cast<const COPYDATASTRUCT*>(lp));
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(MenuInput, F1OpensTheHelpAtTheMenuContextThenCloses) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = help_viewer_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MS_WINHELP";
    RegisterClassA(&wc);
    HWND viewer = CreateWindowA("MS_WINHELP", "help stand-in", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(viewer);
    help_requests.clear();

    write(MenuSetup{});
    ASSERT_TRUE(open());
    ASSERT_TRUE(activate(menu_window_));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(expect_until([] { return !help_requests.empty(); }, "a help request"));
    const HelpRequest& r = help_requests.front();
    EXPECT_EQ(r.kind, 0xA1DE505u) << "the data is not a help request";
    EXPECT_EQ(r.from, 0u) << "the help has an owner window";
    EXPECT_EQ(r.word(2), static_cast<unsigned>(HELP_CONTEXT))
        << "the help is not asked for a context";
    EXPECT_EQ(r.dword(4), 41006u) << "the help is asked for another context than the menu's";
    EXPECT_EQ(r.text_at(r.word(12)), program_path("VIMBREL.HLP"));
    expect_outcome(0);
    EXPECT_EQ(help_requests.size(), 1u) << "the help was asked for more than once";
    DestroyWindow(viewer);
}

// ------------------------------------------------------------------ drops

struct DroppedFiles {
    std::string one, two;  // the second has a blank in its name
};

DroppedFiles make_files(const std::string& dir) {
    DroppedFiles f{dir + "\\first.txt", dir + "\\second file.txt"};
    write_file(f.one, "1");
    write_file(f.two, "2");
    return f;
}

TEST_F(MenuInput, StickyMenuPassesDroppedFilesToTheIcon) {
    MenuSetup s;
    s.preferences = {{"StickyMenus", "1"}};
    s.icon_keys[1] = {{"Arguments", "-x"}};
    write(s);
    ASSERT_TRUE(open());
    EXPECT_TRUE(window_ex_style(menu_window_) & WS_EX_ACCEPTFILES) << "the menu takes no drops";
    const DroppedFiles f = make_files(dir_);
    ASSERT_TRUE(drop_files(menu_window_, cell_client_centre(menu_, 2), {f.one, f.two}));
    expect_outcome(2);
    EXPECT_EQ(record_value(peers_[1], "cmdline="),
              in_quotes(peers_[1].exe()) + " -x " + f.one + " \"" + f.two + "\" ");
}

// Under Wine, files dragged from a file manager of the X desktop arrive as
// the platform's drop, offered to the menu's own X window or, as a file
// manager offers them, to the virtual desktop's: the same start as above,
// once.
class MenuInputXDrag : public MenuInput, public ::testing::WithParamInterface<XDragTarget> {};

TEST_P(MenuInputXDrag, FilesDraggedFromTheXDesktopStartTheIconOfAStickyMenu) {
    MenuSetup s;
    s.preferences = {{"StickyMenus", "1"}};
    s.icon_keys[1] = {{"Arguments", "-x"}};
    write(s);
    ASSERT_TRUE(open());
    expect_until([&] { return has_drop_target(menu_window_); }, "the menu's drop target");
    const DroppedFiles f = make_files(dir_);
    const XDragOutcome out = x_drag_files(cell_centre(2), {f.one, f.two}, GetParam());
    EXPECT_EQ(out.result, XDrop::Dropped) << out.report;
    expect_outcome(2);
    const std::string want = in_quotes(peers_[1].exe()) + " -x " + f.one + " \"" + f.two + "\" ";
    EXPECT_EQ(record_value(peers_[1], "cmdline="), want);
    std::vector<std::string> starts;
    for (const std::string& line : record_lines(peers_[1]))
        if (line.starts_with("cmdline=")) starts.push_back(line);
    EXPECT_EQ(starts, std::vector<std::string>{"cmdline=" + want}) << "not started exactly once";
}

// Where the menu takes no files the drag is declined at the point, before
// anything is let go: on the Config icon, on an icon that does not accept
// them, and anywhere on a menu without Sticky Menus. The menu goes on.
TEST_P(MenuInputXDrag, DragsWhereTheMenuTakesNoFilesAreDeclined) {
    const struct {
        const char* name;
        bool sticky;
        int cell;
    } cases[] = {{"the Config icon", true, 0},
                 {"an icon that accepts no files", true, 2},
                 {"a menu without Sticky Menus", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuSetup s;
        if (c.sticky) s.preferences = {{"StickyMenus", "1"}};
        s.icon_keys[1] = {{"AcceptsDropped", "0"}};
        write(s);
        ASSERT_TRUE(open());
        if (c.sticky)
            expect_until([&] { return has_drop_target(menu_window_); }, "the menu's drop target");
        else
            EXPECT_FALSE(has_drop_target(menu_window_))
                << "a menu that takes no files has a target";
        const DroppedFiles f = make_files(dir_);
        const XDragOutcome out = x_drag_files(cell_centre(c.cell), {f.one}, GetParam());
        EXPECT_EQ(out.result, XDrop::Refused) << out.report;
        ASSERT_TRUE(activate(menu_window_));
        ASSERT_TRUE(key(VK_ESCAPE));
        expect_outcome(0);
        EXPECT_FALSE(find_message_box("Vimbrel error", process_.pid()));
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, MenuInputXDrag, ::testing::ValuesIn(x_drag_targets),
                         [](const auto& info) { return x_drag_target_name(info.param); });

TEST_F(MenuInput, DropsTheIconDoesNotAcceptOrOnTheConfigIconStartNothing) {
    const DroppedFiles f = make_files(dir_);
    auto client_centre = [&](int cell) { return cell_client_centre(menu_, cell); };

    const HWND box = drop_on_refusing_icon(f.one, {{"Arguments", "-y"}});
    ASSERT_TRUE(box);
    EXPECT_EQ(GetWindow(box, GW_OWNER), menu_window_) << "the menu does not own the message";
    EXPECT_EQ(answer_message_box("Vimbrel error", "OK", process_.pid()),
              "That icon doesn't accept dropped files.");

    ASSERT_TRUE(drop_files(menu_window_, client_centre(0), {f.one}));
    // The drops above did nothing; this one starts icon 1 with its file.
    ASSERT_TRUE(drop_files(menu_window_, client_centre(1), {f.two}));
    expect_outcome(1);
    EXPECT_EQ(record_value(peers_[0], "cmdline="),
              in_quotes(peers_[0].exe()) + " -y \"" + f.two + "\" ");
    EXPECT_FALSE(find_message_box("Vimbrel error", process_.pid()))
        << "the drop on the Config icon gave a message";
}

// A close that another program sends while the menu shows the refusal of a
// drop (an input path that calls out): the window goes at once and its
// message with it, nothing is written, and the program ends normally.
TEST_F(MenuInput, ACloseWhileADropIsRefusedEndsTheProgram) {
    const DroppedFiles f = make_files(dir_);
    const HWND box = drop_on_refusing_icon(f.one);
    ASSERT_TRUE(box);
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutA(menu_window_, WM_CLOSE, 0, 0, SMTO_NORMAL, default_timeout_ms,
                                    &answer))
        << "the menu did not take the close";
    EXPECT_TRUE(expect_window_gone(menu_window_));
    EXPECT_TRUE(expect_window_gone(box));
    expect_outcome(0);
    expect_file(vimbrel_ini_path(), before);
}

// A drop on it is refused as a window that takes no files refuses one: the
// icon does not start, and the menu goes on until a key closes it.
TEST_F(MenuInput, MenuWithoutStickyMenusTakesNoDrops) {
    write(MenuSetup{});
    ASSERT_TRUE(open());
    EXPECT_FALSE(window_ex_style(menu_window_) & WS_EX_ACCEPTFILES)
        << "the menu asks for dropped files";
    const DroppedFiles f = make_files(dir_);
    EXPECT_FALSE(drop_files(menu_window_, cell_client_centre(menu_, 2), {f.one}))
        << "the menu took the drop";
    ASSERT_TRUE(activate(menu_window_));
    ASSERT_TRUE(key(VK_ESCAPE));
    expect_outcome(0);
}

// A well-made drop block in the test program's memory: its handle means
// nothing in the menu's process, where it must not be taken for a drop.
HGLOBAL foreign_drop(UINT flags, POINT at, const std::string& path) {
    const SIZE_T size = sizeof(DROPFILES) + path.size() + 2;
    HGLOBAL h = GlobalAlloc(flags | GMEM_ZEROINIT, size);
    if (!h) return nullptr;
    auto* d = static_cast<DROPFILES*>(GlobalLock(h));
    d->pFiles = sizeof(DROPFILES);
    d->pt = at;
    memcpy(reinterpret_cast<char*>(d + 1), path.data(), path.size());
    GlobalUnlock(h);
    return h;
}

// Any program can post WM_DROPFILES to any window, with any value; only a
// drop made in the menu's own process is one. Each value below is posted,
// then a key shows that the menu has handled it and still answers (input
// comes off the queue after posted messages). A block of the test program
// lies on icon 1 and names a file: a menu that took it would start icon 1.
TEST_F(MenuInput, DropMessagesPostedByAnotherProgramAreIgnored) {
    const struct {
        const char* name;
        bool sticky;
    } menus[] = {{"sticky", true}, {"not sticky", false}};
    for (const auto& m : menus) {
        SCOPED_TRACE(m.name);
        MenuSetup s;
        if (m.sticky) s.preferences = {{"StickyMenus", "1"}};
        s.icon_keys[1] = {{"AcceptsDropped", "0"}};
        write(s);
        ASSERT_TRUE(open());
        auto client_centre = [&](int cell) { return cell_client_centre(menu_, cell); };
        const DroppedFiles f = make_files(dir_);
        // A real drop that does nothing first: its handle, now stale, may
        // be among the values swept below.
        if (m.sticky) {
            ASSERT_TRUE(drop_files(menu_window_, client_centre(0), {f.one}));
        }

        HGLOBAL moveable = foreign_drop(GMEM_MOVEABLE, client_centre(1), f.one);
        HGLOBAL fixed = foreign_drop(GMEM_FIXED, client_centre(1), f.one);
        ASSERT_TRUE(moveable && fixed);
        int local = 0;
        std::vector<std::pair<std::string, WPARAM>> values = {
            {"0", 0},
            {"1", 1},
            {"0xDEADBEEF", 0xDEADBEEF},
            {"HWND_BROADCAST", 0xFFFF},
            {"all bits set", ~WPARAM{0}},
            {"the program's image base", 0x140000000},
            {"a stack address", reinterpret_cast<WPARAM>(&local)},
            {"a moveable block of the test program", reinterpret_cast<WPARAM>(moveable)},
            {"a fixed block of the test program", reinterpret_cast<WPARAM>(fixed)},
        };
        // Handles shaped like the moveable one, stale, live or offset ones
        // of the menu's process among them.
        for (int k = -32; k < 32; ++k)
            values.push_back({"moveable handle " + std::to_string(k),
                              reinterpret_cast<WPARAM>(moveable) + 8 * k});

        ASSERT_TRUE(activate(menu_window_));
        ASSERT_TRUE(key(VK_RIGHT));
        ASSERT_TRUE(expect_until([&] { return selection_shown_at(0); }, "the Config icon selected",
                                 [&] { return looks(); }));
        for (size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(values[i].first);
            ASSERT_TRUE(PostMessageA(menu_window_, WM_DROPFILES, values[i].second, 0));
            const bool forth = i % 2 == 0;
            ASSERT_TRUE(key(forth ? VK_RIGHT : VK_LEFT));
            ASSERT_TRUE(expect_until([&] { return selection_shown_at(forth ? 1 : 0); },
                                     "the menu answers a key after the message",
                                     [&] { return looks(); }));
        }
        GlobalFree(moveable);
        GlobalFree(fixed);

        if (m.sticky) {
            // Real drops are still taken.
            ASSERT_TRUE(drop_files(menu_window_, client_centre(2), {f.one}));
            EXPECT_EQ(answer_message_box("Vimbrel error", "OK", process_.pid()),
                      "That icon doesn't accept dropped files.");
            ASSERT_TRUE(activate(menu_window_));
        }
        ASSERT_TRUE(key(VK_ESCAPE));
        expect_outcome(0);
    }
}

// ------------------------------------------------------------------ beside the menu

// A window below the menu's neighbourhood that records the input it gets.
struct Probe {
    Process process;
    HWND window = nullptr;
    std::string log;
    std::string record() const { return read_file(log).value_or(""); }
    bool has(const std::string& prefix) const {
        const std::string text = record();
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\n', at);
            if (text.compare(at, prefix.size(), prefix) == 0) return true;
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return false;
    }
    // What the probe has recorded, for failure messages: how far its
    // start-up came, and the input it got.
    std::string seen() const {
        std::string text = record();
        for (char& c : text)
            if (c == '\n') c = '|';
        return describe_process(process.pid()) +
               "; its record: " + (text.empty() ? std::string("empty") : text);
    }
};
constexpr POINT on_probe{250, 700};

// Starts the probe and waits for its first paint. Under Wine a probe has
// been seen to end by itself (exit code 0) right after showing its window,
// before its first paint, once in some hundred starts, and the loader
// reported an inconsistency as it ended; a probe that ended so is started
// once more. The window is null when none came up, with a failure that
// tells what each probe got to.
Probe start_probe(const std::string& dir, Where where = Where::current()) {
    Probe p;
    std::string seen;
    for (int start = 1; start <= 2; ++start) {
        p = Probe{};
        p.log = dir + "\\probe" + std::to_string(start) + ".log";
        SetEnvironmentVariableA("INPUT_PROBE_LOG", p.log.c_str());
        SetEnvironmentVariableA("INPUT_PROBE_RECT", "100 600 300 200");
        p.process = start_program("input_probe.exe");
        if (!p.process) {
            ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                << "input_probe.exe did not start: error " << p.process.start_error();
            return p;
        }
        const auto up = [&] {
            p.window = find_window("InputProbe", "Input probe", p.process.pid());
            return p.window && p.has("painted");
        };
        wait_until([&] { return up() || !p.process.running(); });
        if (up()) return p;
        seen += (seen.empty() ? "" : "\n  then: ") + p.seen();
        if (p.process.running()) break;
    }
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "not seen within " << default_timeout_ms << " ms: the probe's window, painted"
        << "\n  seen instead: " << seen;
    p.window = nullptr;
    return p;
}

bool left_down() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

bool have_x_pointer() { return have_x_display() && x_move({640, 480}); }

enum class Source { SendInput, XDisplay };

void PrintTo(Source s, std::ostream* os) {
    *os << (s == Source::SendInput ? "input sent with SendInput" : "input of the X display");
}

class Beside : public MenuInput, public ::testing::WithParamInterface<Source> {};

TEST_P(Beside, PressBesideClosesAndReachesNoOtherWindow) {
    if (GetParam() == Source::XDisplay && !have_x_pointer())
        GTEST_SKIP() << "no X pointer (xdotool)";
    XButtonGuard x;
    Probe probe = start_probe(dir_);
    ASSERT_TRUE(probe.window);
    write(MenuSetup{});
    ASSERT_TRUE(open());
    if (GetParam() == Source::SendInput) {
        ASSERT_TRUE(click(on_probe));
    } else {
        ASSERT_TRUE(x_move(on_probe));
        ASSERT_TRUE(x.press());
        ASSERT_TRUE(x.release());
    }
    expect_outcome(0);
    EXPECT_FALSE(probe.has("ldown")) << "the press that closed the menu reached the window below";
}

TEST_P(Beside, PressHeldOnAnotherWindowStartsTheIconItIsReleasedOver) {
    if (GetParam() == Source::XDisplay && !have_x_pointer())
        GTEST_SKIP() << "no X pointer (xdotool)";
    XButtonGuard x;
    Probe probe = start_probe(dir_);
    ASSERT_TRUE(probe.window);
    write(MenuSetup{});
    // The press is the probe's before the menu starts: the probe takes it
    // (and is activated by it) first, as a person's press on another window.
    if (GetParam() == Source::SendInput) {
        ASSERT_TRUE(hold_button(on_probe));
        ASSERT_TRUE(expect_until([&] { return probe.has("ldown"); }, "the press on the probe",
                                 [&] { return probe.seen(); }));
        ASSERT_TRUE(open());
        ASSERT_TRUE(move_to(cell_centre(2)));
        ASSERT_TRUE(release());
    } else {
        ASSERT_TRUE(x_move(on_probe));
        ASSERT_TRUE(x.press());
        ASSERT_TRUE(expect_until([&] { return left_down() && probe.has("ldown"); },
                                 "the X press on the probe", [&] { return probe.seen(); }));
        ASSERT_TRUE(open());
        ASSERT_TRUE(x_move(cell_centre(2)));
        ASSERT_TRUE(x.release());
    }
    expect_outcome(2);
}

INSTANTIATE_TEST_SUITE_P(Menu, Beside, ::testing::Values(Source::SendInput, Source::XDisplay),
                         [](const auto& info) {
                             return info.param == Source::SendInput ? "SendInput" : "XDisplay";
                         });

}  // namespace
