// The overhead of the menu's launch path: from a press on a menu cell until
// the started test peer runs its first instruction (the peer records its
// QueryPerformanceCounter value at entry), beside a direct CreateProcess of
// the same peer from here.
//
//   launch_bench [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"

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
    std::string menu_line = "\"" + dir + "\\VIMBREL.EXE\" \"Launch\"";
    SetCursorPos(5, 5);
    Started first = start(menu_line);
    std::vector<unsigned> picture = settled_capture(kRect, 500, 15000);
    close_and_wait(first);
    Sleep(2500);  // let the settings file settle

    std::vector<double> via_menu, direct, ratios;
    for (int i = 0; i < rounds; ++i) {
        DeleteFileA(kRecord.c_str());
        Started menu = start(menu_line);
        if (!wait_pixels(kRect, picture, 10000)) {
            std::fprintf(stderr, "round %d: the menu never appeared\n", i);
            close_and_wait(menu);
            continue;
        }
        SetCursorPos(kIconCentre.x, kIconCentre.y);
        double pressed = now_ms();
        mouse(MOUSEEVENTF_LEFTDOWN);
        mouse(MOUSEEVENTF_LEFTUP);
        double started = wait_peer_start(10000);
        WaitForSingleObject(menu.process, 10000);
        close_and_wait(menu);
        SetCursorPos(5, 5);

        DeleteFileA(kRecord.c_str());
        double t0 = now_ms();
        Started peer = start("\"" + kPeer + "\"");
        double started_direct = wait_peer_start(10000);
        close_and_wait(peer);
        if (started < 0 || started_direct < 0) {
            std::fprintf(stderr, "round %d: the peer never started\n", i);
            continue;
        }
        via_menu.push_back(started - pressed);
        direct.push_back(started_direct - t0);
        ratios.push_back(via_menu.back() / direct.back());
    }
    std::printf("launch benchmark, %zu rounds\n", ratios.size());
    std::printf("  press on a cell -> peer's first instruction : median %7.1f ms\n",
                median(via_menu));
    std::printf("  CreateProcess   -> peer's first instruction : median %7.1f ms\n",
                median(direct));
    std::printf("  ratio (per round): median %.3f\n", median(ratios));
    return ratios.empty() ? 1 : 0;
}
