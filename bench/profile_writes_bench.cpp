// The settings writes of adding one icon to a menu (the order, the count and
// the icon's four keys: six writes), timed alone: by the platform's writer
// as the programs made them before, and as they make them now (our writer,
// under the file's lock, each write replacing the file whole). And the
// reads of opening a menu (one pass of our reader, under the lock) with the
// lock's own cost beside them. Files of 4 KB, 100 KB and 1 MB, in the Windows
// directory.
//
//   profile_writes_bench [ROUNDS]
//
// Prints per case the median time and the spread (lowest, 25th and 75th
// percentile, highest).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "common/profile_scan_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"

using namespace vimbrel;
using benchutil::now_ms;

namespace {

constexpr char file_name[] = "VBLWBENCH.INI";

std::string file_path() {
    char dir[MAX_PATH] = "";
    GetWindowsDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\" + file_name;
}

// A menu "Tools" with one icon, after `size` bytes of other menus.
std::string settings_text(std::size_t size) {
    std::string s = "[Preferences]\r\nConfirmAddIcon=0\r\n";
    for (int m = 0; s.size() < size; ++m) {
        s += "[Menu " + std::to_string(m) + "]\r\nNumIcons=3\r\nIcon Order=ABC\r\n";
        for (char c : {'A', 'B', 'C'})
            s += std::string("Icon ") + c + "=C:\\PROGRAMS\\TOOL" + c + ".EXE\r\n";
    }
    return s + "[Tools]\r\nNumIcons=1\r\nIcon Order=A\r\nIcon A=C:\\A.EXE\r\n";
}

void write_settings(std::size_t size) {
    const std::string text = settings_text(size);
    HANDLE h =
        CreateFileA(file_path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    CloseHandle(h);
}

// One icon's writes, in the order adding a file makes them.
template <class Write>
void add_icon(Write write, char letter) {
    const std::string l(1, letter);
    write("Icon Order", "A" + l);
    write("NumIcons", "2");
    write("Icon " + l, "C:\\PROGRAMS\\NEW.EXE");
    write("Icon " + l + " IconFile", "C:\\PROGRAMS\\NEW.EXE");
    write("Icon " + l + " IconIndex", "0");
    write("Icon " + l + " AcceptsDropped", "0");
}

double platform_writes() {
    const double t0 = now_ms();
    add_icon(
        [](const std::string& k, const std::string& v) {
            WritePrivateProfileStringA("Tools", k.c_str(), v.c_str(), file_name);
        },
        'B');
    return now_ms() - t0;
}

double our_writes() {
    const double t0 = now_ms();
    const SettingsLock lock(file_name);
    Win32Profile p(file_name);
    add_icon(
        [&p](const std::string& k, const std::string& v) { (void)p.write_text("Tools", k, v); },
        'B');
    return now_ms() - t0;
}

double open_read() {
    const double t0 = now_ms();
    (void)read_profile_sections(file_name, {"Preferences", "Tools"});
    return now_ms() - t0;
}

double lock_alone() {
    const double t0 = now_ms();
    { const SettingsLock lock(file_name); }
    return now_ms() - t0;
}

void print(const char* what, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const auto at = [&v](double q) { return v[static_cast<std::size_t>(q * (v.size() - 1))]; };
    std::printf("%-40s median %7.3f ms  (min %.3f, q1 %.3f, q3 %.3f, max %.3f)\n", what, at(0.5),
                v.front(), at(0.25), at(0.75), v.back());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    for (const std::size_t size :
         {std::size_t{4} << 10, std::size_t{100} << 10, std::size_t{1} << 20}) {
        std::vector<double> platform, ours, read, lock;
        for (int r = 0; r < rounds; ++r) {
            // Alternating which goes first, each on a fresh file.
            for (int turn = 0; turn < 2; ++turn) {
                write_settings(size);
                if ((turn + r) % 2 == 0)
                    platform.push_back(platform_writes());
                else
                    ours.push_back(our_writes());
            }
            read.push_back(open_read());
            lock.push_back(lock_alone());
        }
        std::printf("== %zu KB\n", size >> 10);
        print("six writes, the platform's writer", platform);
        print("six writes, ours under the lock", ours);
        print("an open's read, under the lock", read);
        print("the lock alone (take and give up)", lock);
    }
    DeleteFileA(file_path().c_str());
    return 0;
}
