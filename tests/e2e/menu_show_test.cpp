// Showing a menu: the real VIMBREL.EXE started with a menu name, its window
// and pixels read back from the screen, its message boxes read and answered.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace e2e;

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF face = RGB(192, 192, 192);
constexpr COLORREF dark = RGB(128, 128, 128);
// A colour no cell look uses: what lies below a menu without borders.
constexpr COLORREF below = RGB(200, 40, 160);

// Icons whose files do not exist: cells that show their background only.
std::vector<Icon> missing_icons(int n) {
    std::vector<Icon> icons;
    for (int i = 0; i < n; ++i)
        icons.push_back({std::string("C:\\NOWHERE\\") + static_cast<char>('A' + i) + ".EXE"});
    return icons;
}

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// What the normal look shows at points of a cell without an icon.
struct LookPoint {
    POINT p;
    COLORREF colour;
    const char* what;
};
const LookPoint normal_look[] = {
    {{10, 0}, white, "outer top edge"},
    {{0, 10}, white, "outer left edge"},
    {{10, 39}, dark, "outer bottom edge"},
    {{39, 10}, dark, "outer right edge"},
    {{2, 2}, face, "strip"},
    {{37, 20}, face, "strip right"},
    {{10, 3}, dark, "well top"},
    {{3, 10}, dark, "well left"},
    {{10, 36}, white, "well bottom"},
    {{36, 10}, white, "well right"},
    {{20, 20}, face, "well face"},
    {{4, 4}, face, "well corner"},
};

// The cell's frame around the well: what every cell shows, with or
// without an image.
bool shows_frame(const Image& cell) {
    if (cell.width != 40 || cell.height != 40) return false;
    for (const LookPoint& l : normal_look) {
        const bool in_well = l.p.x >= 4 && l.p.x < 36 && l.p.y >= 4 && l.p.y < 36;
        if (!in_well && cell.at(l.p.x, l.p.y) != l.colour) return false;
    }
    return true;
}

// The frame and an empty well: a cell without an image.
bool shows_normal_look(const Image& cell) {
    if (!shows_frame(cell)) return false;
    for (int y = 4; y < 36; ++y)
        for (int x = 4; x < 36; ++x)
            if (cell.at(x, y) != face) return false;
    return true;
}

// The same icon drawn here, 4 pixels in, onto a copy of `background`.
Image icon_drawn_on(const Image& background, const std::string& file, UINT index) {
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), index);
    if (!icon || icon == reinterpret_cast<HICON>(1)) return {};
    Dib dib(background.width, background.height);
    Image img;
    if (dib.ok()) {
        for (size_t i = 0; i < background.pixels.size(); ++i) {
            const COLORREF c = background.pixels[i];
            dib.bits()[i] =
                std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
        }
        DrawIcon(dib.dc(), 4, 4, icon);
        img = dib.image();
    }
    DestroyIcon(icon);
    return img;
}

Image solid(COLORREF c) {
    Image img;
    img.width = img.height = 40;
    img.pixels.assign(1600, c);
    return img;
}

// A plain window of one colour, standing where a menu will open.
class Backdrop {
public:
    explicit Backdrop(const RECT& r) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = CreateSolidBrush(below);
        wc.lpszClassName = "MenuShowBackdrop";
        RegisterClassA(&wc);
        hwnd_ = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                wc.hInstance, nullptr);
        UpdateWindow(hwnd_);
    }
    ~Backdrop() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

class MenuShow : public WinTest {};

// ---------------------------------------------------------------- placement

struct PlacementCase {
    int direction;  // the Expand value
    int icons;
    POINT origin;
    RECT window;
};

// Each window starts 20 pixels from its origin on the side of the
// direction and is centred on the origin across it.
const PlacementCase placement_cases[] = {
    {expand_left, 0, {600, 500}, {540, 480, 580, 520}},
    {expand_right, 0, {600, 500}, {620, 480, 660, 520}},
    {expand_top, 0, {600, 500}, {580, 440, 620, 480}},
    {expand_bottom, 0, {600, 500}, {580, 520, 620, 560}},
    {expand_left, 3, {500, 300}, {320, 280, 480, 320}},
    {expand_right, 3, {500, 300}, {520, 280, 680, 320}},
    {expand_top, 3, {500, 300}, {480, 120, 520, 280}},
    {expand_bottom, 3, {500, 300}, {480, 320, 520, 480}},
    {expand_left, 26, {1150, 500}, {50, 480, 1130, 520}},
    {expand_right, 26, {100, 500}, {120, 480, 1200, 520}},
    // Menus that run past the screen are shown inside it: screen_test.cpp.
};

TEST_F(MenuShow, WindowStandsWhereThePlacementTableSays) {
    for (const PlacementCase& c : placement_cases) {
        SCOPED_TRACE(testing::Message()
                     << "direction " << c.direction << ", " << c.icons << " icons");
        Menu m;
        m.name = "Placed " + std::to_string(c.direction) + " " + std::to_string(c.icons);
        m.direction = c.direction;
        m.origin = c.origin;
        m.icons = missing_icons(c.icons);
        // The other tests find their cells through the fixture's placement.
        EXPECT_EQ(describe(menu_rect(m)), describe(c.window)) << "the fixture places it elsewhere";
        ASSERT_TRUE(write_menu(m));
        Process p = start_menu(m);
        HWND w = expect_window("Vimbrel", menu_title(m.name), p.pid());
        if (!w) continue;
        EXPECT_TRUE(expect_until([&] { return same_rect(c.window, window_rect(w)); },
                                 "the window at " + describe(c.window),
                                 [&] { return "the window at " + describe(window_rect(w)); }));
        EXPECT_EQ(window_style(w) & (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_BORDER),
                  WS_POPUP | WS_VISIBLE)
            << "the window is a visible popup without caption or border";
        EXPECT_EQ(window_ex_style(w) & (WS_EX_TOPMOST | WS_EX_TRANSPARENT), 0)
            << "the window is neither topmost nor transparent";
        // Icon N, next to the origin, is on the screen: wait for its paint
        // (with no icons, that is the Config icon).
        const RECT last = cell_rect(m, c.icons);
        EXPECT_TRUE(expect_until([&] { return shows_frame(capture_screen(last)); },
                                 "the last cell painted with its frame"));
        PostMessageA(w, WM_CLOSE, 0, 0);
        expect_exit_code(p, 0);
    }
}

TEST_F(MenuShow, DirectionOutsideTheFourUnrollsToTheLeft) {
    Menu m;
    m.direction = 7;
    m.icons = missing_icons(3);
    ASSERT_TRUE(write_menu(m));
    Process p = start_menu(m);
    HWND w = expect_window("Vimbrel", menu_title(m.name), p.pid());
    ASSERT_TRUE(w);
    const RECT left{320, 280, 480, 320};
    expect_until([&] { return same_rect(left, window_rect(w)); },
                 "the window where a Left menu stands, " + describe(left),
                 [&] { return "the window at " + describe(window_rect(w)); });
}

TEST_F(MenuShow, MenuOfTheLongestNameOpens) {
    Menu m;
    m.name = std::string(31, 'N');
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    EXPECT_TRUE(o.window) << "no menu window titled with the whole name";
}

// ---------------------------------------------------------------- painting

TEST_F(MenuShow, CellsShowTheNormalLook) {
    Menu m;
    m.icons = missing_icons(3);
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const RECT cell = cell_rect(m, k);
        expect_until([&] { return shows_normal_look(capture_screen(cell)); },
                     "cell " + std::to_string(k) + " in the normal look");
    }
    // The Config icon's cell has the same frame around its image.
    const RECT config = cell_rect(m, 0);
    expect_until([&] { return shows_frame(capture_screen(config)); }, "the Config icon's frame");
}

TEST_F(MenuShow, IconsComeFromTheirIconFileAndIndex) {
    // A copy of a Wine program in a directory of its own, so that only the
    // working directory can lead to it.
    const std::string dir = "C:\\vimbrel-e2e-icons";
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::string notepad = windows_dir() + "\\notepad.exe";
    const std::string shell32 = windows_dir() + "\\system32\\shell32.dll";
    ASSERT_TRUE(CopyFileA(notepad.c_str(), (dir + "\\TOOL.EXE").c_str(), FALSE));

    Menu m;
    m.icons = {
        {notepad},  // the program's own
        {"C:\\NOWHERE\\B.EXE", {{"IconFile", shell32}, {"IconIndex", "3"}}},
        {"TOOL.EXE", {{"WorkingDir", dir}}},  // bare name
        {"C:\\NOWHERE\\D.EXE"},               // missing file
    };
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    const RECT missing = cell_rect(m, 4);
    ASSERT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(missing)); },
                             "the missing icon's cell showing its background only"));
    const Image background = capture_screen(missing);

    const struct {
        int cell;
        std::string file;
        UINT index;
    } drawn[] = {{1, notepad, 0}, {2, shell32, 3}, {3, dir + "\\TOOL.EXE", 0}};
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.cell);
        const Image want = icon_drawn_on(background, d.file, d.index);
        ASSERT_FALSE(want.empty()) << d.file << " has no icon " << d.index;
        const RECT cell = cell_rect(m, d.cell);
        expect_until([&] { return capture_screen(cell).pixels == want.pixels; },
                     "cell " + std::to_string(d.cell) + " showing icon " + std::to_string(d.index) +
                         " of " + d.file);
    }
    // The index matters: icon 3 of the library is not its icon 0.
    EXPECT_TRUE(icon_drawn_on(background, shell32, 0).pixels !=
                icon_drawn_on(background, shell32, 3).pixels)
        << "icons 0 and 3 of shell32.dll look the same";
    PostMessageA(o.window, WM_CLOSE, 0, 0);
    expect_exit_code(o.process, 0);
    DeleteFileA((dir + "\\TOOL.EXE").c_str());
    RemoveDirectoryA(dir.c_str());
}

// The icons a real menu holds: Wine's programs with their own icons and
// library icons by index, the same as the paint benchmark shows.
const char* const wine_programs[] = {"notepad.exe",
                                     "regedit.exe",
                                     "system32\\winefile.exe",
                                     "system32\\cmd.exe",
                                     "system32\\winemine.exe",
                                     "system32\\taskmgr.exe",
                                     "system32\\write.exe",
                                     "system32\\clock.exe",
                                     "system32\\control.exe",
                                     "system32\\winecfg.exe",
                                     "system32\\winhlp32.exe",
                                     "system32\\iexplore.exe",
                                     "explorer.exe"};

struct Drawn {
    std::string program;  // "Icon %c"
    Keys keys;            // further keys of the icon
    std::string file;     // what the shell is asked for
    UINT index;
};

// Whether the shell's icon has an alpha channel (blended when drawn).
bool has_alpha(const std::string& file, UINT index) {
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), index);
    if (!icon || icon == reinterpret_cast<HICON>(1)) return false;
    ICONINFO info{};
    bool alpha = false;
    if (GetIconInfo(icon, &info) && info.hbmColor) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = 32;
        bi.bmiHeader.biHeight = -32;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        std::vector<DWORD> px(32 * 32);
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, info.hbmColor, 0, 32, px.data(), &bi, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        for (DWORD p : px) alpha = alpha || (p >> 24) != 0;
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    return alpha;
}

// Two sets of such icons: Wine's programs, and icons of the shell's library.
std::vector<std::vector<Drawn>> shell_icon_sets() {
    const std::string windows = windows_dir();
    const std::string shell32 = windows + "\\system32\\shell32.dll";
    std::vector<Drawn> programs;
    for (const char* p : wine_programs) {
        const std::string path = windows + "\\" + p;
        programs.push_back({path, {}, path, 0});
    }
    // A bare name is looked for along the search path, as the shell does.
    programs.push_back({"notepad.exe", {}, "notepad.exe", 0});
    std::vector<Drawn> library;
    for (UINT i = 3; i <= 15; ++i)
        library.push_back({"C:\\docs\\file.txt",
                           {{"IconFile", shell32}, {"IconIndex", std::to_string(i)}},
                           shell32,
                           i});
    return {programs, library};
}

// A menu unrolled to the Right from (100, 500) of the icons, with an icon
// whose file is missing last: its cell shows the background the others are
// compared on.
Menu menu_of(const std::vector<Drawn>& icons) {
    Menu m;
    m.name = "Shell icons";
    m.direction = expand_right;
    m.origin = {100, 500};
    for (const Drawn& d : icons) m.icons.push_back({d.program, d.keys});
    m.icons.push_back({"C:\\NOWHERE\\LAST.EXE"});
    return m;
}

TEST_F(MenuShow, CellsShowWhatTheShellsIconDraws) {
    bool alpha_seen = false;
    for (const std::vector<Drawn>& icons : shell_icon_sets()) {
        const Menu m = menu_of(icons);
        ASSERT_TRUE(write_menu(m));
        OpenMenu o = open_menu(m);
        ASSERT_TRUE(o.window);
        const int n = icon_count(m);
        const RECT empty = cell_rect(m, n);
        ASSERT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(empty)); },
                                 "the last cell showing its background only"));
        const Image background = capture_screen(empty);
        // The Config icon is the program's third icon as the shell counts them.
        const Image config = icon_drawn_on(background, program_path("VIMBREL.EXE"), 2);
        ASSERT_FALSE(config.empty());
        EXPECT_TRUE(
            expect_until([&] { return capture_screen(cell_rect(m, 0)).pixels == config.pixels; },
                         "the Config icon"));
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const Drawn& d = icons[i];
            SCOPED_TRACE(d.file + " icon " + std::to_string(d.index));
            // A program without icons (Wine's write.exe) shows the background.
            Image want = icon_drawn_on(background, d.file, d.index);
            if (want.empty()) want = background;
            alpha_seen = alpha_seen || has_alpha(d.file, d.index);
            const RECT cell = cell_rect(m, static_cast<int>(i) + 1);
            expect_until([&] { return capture_screen(cell).pixels == want.pixels; },
                         "the cell showing the shell's icon");
        }
        PostMessageA(o.window, WM_CLOSE, 0, 0);
        expect_exit_code(o.process, 0);
    }
    EXPECT_TRUE(alpha_seen) << "no icon with alpha among them";
}

TEST_F(MenuShow, WithoutIconBordersIconsStandOnWhatLiesBelow) {
    const std::vector<Drawn> icons = shell_icon_sets()[1];
    Menu m = menu_of(icons);
    m.preferences = {{"IconBorders", "0"}};
    const int n = icon_count(m);
    const RECT window = menu_rect(m);
    Backdrop backdrop(
        RECT{window.left - 40, window.top - 40, window.right + 40, window.bottom + 40});
    ASSERT_TRUE(wait_pixel({window.left + 1, window.top + 1}, below));
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].index);
        const Image want = icon_drawn_on(solid(below), icons[i].file, icons[i].index);
        ASSERT_FALSE(want.empty());
        const RECT cell = cell_rect(m, static_cast<int>(i) + 1);
        expect_until([&] { return capture_screen(cell).pixels == want.pixels; },
                     "the icon on what lies below");
    }
    const Image config = icon_drawn_on(solid(below), program_path("VIMBREL.EXE"), 2);
    expect_until([&] { return capture_screen(cell_rect(m, 0)).pixels == config.pixels; },
                 "the Config icon on what lies below");
    EXPECT_TRUE(capture_screen(cell_rect(m, n)).pixels == solid(below).pixels)
        << "the cell without an image shows what lies below";
}

TEST_F(MenuShow, WithoutIconBordersWhatLiesBelowShowsThrough) {
    const std::string notepad = windows_dir() + "\\notepad.exe";
    Menu m;
    m.icons = {{"C:\\NOWHERE\\A.EXE"}, {notepad}};
    m.preferences = {{"IconBorders", "0"}};
    const RECT window = menu_rect(m);
    Backdrop backdrop(
        RECT{window.left - 40, window.top - 40, window.right + 40, window.bottom + 40});
    ASSERT_TRUE(wait_pixel({window.left + 1, window.top + 1}, below));
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    EXPECT_EQ(window_ex_style(o.window) & WS_EX_TRANSPARENT, WS_EX_TRANSPARENT)
        << "the window is transparent";
    // The program's icon stands on the backdrop, with no cell around it.
    const Image want = icon_drawn_on(solid(below), notepad, 0);
    const RECT icon_cell = cell_rect(m, 2);
    expect_until([&] { return capture_screen(icon_cell).pixels == want.pixels; },
                 "the icon on what lies below");
    EXPECT_TRUE(capture_screen(cell_rect(m, 1)).pixels == solid(below).pixels)
        << "a cell without an image shows what lies below";
}

// ---------------------------------------------------------------- start-up

const char bad_name_text[] = "Bad command line parameter.  Cannot display menu.";

TEST_F(MenuShow, MissingMenuIsRefused) {
    ASSERT_TRUE(write_menu(Menu{}));
    Menu missing;
    missing.name = "No such menu";
    Process p = start_menu(missing);
    const MessageBoxInfo box =
        expect_message_box({"Vimbrel error", bad_name_text, MbIcon::Exclamation, {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(find_window("Vimbrel", std::nullopt, p.pid()), nullptr)
        << "a menu window came with the message";
    click_button(box.hwnd, IDOK);
    expect_exit_code(p, 0);
}

TEST_F(MenuShow, SectionWithoutExpandIsNoMenu) {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Tools]\r\nOriginX=500\r\nNumIcons=0\r\n"));
    Process p = start_menu(Menu{});
    const MessageBoxInfo box =
        expect_message_box({"Vimbrel error", bad_name_text, MbIcon::Exclamation, {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    click_button(box.hwnd, IDOK);
    expect_exit_code(p, 0);
}

TEST_F(MenuShow, TooLongNameIsRefusedNotCut) {
    // The name cut to 31 characters would be this menu.
    Menu m;
    m.name = std::string(31, 'N');
    ASSERT_TRUE(write_menu(m));
    Menu longer;
    longer.name = std::string(32, 'N');
    Process p = start_menu(longer);
    const MessageBoxInfo box =
        expect_message_box({"Vimbrel error",
                            "Bad command line parameter.  A menu name has at most 31 characters.",
                            MbIcon::Exclamation,
                            {"OK"},
                            p.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(find_window("Vimbrel", std::nullopt, p.pid()), nullptr)
        << "a menu window came with the message";
    click_button(box.hwnd, IDOK);
    expect_exit_code(p, 0);
}

const char ctl3d_text[] =
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, enter Config mode, choose Preferences, and disable Use 3-D Dialog Boxes.";

// The bin directory holds our CTL3D.DLL beside the program: a copy of the
// program in a directory of its own has no library to find.
class MenuWithoutLibrary : public PeerTest {
protected:
    std::string lone_program() {
        const std::string exe = fresh_dir("nolib") + "\\VIMBREL.EXE";
        EXPECT_TRUE(CopyFileA(program_path("VIMBREL.EXE").c_str(), exe.c_str(), FALSE));
        return exe;
    }
};

TEST_F(MenuWithoutLibrary, Use3DWithoutTheLibraryTellsAndGoesOn) {
    Menu m;
    m.preferences = {{"Use3D", "1"}};
    ASSERT_TRUE(write_menu(m));
    Start s;
    s.program = lone_program();
    Process p = start_menu(m, s);
    const MessageBoxInfo box =
        expect_message_box({"Vimbrel error:", ctl3d_text, MbIcon::Information, {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(find_window("Vimbrel", std::nullopt, p.pid()), nullptr) << "the message comes first";
    click_button(box.hwnd, IDOK);
    expect_menu_window(m, p);
    // Nothing was written: the preference still asks for the library.
    EXPECT_NE(read_file(vimbrel_ini_path()).value_or("").find("Use3D=1"), std::string::npos)
        << "the file no longer asks for 3-D dialog boxes";
}

// The message comes before the start mode is chosen, whatever the command
// line asks for.
TEST_F(MenuWithoutLibrary, Use3DMessageComesInEveryStartMode) {
    Menu m;
    m.preferences = {{"Use3D", "1"}};
    ASSERT_TRUE(write_menu(m));
    const std::string program = lone_program();
    const struct {
        const char* mode;
        std::string arguments;
    } modes[] = {
        {"first-run setup: no name, no files", ""},
        {"add to the named menu: a name and files", "\"Tools\" C:\\docs\\a.txt"},
        {"add to a menu chosen: files only", "C:\\docs\\a.txt"},
        {"show the menu: a name only", "\"Tools\""},
    };
    for (const auto& c : modes) {
        SCOPED_TRACE(c.mode);
        Process p = start_process(
            program, in_quotes(program) + (c.arguments.empty() ? "" : " " + c.arguments));
        const MessageBoxInfo box = expect_message_box(
            {"Vimbrel error:", ctl3d_text, MbIcon::Information, {"OK"}, p.pid()});
        ASSERT_TRUE(box.hwnd);
        EXPECT_EQ(top_level_windows(p.pid()), std::vector<HWND>{box.hwnd})
            << "the program shows something else beside the message";
        click_button(box.hwnd, IDOK);
        expect_window_gone(box.hwnd);
        p.kill();
    }
}

struct StickyCase {
    Keys preferences;
    bool right_button_held;
    bool topmost;
    bool accepts_files;  // a sticky menu takes dropped files instead of the capture
};

const StickyCase sticky_cases[] = {
    {{}, false, false, false},
    {{{"StayForeground", "1"}}, false, false, false},
    {{{"StickyMenus", "1"}}, false, false, true},
    {{{"StickyMenus", "1"}, {"StayForeground", "1"}}, false, true, true},
    {{{"StickyMenus", "0"}, {"StayForeground", "1"}}, true, true, true},
    {{{"StickyMenus", "1"}, {"StayForeground", "1"}}, true, false, false},
};

// A sticky menu takes dropped files; with Stay in Foreground as well it
// stays on top. The right button held at the start turns Sticky Menus round
// for that menu. Nothing of it is written.
TEST_F(MenuShow, StickyMenusTakeDropsAndStayForegroundKeepsThemOnTop) {
    // A window of the test to hold the right button on.
    Backdrop pad(RECT{900, 700, 1000, 800});
    for (const StickyCase& c : sticky_cases) {
        SCOPED_TRACE(describe(c.preferences) +
                     (c.right_button_held ? ", the right button held" : ""));
        Menu m;
        m.preferences = c.preferences;
        ASSERT_TRUE(write_menu(m));
        const std::string before = read_file(vimbrel_ini_path()).value_or("");
        Process p =
            start_menu(m, c.right_button_held ? holding(Button::Right, {950, 750}) : Start{});
        HWND w = expect_menu_window(m, p);
        if (c.right_button_held) release(Button::Right);
        if (!w) continue;
        EXPECT_EQ((window_ex_style(w) & WS_EX_TOPMOST) != 0, c.topmost)
            << (c.topmost ? "the menu is not topmost" : "the menu is topmost");
        EXPECT_EQ((window_ex_style(w) & WS_EX_ACCEPTFILES) != 0, c.accepts_files)
            << (c.accepts_files ? "the menu takes no dropped files"
                                : "the menu takes dropped files");
        EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before) << "the file was written";
        PostMessageA(w, WM_CLOSE, 0, 0);
        expect_exit_code(p, 0);
    }
}

TEST_F(MenuShow, AltF4ClosesTheMenu) {
    Menu m;
    m.icons = missing_icons(2);
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    const RECT last = cell_rect(m, 2);
    ASSERT_TRUE(
        expect_until([&] { return shows_normal_look(capture_screen(last)); }, "the menu painted"));
    ASSERT_TRUE(activate(o.window));
    EXPECT_TRUE(key(VK_F4, mod_alt));
    expect_exit_code(o.process, 0);
}

// A hand-edited file with a key line without '=' above the real key: key
// reads take the bare line, which gives their default, and painting does the
// same, so a cell shows what a click on it starts.
TEST_F(MenuShow, ALineWithoutEqualsHidesItsKeyFromPaintingAsFromLaunching) {
    const std::string icons =
        "Icon A=C:\\NOWHERE\\A.EXE\r\nIcon A IconFile=" + program_path("VIMBREL.EXE") +
        "\r\nIcon A IconIndex=1\r\nIcon B=C:\\NOWHERE\\B.EXE\r\n";
    const struct {
        const char* what;
        std::string keys;
        int icons_shown;
    } cases[] = {
        // No order: both cells are bare, and a click starts nothing.
        {"a bare Icon Order", "NumIcons=2\r\nIcon Order\r\nIcon Order=AB\r\n", 2},
        // No count: the Config icon alone.
        {"a bare NumIcons", "NumIcons\r\nNumIcons=2\r\nIcon Order=AB\r\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_file(
            vimbrel_ini_path(),
            "[Tools]\r\nExpand=1003\r\nOriginX=500\r\nOriginY=300\r\n" + c.keys + icons));
        // The menu as it must show: this many cells without images.
        Menu shown;
        shown.icons = missing_icons(c.icons_shown);
        OpenMenu o = open_menu(shown);
        ASSERT_TRUE(o.window);
        if (c.icons_shown > 0) {
            const RECT first = cell_rect(shown, 1);
            EXPECT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(first)); },
                                     "cell 1 bare, as the key reads see it"));
            EXPECT_TRUE(click(rect_centre(first)));
            MessageBoxInfo box = expect_message_box(
                {"Vimbrel error",
                 "An error has occurred.  Unable to load that application or document.",
                 MbIcon::Exclamation,
                 {"OK"},
                 o.process.pid()});
            if (box.hwnd) {
                EXPECT_TRUE(click_button(box.hwnd, IDOK));
            }
        } else {
            PostMessageA(o.window, WM_CLOSE, 0, 0);
        }
        expect_exit_code(o.process, 0);
    }
}

}  // namespace
