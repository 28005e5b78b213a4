// Showing a menu: the real VIMBREL.EXE started with a menu name, its window
// and pixels read back from the screen, its message boxes read and answered.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/winlib/winlib.h"

namespace {

using namespace bench;

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF face = RGB(192, 192, 192);
constexpr COLORREF dark = RGB(128, 128, 128);
// A colour no cell look uses: what lies below a menu without borders.
constexpr COLORREF below = RGB(200, 40, 160);

struct Icon {
    char letter;
    std::string path;
    std::string extra;  // further "Icon %c ..." lines, "\r\n"-separated, or empty
};

struct Menu {
    std::string name = "Tools";
    int direction = 1003;
    POINT origin{500, 300};
    std::vector<Icon> icons;
};

std::string settings_text(const std::string& preferences, const Menu& m) {
    std::string order;
    for (const Icon& i : m.icons) order += i.letter;
    std::string t = "[Preferences]\r\n" + preferences + "[" + m.name +
                    "]\r\nExpand=" + std::to_string(m.direction) +
                    "\r\nOriginX=" + std::to_string(m.origin.x) +
                    "\r\nOriginY=" + std::to_string(m.origin.y) +
                    "\r\nNumIcons=" + std::to_string(m.icons.size()) +
                    "\r\nIcon Order=" + order + "\r\n";
    for (const Icon& i : m.icons) {
        t += std::string("Icon ") + i.letter + "=" + i.path + "\r\n";
        if (!i.extra.empty()) t += i.extra + "\r\n";
    }
    return t;
}

void write_settings(const Menu& m, const std::string& preferences = "") {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), settings_text(preferences, m)));
}

// Icons whose files do not exist: cells that show their background only.
std::vector<Icon> missing_icons(int n) {
    std::vector<Icon> icons;
    for (int i = 0; i < n; ++i) {
        const char c = static_cast<char>('A' + i);
        icons.push_back({c, std::string("C:\\NOWHERE\\") + c + ".EXE", ""});
    }
    return icons;
}

std::string title_of(const std::string& name) { return "Vimbrel menu: \"" + name + "\""; }

std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

struct Opened {
    Process process;
    HWND window = nullptr;
};

Opened open_menu(const std::string& name, Where where = Where::current()) {
    Opened o;
    o.process = start_program("VIMBREL.EXE", in_quotes(name));
    o.window = expect_window("Vimbrel", title_of(name), o.process.pid(), default_timeout_ms, where);
    return o;
}

// The screen rectangle of cell k, given the window rectangle the test
// expects (cells counted from the Config icon at the far end).
RECT cell_rect(const RECT& window, int k, int n, int direction) {
    const bool horizontal = direction == 1003 || direction == 1004;
    const bool from_far_end = direction == 1003 || direction == 1005;
    const int step = 40 * (from_far_end ? k : n - k);
    const int x = window.left + (horizontal ? step : 0);
    const int y = window.top + (horizontal ? 0 : step);
    return RECT{x, y, x + 40, y + 40};
}

// What the normal look shows at points of a cell without an icon.
struct LookPoint {
    POINT p;
    COLORREF colour;
    const char* what;
};
const LookPoint normal_look[] = {
    {{10, 0}, white, "outer top edge"},    {{0, 10}, white, "outer left edge"},
    {{10, 39}, dark, "outer bottom edge"}, {{39, 10}, dark, "outer right edge"},
    {{2, 2}, face, "strip"},               {{37, 20}, face, "strip right"},
    {{10, 3}, dark, "well top"},           {{3, 10}, dark, "well left"},
    {{10, 36}, white, "well bottom"},      {{36, 10}, white, "well right"},
    {{20, 20}, face, "well face"},         {{4, 4}, face, "well corner"},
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
            dib.bits()[i] = std::uint32_t{GetRValue(c)} << 16 |
                            std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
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
                                r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, wc.hInstance, nullptr);
        UpdateWindow(hwnd_);
    }
    ~Backdrop() { DestroyWindow(hwnd_); }
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

class MenuShow : public BenchTest {};

// ---------------------------------------------------------------- placement

struct PlacementCase {
    int direction;
    int icons;
    POINT origin;
    RECT window;
};

// Each window starts 20 pixels from its origin on the side of the
// direction and is centred on the origin across it.
const PlacementCase placement_cases[] = {
    {1003, 0, {600, 500}, {540, 480, 580, 520}},
    {1004, 0, {600, 500}, {620, 480, 660, 520}},
    {1005, 0, {600, 500}, {580, 440, 620, 480}},
    {1006, 0, {600, 500}, {580, 520, 620, 560}},
    {1003, 3, {500, 300}, {320, 280, 480, 320}},
    {1004, 3, {500, 300}, {520, 280, 680, 320}},
    {1005, 3, {500, 300}, {480, 120, 520, 280}},
    {1006, 3, {500, 300}, {480, 320, 520, 480}},
    {1003, 26, {1150, 500}, {50, 480, 1130, 520}},
    {1004, 26, {100, 500}, {120, 480, 1200, 520}},
    // 26 vertical cells are taller than the screen; the part next to the
    // origin is on it.
    {1005, 26, {600, 1000}, {580, -100, 620, 980}},
    {1006, 26, {600, 20}, {580, 40, 620, 1120}},
};

TEST_F(MenuShow, WindowStandsWhereThePlacementTableSays) {
    for (const PlacementCase& c : placement_cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", " << c.icons
                                        << " icons");
        Menu m;
        m.name = "Placed " + std::to_string(c.direction) + " " + std::to_string(c.icons);
        m.direction = c.direction;
        m.origin = c.origin;
        m.icons = missing_icons(c.icons);
        write_settings(m);
        Opened o = open_menu(m.name);
        if (!o.window) continue;
        EXPECT_EQ(window_class(o.window), "Vimbrel");
        EXPECT_TRUE(expect_until([&] { return same_rect(c.window, window_rect(o.window)); },
                                 "window at " + describe(c.window)))
            << "window at " << describe(window_rect(o.window));
        EXPECT_EQ(window_style(o.window) & (WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_BORDER),
                  WS_POPUP | WS_VISIBLE);
        EXPECT_EQ(window_ex_style(o.window) & (WS_EX_TOPMOST | WS_EX_TRANSPARENT), 0);
        // Icon N, next to the origin, is on the screen: wait for its paint
        // (with no icons, that is the Config icon).
        const RECT last = cell_rect(c.window, c.icons, c.icons, c.direction);
        EXPECT_TRUE(expect_until([&] { return shows_frame(capture_screen(last)); },
                                 "the last cell painted"));
        PostMessageA(o.window, WM_CLOSE, 0, 0);
        expect_exit_code(o.process, 0);
    }
}

TEST_F(MenuShow, DirectionOutsideTheFourUnrollsToTheLeft) {
    Menu m;
    m.direction = 7;
    m.icons = missing_icons(3);
    write_settings(m);
    Opened o = open_menu(m.name);
    ASSERT_TRUE(o.window);
    const RECT want{320, 280, 480, 320};
    expect_until([&] { return same_rect(want, window_rect(o.window)); }, "a Left menu");
}

TEST_F(MenuShow, LongestNameIsShownWhole) {
    Menu m;
    m.name = std::string(31, 'N');
    write_settings(m);
    Opened o = open_menu(m.name);
    EXPECT_TRUE(o.window);
}

// ---------------------------------------------------------------- painting

TEST_F(MenuShow, CellsShowTheNormalLook) {
    Menu m;
    m.icons = missing_icons(3);
    write_settings(m);
    Opened o = open_menu(m.name);
    ASSERT_TRUE(o.window);
    const RECT window{320, 280, 480, 320};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const RECT cell = cell_rect(window, k, 3, 1003);
        expect_until([&] { return shows_normal_look(capture_screen(cell)); },
                     "cell " + std::to_string(k) + " in the normal look");
    }
    // The Config icon's cell has the same frame around its image.
    const RECT config = cell_rect(window, 0, 3, 1003);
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
        {'A', notepad, ""},                                                 // the program's own
        {'B', "C:\\NOWHERE\\B.EXE", "Icon B IconFile=" + shell32 + "\r\nIcon B IconIndex=3"},
        {'C', "TOOL.EXE", "Icon C WorkingDir=" + dir},                      // bare name
        {'D', "C:\\NOWHERE\\D.EXE", ""},                                    // missing file
    };
    write_settings(m);
    Opened o = open_menu(m.name);
    ASSERT_TRUE(o.window);
    const RECT window{280, 280, 480, 320};
    ASSERT_TRUE(expect_until([&] { return same_rect(window, window_rect(o.window)); },
                             "the menu placed"));
    const RECT missing = cell_rect(window, 4, 4, 1003);
    ASSERT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(missing)); },
                             "the missing icon's cell shows its background only"));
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
        const RECT cell = cell_rect(window, d.cell, 4, 1003);
        expect_until([&] { return capture_screen(cell).pixels == want.pixels; },
                     "cell " + std::to_string(d.cell) + " shows icon " +
                         std::to_string(d.index) + " of " + d.file);
    }
    // The index matters: icon 3 of the library is not its icon 0.
    EXPECT_NE(icon_drawn_on(background, shell32, 0).pixels,
              icon_drawn_on(background, shell32, 3).pixels);
    PostMessageA(o.window, WM_CLOSE, 0, 0);
    expect_exit_code(o.process, 0);
    DeleteFileA((dir + "\\TOOL.EXE").c_str());
    RemoveDirectoryA(dir.c_str());
}

// The icons a real menu holds: Wine's programs with their own icons and
// library icons by index, as the paint benchmark uses them.
const char* const wine_programs[] = {
    "notepad.exe",           "regedit.exe",          "system32\\winefile.exe",
    "system32\\cmd.exe",     "system32\\winemine.exe", "system32\\taskmgr.exe",
    "system32\\write.exe",   "system32\\clock.exe",  "system32\\control.exe",
    "system32\\winecfg.exe", "system32\\winhlp32.exe", "system32\\iexplore.exe",
    "explorer.exe"};

struct Drawn {
    std::string program;  // "Icon %c"
    std::string extra;    // further "Icon %c ..." lines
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

// Menus of up to 25 icons unrolled to the Right from (100, 500), each
// with an icon whose file is missing last: its cell shows the background
// the others are compared on.
std::vector<std::vector<Drawn>> bench_menus() {
    const std::string windows = windows_dir();
    const std::string shell32 = windows + "\\system32\\shell32.dll";
    std::vector<Drawn> programs;
    for (const char* p : wine_programs) {
        const std::string path = windows + "\\" + p;
        programs.push_back({path, "", path, 0});
    }
    // A bare name is looked for along the search path, as the shell does.
    programs.push_back({"notepad.exe", "", "notepad.exe", 0});
    std::vector<Drawn> library;
    for (UINT i = 3; i <= 15; ++i)
        library.push_back({"C:\\docs\\file.txt", "IconFile=" + shell32 + "\nIconIndex=" +
                                                     std::to_string(i),
                           shell32, i});
    return {programs, library};
}

Menu menu_of(const std::vector<Drawn>& icons) {
    Menu m;
    m.name = "Bench icons";
    m.direction = 1004;
    m.origin = {100, 500};
    for (std::size_t i = 0; i <= icons.size(); ++i) {
        const char c = static_cast<char>('A' + i);
        if (i == icons.size()) {
            m.icons.push_back({c, "C:\\NOWHERE\\LAST.EXE", ""});
            break;
        }
        std::string extra;
        std::size_t from = 0;
        const std::string& e = icons[i].extra;
        while (from < e.size()) {
            const std::size_t to = std::min(e.find('\n', from), e.size());
            if (!extra.empty()) extra += "\r\n";
            extra += std::string("Icon ") + c + " " + e.substr(from, to - from);
            from = to + 1;
        }
        m.icons.push_back({c, icons[i].program, extra});
    }
    return m;
}

TEST_F(MenuShow, CellsShowWhatTheShellsIconDraws) {
    bool alpha_seen = false;
    for (const std::vector<Drawn>& icons : bench_menus()) {
        const Menu m = menu_of(icons);
        write_settings(m);
        Opened o = open_menu(m.name);
        ASSERT_TRUE(o.window);
        const int n = static_cast<int>(m.icons.size());
        const RECT window{120, 480, 120 + 40 * (n + 1), 520};
        ASSERT_TRUE(expect_until([&] { return same_rect(window, window_rect(o.window)); },
                                 "the menu placed"));
        const RECT empty = cell_rect(window, n, n, 1004);
        ASSERT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(empty)); },
                                 "the last cell shows its background only"));
        const Image background = capture_screen(empty);
        // The Config icon is the program's third icon as the shell counts them.
        const Image config = icon_drawn_on(background, program_path("VIMBREL.EXE"), 2);
        ASSERT_FALSE(config.empty());
        EXPECT_TRUE(expect_until(
            [&] { return capture_screen(cell_rect(window, 0, n, 1004)).pixels == config.pixels; },
            "the Config icon"));
        for (std::size_t i = 0; i < icons.size(); ++i) {
            const Drawn& d = icons[i];
            SCOPED_TRACE(d.file + " icon " + std::to_string(d.index));
            // A program without icons (Wine's write.exe) shows the background.
            Image want = icon_drawn_on(background, d.file, d.index);
            if (want.empty()) want = background;
            alpha_seen = alpha_seen || has_alpha(d.file, d.index);
            const RECT cell = cell_rect(window, static_cast<int>(i) + 1, n, 1004);
            expect_until([&] { return capture_screen(cell).pixels == want.pixels; },
                         "the cell shows the shell's icon");
        }
        PostMessageA(o.window, WM_CLOSE, 0, 0);
        expect_exit_code(o.process, 0);
    }
    EXPECT_TRUE(alpha_seen) << "no icon with alpha among them";
}

TEST_F(MenuShow, WithoutIconBordersIconsStandOnWhatLiesBelow) {
    const std::vector<Drawn> icons = bench_menus()[1];
    Menu m = menu_of(icons);
    const int n = static_cast<int>(m.icons.size());
    const RECT window{120, 480, 120 + 40 * (n + 1), 520};
    Backdrop backdrop(RECT{window.left - 40, window.top - 40, window.right + 40,
                           window.bottom + 40});
    ASSERT_TRUE(wait_pixel({window.left + 1, window.top + 1}, below));
    write_settings(m, "IconBorders=0\r\n");
    Opened o = open_menu(m.name);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(expect_until([&] { return same_rect(window, window_rect(o.window)); },
                             "the menu placed"));
    for (std::size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(icons[i].index);
        const Image want = icon_drawn_on(solid(below), icons[i].file, icons[i].index);
        ASSERT_FALSE(want.empty());
        const RECT cell = cell_rect(window, static_cast<int>(i) + 1, n, 1004);
        expect_until([&] { return capture_screen(cell).pixels == want.pixels; },
                     "the icon on what lies below");
    }
    const Image config = icon_drawn_on(solid(below), program_path("VIMBREL.EXE"), 2);
    expect_until(
        [&] { return capture_screen(cell_rect(window, 0, n, 1004)).pixels == config.pixels; },
        "the Config icon on what lies below");
    EXPECT_EQ(capture_screen(cell_rect(window, n, n, 1004)).pixels, solid(below).pixels);
}

TEST_F(MenuShow, WithoutIconBordersWhatLiesBelowShowsThrough) {
    const RECT window{360, 280, 480, 320};
    Backdrop backdrop(RECT{window.left - 40, window.top - 40, window.right + 40,
                           window.bottom + 40});
    ASSERT_TRUE(wait_pixel({window.left + 1, window.top + 1}, below));
    const std::string notepad = windows_dir() + "\\notepad.exe";
    Menu m;
    m.icons = {{'A', "C:\\NOWHERE\\A.EXE", ""}, {'B', notepad, ""}};
    write_settings(m, "IconBorders=0\r\n");
    Opened o = open_menu(m.name);
    ASSERT_TRUE(o.window);
    EXPECT_EQ(window_ex_style(o.window) & WS_EX_TRANSPARENT, WS_EX_TRANSPARENT);
    ASSERT_TRUE(expect_until([&] { return same_rect(window, window_rect(o.window)); },
                             "the menu placed"));
    // The program's icon stands on the backdrop, with no cell around it.
    const Image want = icon_drawn_on(solid(below), notepad, 0);
    const RECT icon_cell = cell_rect(window, 2, 2, 1003);
    expect_until([&] { return capture_screen(icon_cell).pixels == want.pixels; },
                 "the icon on what lies below");
    EXPECT_EQ(capture_screen(cell_rect(window, 1, 2, 1003)).pixels, solid(below).pixels)
        << "a cell without an image shows what lies below";
}

// ---------------------------------------------------------------- start-up

TEST_F(MenuShow, MissingMenuIsRefused) {
    Menu m;
    write_settings(m);
    Process p = start_program("VIMBREL.EXE", in_quotes("No such menu"));
    const MessageBoxInfo box = expect_message_box(
        {"Vimbrel error", "Bad command line parameter.  Cannot display menu.", MbIcon::Exclamation,
         {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(find_window("Vimbrel", std::nullopt, p.pid()), nullptr);
    click_button(box.hwnd, IDOK);
    expect_exit_code(p, 0);
}

TEST_F(MenuShow, SectionWithoutExpandIsNoMenu) {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Tools]\r\nOriginX=500\r\nNumIcons=0\r\n"));
    Process p = start_program("VIMBREL.EXE", in_quotes("Tools"));
    const MessageBoxInfo box = expect_message_box(
        {"Vimbrel error", "Bad command line parameter.  Cannot display menu.", MbIcon::Exclamation,
         {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    click_button(box.hwnd, IDOK);
    expect_exit_code(p, 0);
}

TEST_F(MenuShow, TooLongNameIsRefusedNotCut) {
    // The name cut to 31 characters would be this menu.
    Menu m;
    m.name = std::string(31, 'N');
    write_settings(m);
    Process p = start_program("VIMBREL.EXE", in_quotes(std::string(32, 'N')));
    const MessageBoxInfo box = expect_message_box(
        {"Vimbrel error", "Bad command line parameter.  A menu name has at most 31 characters.",
         MbIcon::Exclamation, {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(find_window("Vimbrel", std::nullopt, p.pid()), nullptr);
    click_button(box.hwnd, IDOK);
    expect_exit_code(p, 0);
}

const char ctl3d_text[] =
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, enter Config mode, choose Preferences, and disable Use 3-D Dialog Boxes.";

TEST_F(MenuShow, Use3DWithoutTheLibraryTellsAndGoesOn) {
    Menu m;
    write_settings(m, "Use3D=1\r\n");
    Process p = start_program("VIMBREL.EXE", in_quotes(m.name));
    const MessageBoxInfo box =
        expect_message_box({"Vimbrel error:", ctl3d_text, MbIcon::Information, {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(find_window("Vimbrel", std::nullopt, p.pid()), nullptr) << "the message comes first";
    click_button(box.hwnd, IDOK);
    expect_window("Vimbrel", title_of(m.name), p.pid());
    // Nothing was written: the preference still asks for the library.
    EXPECT_NE(read_file(vimbrel_ini_path()).value_or("").find("Use3D=1"), std::string::npos);
}

TEST_F(MenuShow, Use3DMessageComesInEveryStartMode) {
    Menu m;
    write_settings(m, "Use3D=1\r\n");
    // An empty command line (first-run setup): the message comes before the
    // mode is chosen.
    Process p = start_program("VIMBREL.EXE", "");
    const MessageBoxInfo box =
        expect_message_box({"Vimbrel error:", ctl3d_text, MbIcon::Information, {"OK"}, p.pid()});
    ASSERT_TRUE(box.hwnd);
    click_button(box.hwnd, IDOK);
    expect_window_gone(box.hwnd);
}

struct StickyCase {
    const char* preferences;
    bool right_button_held;
    bool topmost;
    bool accepts_files;  // a sticky menu takes dropped files instead of the capture
};

const StickyCase sticky_cases[] = {
    {"", false, false, false},
    {"StayForeground=1\r\n", false, false, false},
    {"StickyMenus=1\r\n", false, false, true},
    {"StickyMenus=1\r\nStayForeground=1\r\n", false, true, true},
    {"StickyMenus=0\r\nStayForeground=1\r\n", true, true, true},
    {"StickyMenus=1\r\nStayForeground=1\r\n", true, false, false},
};

TEST_F(MenuShow, StickyMenusAndStayForeground) {
    // A window of the test to hold the right button on.
    Backdrop pad(RECT{900, 700, 1000, 800});
    for (const StickyCase& c : sticky_cases) {
        SCOPED_TRACE(testing::Message() << c.preferences << (c.right_button_held ? " held" : ""));
        Menu m;
        write_settings(m, c.preferences);
        const std::string before = read_file(vimbrel_ini_path()).value_or("");
        Process p = c.right_button_held
                        ? start_program_holding({950, 750}, Button::Right, "VIMBREL.EXE",
                                                in_quotes(m.name))
                        : start_program("VIMBREL.EXE", in_quotes(m.name));
        HWND w = expect_window("Vimbrel", title_of(m.name), p.pid());
        if (c.right_button_held) release(Button::Right);
        if (!w) continue;
        EXPECT_EQ((window_ex_style(w) & WS_EX_TOPMOST) != 0, c.topmost);
        EXPECT_EQ((window_ex_style(w) & WS_EX_ACCEPTFILES) != 0, c.accepts_files);
        EXPECT_EQ(read_file(vimbrel_ini_path()).value_or(""), before);
        PostMessageA(w, WM_CLOSE, 0, 0);
        expect_exit_code(p, 0);
    }
}

TEST_F(MenuShow, AltF4ClosesTheMenu) {
    Menu m;
    m.icons = missing_icons(2);
    write_settings(m);
    Opened o = open_menu(m.name);
    ASSERT_TRUE(o.window);
    const RECT last = cell_rect(RECT{360, 280, 480, 320}, 2, 2, 1003);
    ASSERT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(last)); },
                             "the menu painted"));
    ASSERT_TRUE(activate(o.window));
    EXPECT_TRUE(key(VK_F4, mod_alt));
    expect_exit_code(o.process, 0);
}

// A hand-edited file with a key line without '=' above the real key: key
// reads take the bare line, which gives their default, and painting does the
// same, so a cell shows what a click on it starts.
TEST_F(MenuShow, ALineWithoutEqualsHidesItsKeyFromPaintingAsFromLaunching) {
    const std::string icons = "Icon A=C:\\NOWHERE\\A.EXE\r\nIcon A IconFile=" +
                              program_path("VIMBREL.EXE") +
                              "\r\nIcon A IconIndex=1\r\nIcon B=C:\\NOWHERE\\B.EXE\r\n";
    const struct {
        const char* what;
        std::string keys;
        int cells;
    } cases[] = {
        // No order: both cells are bare, and a click starts nothing.
        {"a bare Icon Order", "NumIcons=2\r\nIcon Order\r\nIcon Order=AB\r\n", 3},
        // No count: the Config icon alone.
        {"a bare NumIcons", "NumIcons\r\nNumIcons=2\r\nIcon Order=AB\r\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_file(vimbrel_ini_path(),
                               "[Tools]\r\nExpand=1003\r\nOriginX=500\r\nOriginY=300\r\n" +
                                   c.keys + icons));
        Opened o = open_menu("Tools");
        ASSERT_TRUE(o.window);
        const RECT window{480 - 40 * c.cells, 280, 480, 320};
        ASSERT_TRUE(expect_until([&] { return same_rect(window, window_rect(o.window)); },
                                 "the menu placed at " + describe(window)));
        if (c.cells > 1) {
            const RECT first = cell_rect(window, 1, c.cells - 1, 1003);
            EXPECT_TRUE(expect_until([&] { return shows_normal_look(capture_screen(first)); },
                                     "cell 1 bare, as the key reads see it"));
            EXPECT_TRUE(click(rect_centre(first)));
            MessageBoxInfo box = expect_message_box(
                {"Vimbrel error",
                 "An error has occurred.  Unable to load that application or document.",
                 MbIcon::Exclamation, {"OK"}, o.process.pid()});
            if (box.hwnd) { EXPECT_TRUE(click_button(box.hwnd, IDOK)); }
        } else {
            PostMessageA(o.window, WM_CLOSE, 0, 0);
        }
        expect_exit_code(o.process, 0);
    }
}

}  // namespace
