// The settings reads of opening a menu, timed alone: by the platform's
// functions as the menu program made them before (the preferences, the
// existence test of the menu, the window's two reads of its section and the
// first paint's), and as it makes them now (one pass of our own reader over
// the file for the preferences and the menu's section). Each round is a new process, as each open
// is (the platform keeps a parsed copy of the file per process), started after the file was written
// just before (fresh) or seconds before (settled).
//
//   profile_reads_bench [ROUNDS]
//
// Prints per case and reader the median time of the reads, the spread
// (lowest, 25th and 75th percentile, highest) and the rise of the process's
// peak working set over what it held before the reads.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "common/profile_scan_win32.h"
#include "common/profile_win32.h"
#include "common/section_view.h"
#include "common/settings_names.h"

using namespace vimbrel;
using benchutil::now_ms;
using benchutil::quantile;

namespace {

constexpr char measured_menu[] = "Bench";

// The measured menu: 26 icons with every field, the way the program writes
// them (about 13 KB with the preferences and the list).
std::string measured_section() {
    std::string s =
        "[Bench]\r\nExpand=1004\r\nOriginX=100\r\nOriginY=500\r\nNumIcons=26\r\n"
        "Icon Order=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string k = "Icon " + std::string(1, c);
        s += k + "=C:\\windows\\system32\\program" + c + ".exe\r\n";
        s += k + " Description=The program " + c + " that the user keeps at hand\r\n";
        s += k + " Arguments=/open \"D:\\work\\documents\\file " + c + ".txt\" /quiet\r\n";
        s += k + " WorkingDir=D:\\work\\documents\\project " + c + "\r\n";
        s += k + " IconFile=C:\\windows\\system32\\shell32.dll\r\n";
        s += k + " IconIndex=" + std::to_string(c - 'A') + "\r\n";
        s += k + " RunMin=0\r\n" + k + " AcceptsDropped=1\r\n";
    }
    return s + "\r\n";
}

// One of a user's other menus, about 1 KB.
std::string other_menu(int m) {
    const std::string n = std::to_string(m);
    std::string s = "[Menu " + n + "]\r\nExpand=1003\r\nOriginX=" + std::to_string(m % 1200) +
                    "\r\nOriginY=" + std::to_string(m % 900) +
                    "\r\nNumIcons=5\r\nIcon Order=ABCDE\r\n";
    for (char c = 'A'; c <= 'E'; ++c) {
        const std::string k = "Icon " + std::string(1, c);
        s += k + "=C:\\Program Files\\Tool " + n + "\\tool" + c + ".exe\r\n";
        s += k + " Description=Tool " + c + " for project " + n + "\r\n";
        s += k + " Arguments=/open \"D:\\work\\" + n + "\\data.dat\"\r\n";
        s += k + " WorkingDir=D:\\work\\" + n + "\r\n";
    }
    return s + "\r\n";
}

// The preferences and the list first, the measured menu last: its read
// passes over every other menu.
std::string settings_file(int menus) {
    std::string s =
        "[Preferences]\r\nIconBorders=1\r\nShowDescriptions=5\r\n\r\n"
        "[Vimbrel menu list]\r\nNumMenus=" +
        std::to_string(menus) + "\r\n";
    for (int m = 1; m < menus; ++m)
        s += "Menu " + std::to_string(m) + "=Menu " + std::to_string(m) + "\r\n";
    s += "Menu " + std::to_string(menus) + "=Bench\r\n\r\n";
    for (int m = 1; m < menus; ++m) s += other_menu(m);
    return s + measured_section();
}

bool write_file(const std::string& path, const std::string& bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) &&
                    put == bytes.size();
    CloseHandle(h);
    return ok;
}

// The reads of an open, as the menu program makes them; the answers are
// summed so that none can be left out.
int open_reads(const std::string& reader, const std::string& file) {
    int sum = 0;
    if (reader == "platform") {
        Win32Profile p(file);
        sum += SectionView(p.read_section(preferences_section)).integer(use_3d_key, 0);
        sum += p.read_int(measured_menu, expand_key, -1);
        for (int i = 0; i < 3; ++i)
            sum += SectionView(p.read_section(measured_menu)).integer(icon_count_key, 0);
    } else {
        // One pass for the whole open: the preferences and the menu's
        // section, which the window and its first paint are made from.
        std::vector<SectionEntries> both =
            read_profile_sections(file, {preferences_section, measured_menu});
        sum += SectionView(std::move(both[0])).integer(use_3d_key, 0);
        const SectionView menu(std::move(both[1]));
        sum += menu.integer(expand_key, -1) + 3 * menu.integer(icon_count_key, 0);
    }
    return sum;
}

// The child: one open's reads; prints the milliseconds and the KiB the peak
// working set rose by.
int child(const std::string& reader, const std::string& file) {
    PROCESS_MEMORY_COUNTERS before{}, after{};
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    const double t0 = now_ms();
    const int sum = open_reads(reader, file);
    const double ms = now_ms() - t0;
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    const double kib = (static_cast<double>(after.PeakWorkingSetSize) -
                        static_cast<double>(before.WorkingSetSize)) /
                       1024.0;
    std::printf("%.3f %.0f %d\n", ms, std::max(0.0, kib), sum);
    return 0;
}

struct Sample {
    double ms = -1, kib = 0;
    int sum = 0;
};

Sample run_child(const std::string& self, const std::string& reader, const std::string& file) {
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE rd = nullptr, wr = nullptr;
    Sample s;
    if (!CreatePipe(&rd, &wr, &sa, 0)) return s;
    SetHandleInformation(rd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = wr;
    si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::string cmd = "\"" + self + "\" child " + reader + " \"" + file + "\"";
    PROCESS_INFORMATION pi{};
    const BOOL ok =
        CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(wr);
    if (ok) {
        std::string out;
        char buf[256];
        DWORD got = 0;
        while (ReadFile(rd, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
        WaitForSingleObject(pi.hProcess, INFINITE);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        std::sscanf(out.c_str(), "%lf %lf %d", &s.ms, &s.kib, &s.sum);
    }
    CloseHandle(rd);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    if (argc == 4 && std::string(argv[1]) == "child") return child(argv[2], argv[3]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    const std::string file = std::string(tmp) + "vimbrel-reads-bench.ini";
    const char* readers[] = {"platform", "ours"};

    std::printf("%-22s %-14s %8s  %-31s %8s\n", "case (menus/file)", "reader", "ms", "spread",
                "peak KiB");
    for (int menus : {1, 500, 1000}) {
        const std::string bytes = settings_file(menus);
        for (bool fresh : {false, true}) {
            if (!write_file(file, bytes)) {
                std::fprintf(stderr, "cannot write %s\n", file.c_str());
                return 1;
            }
            if (!fresh) Sleep(2500);  // older than Wine's few seconds of re-reading
            std::vector<double> ms[2], kib[2];
            int sums[2] = {0, 0};
            for (int r = 0; r < rounds; ++r)
                for (int i = 0; i < 2; ++i) {
                    // Each round of a fresh case opens a file written just now.
                    if (fresh && !write_file(file, bytes)) return 1;
                    const Sample s = run_child(self, readers[i], file);
                    if (s.ms < 0) continue;
                    ms[i].push_back(s.ms);
                    kib[i].push_back(s.kib);
                    sums[i] = s.sum;
                }
            for (int i = 0; i < 2; ++i) {
                char c[64], spread[64];
                std::snprintf(c, sizeof c, "%d/%s (%zu KB)", menus, fresh ? "fresh" : "settled",
                              bytes.size() / 1024);
                std::snprintf(spread, sizeof spread, "%.2f %.2f-%.2f %.2f", quantile(ms[i], 0),
                              quantile(ms[i], 0.25), quantile(ms[i], 0.75), quantile(ms[i], 1));
                std::printf("%-22s %-14s %8.2f  %-31s %8.0f%s\n", c, readers[i],
                            quantile(ms[i], 0.5), spread, quantile(kib[i], 0.5),
                            sums[i] == sums[0] ? "" : "  ANSWERS DIFFER");
            }
            std::fflush(stdout);
        }
    }
    DeleteFileA(file.c_str());
    return 0;
}
