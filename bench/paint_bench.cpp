// Time and memory from process start until a 26-icon menu is painted,
// beside the floor: a minimal program of ours that opens a popup of the same
// size and paints 27 plain cells. "Painted" is seen on the screen: every
// pixel of the window's rectangle equals the finished picture, taken once
// before the rounds.
//
//   paint_bench [ROUNDS [CASE...]]     CASE: MENU/MENUS/MODE[/sticky], e.g. real/500/fresh
//   paint_bench settled|fresh [ROUNDS] the own menu alone in the file
//
// MENU: "own" (22 icons from 10 files, some cells bare in a plain prefix)
// or "real" (26 icons from 14 program and library files of the system, every
// cell drawn). MENUS: how many menus VIMBREL.INI holds, the measured one
// last; the others are filled as users' menus are, about 1 KB each.
// MODE: settled (the file older than Wine's re-read window) or fresh (the
// file written again right before every start of the menu, as the menu
// program and the desktop program often leave it). "sticky": with Sticky
// Menus, whose window also registers a drop target once it has painted
// (ole32 is loaded then). Without cases, all of them run. Each round starts
// both programs, the menu and the floor taking turns at going first, and
// gives one ratio; a case reports their median.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.h"

using namespace benchutil;

namespace {

constexpr int kOriginX = 100, kOriginY = 500;  // a Right menu: x 120..1199, y 480..519
constexpr RECT kRect{kOriginX + 20, kOriginY - 20, kOriginX + 20 + 27 * 40, kOriginY + 20};
constexpr int kIcons = 26;

// The bench's own menu: programs with their own icons and library icons
// by index.
std::vector<IconRef> own_icons() {
    static const char* programs[] = {"C:\\windows\\notepad.exe",
                                     "C:\\windows\\regedit.exe",
                                     "C:\\windows\\system32\\winefile.exe",
                                     "C:\\windows\\system32\\cmd.exe",
                                     "C:\\windows\\system32\\winemine.exe",
                                     "C:\\windows\\system32\\taskmgr.exe",
                                     "C:\\windows\\system32\\write.exe",
                                     "C:\\windows\\system32\\clock.exe",
                                     "C:\\windows\\system32\\control.exe",
                                     "C:\\windows\\system32\\winecfg.exe",
                                     "C:\\windows\\system32\\winhlp32.exe",
                                     "C:\\windows\\system32\\iexplore.exe",
                                     "C:\\windows\\explorer.exe"};
    std::vector<IconRef> v;
    for (const char* p : programs) v.push_back({p, -1});
    for (int i = 13; i < kIcons; ++i) v.push_back({"C:\\windows\\system32\\shell32.dll", i - 10});
    return v;
}

std::vector<IconRef> real_icons() { return real_menu_icons(); }

// One of a user's other menus, about 1 KB: a few programs with
// descriptions, arguments, working directories and some icon files.
std::string other_menu(int m) {
    static const char* apps[] = {"Editor", "Mail",  "Spreadsheet", "Compiler", "Terminal",
                                 "Backup", "Paint", "Calendar",    "Player",   "Notes"};
    unsigned seed = 2654435761u * static_cast<unsigned>(m + 1);
    auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    const int n = 3 + static_cast<int>(next() % 4);
    std::string s = "[Menu " + std::to_string(m) +
                    "]\r\nExpand=" + std::to_string(1003 + next() % 4) +
                    "\r\nOriginX=" + std::to_string(next() % 1200) +
                    "\r\nOriginY=" + std::to_string(next() % 900) +
                    "\r\nNumIcons=" + std::to_string(n) + "\r\nIcon Order=";
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + i);
    s += "\r\n";
    for (int i = 0; i < n; ++i) {
        const std::string c = "Icon " + std::string(1, static_cast<char>('A' + i));
        const std::string app = apps[next() % 10];
        const std::string dir = "C:\\Program Files\\" + app + " " + std::to_string(m % 97);
        s += c + "=" + dir + "\\" + app + ".exe\r\n";
        s += c + " Description=" + app + " for project " + std::to_string(m) + "\r\n";
        s += c + " Arguments=/open \"D:\\work\\" + std::to_string(m) + "\\" + app + ".dat\"\r\n";
        s += c + " WorkingDir=D:\\work\\" + std::to_string(m) + "\r\n";
        if (next() % 2) {
            s += c + " IconFile=C:\\windows\\system32\\shell32.dll\r\n";
            s += c + " IconIndex=" + std::to_string(next() % 40) + "\r\n";
        }
    }
    return s + "\r\n";
}

std::string settings_file(const std::vector<IconRef>& icons, int menus, bool sticky) {
    std::string s = "[Preferences]\r\nIconBorders=1\r\nShowDescriptions=5\r\n" +
                    std::string(sticky ? "StickyMenus=1\r\n" : "") +
                    "\r\n[Vimbrel menu list]\r\nNumMenus=" + std::to_string(menus) + "\r\n";
    for (int m = 1; m < menus; ++m)
        s += "Menu " + std::to_string(m) + "=Menu " + std::to_string(m) + "\r\n";
    s += "Menu " + std::to_string(menus) + "=Bench\r\n\r\n";
    for (int m = 1; m < menus; ++m) s += other_menu(m);
    return s + menu_section("Bench", icons, {kOriginX, kOriginY});
}

struct Subject {
    std::string command_line;
    std::vector<unsigned> picture;
    std::vector<double> ms;
    std::vector<double> kib;
};

// One start: returns the milliseconds until the picture is complete, or -1.
double run_once(Subject& s, double* kib) {
    double t0 = now_ms();
    Started p = start(s.command_line);
    if (!p.process) return -1;
    bool ok = wait_pixels(kRect, s.picture, 10000);
    double t = now_ms() - t0;
    *kib = static_cast<double>(peak_kib(p.process));
    close_and_wait(p);
    wait_pixels_differ(kRect, s.picture, 5000);
    return ok ? t : -1;
}

std::vector<unsigned> first_picture(const std::string& command_line) {
    Started p = start(command_line);
    std::vector<unsigned> picture = settled_capture(kRect, 700, 15000);
    close_and_wait(p);
    wait_pixels_differ(kRect, picture, 5000);
    return picture;
}

// Cells of the picture whose well shows only the face colour: no icon.
int bare_cells(const std::vector<unsigned>& picture, const std::vector<IconRef>& icons) {
    const int width = kRect.right - kRect.left, n = static_cast<int>(icons.size());
    int bare = 0;
    for (int k = 1; k <= n; ++k) {
        const int x0 = 40 * (n - k) + 4;  // Right: cell k at 40 * (N - k)
        int marked = 0;
        for (int y = 4; y < 36; ++y)
            for (int x = x0; x < x0 + 32; ++x)
                if ((picture[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != 0xC0C0C0)
                    ++marked;
        if (marked < 16) {
            ++bare;
            const IconRef& r = icons[static_cast<std::size_t>(k - 1)];
            std::fprintf(stderr, "  cell %d (%s, %d) shows no icon\n", k, r.file, r.index);
        }
    }
    return bare;
}

struct Case {
    std::string menu = "real";
    int menus = 1;
    bool fresh = false;
    bool sticky = false;
};

bool parse_case(const char* text, Case& c) {
    char menu[16] = {}, mode[16] = {}, sticky[16] = {};
    const int n = std::sscanf(text, "%15[a-z]/%d/%15[a-z]/%15[a-z]", menu, &c.menus, mode, sticky);
    if (n < 3) return false;
    c.menu = menu;
    c.fresh = std::strcmp(mode, "fresh") == 0;
    c.sticky = n == 4;
    return (c.menu == "own" || c.menu == "real") && c.menus >= 1 &&
           (c.fresh || std::strcmp(mode, "settled") == 0) &&
           (n == 3 || std::strcmp(sticky, "sticky") == 0);
}

struct Row {
    std::string name;
    std::size_t rounds;
    double menu_ms, menu_kib, floor_ms, floor_kib, q0, q1, q2, q3, q4, kib_ratio;
    int bare;
};

bool run_case(const Case& c, int rounds, Subject& floor, const std::string& dir, Row& row) {
    const std::vector<IconRef> icons = c.menu == "own" ? own_icons() : real_icons();
    const std::string ini_path = windows_dir() + "\\VIMBREL.INI";
    const std::string ini = settings_file(icons, c.menus, c.sticky);
    write_file(ini_path, ini);
    Subject menu{"\"" + dir + "\\VIMBREL.EXE\" \"Bench\"", {}, {}, {}};
    menu.picture = first_picture(menu.command_line);
    // The real menu must show every icon: bare cells are named and counted.
    const int bare = c.menu == "real" ? bare_cells(menu.picture, icons) : 0;
    if (!c.fresh) Sleep(2500);  // let the file settle: Wine re-reads young files

    std::vector<double> ratios, kib_ratios;
    for (int i = 0; i < rounds; ++i) {
        double ka = 0, kb = 0, a = -1, b = -1;
        const auto run_menu = [&] {
            if (c.fresh) write_file(ini_path, ini);
            a = run_once(menu, &ka);
        };
        // Taking turns at going first: neither gains from what the other
        // left warm.
        if (i % 2 == 0) {
            run_menu();
            b = run_once(floor, &kb);
        } else {
            b = run_once(floor, &kb);
            run_menu();
        }
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "  round %d: the picture never appeared (%s)\n", i,
                         a < 0 ? "VIMBREL" : "floor");
            continue;
        }
        menu.ms.push_back(a);
        floor.ms.push_back(b);
        menu.kib.push_back(ka);
        floor.kib.push_back(kb);
        ratios.push_back(a / b);
        if (kb > 0) kib_ratios.push_back(ka / kb);
    }
    row = {c.menu + "/" + std::to_string(c.menus) + "/" + (c.fresh ? "fresh" : "settled") +
               (c.sticky ? "/sticky" : "") + " (" + std::to_string(ini.size() / 1024) + " KB)",
           ratios.size(),
           median(menu.ms),
           median(menu.kib),
           median(floor.ms),
           median(floor.kib),
           quantile(ratios, 0),
           quantile(ratios, 0.25),
           quantile(ratios, 0.5),
           quantile(ratios, 0.75),
           quantile(ratios, 1),
           median(kib_ratios),
           bare};
    floor.ms.clear();
    floor.kib.clear();
    return !ratios.empty();
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::vector<Case> cases;
    if (argc > 1 && (std::strcmp(argv[1], "settled") == 0 || std::strcmp(argv[1], "fresh") == 0)) {
        cases.push_back({"own", 1, std::strcmp(argv[1], "fresh") == 0});
        if (argc > 2) rounds = std::atoi(argv[2]);
    } else {
        if (argc > 1) rounds = std::atoi(argv[1]);
        for (int i = 2; i < argc; ++i) {
            Case c;
            if (!parse_case(argv[i], c)) {
                std::fprintf(stderr,
                             "not a case: %s (MENU/MENUS/MODE[/sticky], e.g. real/500/fresh)\n",
                             argv[i]);
                return 2;
            }
            cases.push_back(c);
        }
    }
    if (cases.empty())
        for (const char* t : {"own/1/settled", "own/1/fresh", "real/1/settled",
                              "real/1/settled/sticky", "real/1/fresh", "real/500/settled",
                              "real/500/fresh", "real/1000/settled", "real/1000/fresh"}) {
            Case c;
            parse_case(t, c);
            cases.push_back(c);
        }
    if (rounds < 1) rounds = 21;
    SetCursorPos(5, 5);  // the pointer on a cell would bring its caption

    const std::string dir = exe_dir();
    Subject floor{"\"" + dir + "\\floor_popup.exe\" " + std::to_string(kRect.left) + " " +
                      std::to_string(kRect.top) + " 27",
                  {},
                  {},
                  {}};
    floor.picture = first_picture(floor.command_line);

    std::printf("paint benchmark: %d rounds a case; medians of ms and peak working set (KiB)\n",
                rounds);
    std::printf("%-28s %7s %6s %7s %6s | %-29s %5s\n", "case (menu/menus/file)", "menu ms", "KiB",
                "floor", "KiB", "time ratio: min q1 MED q3 max", "mem");
    std::fflush(stdout);
    int failed = 0;
    for (const Case& c : cases) {
        Row r{};
        if (!run_case(c, rounds, floor, dir, r)) {
            std::printf("%-28s no round finished\n", r.name.c_str());
            ++failed;
            continue;
        }
        std::printf("%-28s %7.1f %6.0f %7.1f %6.0f | %.2f %.3f %.3f %.3f %.2f %5.3f%s%s\n",
                    r.name.c_str(), r.menu_ms, r.menu_kib, r.floor_ms, r.floor_kib, r.q0, r.q1,
                    r.q2, r.q3, r.q4, r.kib_ratio,
                    r.rounds < static_cast<std::size_t>(rounds) ? " (rounds lost)" : "",
                    r.bare ? " (cells without icon)" : "");
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
