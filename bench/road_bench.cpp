// The typical road: from a press on our Pommick's icon of a menu until the
// menu it opens is painted (every pixel of the menu window's rectangle on
// the screen equals the finished picture, taken once before the rounds),
// beside the same press on a Pommick icon that starts the floor popup of the
// paint benchmark (a popup of the menu's size that paints plain cells at
// once). Pommick starts both programs the same way, so the difference is the
// menu program's own start, its settings read and its first paint.
//
// Two kinds of press, as in the launch benchmark: SendInput, and a real X
// press through the X test extension (the helper bench/xclick.c, its path in
// VIMBREL_XCLICK; without it only SendInput is measured). The button is held
// until the picture is finished, as a hand holds it on the way to a cell,
// and let go beside the menu, which then stays open and is closed.
//
// Besides the finished picture, the time until the started program's window
// exists is noted: it parts the process start and the reads before the
// window from the paint after it.
//
//   road_bench [ROUNDS [MENU...]]  MENU: "tools" (the demo's five programs),
//                                  "real" (the paint benchmark's 26 icons from
//                                  14 files, a menu as users fill them), or
//                                  "bare" (the five with their icon files
//                                  missing: the cells show their background
//                                  only, which parts the icons' reads from
//                                  the rest); without, tools and real
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "xclicker.h"

using namespace benchutil;

namespace {

// The menu "Road" unrolls to the right of its Pommick icon. The floor's icon
// stands below it; its popup takes the same place relative to its icon.
// The five-icon menu is the demo's "Tools"; the 26-icon one starts further
// left, so that its 27 cells fit on the screen.
struct Case {
    std::string name;
    std::vector<IconRef> icons;  // index -1: a program's own icon
    bool bare = false;
    POINT menu_icon, floor_icon;
    int cells() const { return static_cast<int>(icons.size()) + 1; }
    RECT rect_right_of(POINT icon) const {
        return {icon.x + 20, icon.y - 20, icon.x + 20 + 40 * cells(), icon.y + 20};
    }
};

Case tools_case(bool bare) {
    Case c{bare ? "bare" : "tools", {}, bare, {300, 300}, {300, 500}};
    for (const char* f : {"C:\\windows\\notepad.exe", "C:\\windows\\system32\\winefile.exe",
                          "C:\\windows\\regedit.exe", "C:\\windows\\system32\\cmd.exe",
                          "C:\\windows\\system32\\winemine.exe"})
        c.icons.push_back({f, -1});
    return c;
}

Case real_case() { return {"real", real_menu_icons(), false, {100, 300}, {100, 500}}; }

// Longer than any start seen; a round that takes it is lost, not counted.
constexpr double kTimeoutMs = 10000;

// bare: the same menu with every cell's icon file missing, so that its cells
// show their background alone: the icon files' reads and drawing left out.
std::string settings_file(const Case& c) {
    std::string s =
        "[Preferences]\r\nIconBorders=1\r\nStickyMenus=0\r\nShowDescriptions=5\r\n"
        "SingleClickLaunch=1\r\n\r\n[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=Road\r\n\r\n";
    std::string menu = menu_section("Road", c.icons, c.menu_icon);
    if (c.bare) {
        std::string with;
        for (std::size_t i = 0; i < c.icons.size(); ++i)
            with += "Icon " + std::string(1, static_cast<char>('A' + i)) +
                    " IconFile=C:\\nowhere\\none.ico\r\n";
        menu.insert(menu.size() - 2, with);
    }
    return s + menu;
}

// A locked icon: it starts its program on the press.
std::string pommick_icon(int number, const std::string& caption, const std::string& program,
                         const std::string& arguments, const std::string& icon_from, int index,
                         POINT at) {
    return "[Icon" + std::to_string(number) + "]\r\nCaption=" + caption +
           "\r\nExecutable=" + program + "\r\nArguments=" + arguments +
           "\r\nIconFrom=" + icon_from + "\r\nIconIndex=" + std::to_string(index) +
           "\r\nXPos=" + std::to_string(at.x) + "\r\nYPos=" + std::to_string(at.y) +
           "\r\nLocked=1\r\nShowCaption=1\r\nAcceptFiles=1\r\n";
}

std::string desktop_file(const std::string& dir, const Case& c) {
    const std::string menu = dir + "\\VIMBREL.EXE", floor = dir + "\\floor_popup.exe";
    const RECT floor_rect = c.rect_right_of(c.floor_icon);
    return "[General]\r\nNumIcons=2\r\n" +
           pommick_icon(0, "Road", menu, "%s \"Road\"", menu, 1, c.menu_icon) +
           pommick_icon(1, "Floor", floor,
                        std::to_string(floor_rect.left) + " " + std::to_string(floor_rect.top) +
                            " " + std::to_string(c.cells()),
                        menu, 1, c.floor_icon);
}

struct Subject {
    const char* name;
    const char* window_class;  // of the started program's window
    POINT icon;
    RECT rect;
    std::vector<unsigned> picture;
};

enum class Press { SendInput, XTest };

void mouse_at(POINT p, DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = MulDiv(p.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    in.mi.dy = MulDiv(p.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    // Every event carries its point: Wine may still hold an older one.
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
}

// Brings the pointer onto the icon, as a hand does before it presses.
void move_to(Press kind, XClicker& x, POINT p) {
    if (kind == Press::XTest) {
        x_command(x, "move " + std::to_string(p.x) + " " + std::to_string(p.y));
    } else {
        mouse_at(p, 0);
        SetCursorPos(p.x, p.y);
    }
    Sleep(30);  // the motion reaches the window before the press, as a hand's would
}

double press(Press kind, XClicker& x, POINT p) {
    if (kind == Press::XTest) return x_command(x, "down");
    const double t = now_ms();
    mouse_at(p, MOUSEEVENTF_LEFTDOWN);
    return t;
}

void release(Press kind, XClicker& x, POINT p) {
    if (kind == Press::XTest)
        x_command(x, "up");
    else
        mouse_at(p, MOUSEEVENTF_LEFTUP);
}

// The started program's window and process, once its window exists.
struct Opened {
    HWND window = nullptr;
    Started process;
};

Opened find_opened(const char* window_class) {
    Opened o;
    o.window = FindWindowA(window_class, nullptr);
    if (!o.window) return o;
    GetWindowThreadProcessId(o.window, &o.process.pid);
    o.process.process =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | PROCESS_VM_READ,
                    FALSE, o.process.pid);
    return o;
}

struct Timed {
    double painted = -1;  // press -> the finished picture
    double window = -1;   // press -> the started program's window exists
};

// One press: the window noted on the way, the picture waited for.
Timed pressed_open(Subject& s, Press kind, XClicker& x, bool want_picture) {
    Timed t;
    move_to(kind, x, s.icon);
    const double pressed = press(kind, x, s.icon);
    Opened o;
    const double end = now_ms() + kTimeoutMs;
    std::vector<unsigned> seen;
    while (pressed >= 0 && now_ms() < end) {
        if (!o.window) {
            o = find_opened(s.window_class);
            if (o.window) t.window = now_ms() - pressed;
        }
        if (want_picture) {
            if (o.window && capture(s.rect) == s.picture) {
                t.painted = now_ms() - pressed;
                break;
            }
            Sleep(1);
        } else if (o.window) {
            // The first start: the picture is whatever settles.
            s.picture = settled_capture(s.rect, 700, 15000);
            break;
        }
    }
    release(kind, x, s.icon);
    if (!o.window) o = find_opened(s.window_class);
    if (o.process.process) {
        close_and_wait(o.process);
    } else if (o.window) {
        PostMessageA(o.window, WM_CLOSE, 0, 0);
    }
    if (!s.picture.empty()) wait_pixels_differ(s.rect, s.picture, 5000);
    return t;
}

void print_row(const char* what, const std::vector<double>& v, const char* unit) {
    std::printf("  %-46s median %7.3f%s  (quartiles %.3f .. %.3f, min %.3f, max %.3f)\n", what,
                median(v), unit, quantile(v, 0.25), quantile(v, 0.75), quantile(v, 0),
                quantile(v, 1));
}

struct Series {
    std::vector<double> menu, floor, ratio, menu_window, floor_window, window_ratio;
    std::vector<double> menu_after, floor_after;  // from the window's existence to painted
};

// Pommick with the desktop of the two icons; false when its icons never came.
bool start_pommick(const std::string& dir, const Case& c, Started& pommick) {
    pommick = start("\"" + dir + "\\POMMICK.EXE\"");
    if (!pommick.process) return false;
    const double end = now_ms() + kTimeoutMs;
    while (now_ms() < end) {
        int shown = 0;
        for (HWND w = FindWindowExA(nullptr, nullptr, "PommickIcon", nullptr); w;
             w = FindWindowExA(nullptr, w, "PommickIcon", nullptr))
            if (IsWindowVisible(w)) ++shown;
        if (shown == 2) {
            const RECT icons{c.menu_icon.x - 40, c.menu_icon.y - 20, c.menu_icon.x + 40,
                             c.floor_icon.y + 40};
            settled_capture(icons, 300, 5000);
            return true;
        }
        Sleep(20);
    }
    return false;
}

// One menu's rounds, with Pommick started for it; false when nothing was
// measured.
bool run_case(const Case& c, int rounds, const std::string& dir, const std::vector<Press>& kinds,
              XClicker& x) {
    write_file(windows_dir() + "\\VIMBREL.INI", settings_file(c));
    write_file(windows_dir() + "\\POMMICK.INI", desktop_file(dir, c));
    // Wine parses a file younger than about 2 s again at every read; the
    // road starts from files the user wrote long before.
    Sleep(2500);

    SetCursorPos(5, 5);
    Started pommick;
    if (!start_pommick(dir, c, pommick)) {
        std::fprintf(stderr, "Pommick's icons did not appear\n");
        close_and_wait(pommick);
        return false;
    }
    Subject menu{"menu", "Vimbrel", c.menu_icon, c.rect_right_of(c.menu_icon), {}};
    Subject floor{"floor", "BenchFloor", c.floor_icon, c.rect_right_of(c.floor_icon), {}};
    pressed_open(menu, Press::SendInput, x, false);
    pressed_open(floor, Press::SendInput, x, false);
    if (menu.picture.empty() || floor.picture.empty()) {
        std::fprintf(stderr, "the first %s never opened\n",
                     menu.picture.empty() ? "menu" : "floor");
        close_and_wait(pommick);
        return false;
    }

    Series series[2];
    for (int i = 0; i < rounds; ++i) {
        for (Press kind : kinds) {
            Series& s = series[kind == Press::XTest];
            // Taking turns at going first: neither gains from what the other
            // left warm.
            Timed m, f;
            if (i % 2 == 0) {
                m = pressed_open(menu, kind, x, true);
                f = pressed_open(floor, kind, x, true);
            } else {
                f = pressed_open(floor, kind, x, true);
                m = pressed_open(menu, kind, x, true);
            }
            if (m.painted < 0 || f.painted < 0) {
                std::fprintf(stderr, "round %d: the %s was never painted\n", i,
                             m.painted < 0 ? "menu" : "floor");
                continue;
            }
            s.menu.push_back(m.painted);
            s.floor.push_back(f.painted);
            s.ratio.push_back(m.painted / f.painted);
            if (m.window >= 0 && f.window >= 0) {
                s.menu_window.push_back(m.window);
                s.floor_window.push_back(f.window);
                s.window_ratio.push_back(m.window / f.window);
                s.menu_after.push_back(m.painted - m.window);
                s.floor_after.push_back(f.painted - f.window);
            }
        }
    }
    close_and_wait(pommick);

    bool ok = true;
    for (Press kind : kinds) {
        const Series& s = series[kind == Press::XTest];
        std::printf("road benchmark, %zu-icon menu%s, press by %s, %zu of %d rounds\n",
                    c.icons.size(), c.bare ? " without its icon files" : "",
                    kind == Press::XTest ? "a real X press (XTEST)" : "SendInput", s.menu.size(),
                    rounds);
        print_row("menu: press on its icon -> painted", s.menu, " ms");
        print_row("floor: press on its icon -> painted", s.floor, " ms");
        print_row("ratio menu / floor (per round)", s.ratio, "");
        print_row("menu: press -> its window exists", s.menu_window, " ms");
        print_row("floor: press -> its window exists", s.floor_window, " ms");
        print_row("ratio of the window times (per round)", s.window_ratio, "");
        print_row("menu: its window exists -> painted", s.menu_after, " ms");
        print_row("floor: its window exists -> painted", s.floor_after, " ms");
        std::fflush(stdout);
        ok = ok && !s.menu.empty();
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    if (rounds < 1) rounds = 21;
    std::vector<Case> cases;
    for (int i = 2; i < argc; ++i) {
        const std::string m = argv[i];
        if (m == "tools" || m == "bare") {
            cases.push_back(tools_case(m == "bare"));
        } else if (m == "real") {
            cases.push_back(real_case());
        } else {
            std::fprintf(stderr, "not a menu: %s (tools, real or bare)\n", argv[i]);
            return 2;
        }
    }
    if (cases.empty()) cases = {tools_case(false), real_case()};
    const std::string dir = exe_dir();

    XClicker x;
    std::vector<Press> kinds = {Press::SendInput};
    if (start_xclicker(x))
        kinds.push_back(Press::XTest);
    else
        std::printf("(no X helper in VIMBREL_XCLICK: SendInput presses only)\n");
    bool ok = true;
    for (const Case& c : cases) ok = run_case(c, rounds, dir, kinds, x) && ok;
    if (!x.lag_ms.empty())
        std::printf("(X helper: its press clock to our seeing it, median %.3f ms)\n",
                    median(x.lag_ms));
    stop_xclicker(x);
    return ok ? 0 : 1;
}
