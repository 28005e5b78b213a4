// The migrate utility's start and its new-menu migration, each beside a
// floor of floor_migrate.exe:
//
// - the start: from the process start until the main dialog is painted (the
//   whole dialog window shows the picture a settled one showed in a first
//   run), beside a bare program that shows the same template at once; with
//   "Use3D" on (CTL3D.DLL beside the programs, registered by both) and off.
// - the new-menu migration of a whole group of 26 items: from OK in the
//   location picker (the migration's start: Pommick located, the desktop
//   icon, the menu and its list entry written, the group requested from our
//   group server and its items added) until the last write is in
//   VIMBREL.INI, with Pommick not running; beside a bare program that looks
//   once whether Pommick runs and makes the same DDEML request and the same
//   writes, from its "go" to the same last write. Both are started afresh
//   for every round, each with its DDEML client made before the span.
// - the group icons dialog's start with a group of 500 items: from Migrate
//   in the main dialog until the dialog lists all 500.
//
// Each round runs the utility and its floor, taking turns at going first,
// and gives one ratio; the ratios' median is reported. The dialogs are
// driven by messages (the name with WM_SETTEXT, a press on the picker's
// client area for the point, OK and Migrate posted as the buttons'
// commands): only the spans above are measured. A migration's end is seen
// in the file's size, which a first round of each program found with the
// last item's caption in it, and its text is checked afterwards: the
// benchmark opens the files only when no write is to come.
//
//   migrate_bench [ROUNDS]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

using namespace benchutil;

namespace {

constexpr int kItems = 26;
constexpr int kBigGroup = 500;
constexpr int kIdMigrateNewMenu = 1003, kIdGroupIcons = 1002, kIdName = 1011, kIdItems = 1016;

const char kPreferences[] = "[Preferences]\r\nUse3D=0\r\nConfirmSavePommick=0\r\n";
constexpr char kMainCaption[] = "Vimbrel Migrate Utility";
constexpr char kNewMenuCaption[] = "Vimbrel Migrate Utility: from ProgMan icons";

std::string groups_file() {
    std::string t = "[Whole]\r\n";
    for (int k = 0; k < kItems; ++k)
        t += "Item " + std::to_string(k) + "\tC:\\P\\P" + std::to_string(k) + ".EXE\r\n";
    t += "[Big]\r\n";
    for (int k = 0; k < kBigGroup; ++k)
        t += "Big item " + std::to_string(k) + "\tC:\\P\\B" + std::to_string(k) + ".EXE\r\n";
    return t;
}

// A user's file: the preferences and a few menus.
std::string menus_file() {
    std::string t = kPreferences;
    t += "[Vimbrel menu list]\r\nNumMenus=2\r\nMenu 1=Tools\r\nMenu 2=Games\r\n";
    t += "[Tools]\r\nExpand=1004\r\nOriginX=200\r\nOriginY=300\r\nNumIcons=1\r\nIcon Order=A\r\n"
         "Icon A=C:\\windows\\notepad.exe\r\n[Games]\r\nExpand=1004\r\nOriginX=300\r\n"
         "OriginY=300\r\nNumIcons=0\r\nIcon Order=\r\n";
    return t;
}

std::string read_all(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    std::string t(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(h, t.data(), static_cast<DWORD>(t.size()), &got, nullptr);
    CloseHandle(h);
    t.resize(got);
    return t;
}

// Waits (bounded) until the file holds `text`; the time it was seen. The
// file is opened only when its size or time has changed: a reader that held
// it open all the time would be in the writer's way (a file held open
// cannot be replaced) and so slow down what it measures.
double wait_text(const std::string& path, const std::string& text, double timeout_ms) {
    const double end = now_ms() + timeout_ms;
    WIN32_FILE_ATTRIBUTE_DATA seen{};
    bool first = true;
    while (now_ms() < end) {
        WIN32_FILE_ATTRIBUTE_DATA now{};
        const bool there = GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &now);
        const bool changed = first || !there || now.nFileSizeLow != seen.nFileSizeLow ||
                             CompareFileTime(&now.ftLastWriteTime, &seen.ftLastWriteTime) != 0;
        first = false;
        if (changed) {
            // A read that found nothing (the file could not be opened while
            // it was being replaced) is made again.
            const std::string t = read_all(path);
            if (!t.empty()) seen = now;
            if (t.find(text) != std::string::npos) return now_ms();
        }
        Sleep(0);
    }
    return -1;
}

// The file's size; -1 when it is not there. Looked at without opening the
// file: under Wine a file held open cannot be replaced by a rename, and the
// utility's writes would fall back to rewriting the file in place.
long long file_size(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

// Waits (bounded) until the file is there with `size` bytes (0: any size);
// the time it was seen.
double wait_size(const std::string& path, long long size, double timeout_ms) {
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        const long long n = file_size(path);
        if (n >= 0 && (size == 0 || n == size)) return now_ms();
        Sleep(0);
    }
    return -1;
}

HWND wait_window(const char* caption, DWORD pid, double timeout_ms) {
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", caption); w;
             w = FindWindowExA(nullptr, w, "#32770", caption)) {
            DWORD p = 0;
            GetWindowThreadProcessId(w, &p);
            if (p == pid && IsWindowVisible(w) && IsWindowEnabled(w)) return w;
        }
        Sleep(1);
    }
    return nullptr;
}

void report(const char* what, std::vector<double> v) {
    std::printf("  %-46s median %7.3f  (quartiles %.3f .. %.3f, min %.3f, max %.3f, n=%zu)\n",
                what, median(v), quantile(v, 0.25), quantile(v, 0.75), quantile(v, 0),
                quantile(v, 1), v.size());
}

// ------------------------------------------------------------------ start

// The main dialog of `pid` once it is visible, and its window rectangle.
HWND main_dialog_of(DWORD pid, RECT* r) {
    for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", kMainCaption); w;
         w = FindWindowExA(nullptr, w, "#32770", kMainCaption)) {
        DWORD p = 0;
        GetWindowThreadProcessId(w, &p);
        if (p == pid && IsWindowVisible(w) && GetWindowRect(w, r)) return w;
    }
    return nullptr;
}

struct Painted {
    RECT rect{};
    std::vector<unsigned> picture;
};

// The first start of a program, its dialog settled: what the rounds wait for.
Painted learn_start(const std::string& line) {
    Painted p;
    Started s = start(line);
    const double end = now_ms() + 15000;
    while (!main_dialog_of(s.pid, &p.rect) && now_ms() < end) Sleep(10);
    if (main_dialog_of(s.pid, &p.rect)) p.picture = settled_capture(p.rect, 500, 15000);
    close_and_wait(s);
    return p;
}

// Process start -> the whole dialog painted; ms or -1.
double start_round(const std::string& line, const Painted& p) {
    const double t0 = now_ms();
    Started s = start(line);
    double ms = -1;
    const double end = now_ms() + 10000;
    RECT r;
    while (now_ms() < end) {
        if (main_dialog_of(s.pid, &r) && EqualRect(&r, &p.rect) && capture(p.rect) == p.picture) {
            ms = now_ms() - t0;
            break;
        }
        Sleep(0);
    }
    close_and_wait(s);
    wait_pixels_differ(p.rect, p.picture, 5000);
    return ms;
}

void start_rows(const std::string& bin, const std::string& vimbrel, int rounds, bool three_d) {
    write_file(vimbrel, std::string("[Preferences]\r\nUse3D=") + (three_d ? "1" : "0") + "\r\n");
    Sleep(2500);  // Wine parses a young file again at every read
    const std::string utility = "\"" + bin + "\\VLMIGRAT.EXE\"";
    const std::string floor = "\"" + bin + "\\floor_migrate.exe\" dialog " + (three_d ? "1" : "0");
    const Painted u = learn_start(utility), f = learn_start(floor);
    if (u.picture.empty() || f.picture.empty()) {
        std::fprintf(stderr, "the main dialog did not come in a first start\n");
        return;
    }
    std::vector<double> us, fs, ratio;
    for (int r = 0; r < rounds; ++r) {
        double a = -1, b = -1;
        if (r % 2 == 0) {
            a = start_round(utility, u);
            b = start_round(floor, f);
        } else {
            b = start_round(floor, f);
            a = start_round(utility, u);
        }
        if (a < 0 || b < 0) continue;
        us.push_back(a);
        fs.push_back(b);
        ratio.push_back(a / b);
    }
    std::printf("start to the main dialog painted, Use3D=%d:\n", three_d ? 1 : 0);
    report("VLMIGRAT (ms)", us);
    report("floor (ms)", fs);
    report("ratio VLMIGRAT / floor (per round)", ratio);
    std::fflush(stdout);
}

// -------------------------------------------------------------- migration

struct Migrated {
    double to_first = -1, to_last = -1;
    long long final_size = 0;  // VIMBREL.INI's once the last write is in
};

// The first write makes POMMICK.INI (the new desktop icon's first key);
// the last one gives the menu its last caption.
const char kFirstWrite[] = "Caption=Menu from ProgMan group";
const char kLastWrite[] = "Icon Z Description=Item 25";
const char kMenuName[] = "Migrated";

// The span from `t0`: the first write seen when POMMICK.INI appears, the
// last when VIMBREL.INI has the size a first, untimed round left
// (`final_size` 0: that round, which reads the files instead); both are
// checked in the files afterwards.
void wait_writes(double t0, const std::string& vimbrel, const std::string& pommick,
                 long long final_size, Migrated& m) {
    double tw = -1, t1 = -1;
    if (final_size == 0) {
        tw = wait_text(pommick, kFirstWrite, 20000);
        t1 = wait_text(vimbrel, kLastWrite, 20000);
    } else {
        tw = wait_size(pommick, 0, 20000);
        t1 = wait_size(vimbrel, final_size, 20000);
        if (read_all(pommick).find(kFirstWrite) == std::string::npos) tw = -1;
        if (read_all(vimbrel).find(kLastWrite) == std::string::npos) t1 = -1;
    }
    if (tw >= 0) m.to_first = tw - t0;
    if (t1 >= 0) m.to_last = t1 - t0;
    m.final_size = file_size(vimbrel);
}

// A fresh utility up to the picker's OK, then the migration timed.
Migrated utility_round(const std::string& bin, const std::string& vimbrel,
                       const std::string& pommick, long long final_size) {
    const std::string name = kMenuName;
    Migrated m;
    write_file(vimbrel, menus_file());
    DeleteFileA(pommick.c_str());
    Started utility = start("\"" + bin + "\\VLMIGRAT.EXE\"");
    HWND main = wait_window(kMainCaption, utility.pid, 20000);
    HWND dialog = nullptr, picker = nullptr;
    if (main) {
        SendMessageA(GetDlgItem(main, kIdMigrateNewMenu), BM_CLICK, 0, 0);
        PostMessageA(main, WM_COMMAND, IDOK, 0);
        dialog = wait_window(kNewMenuCaption, utility.pid, 20000);
    }
    if (dialog) {
        // The group "Whole" is the last of the sorted list: choose it.
        SendDlgItemMessageA(dialog, 1014, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>("Whole"));
        SendDlgItemMessageA(dialog, kIdName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        picker = wait_window("Create new Vimbrel menu", utility.pid, 20000);
    }
    if (picker) {
        PostMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        const double enabled_end = now_ms() + 5000;
        while (!IsWindowEnabled(GetDlgItem(picker, IDOK)) && now_ms() < enabled_end) Sleep(1);
        Sleep(200);
        const double t0 = now_ms();
        PostMessageA(picker, WM_COMMAND, IDOK, 0);
        wait_writes(t0, vimbrel, pommick, final_size, m);
        // The dialog back to its reset state: the migration is over.
        wait_window(kNewMenuCaption, utility.pid, 20000);
    }
    close_and_wait(utility);
    return m;
}

// A fresh floor, its DDEML client made, then its round timed.
Migrated floor_round(const std::string& bin, const std::string& vimbrel,
                     const std::string& pommick, long long final_size) {
    const std::string name = kMenuName;
    Migrated m;
    write_file(vimbrel, menus_file());
    DeleteFileA(pommick.c_str());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "VimbrelFloorMigrateReady");
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "VimbrelFloorMigrateGo");
    ResetEvent(ready);
    ResetEvent(go);
    Started f = start("\"" + bin + "\\floor_migrate.exe\" Whole \"" + name + "\" \"" + bin + "\"");
    if (WaitForSingleObject(ready, 20000) == WAIT_OBJECT_0) {
        Sleep(200);
        const double f0 = now_ms();
        SetEvent(go);
        wait_writes(f0, vimbrel, pommick, final_size, m);
    }
    if (f.process) {
        WaitForSingleObject(f.process, 20000);
        close_and_wait(f);
    }
    CloseHandle(ready);
    CloseHandle(go);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    const std::string win = windows_dir();
    const std::string vimbrel = win + "\\VIMBREL.INI", pommick = win + "\\POMMICK.INI";
    const std::string bin = exe_dir();

    DeleteFileA(pommick.c_str());
    start_rows(bin, vimbrel, rounds, true);
    start_rows(bin, vimbrel, rounds, false);

    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string groups = std::string(temp) + "migrate_bench_groups.txt";
    write_file(groups, groups_file());
    Started server = start("\"" + bin + "\\groupserver.exe\" \"" + groups + "\"");
    Sleep(1000);  // its service registered

    // A first round of each, untimed: the size of the file each leaves.
    const long long utility_size = utility_round(bin, vimbrel, pommick, 0).final_size;
    const long long floor_size = floor_round(bin, vimbrel, pommick, 0).final_size;
    if (utility_size <= 0 || floor_size <= 0) {
        std::fprintf(stderr, "a first migration did not end\n");
        return 1;
    }
    std::vector<double> real, floor, ratio, real_first, floor_first, first_ratio;
    for (int r = 0; r < rounds; ++r) {
        Migrated u, f;
        if (r % 2 == 0) {
            u = utility_round(bin, vimbrel, pommick, utility_size);
            f = floor_round(bin, vimbrel, pommick, floor_size);
        } else {
            f = floor_round(bin, vimbrel, pommick, floor_size);
            u = utility_round(bin, vimbrel, pommick, utility_size);
        }
        if (u.to_last < 0 || f.to_last < 0) {
            std::fprintf(stderr, "round %d: a migration did not end\n", r);
            continue;
        }
        real.push_back(u.to_last);
        floor.push_back(f.to_last);
        ratio.push_back(u.to_last / f.to_last);
        if (u.to_first >= 0 && f.to_first >= 0) {
            real_first.push_back(u.to_first);
            floor_first.push_back(f.to_first);
            first_ratio.push_back(u.to_first / f.to_first);
        }
    }
    std::printf("new menu from a group of 26 items, picker OK to the last write:\n");
    report("VLMIGRAT (ms)", real);
    report("floor (ms)", floor);
    report("ratio VLMIGRAT / floor (per round)", ratio);
    report("  of it, to the first write: VLMIGRAT (ms)", real_first);
    report("  of it, to the first write: floor (ms)", floor_first);
    report("  ratio to the first write (per round)", first_ratio);
    std::fflush(stdout);

    // The group icons dialog's start with 500 items ("Big" is the first group).
    write_file(vimbrel, menus_file());
    Started utility = start("\"" + bin + "\\VLMIGRAT.EXE\"");
    HWND main = wait_window(kMainCaption, utility.pid, 20000);
    std::vector<double> big;
    for (int r = 0; main && r < rounds; ++r) {
        write_file(vimbrel, menus_file());
        SendMessageA(GetDlgItem(main, kIdGroupIcons), BM_CLICK, 0, 0);
        const double t0 = now_ms();
        PostMessageA(main, WM_COMMAND, IDOK, 0);
        HWND d = nullptr;
        const double end = now_ms() + 20000;
        bool listed = false;
        while (now_ms() < end) {
            if (!d) d = FindWindowA("#32770", kNewMenuCaption);
            if (d && SendDlgItemMessageA(d, kIdItems, LB_GETCOUNT, 0, 0) == kBigGroup) {
                listed = true;
                break;
            }
            Sleep(0);
        }
        if (!listed) break;
        big.push_back(now_ms() - t0);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        const double gone = now_ms() + 5000;
        while (IsWindow(d) && now_ms() < gone) Sleep(1);
        Sleep(100);
    }
    std::printf("the group icons dialog's start, 500 items:\n");
    report("VLMIGRAT (ms)", big);
    close_and_wait(utility);
    close_and_wait(server);
    DeleteFileA(groups.c_str());
    return real.empty() || big.empty() ? 1 : 0;
}
