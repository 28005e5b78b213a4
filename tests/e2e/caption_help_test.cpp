// The caption label: a real menu, the real pointer resting on a cell, and the
// label read back from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/winlib/winlib.h"

namespace {

using namespace bench;

constexpr char label_class[] = "VLTag";
constexpr COLORREF label_yellow = RGB(255, 255, 127);
constexpr int screen_width = 1280;
constexpr int screen_height = 1024;

struct Icon {
    char letter;
    std::string path;
    std::optional<std::string> description;  // nullopt: no key at all
};

struct Menu {
    std::string name = "Tools";
    int direction = 1003;
    POINT origin{500, 300};
    std::vector<Icon> icons;
};

struct Preferences {
    int delay = 1;  // ShowDescriptions
    int full_path = 0;
    int sticky = 0;
};

std::string preferences_text(const Preferences& p) {
    return "[Preferences]\r\nShowDescriptions=" + std::to_string(p.delay) +
           "\r\nCaptionFullPathname=" + std::to_string(p.full_path) +
           "\r\nStickyMenus=" + std::to_string(p.sticky) + "\r\n";
}

std::string menu_text(const Menu& m) {
    std::string order;
    for (const Icon& i : m.icons) order += i.letter;
    std::string t = "[" + m.name + "]\r\nExpand=" + std::to_string(m.direction) +
                    "\r\nOriginX=" + std::to_string(m.origin.x) +
                    "\r\nOriginY=" + std::to_string(m.origin.y) +
                    "\r\nNumIcons=" + std::to_string(m.icons.size()) + "\r\nIcon Order=" + order +
                    "\r\n";
    for (const Icon& i : m.icons) {
        const std::string key = std::string("Icon ") + i.letter;
        t += key + "=" + i.path + "\r\n";
        if (i.description) t += key + " Description=" + *i.description + "\r\n";
    }
    return t;
}

void write_settings(const Preferences& p, const std::vector<Menu>& menus) {
    std::string t = preferences_text(p);
    t += "[Vimbrel menu list]\r\nNumMenus=" + std::to_string(menus.size()) + "\r\n";
    for (size_t i = 0; i < menus.size(); ++i)
        t += "Menu " + std::to_string(i + 1) + "=" + menus[i].name + "\r\n";
    for (const Menu& m : menus) t += menu_text(m);
    ASSERT_TRUE(write_file(vimbrel_ini_path(), t));
}

struct Opened {
    Process process;
    HWND window = nullptr;
};

Opened open_menu(const Menu& m, Where where = Where::current()) {
    Opened o;
    o.process = start_program("VIMBREL.EXE", in_quotes(m.name));
    o.window = expect_window("Vimbrel", "Vimbrel menu: \"" + m.name + "\"", o.process.pid(),
                             default_timeout_ms, where);
    // The window comes up at one pixel and is then placed by its origin.
    if (o.window &&
        !expect_until([&] { return window_rect(o.window).right - window_rect(o.window).left > 1; },
                      "the menu is placed", default_timeout_ms, where))
        o.window = nullptr;
    return o;
}

// The label's size as the menu must measure it: the screen's current font.
SIZE text_size(const std::string& text) {
    HDC screen = GetDC(nullptr);
    SIZE s{};
    GetTextExtentPoint32A(screen, text.data(), static_cast<int>(text.size()), &s);
    ReleaseDC(nullptr, screen);
    return s;
}

// What the label's client area must show: the text at (2, 0) on light
// yellow, in the default font and colour, drawn here the same way.
Image expected_client(const std::string& text, int width, int height) {
    Dib dib(width, height);
    if (!dib.ok()) return {};
    RECT r{0, 0, width, height};
    SetBkColor(dib.dc(), label_yellow);
    SetTextColor(dib.dc(), RGB(0, 0, 0));
    ExtTextOutA(dib.dc(), 2, 0, ETO_OPAQUE | ETO_CLIPPED, &r, text.data(),
                static_cast<UINT>(text.size()), nullptr);
    return dib.image();
}

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Waits for the label of process `pid`, then checks that it shows `text` and
// stands where `left`/`top` say (nullopt: not checked here; the caller
// checks the rectangle).
HWND expect_label(DWORD pid, const std::string& text, std::optional<int> left,
                  std::optional<int> top, Where where = Where::current()) {
    HWND label = expect_window(label_class, std::nullopt, pid, default_timeout_ms, where);
    if (!label) return nullptr;
    const SIZE s = text_size(text);
    const RECT r = window_rect(label);
    const RECT want{left.value_or(r.left), top.value_or(r.top),
                    left.value_or(r.left) + s.cx + 6, top.value_or(r.top) + s.cy + 2};
    EXPECT_TRUE(EqualRect(&r, &want))
        << "label at " << describe(r) << ", expected " << describe(want) << " for \"" << text
        << "\"\n  at " << where.file_name() << ":" << where.line();

    const LONG style = window_style(label);
    const LONG wanted_style = WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_BORDER;
    EXPECT_EQ(style & wanted_style, wanted_style) << "at " << where.line();
    EXPECT_EQ(window_title(label), "") << "at " << where.line();

    const RECT client = client_rect_on_screen(label);
    const Image want_pixels =
        expected_client(text, client.right - client.left, client.bottom - client.top);
    expect_until([&] { return capture_screen(client).pixels == want_pixels.pixels; },
                 "the label shows \"" + text + "\"", default_timeout_ms, where);
    return label;
}

// Puts the pointer at a screen point to stay there: the menu reads it back
// with GetCursorPos at every tick. While the menu's low-level mouse hook is
// in, a move made with SendInput leaves the X pointer where it was, and
// setting the pointer to where the system already has it does not move X
// either; a one-pixel detour does, so the pointer does not jump back.
bool put_pointer(POINT s) {
    if (!move_to(s)) return false;
    SetCursorPos(s.x + 1, s.y);
    SetCursorPos(s.x, s.y);
    return wait_until([&] {
        POINT c{};
        GetCursorPos(&c);
        return c.x == s.x && c.y == s.y;
    });
}

// Rests the pointer on window point `p` of the menu and returns the screen point.
POINT rest_on(HWND menu, POINT p) {
    const POINT s = client_to_screen(menu, p);
    EXPECT_TRUE(put_pointer(s));
    return s;
}

class CaptionHelp : public BenchTest {};

// An icon whose program does not exist: the menu only shows its caption.
const Icon editor{'A', "C:\\APPS\\EDIT.EXE", "My editor"};

TEST_F(CaptionHelp, RestingPointerShowsTheCaptionBelowTheCell) {
    Menu m;
    m.icons = {{'A', "C:\\APPS\\ONE.EXE", "First"}, {'B', "C:\\APPS\\TWO.EXE", "Second one"},
               {'C', "C:\\APPS\\THREE.EXE", "Third"}};
    write_settings({.delay = 5}, {m});
    Opened o = open_menu(m);
    ASSERT_TRUE(o.window);
    // Window x 320 to 479, y 280 to 319; icon 2 spans x 400 to 439.
    const RECT menu = window_rect(o.window);
    ASSERT_EQ(describe(menu), describe(RECT{320, 280, 480, 320}));

    const POINT at = rest_on(o.window, {97, 13});
    const SIZE s = text_size("Second one");
    const int width = s.cx + 6;
    // Centred on the pointer's x; one empty pixel row under the menu.
    HWND label =
        expect_label(o.process.pid(), "Second one", at.x - width / 2 - 2, menu.bottom + 1);
    // The label never takes the keyboard from the menu.
    if (label) {
        EXPECT_EQ(GetForegroundWindow(), o.window);
    }
}

TEST_F(CaptionHelp, ConfigIconShowsItsOwnCaption) {
    Menu m;
    m.icons = {editor};
    write_settings({.delay = 1}, {m});
    Opened o = open_menu(m);
    ASSERT_TRUE(o.window);
    rest_on(o.window, {20, 20});
    expect_label(o.process.pid(), "Configure this menu", std::nullopt, std::nullopt);
}

// Moving to the next cell closes the label, and the next one shows that
// cell's caption: the description when there is one, else the program path
// or its file name as CaptionFullPathname (read each time) says.
TEST_F(CaptionHelp, DescriptionOrProgramPath) {
    Menu m;
    m.icons = {editor,
               {'B', "\\APPS\\EDIT.EXE", std::nullopt},
               {'C', "C:\\TOOLS\\VIEW.EXE", ""},  // present but empty
               {'D', "NOTEPAD.EXE", std::nullopt}};
    Preferences prefs{.delay = 1};
    write_settings(prefs, {m});
    Opened o = open_menu(m);
    ASSERT_TRUE(o.window);

    struct Case {
        int cell;
        int full_path;
        std::string text;
    };
    const Case cases[] = {
        {1, 0, "My editor"},  {2, 0, "EDIT.EXE"},       {3, 0, "VIEW.EXE"},
        {4, 0, "NOTEPAD.EXE"}, {1, 1, "My editor"},     {2, 1, "\\APPS\\EDIT.EXE"},
        {3, 1, "C:\\TOOLS\\VIEW.EXE"}, {4, 1, "NOTEPAD.EXE"},
    };
    HWND previous = nullptr;
    int x_in_cell = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell) + " full path " +
                     std::to_string(c.full_path));
        if (c.full_path != prefs.full_path) {
            prefs.full_path = c.full_path;
            write_settings(prefs, {m});
        }
        // A new place each time, so that each rest is a new move.
        rest_on(o.window, {40 * c.cell + x_in_cell, 20});
        x_in_cell += 3;
        if (previous) expect_window_gone(previous);
        previous = expect_label(o.process.pid(), c.text, std::nullopt, std::nullopt);
        if (!previous) break;
    }
}

struct EdgeCase {
    const char* what;
    int direction;
    POINT origin;
    POINT pointer;  // window coordinates
};

void PrintTo(const EdgeCase& e, std::ostream* os) { *os << e.what; }

class CaptionHelpAtScreenEdges : public CaptionHelp,
                                 public ::testing::WithParamInterface<EdgeCase> {};

// Menus of the Config icon alone, placed by their origin near the edges.
TEST_P(CaptionHelpAtScreenEdges, LabelStaysOnTheScreen) {
    const EdgeCase& e = GetParam();
    Menu m;
    m.direction = e.direction;
    m.origin = e.origin;
    write_settings({.delay = 1}, {m});
    Opened o = open_menu(m);
    ASSERT_TRUE(o.window);
    const POINT at = rest_on(o.window, e.pointer);
    const std::string text = "Configure this menu";
    const SIZE s = text_size(text);
    const int width = s.cx + 6, height = s.cy + 2;

    int left = at.x - width / 2 - 2;
    int top = window_rect(o.window).top + 40 * (e.pointer.y / 40) + 38 + 3;
    if (left >= screen_width - width) left = screen_width - width;
    if (left < 0) left = 0;
    if (top >= screen_height - height) top = screen_height - height;
    HWND label = expect_label(o.process.pid(), text, left, top);
    if (!label) return;
    const RECT r = window_rect(label);
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, screen_width);
    EXPECT_LE(r.bottom, screen_height);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, CaptionHelpAtScreenEdges,
    ::testing::Values(
        // Window x 1240 to 1279: the label ends at the right edge.
        EdgeCase{"right", 1004, {1220, 500}, {35, 20}},
        // Window y 980 to 1019: the label ends at the bottom edge.
        EdgeCase{"bottom", 1003, {600, 1000}, {20, 20}},
        // Window x 0 to 39: the label starts at x 0.
        EdgeCase{"left", 1003, {60, 500}, {5, 20}}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.what); });

struct KeyCase {
    const char* what;
    int direction;
    std::vector<WORD> keys;
    int cell;       // the selection the keys reach
    POINT anchor;   // window coordinates
};

void PrintTo(const KeyCase& k, std::ostream* os) { *os << k.what; }

class CaptionHelpForKeys : public CaptionHelp, public ::testing::WithParamInterface<KeyCase> {};

const char* const key_captions[] = {"Configure this menu", "Alpha", "Beta", "Gamma"};

// The label of a cell selected with the keys: below the middle of the cell
// of a horizontal menu, centred on the right edge of a vertical one. The
// menu keeps the keyboard while a label is up: the next key moves the
// selection and its label follows.
TEST_P(CaptionHelpForKeys, LabelHangsFromTheSelectedCell) {
    const KeyCase& k = GetParam();
    Menu m;
    m.direction = k.direction;
    m.icons = {{'A', "C:\\APPS\\A.EXE", "Alpha"},
               {'B', "C:\\APPS\\B.EXE", "Beta"},
               {'C', "C:\\APPS\\C.EXE", "Gamma"}};
    write_settings({.delay = 1}, {m});
    // The pointer away from where the menu will be.
    ASSERT_TRUE(put_pointer({100, 900}));
    Opened o = open_menu(m);
    ASSERT_TRUE(o.window);
    const RECT menu = window_rect(o.window);
    // Keys only once the menu has painted (the dark lower right corner of
    // a cell), so that the window is fully up.
    ASSERT_TRUE(expect_pixel(client_to_screen(o.window, {39, 39}), RGB(128, 128, 128)));

    HWND previous = nullptr;
    for (size_t i = 0; i < k.keys.size(); ++i) {
        ASSERT_TRUE(key(k.keys[i]));
        if (previous) expect_window_gone(previous);
        if (i + 1 < k.keys.size()) {
            // An intermediate selection shows its label too, before the next key.
            previous = expect_window(label_class, std::nullopt, o.process.pid());
            continue;
        }
        const std::string text = key_captions[k.cell];
        const int width = text_size(text).cx + 6;
        expect_label(o.process.pid(), text, menu.left + k.anchor.x - width / 2 - 2,
                     menu.top + k.anchor.y + 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CaptionHelpForKeys,
    ::testing::Values(
        KeyCase{"left_menu_right_key", 1003, {VK_RIGHT}, 0, {20, 40}},
        KeyCase{"left_menu_left_key", 1003, {VK_LEFT}, 3, {140, 40}},
        KeyCase{"left_menu_two_steps", 1003, {VK_RIGHT, VK_RIGHT}, 1, {60, 40}},
        // Screen directions hold in a Right menu: Left reaches the cell at
        // the right end, which is the Config icon.
        KeyCase{"right_menu_left_key", 1004, {VK_LEFT}, 0, {140, 40}},
        KeyCase{"right_menu_two_steps", 1004, {VK_RIGHT, VK_RIGHT}, 2, {60, 40}},
        KeyCase{"top_menu_down_key", 1005, {VK_DOWN}, 0, {40, 20}},
        KeyCase{"top_menu_two_steps", 1005, {VK_UP, VK_UP}, 2, {40, 100}},
        KeyCase{"bottom_menu_up_key", 1006, {VK_UP}, 0, {40, 140}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

// Any key closes the label at once, even one the menu does nothing with;
// the menu stays.
TEST_F(CaptionHelp, AnyKeyClosesTheLabel) {
    Menu m;
    m.icons = {editor};
    write_settings({.delay = 1}, {m});
    Opened o = open_menu(m);
    ASSERT_TRUE(o.window);
    rest_on(o.window, {55, 20});
    HWND label = expect_label(o.process.pid(), "My editor", std::nullopt, std::nullopt);
    ASSERT_TRUE(label);
    ASSERT_TRUE(key('A'));
    expect_window_gone(label);
    EXPECT_TRUE(IsWindowVisible(o.window));
}

// No label may come from the first menu, while a second menu under the same
// pointer, with a longer delay, shows its own: by then any label of the
// first would long be up. Both are sticky, so neither takes the mouse from
// the other.
void expect_first_menu_silent(const Preferences& first, Menu a, POINT a_origin,
                              POINT pointer_on_screen, Where where = Where::current()) {
    Menu b;
    b.name = "Second";
    b.origin = {500, 300};
    a.origin = a_origin;
    a.name = "First";
    write_settings(first, {a, b});
    Opened oa = open_menu(a, where);
    if (!oa.window) return;
    Preferences second = first;
    second.delay = 10;
    write_settings(second, {a, b});
    Opened ob = open_menu(b, where);
    if (!ob.window) return;

    EXPECT_TRUE(put_pointer(pointer_on_screen));
    HWND label = expect_window(label_class, std::nullopt, ob.process.pid(), default_timeout_ms,
                               where);
    EXPECT_TRUE(label) << "at line " << where.line();
    EXPECT_EQ(find_window(label_class, std::nullopt, oa.process.pid()), nullptr)
        << "the first menu showed a label; at line " << where.line();
}

TEST_F(CaptionHelp, DelayZeroShowsNoLabel) {
    Menu a;
    a.icons = {editor};
    // Both menus over one another: x 420 to 499 and 440 to 479.
    expect_first_menu_silent({.delay = 0, .sticky = 1}, a, {520, 300}, {460, 300});
}

TEST_F(CaptionHelp, PointerOutsideTheMenuShowsNoLabel) {
    Menu a;
    a.icons = {editor};
    // The first menu, x 440 to 519 and y 480 to 519, lies straight below
    // the second, where the pointer rests: it is above the first menu's
    // cells, but not on them.
    expect_first_menu_silent({.delay = 1, .sticky = 1}, a, {540, 500}, {460, 300});
}

}  // namespace
