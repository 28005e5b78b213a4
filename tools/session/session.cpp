// session.exe: what the scripts' Wine sessions ask about the programs that
// run in them (scripts/demo-run.sh, scripts/open-menu). The programs of a
// session are its processes but Wine's own (services, devices, the
// desktop's explorer) and this one. A process snapshot is taken in one go,
// so a program that starts another and then ends is never missed between
// the two.
//
//   session.exe list             the programs, one "NAME (process N)" a line
//   session.exe wait NAME...     waits until one of the NAMEs runs (at most
//                                60 s; exit 1 if none comes), then until
//                                none of them runs any more (exit 0); says
//                                so when the first has long ended and the
//                                others still run
//   session.exe close [SECONDS]  asks every program to close (WM_CLOSE to
//                                its windows), waits for them at most
//                                SECONDS (10) and names those still running
//                                (exit 1 when one is)
//
// Names are compared without regard to case.
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// How long `wait` waits for the first of its programs: the script starts it
// right before, and a loaded machine starts a Wine program in seconds.
constexpr DWORD first_start_ms = 60000;
// How often the snapshot is taken again: often enough that an end is seen
// at once, rarely enough to cost nothing.
constexpr DWORD poll_ms = 250;
constexpr int default_close_seconds = 10;
// How long the first program of `wait` must have been gone, while the others
// run, before the wait says so: longer than a restart takes.
constexpr DWORD tell_after_ms = 5000;

struct Program {
    DWORD pid = 0;
    std::string name;
};

bool same_name(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Wine's processes of every prefix. conhost.exe hosts consoles, this
// program's own among them; a console window of a program is asked to
// close through it (close_programs).
bool is_wine_service(const std::string& name) {
    static const char* const services[] = {"services.exe", "winedevice.exe",     "plugplay.exe",
                                           "svchost.exe",  "rpcss.exe",          "conhost.exe",
                                           "wineboot.exe", "winemenubuilder.exe"};
    return std::any_of(std::begin(services), std::end(services),
                       [&](const char* s) { return same_name(name, s); });
}

// The process that shows the desktop: its explorer.exe is Wine's; another
// explorer.exe is a folder window of the user.
DWORD desktop_pid() {
    DWORD pid = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &pid);
    return pid;
}

// Every process, in one snapshot; false when no snapshot can be had.
bool all_processes(std::vector<Program>& out) {
    out.clear();
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32First(snap, &e); more; more = Process32Next(snap, &e))
        out.push_back({e.th32ProcessID, e.szExeFile});
    CloseHandle(snap);
    return true;
}

bool programs(std::vector<Program>& out) {
    std::vector<Program> all;
    out.clear();
    if (!all_processes(all)) return false;
    const DWORD self = GetCurrentProcessId(), desktop = desktop_pid();
    for (const Program& p : all)
        if (p.pid != self && p.pid != desktop && p.pid != 0 && !is_wine_service(p.name) &&
            !same_name(p.name, "session.exe"))
            out.push_back(p);
    return true;
}

// Which of the names run; a failed snapshot tells nothing, so it is taken
// again.
std::vector<std::string> running_of(const std::vector<std::string>& names) {
    std::vector<Program> now;
    while (!programs(now)) Sleep(poll_ms);
    std::vector<std::string> out;
    for (const std::string& n : names)
        if (std::any_of(now.begin(), now.end(),
                        [&](const Program& p) { return same_name(p.name, n); }))
            out.push_back(n);
    return out;
}

int list() {
    std::vector<Program> now;
    if (!programs(now)) {
        std::fprintf(stderr, "session: no process list (error %lu)\n", GetLastError());
        return 1;
    }
    for (const Program& p : now) std::printf("%s (process %lu)\n", p.name.c_str(), p.pid);
    return 0;
}

int wait_for(const std::vector<std::string>& names) {
    const DWORD start = GetTickCount();
    while (running_of(names).empty()) {
        if (GetTickCount() - start > first_start_ms) {
            std::fprintf(stderr, "session: %s did not start\n", names.front().c_str());
            return 1;
        }
        Sleep(poll_ms);
    }
    // The first program gone for a while and others still there: say what
    // the wait is for (a restart, by contrast, brings the first one back).
    DWORD first_gone = 0;
    bool told = false;
    for (std::vector<std::string> now; !(now = running_of(names)).empty(); Sleep(poll_ms)) {
        if (now.front() == names.front()) {
            first_gone = 0;
            told = false;
            continue;
        }
        if (!first_gone) first_gone = GetTickCount();
        if (!told && GetTickCount() - first_gone >= tell_after_ms) {
            std::string others;
            for (const std::string& n : now) others += (others.empty() ? "" : ", ") + n;
            std::printf("%s has ended; waiting for %s to end too\n", names.front().c_str(),
                        others.c_str());
            std::fflush(stdout);
            told = true;
        }
    }
    return 0;
}

struct Windows {
    DWORD pid;
    bool visible_only;
    std::vector<HWND> found;
};

// A program's top-level windows that a close request goes to: its visible
// ones, or, with `hidden_if_none` and for a program that shows none (such as
// our group server), its hidden ones but the input method's.
std::vector<HWND> windows_to_close(DWORD pid, bool hidden_if_none) {
    Windows w{pid, true, {}};
    auto collect = [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* w = reinterpret_cast<Windows*>(lp);
        DWORD owner = 0;
        GetWindowThreadProcessId(hwnd, &owner);
        if (owner != w->pid) return TRUE;
        if (w->visible_only && !IsWindowVisible(hwnd)) return TRUE;
        char cls[64] = "";
        GetClassNameA(hwnd, cls, sizeof cls);
        if (lstrcmpiA(cls, "IME") == 0 || lstrcmpiA(cls, "MSCTFIME UI") == 0) return TRUE;
        w->found.push_back(hwnd);
        return TRUE;
    };
    EnumWindows(collect, reinterpret_cast<LPARAM>(&w));
    if (w.found.empty() && hidden_if_none) {
        w.visible_only = false;
        EnumWindows(collect, reinterpret_cast<LPARAM>(&w));
    }
    return w.found;
}

bool still_runs(DWORD pid) {
    std::vector<Program> all;
    if (!all_processes(all)) return true;
    for (const Program& p : all)
        if (p.pid == pid) return true;
    return false;
}

int close_programs(int seconds) {
    std::vector<Program> asked, all;
    if (!programs(asked) || !all_processes(all)) {
        std::fprintf(stderr, "session: no process list (error %lu)\n", GetLastError());
        return 1;
    }
    for (const Program& p : asked)
        for (HWND hwnd : windows_to_close(p.pid, true)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    // A console program's window belongs to its console host.
    for (const Program& p : all)
        if (same_name(p.name, "conhost.exe"))
            for (HWND hwnd : windows_to_close(p.pid, false)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    const DWORD start = GetTickCount();
    for (;;) {
        asked.erase(std::remove_if(asked.begin(), asked.end(),
                                   [](const Program& p) { return !still_runs(p.pid); }),
                    asked.end());
        if (asked.empty()) return 0;
        if (GetTickCount() - start >= static_cast<DWORD>(seconds) * 1000) break;
        Sleep(poll_ms);
    }
    for (const Program& p : asked)
        std::printf("%s (process %lu) still runs\n", p.name.c_str(), p.pid);
    return 1;
}

int usage() {
    std::fprintf(stderr, "usage: session.exe list | wait NAME... | close [SECONDS]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "list" && argc == 2) return list();
    if (command == "wait" && argc >= 3) return wait_for({argv + 2, argv + argc});
    if (command == "close" && argc <= 3) {
        int seconds = default_close_seconds;
        if (argc == 3) {
            char* end = nullptr;
            const long n = std::strtol(argv[2], &end, 10);
            if (end == argv[2] || *end || n < 0 || n > 3600) return usage();
            seconds = static_cast<int>(n);
        }
        return close_programs(seconds);
    }
    return usage();
}
