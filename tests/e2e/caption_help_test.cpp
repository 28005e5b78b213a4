// The caption label: a real menu, the real pointer resting on a cell, and the
// label read back from the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace e2e;

constexpr char label_class[] = "VLTag";
constexpr COLORREF label_yellow = RGB(255, 255, 127);
constexpr int screen_width = 1280;
constexpr int screen_height = 1024;

// The three preferences the label follows.
struct Preferences {
    int delay = 1;  // ShowDescriptions
    int full_path = 0;
    int sticky = 0;
};

Keys keys_of(const Preferences& p) {
    return {{"ShowDescriptions", std::to_string(p.delay)},
            {"CaptionFullPathname", std::to_string(p.full_path)},
            {"StickyMenus", std::to_string(p.sticky)}};
}

// An icon with a Description key, or none at all.
Icon described(const std::string& program, std::optional<std::string> description) {
    Icon i{program};
    if (description) i.keys.push_back({"Description", *description});
    return i;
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

// Waits for the label of process `pid`, then checks that it shows `text` and
// stands where `left`/`top` say (nullopt: not checked here; the caller
// checks the rectangle).
HWND expect_label(DWORD pid, const std::string& text, std::optional<int> left,
                  std::optional<int> top, Where where = Where::current()) {
    HWND label = expect_window(label_class, std::nullopt, pid, default_timeout_ms, where);
    if (!label) return nullptr;
    const SIZE s = text_size(text);
    const RECT r = window_rect(label);
    const RECT want{left.value_or(r.left), top.value_or(r.top), left.value_or(r.left) + s.cx + 6,
                    top.value_or(r.top) + s.cy + 2};
    EXPECT_TRUE(EqualRect(&r, &want))
        << "label at " << describe(r) << ", expected " << describe(want) << " for \"" << text
        << "\"\n  at " << where.file_name() << ":" << where.line();

    const LONG style = window_style(label);
    const LONG wanted_style = WS_POPUP | WS_VISIBLE | WS_DISABLED | WS_BORDER;
    EXPECT_EQ(style & wanted_style, wanted_style)
        << "the label is not a visible, disabled popup with a border; at line " << where.line();
    EXPECT_EQ(window_title(label), "") << "the label has a title; at line " << where.line();

    const RECT client = client_rect_on_screen(label);
    const Image want_pixels =
        expected_client(text, client.right - client.left, client.bottom - client.top);
    expect_until([&] { return capture_screen(client).pixels == want_pixels.pixels; },
                 "the label showing \"" + text + "\"", default_timeout_ms, where);
    return label;
}

// Puts the pointer at a screen point to stay there: the menu reads it back
// with GetCursorPos at every tick. While the menu's low-level mouse hook is
// in, a move made with SendInput leaves the X pointer where it was, and
// setting the pointer to where the system already has it does not move X
// either; a one-pixel detour does, so the pointer does not jump back.
// Under load X can still keep the pointer at the detour's point: the detour
// is made again until the pointer is there.
bool put_pointer(POINT s) {
    move_to(s);
    SetCursorPos(s.x + 1, s.y);
    SetCursorPos(s.x, s.y);
    return wait_until([&] {
        POINT c{};
        GetCursorPos(&c);
        if (c.x == s.x && c.y == s.y) return true;
        SetCursorPos(s.x + 1, s.y);
        SetCursorPos(s.x, s.y);
        return false;
    });
}

// Rests the pointer on window point `p` of the menu and returns the screen point.
POINT rest_on(HWND menu, POINT p) {
    const POINT s = client_to_screen(menu, p);
    EXPECT_TRUE(put_pointer(s));
    return s;
}

class CaptionHelp : public WinTest {};

// An icon whose program does not exist: the menu only shows its caption.
const Icon editor = described("C:\\APPS\\EDIT.EXE", "My editor");

TEST_F(CaptionHelp, RestingPointerShowsTheCaptionBelowTheCell) {
    Menu m;
    m.icons = {described("C:\\APPS\\ONE.EXE", "First"),
               described("C:\\APPS\\TWO.EXE", "Second one"),
               described("C:\\APPS\\THREE.EXE", "Third")};
    ASSERT_TRUE(write_settings(keys_of({.delay = 5}), {m}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    // Window x 320 to 479, y 280 to 319; icon 2 spans x 400 to 439.
    const RECT menu = menu_rect(m);

    const POINT at = rest_on(o.window, {97, 13});
    const SIZE s = text_size("Second one");
    const int width = s.cx + 6;
    // Centred on the pointer's x; one empty pixel row under the menu.
    HWND label = expect_label(o.process.pid(), "Second one", at.x - width / 2 - 2, menu.bottom + 1);
    // The label never takes the keyboard from the menu.
    if (label) {
        EXPECT_EQ(GetForegroundWindow(), o.window) << "the label took the keyboard from the menu";
    }
}

TEST_F(CaptionHelp, ConfigIconShowsItsOwnCaption) {
    Menu m;
    m.icons = {editor};
    ASSERT_TRUE(write_settings(keys_of({.delay = 1}), {m}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    rest_on(o.window, {20, 20});
    expect_label(o.process.pid(), "Configure this menu", std::nullopt, std::nullopt);
}

// Moving to the next cell closes the label, and the next one shows that
// cell's caption: the description when there is one, else the program path
// or its file name as CaptionFullPathname (read each time) says.
TEST_F(CaptionHelp, DescriptionOrProgramPath) {
    Menu m;
    m.icons = {editor, described("\\APPS\\EDIT.EXE", std::nullopt),
               described("C:\\TOOLS\\VIEW.EXE", ""),  // present but empty
               described("NOTEPAD.EXE", std::nullopt)};
    Preferences prefs{.delay = 1};
    ASSERT_TRUE(write_settings(keys_of(prefs), {m}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);

    struct Case {
        int cell;
        int full_path;
        std::string text;
    };
    const Case cases[] = {
        {1, 0, "My editor"},           {2, 0, "EDIT.EXE"},    {3, 0, "VIEW.EXE"},
        {4, 0, "NOTEPAD.EXE"},         {1, 1, "My editor"},   {2, 1, "\\APPS\\EDIT.EXE"},
        {3, 1, "C:\\TOOLS\\VIEW.EXE"}, {4, 1, "NOTEPAD.EXE"},
    };
    HWND previous = nullptr;
    int x_in_cell = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell) + " full path " +
                     std::to_string(c.full_path));
        if (c.full_path != prefs.full_path) {
            prefs.full_path = c.full_path;
            ASSERT_TRUE(write_settings(keys_of(prefs), {m}));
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
    ASSERT_TRUE(write_settings(keys_of({.delay = 1}), {m}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    const POINT at = rest_on(o.window, e.pointer);
    const std::string text = "Configure this menu";
    const SIZE s = text_size(text);
    const int width = s.cx + 6, height = s.cy + 2;

    int left = at.x - width / 2 - 2;
    int top = menu_rect(m).top + 40 * (e.pointer.y / 40) + 38 + 3;
    if (left >= screen_width - width) left = screen_width - width;
    if (left < 0) left = 0;
    if (top >= screen_height - height) top = screen_height - height;
    HWND label = expect_label(o.process.pid(), text, left, top);
    if (!label) return;
    const RECT r = window_rect(label);
    EXPECT_GE(r.left, 0) << "the label starts left of the screen";
    EXPECT_LE(r.right, screen_width) << "the label ends right of the screen";
    EXPECT_LE(r.bottom, screen_height) << "the label ends below the screen";
}

INSTANTIATE_TEST_SUITE_P(Edges, CaptionHelpAtScreenEdges,
                         ::testing::Values(
                             // Window x 1240 to 1279: the label ends at the right edge.
                             EdgeCase{"AtTheRightEdge", expand_right, {1220, 500}, {35, 20}},
                             // Window y 980 to 1019: the label ends at the bottom edge.
                             EdgeCase{"AtTheBottomEdge", expand_left, {600, 1000}, {20, 20}},
                             // Window x 0 to 39: the label starts at x 0.
                             EdgeCase{"AtTheLeftEdge", expand_left, {60, 500}, {5, 20}}),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             return std::string(info.param.what);
                         });

struct KeyCase {
    const char* what;
    int direction;
    std::vector<WORD> keys;
    int cell;      // the selection the keys reach
    POINT anchor;  // window coordinates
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
    m.icons = {described("C:\\APPS\\A.EXE", "Alpha"), described("C:\\APPS\\B.EXE", "Beta"),
               described("C:\\APPS\\C.EXE", "Gamma")};
    ASSERT_TRUE(write_settings(keys_of({.delay = 1}), {m}));
    // The pointer away from where the menu will be.
    ASSERT_TRUE(put_pointer({100, 900}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    const RECT menu = menu_rect(m);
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
        KeyCase{"LeftMenuRightKeySelectsTheConfigIcon", expand_left, {VK_RIGHT}, 0, {20, 40}},
        KeyCase{"LeftMenuLeftKeySelectsTheLastIcon", expand_left, {VK_LEFT}, 3, {140, 40}},
        KeyCase{
            "LeftMenuTwoRightKeysSelectIconOne", expand_left, {VK_RIGHT, VK_RIGHT}, 1, {60, 40}},
        // Screen directions hold in a Right menu: Left reaches the cell at
        // the right end, which is the Config icon.
        KeyCase{"RightMenuLeftKeySelectsTheConfigIcon", expand_right, {VK_LEFT}, 0, {140, 40}},
        KeyCase{
            "RightMenuTwoRightKeysSelectIconTwo", expand_right, {VK_RIGHT, VK_RIGHT}, 2, {60, 40}},
        KeyCase{"TopMenuDownKeySelectsTheConfigIcon", expand_top, {VK_DOWN}, 0, {40, 20}},
        KeyCase{"TopMenuTwoUpKeysSelectIconTwo", expand_top, {VK_UP, VK_UP}, 2, {40, 100}},
        KeyCase{"BottomMenuUpKeySelectsTheConfigIcon", expand_bottom, {VK_UP}, 0, {40, 140}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.what); });

// Any key closes the label at once, even one the menu does nothing with;
// the menu stays.
TEST_F(CaptionHelp, AnyKeyClosesTheLabel) {
    Menu m;
    m.icons = {editor};
    ASSERT_TRUE(write_settings(keys_of({.delay = 1}), {m}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    rest_on(o.window, {55, 20});
    HWND label = expect_label(o.process.pid(), "My editor", std::nullopt, std::nullopt);
    ASSERT_TRUE(label);
    ASSERT_TRUE(key('A'));
    expect_window_gone(label);
    EXPECT_TRUE(IsWindowVisible(o.window)) << "the menu went with the label";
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
    ASSERT_TRUE(write_settings(keys_of(first), {a, b}));
    OpenMenu oa = open_menu(a, {}, where);
    if (!oa.window) return;
    Preferences second = first;
    second.delay = 10;
    ASSERT_TRUE(write_settings(keys_of(second), {a, b}));
    OpenMenu ob = open_menu(b, {}, where);
    if (!ob.window) return;

    EXPECT_TRUE(put_pointer(pointer_on_screen));
    HWND label =
        expect_window(label_class, std::nullopt, ob.process.pid(), default_timeout_ms, where);
    EXPECT_TRUE(label) << "the second menu showed no label; at line " << where.line();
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

// A launch that fails hides the menu behind its error box; the pointer still
// rests where the cell was, but the hidden menu shows no label beside the box.
// A sticky menu opened in its place with ten times the delay shows its own
// label: by then any label of the hidden one would long be up.
TEST_F(CaptionHelp, AHiddenMenuShowsNoLabel) {
    Menu m;
    m.icons = {editor};
    ASSERT_TRUE(write_settings(keys_of({.delay = 1}), {m}));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    const POINT at = rest_on(o.window, {60, 20});
    EXPECT_TRUE(click(at));
    MessageBoxInfo box =
        expect_message_box({"Vimbrel error",
                            "An error has occurred.  Unable to load that application or document.",
                            MbIcon::Exclamation,
                            {"OK"},
                            o.process.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_FALSE(IsWindowVisible(o.window)) << "the menu is not hidden behind its error box";

    Menu reference = m;
    reference.name = "Reference";
    ASSERT_TRUE(write_settings(keys_of({.delay = 10, .sticky = 1}), {m, reference}));
    OpenMenu r = open_menu(reference);
    ASSERT_TRUE(r.window);
    EXPECT_TRUE(put_pointer(at));
    EXPECT_TRUE(expect_window(label_class, std::nullopt, r.process.pid()))
        << "the reference menu showed no label";
    EXPECT_EQ(find_window(label_class, std::nullopt, o.process.pid()), nullptr)
        << "a label of the hidden menu stands beside the error box";
    EXPECT_TRUE(click_button(box.hwnd, IDOK));
    expect_exit_code(o.process, 0);
}

}  // namespace
