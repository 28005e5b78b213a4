// The migrate utility's new-menu migration of a whole group of 26 items:
// from OK in the location picker (the migration's start: Pommick located,
// the desktop icon, the menu and its list entry written, the group
// requested from our group server and its items added) until the last write
// is in VIMBREL.INI, with Pommick not running; beside the floor, a bare
// program that looks once whether Pommick runs and makes the same DDEML
// request and the same writes (floor_migrate), from its "go" to the same
// last write. And the group icons
// dialog's start with a group of 500 items: from Migrate in the main dialog
// until the dialog lists all 500.
//
// The dialogs are driven by messages (the name with WM_SETTEXT, a press on
// the picker's client area for the point, OK and Migrate posted as the
// buttons' commands): only the spans above are measured. The end is seen in
// the file: its text holds the last item's caption.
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
    std::printf("%-44s median %7.1f ms  min %7.1f  max %7.1f  (n=%zu)\n", what, median(v),
                quantile(v, 0), quantile(v, 1), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    const std::string win = windows_dir();
    const std::string vimbrel = win + "\\VIMBREL.INI", pommick = win + "\\POMMICK.INI";
    const std::string bin = exe_dir();
    char temp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, temp);
    const std::string groups = std::string(temp) + "migrate_bench_groups.txt";
    write_file(groups, groups_file());
    Started server = start("\"" + bin + "\\groupserver.exe\" \"" + groups + "\"");
    Sleep(1000);  // its service registered
    const std::string last = "Icon Z Description=Item 25";
    // The first write, the new desktop icon's first key: what comes before
    // it (the picker closed, Pommick looked for) is told apart.
    const std::string first = "Caption=Menu from ProgMan group";

    // The utility, its new menu dialog kept open across the rounds.
    write_file(vimbrel, menus_file());
    DeleteFileA(pommick.c_str());
    Started utility = start("\"" + bin + "\\VLMIGRAT.EXE\"");
    HWND main = wait_window("Vimbrel Migrate Utility", utility.pid, 20000);
    if (!main) return std::fprintf(stderr, "no main dialog\n"), 1;
    SendMessageA(GetDlgItem(main, kIdMigrateNewMenu), BM_CLICK, 0, 0);
    PostMessageA(main, WM_COMMAND, IDOK, 0);
    HWND dialog = wait_window("Vimbrel Migrate Utility: from ProgMan icons", utility.pid, 20000);
    if (!dialog) return std::fprintf(stderr, "no new menu dialog\n"), 1;
    // The group "Whole" is the last of the sorted list: choose it.
    SendDlgItemMessageA(dialog, 1014, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                        reinterpret_cast<LPARAM>("Whole"));

    std::vector<double> real, floor, big, real_to_first, floor_to_first;
    for (int r = 0; r < rounds; ++r) {
        const std::string name = "Menu " + std::to_string(r);
        write_file(vimbrel, menus_file());
        DeleteFileA(pommick.c_str());
        SendDlgItemMessageA(dialog, kIdName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        HWND picker = wait_window("Create new Vimbrel menu", utility.pid, 20000);
        if (!picker) return std::fprintf(stderr, "no picker\n"), 1;
        PostMessageA(picker, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        const double enabled_end = now_ms() + 5000;
        while (!IsWindowEnabled(GetDlgItem(picker, IDOK)) && now_ms() < enabled_end) Sleep(1);
        const double t0 = now_ms();
        PostMessageA(picker, WM_COMMAND, IDOK, 0);
        const double tw = wait_text(pommick, first, 20000);
        const double t1 = wait_text(vimbrel, last, 20000);
        if (t1 < 0) return std::fprintf(stderr, "no last write\n"), 1;
        real.push_back(t1 - t0);
        real_to_first.push_back(tw - t0);
        // The dialog back to its reset state before the next round.
        wait_window("Vimbrel Migrate Utility: from ProgMan icons", utility.pid, 20000);
        Sleep(200);

        // The floor, the same writes into a fresh file.
        write_file(vimbrel, menus_file());
        DeleteFileA(pommick.c_str());
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "VimbrelFloorMigrateReady");
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "VimbrelFloorMigrateGo");
        ResetEvent(ready);
        ResetEvent(go);
        Started f =
            start("\"" + bin + "\\floor_migrate.exe\" Whole \"" + name + "\" \"" + bin + "\"");
        WaitForSingleObject(ready, 20000);
        Sleep(200);
        const double f0 = now_ms();
        SetEvent(go);
        const double fw = wait_text(pommick, first, 20000);
        const double f1 = wait_text(vimbrel, last, 20000);
        if (f1 < 0) return std::fprintf(stderr, "no last write of the floor\n"), 1;
        floor.push_back(f1 - f0);
        floor_to_first.push_back(fw - f0);
        WaitForSingleObject(f.process, 20000);
        CloseHandle(f.process);
        CloseHandle(ready);
        CloseHandle(go);
    }
    report("new menu from 26 items: VLMIGRAT", real);
    report("new menu from 26 items: floor", floor);
    std::printf("ratio of medians: %.3f\n", median(real) / median(floor));
    report("  of it, to the first write: VLMIGRAT", real_to_first);
    report("  of it, to the first write: floor", floor_to_first);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    Sleep(300);

    // The group icons dialog's start with 500 items ("Big" is the first group).
    for (int r = 0; r < rounds; ++r) {
        write_file(vimbrel, menus_file());
        SendMessageA(GetDlgItem(main, kIdGroupIcons), BM_CLICK, 0, 0);
        const double t0 = now_ms();
        PostMessageA(main, WM_COMMAND, IDOK, 0);
        HWND d = nullptr;
        const double end = now_ms() + 20000;
        for (;;) {
            if (now_ms() > end) return std::fprintf(stderr, "no 500 items\n"), 1;
            if (!d) d = FindWindowA("#32770", "Vimbrel Migrate Utility: from ProgMan icons");
            if (d && SendDlgItemMessageA(d, kIdItems, LB_GETCOUNT, 0, 0) == kBigGroup) break;
            Sleep(0);
        }
        big.push_back(now_ms() - t0);
        PostMessageA(d, WM_COMMAND, IDCANCEL, 0);
        const double gone = now_ms() + 5000;
        while (IsWindow(d) && now_ms() < gone) Sleep(1);
        Sleep(100);
    }
    report("group icons dialog start, 500 items", big);
    close_and_wait(utility);
    close_and_wait(server);
    DeleteFileA(groups.c_str());
    return 0;
}
