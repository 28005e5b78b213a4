#include "xclicker.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bench_util.h"

namespace benchutil {
namespace {

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Put into place whole: the helper never reads half a command.
void send_command(const XClicker& x, const std::string& command) {
    const std::string cmd = x.win_dir + "\\cmd";
    write_file(cmd + ".tmp", command + "\n");
    MoveFileExA((cmd + ".tmp").c_str(), cmd.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

// The wait is a busy one: it is part of the press being timed.
double x_command(XClicker& x, const std::string& command) {
    const std::string done = x.win_dir + "\\done";
    DeleteFileA(done.c_str());
    send_command(x, command);
    if (command.rfind("down", 0) == 0) {
        x.held = true;
        x.held_button = command.substr(4);
    }
    if (command.rfind("up", 0) == 0) x.held = false;
    const double end = now_ms() + 5000;
    while (now_ms() < end) {
        if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) {
            const double seen = now_ms();
            // Wine's counter is CLOCK_MONOTONIC_RAW in 100 ns units: when the
            // helper's clock lands just before our seeing it, it is the
            // press time itself.
            const std::string text = read_all(done);
            const auto at = text.find("mono_raw=");
            if (at == std::string::npos) return seen;
            const double raw_ms = static_cast<double>(std::atoll(text.c_str() + at + 9)) / 1e6;
            const double lag = seen - raw_ms;
            x.lag_ms.push_back(lag);
            return lag >= 0 && lag < 5 ? raw_ms : seen;
        }
    }
    return -1;
}

bool start_xclicker(XClicker& x) {
    const char* helper = std::getenv("VIMBREL_XCLICK");
    if (!helper || !*helper) return false;
    const std::string tag = "vbxclick-" + std::to_string(GetCurrentProcessId());
    x.win_dir = "Z:\\tmp\\" + tag;
    x.unix_dir = "/tmp/" + tag;
    CreateDirectoryA(x.win_dir.c_str(), nullptr);
    // Whether it runs is seen from its answer: Wine gives neither a handle
    // nor an id of a Unix process to wait for.
    Started s = start("Z:\\bin\\sh -c \"exec '" + std::string(helper) + "' '" + x.unix_dir + "'\"");
    if (s.process) CloseHandle(s.process);
    x.running = x_command(x, "move 5 5") >= 0;
    x.lag_ms.clear();
    if (!x.running) std::fprintf(stderr, "the X helper %s did not answer\n", helper);
    return x.running;
}

void stop_xclicker(XClicker& x) {
    if (!x.running) return;
    if (x.held) x_command(x, "up" + x.held_button);
    send_command(x, "quit");
    for (int i = 0;
         i < 100 && GetFileAttributesA((x.win_dir + "\\cmd").c_str()) != INVALID_FILE_ATTRIBUTES;
         ++i)
        Sleep(10);
    DeleteFileA((x.win_dir + "\\done").c_str());
    RemoveDirectoryA(x.win_dir.c_str());
    x.running = false;
}

}  // namespace benchutil
