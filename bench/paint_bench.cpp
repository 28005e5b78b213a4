// Time from process start until a 26-icon menu is painted, beside the floor:
// a minimal program of ours that opens a popup of the same size and paints
// 27 plain cells. "Painted" is seen on the screen: every pixel of the window's
// rectangle equals the finished picture, taken once before the rounds.
//
//   paint_bench [settled|fresh] [ROUNDS]
// fresh: VIMBREL.INI is written again right before every start of the menu,
// as the menu program and the desktop program often leave it.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_util.h"

using namespace benchutil;

namespace {

constexpr int kOriginX = 100, kOriginY = 500;  // a Right menu: x 120..1199, y 480..519
constexpr RECT kRect{kOriginX + 20, kOriginY - 20, kOriginX + 20 + 27 * 40, kOriginY + 20};

// 26 icons as a real menu holds them: programs with their own icons and
// library icons by index.
std::string bench_ini() {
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
    std::string s =
        "[Preferences]\r\nIconBorders=1\r\nShowDescriptions=5\r\n\r\n[Bench]\r\n"
        "Expand=1004\r\nOriginX=" +
        std::to_string(kOriginX) + "\r\nOriginY=" + std::to_string(kOriginY) +
        "\r\nNumIcons=26\r\nIcon Order=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    for (int i = 0; i < 26; ++i) {
        std::string c(1, static_cast<char>('A' + i));
        if (i < 13) {
            s += "Icon " + c + "=" + programs[i] + "\r\n";
            s += "Icon " + c + " Description=Program " + c + "\r\n";
        } else {
            s += "Icon " + c + "=C:\\docs\\file" + c + ".txt\r\n";
            s += "Icon " + c + " IconFile=C:\\windows\\system32\\shell32.dll\r\n";
            s += "Icon " + c + " IconIndex=" + std::to_string(i - 10) + "\r\n";
            s += "Icon " + c + " AcceptsDropped=0\r\n";
        }
    }
    return s;
}

struct Subject {
    const char* name;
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

}  // namespace

int main(int argc, char** argv) {
    bool fresh = argc > 1 && std::strcmp(argv[1], "fresh") == 0;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 21;
    std::string ini_path = windows_dir() + "\\VIMBREL.INI";
    std::string ini = bench_ini();
    write_file(ini_path, ini);
    SetCursorPos(5, 5);  // the pointer on a cell would bring its caption

    std::string dir = exe_dir();
    Subject menu{"VIMBREL", "\"" + dir + "\\VIMBREL.EXE\" \"Bench\"", {}, {}, {}};
    Subject floor{"floor",
                  "\"" + dir + "\\floor_popup.exe\" " + std::to_string(kRect.left) + " " +
                      std::to_string(kRect.top) + " 27",
                  {},
                  {},
                  {}};

    // The finished pictures, taken from one start of each.
    for (Subject* s : {&menu, &floor}) {
        Started p = start(s->command_line);
        s->picture = settled_capture(kRect, 700, 15000);
        close_and_wait(p);
        wait_pixels_differ(kRect, s->picture, 5000);
    }
    if (!fresh) Sleep(2500);  // let the file settle: Wine re-reads young files

    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        if (fresh) write_file(ini_path, ini);
        double ka = 0, kb = 0;
        double a = run_once(menu, &ka);
        double b = run_once(floor, &kb);
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d: the picture never appeared (%s)\n", i,
                         a < 0 ? "VIMBREL" : "floor");
            continue;
        }
        menu.ms.push_back(a);
        floor.ms.push_back(b);
        menu.kib.push_back(ka);
        floor.kib.push_back(kb);
        ratios.push_back(a / b);
    }
    std::printf("paint benchmark (%s VIMBREL.INI), %zu rounds\n", fresh ? "fresh" : "settled",
                ratios.size());
    std::printf("  VIMBREL 26 icons : median %7.1f ms, peak working set %6.0f KiB\n",
                median(menu.ms), median(menu.kib));
    std::printf("  floor 27 cells   : median %7.1f ms, peak working set %6.0f KiB\n",
                median(floor.ms), median(floor.kib));
    std::printf("  ratio (per round): median %.3f\n", median(ratios));
    return ratios.empty() ? 1 : 0;
}
