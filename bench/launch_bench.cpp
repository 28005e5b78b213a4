// The overhead of the menu's launch path: from a press on a menu cell until
// the started test peer runs its first instruction (the peer records its
// QueryPerformanceCounter value at entry), beside a direct CreateProcess of
// the same peer from here, and beside the floor popup that starts the peer
// at once on the same click (the floor that includes the input path).
//
// Two kinds of press: SendInput, and a real X click through the X test
// extension, made by the native helper xclick (its path in the environment
// variable VIMBREL_XCLICK; without it only SendInput is measured). The
// helper is started once and the time of a press is taken when it reports
// the press flushed, so that its own start-up is never measured.
//
//   launch_bench [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "xclicker.h"

using namespace benchutil;

namespace {

constexpr int kOriginX = 300, kOriginY = 400;               // a Right menu of one icon
constexpr POINT kIconCentre{kOriginX + 20 + 20, kOriginY};  // cell 1 lies next to the origin
constexpr RECT kRect{kOriginX + 20, kOriginY - 20, kOriginX + 20 + 80, kOriginY + 20};

const char* const kDir = "C:\\launchbench";
const std::string kPeer = std::string(kDir) + "\\peer.exe";
const std::string kRecord = std::string(kDir) + "\\peer.record";

double qpc_to_ms(long long counter) {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return 1000.0 * static_cast<double>(counter) / static_cast<double>(f.QuadPart);
}

// The peer's entry time in milliseconds on our clock, once it has recorded it.
double wait_peer_start(double timeout_ms) {
    double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        std::ifstream in(kRecord);
        std::string line;
        while (std::getline(in, line)) {
            auto at = line.find(" qpc=");
            if (line.rfind("start ", 0) == 0 && at != std::string::npos)
                return qpc_to_ms(std::atoll(line.c_str() + at + 5));
        }
        Sleep(1);
    }
    return -1;
}

void mouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

enum class Press { SendInput, XTest };

// Moves the pointer onto the cell and clicks; returns the press time.
double press(Press kind, XClicker& x) {
    if (kind == Press::SendInput) {
        SetCursorPos(kIconCentre.x, kIconCentre.y);
        const double t = now_ms();
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
        return t;
    }
    x_command(x, "move " + std::to_string(kIconCentre.x) + " " + std::to_string(kIconCentre.y));
    Sleep(30);  // the motion reaches the window before the press, as a hand's would
    return x_command(x, "click");
}

void move_away(Press kind, XClicker& x) {
    if (kind == Press::XTest)
        x_command(x, "move 5 5");
    else
        SetCursorPos(5, 5);
}

struct Launched {
    double ms = -1;   // press -> peer's first instruction
    size_t peak = 0;  // peak working set of the pressed program, KiB
};

// Starts `line`, waits for its window's pixels, presses, and times the peer.
Launched pressed_launch(const std::string& line, const std::vector<unsigned>& picture, Press kind,
                        XClicker& x) {
    Launched l;
    DeleteFileA(kRecord.c_str());
    Started s = start(line);
    if (!wait_pixels(kRect, picture, 10000)) {
        close_and_wait(s);
        return l;
    }
    const double pressed = press(kind, x);
    const double started = wait_peer_start(10000);
    // The menu ends by itself; its counters are read before its end where
    // possible, and the floor's while it still runs.
    l.peak = peak_kib(s.process);
    WaitForSingleObject(s.process, 2000);
    const size_t after = peak_kib(s.process);
    l.peak = std::max(l.peak, after);
    close_and_wait(s);
    move_away(kind, x);
    if (started >= 0 && pressed >= 0) l.ms = started - pressed;
    return l;
}

double direct_launch() {
    DeleteFileA(kRecord.c_str());
    const double t0 = now_ms();
    Started peer = start("\"" + kPeer + "\"");
    const double started = wait_peer_start(10000);
    close_and_wait(peer);
    return started < 0 ? -1 : started - t0;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t i = static_cast<size_t>(at);
    const double f = at - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

void print_row(const char* what, const std::vector<double>& v, const char* unit) {
    std::printf("  %-44s median %7.3f%s  (quartiles %.3f .. %.3f)\n", what, median(v), unit,
                quantile(v, 0.25), quantile(v, 0.75));
}

struct Series {
    std::vector<double> menu, floor, direct, menu_ratio, floor_ratio, menu_floor;
    std::vector<double> menu_peak, floor_peak;
};

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    CreateDirectoryA(kDir, nullptr);
    std::string dir = exe_dir();
    if (!CopyFileA((dir + "\\testpeer.exe").c_str(), kPeer.c_str(), FALSE)) {
        std::fprintf(stderr, "cannot copy the test peer\n");
        return 1;
    }
    write_file(windows_dir() + "\\VIMBREL.INI",
               "[Preferences]\r\nSingleClickLaunch=1\r\nShowDescriptions=0\r\n\r\n"
               "[Launch]\r\nExpand=1004\r\nOriginX=" +
                   std::to_string(kOriginX) + "\r\nOriginY=" + std::to_string(kOriginY) +
                   "\r\nNumIcons=1\r\nIcon Order=A\r\nIcon A=" + kPeer + "\r\n");
    const std::string menu_line = "\"" + dir + "\\VIMBREL.EXE\" \"Launch\"";
    const std::string floor_line = "\"" + dir + "\\floor_popup.exe\" launch " +
                                   std::to_string(kRect.left) + " " + std::to_string(kRect.top) +
                                   " 2 \"" + kPeer + "\"";
    XClicker x;
    std::vector<Press> kinds = {Press::SendInput};
    if (start_xclicker(x))
        kinds.push_back(Press::XTest);
    else
        std::printf("(no X helper in VIMBREL_XCLICK: SendInput presses only)\n");

    SetCursorPos(5, 5);
    Started first = start(menu_line);
    const std::vector<unsigned> menu_picture = settled_capture(kRect, 500, 15000);
    close_and_wait(first);
    Started floor_first = start(floor_line);
    const std::vector<unsigned> floor_picture = settled_capture(kRect, 500, 15000);
    close_and_wait(floor_first);
    Sleep(2500);  // let the settings file settle

    Series series[2];
    for (int i = 0; i < rounds; ++i) {
        for (Press kind : kinds) {
            Series& s = series[kind == Press::XTest];
            // The three take turns at going first: none gains from what
            // another left warm.
            Launched m, f;
            double d = -1;
            for (int k = 0; k < 3; ++k) {
                switch ((i + k) % 3) {
                case 0:
                    m = pressed_launch(menu_line, menu_picture, kind, x);
                    break;
                case 1:
                    f = pressed_launch(floor_line, floor_picture, kind, x);
                    break;
                case 2:
                    d = direct_launch();
                    break;
                }
            }
            if (m.ms < 0 || f.ms < 0 || d < 0) {
                std::fprintf(stderr, "round %d: a launch did not complete\n", i);
                continue;
            }
            s.menu.push_back(m.ms);
            s.floor.push_back(f.ms);
            s.direct.push_back(d);
            s.menu_ratio.push_back(m.ms / d);
            s.floor_ratio.push_back(f.ms / d);
            s.menu_floor.push_back(m.ms / f.ms);
            s.menu_peak.push_back(static_cast<double>(m.peak));
            s.floor_peak.push_back(static_cast<double>(f.peak));
        }
    }
    stop_xclicker(x);

    bool ok = true;
    for (Press kind : kinds) {
        const Series& s = series[kind == Press::XTest];
        std::printf("launch benchmark, press by %s, %zu rounds\n",
                    kind == Press::XTest ? "a real X click (XTEST)" : "SendInput", s.menu.size());
        print_row("menu: press -> peer's first instruction", s.menu, " ms");
        print_row("floor popup: press -> peer's first instruction", s.floor, " ms");
        print_row("CreateProcess -> peer's first instruction", s.direct, " ms");
        print_row("ratio menu / CreateProcess (per round)", s.menu_ratio, "");
        print_row("ratio floor popup / CreateProcess (per round)", s.floor_ratio, "");
        print_row("ratio menu / floor popup (per round)", s.menu_floor, "");
        print_row("peak working set, menu", s.menu_peak, " KiB");
        print_row("peak working set, floor popup", s.floor_peak, " KiB");
        if (!s.menu_peak.empty() && median(s.menu_peak) > 0)
            std::printf("  %-44s median %7.3f\n", "ratio of peak working sets, menu / floor",
                        median(s.menu_peak) / std::max(1.0, median(s.floor_peak)));
        ok = ok && !s.menu.empty();
    }
    if (!x.lag_ms.empty())
        std::printf("(X helper: its press clock to our seeing it, median %.3f ms)\n",
                    median(x.lag_ms));
    return ok ? 0 : 1;
}
