// First-run setup's round trip through Pommick: from OK in the setup dialog
// until our Pommick's icons are back on the screen (the menu's writes to
// both settings files, Pommick's restart and its start), beside our
// Pommick's own start (from the start of POMMICK.EXE until its icons are on
// the screen). "On the screen" is seen in the pixels: every pixel of the
// icons' rectangle equals the finished picture, taken once before the
// rounds.
//
// The dialogs are driven by messages (Continue, the confirmation's OK, the
// name typed with WM_SETTEXT, OK posted as the button's command): only the
// span from OK on is measured, and the desktop is closed before the setup
// dialog is up. Where the time goes is read from the process times: OK to
// the new Pommick's creation is the menu program's writes and its restart
// call; from there to the icons is Pommick's own start.
//
//   setup_bench [ROUNDS]
#include <windows.h>
#include <tlhelp32.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

using namespace benchutil;

namespace {

// Four icons in a row; the third is the unconfigured menu icon.
constexpr int kIconY = 300;
constexpr int kIconX[] = {200, 300, 400, 500};
constexpr RECT kRect{160, 260, 540, 340};

std::string desktop_file(const std::string& vimbrel) {
    std::string t = "[General]\r\nNumIcons=4\r\nSingleClick=1\r\n";
    const char* from[] = {"C:\\windows\\notepad.exe", "C:\\windows\\regedit.exe", "",
                          "C:\\windows\\system32\\winemine.exe"};
    for (int k = 0; k < 4; ++k) {
        t += "[Icon" + std::to_string(k) + "]\r\nCaption=Icon " + std::to_string(k) +
             "\r\nShowCaption=0\r\nXPos=" + std::to_string(kIconX[k]) +
             "\r\nYPos=" + std::to_string(kIconY) + "\r\n";
        if (k == 2)
            t += "Executable=" + vimbrel +
                 "\r\nArguments=%s\r\nIconFrom=C:\\windows\\system32\\shell32.dll\r\nIconIndex="
                 "3\r\n";
        else
            t += "Executable=" + std::string(from[k]) + "\r\n";
    }
    return t;
}

// A user's file: the preferences and two menus.
const char kMenus[] =
    "[Preferences]\r\nUse3D=0\r\nIconBorders=1\r\n[Vimbrel menu list]\r\nNumMenus=2\r\n"
    "Menu 1=Tools\r\nMenu 2=Games\r\n[Tools]\r\nExpand=1004\r\nOriginX=200\r\nOriginY=300\r\n"
    "NumIcons=1\r\nIcon Order=A\r\nIcon A=C:\\windows\\notepad.exe\r\n[Games]\r\nExpand=1004\r\n"
    "OriginX=300\r\nOriginY=300\r\nNumIcons=0\r\n";

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::vector<DWORD> pommicks() {
    std::vector<DWORD> out;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32First(snap, &e); more; more = Process32Next(snap, &e))
        if (upper(e.szExeFile) == "POMMICK.EXE") out.push_back(e.th32ProcessID);
    CloseHandle(snap);
    return out;
}

void end_pommicks() {
    for (DWORD pid : pommicks()) {
        HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
        if (!h) continue;
        TerminateProcess(h, 0);
        WaitForSingleObject(h, 5000);
        CloseHandle(h);
    }
}

struct Found {
    DWORD pid;
    const char* caption;
    HWND hwnd = nullptr;
};

HWND wait_dialog(DWORD pid, const char* caption, double timeout_ms) {
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        Found f{pid, caption};
        EnumWindows(
            [](HWND w, LPARAM lp) -> BOOL {
                auto* f = reinterpret_cast<Found*>(lp);
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                char title[128] = "";
                GetWindowTextA(w, title, sizeof title);
                if (owner != f->pid || !IsWindowVisible(w) || std::string(title) != f->caption)
                    return TRUE;
                f->hwnd = w;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&f));
        if (f.hwnd) return f.hwnd;
        Sleep(1);
    }
    return nullptr;
}

// A FILETIME as milliseconds on the clock of now_ms().
double filetime_ms(FILETIME t, double now_on_our_clock) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const auto v = [](FILETIME f) {
        return static_cast<double>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) |
                                   f.dwLowDateTime);
    };
    return now_on_our_clock - (v(now) - v(t)) / 10000.0;
}

struct Round {
    double pommick_ms = -1;          // POMMICK.EXE started to its icons shown
    double trip_ms = -1;             // OK to the icons shown again
    double to_created_ms = -1;       // OK to the new Pommick's creation
    double to_written_ms = -1;       // OK to the last write of VIMBREL.INI (the seeds)
    double desktop_written_ms = -1;  // OK to the last write of POMMICK.INI
};

double last_write_ms(const std::string& path, double now) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    return filetime_ms(a.ftLastWriteTime, now);
}

// One round: the desktop and the menus as a user has them, Pommick
// started and shown, the setup run to its OK and the desktop back.
Round run_round(const std::string& dir, const std::vector<unsigned>& before,
                const std::vector<unsigned>& after, bool take_pictures,
                std::vector<unsigned>* before_out, std::vector<unsigned>* after_out) {
    Round r;
    end_pommicks();
    const std::string vimbrel = dir + "\\VIMBREL.EXE";
    write_file(windows_dir() + "\\POMMICK.INI", desktop_file(vimbrel));
    write_file(windows_dir() + "\\VIMBREL.INI", kMenus);

    const std::vector<unsigned> empty = capture(kRect);
    const double p0 = now_ms();
    Started pommick = start("\"" + dir + "\\POMMICK.EXE\"");
    if (take_pictures) {
        wait_pixels_differ(kRect, empty, 10000);
        *before_out = settled_capture(kRect, 500, 10000);
    } else {
        if (!wait_pixels(kRect, before, 10000)) return r;
        r.pommick_ms = now_ms() - p0;
    }
    Started setup = start("\"" + vimbrel + "\"");
    HWND welcome = wait_dialog(setup.pid, "Welcome to Vimbrel", 10000);
    if (!welcome) return r;
    PostMessageA(welcome, WM_COMMAND, MAKEWPARAM(1000, BN_CLICKED), 0);
    HWND ask = wait_dialog(setup.pid, "Vimbrel confirmation", 10000);
    if (!ask) return r;
    PostMessageA(ask, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    HWND dialog = wait_dialog(setup.pid, "Vimbrel Setup:", 20000);
    if (!dialog) return r;
    WaitForSingleObject(pommick.process, 10000);  // closed before the dialog came up
    CloseHandle(pommick.process);
    SendMessageA(GetDlgItem(dialog, 1001), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Bench"));

    const double t0 = now_ms();
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (take_pictures) {
        while (pommicks().empty() && now_ms() < t0 + 10000) Sleep(10);
        wait_pixels_differ(kRect, empty, 10000);
        *after_out = settled_capture(kRect, 500, 10000);
    } else {
        if (!wait_pixels(kRect, after, 10000)) return r;
        r.trip_ms = now_ms() - t0;
        const double now = now_ms();
        const std::vector<DWORD> again = pommicks();
        if (again.size() == 1) {
            HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, again[0]);
            FILETIME created, exited, kernel, user;
            if (h && GetProcessTimes(h, &created, &exited, &kernel, &user))
                r.to_created_ms = filetime_ms(created, now) - t0;
            if (h) CloseHandle(h);
        }
        r.to_written_ms = last_write_ms(windows_dir() + "\\VIMBREL.INI", now) - t0;
        r.desktop_written_ms = last_write_ms(windows_dir() + "\\POMMICK.INI", now) - t0;
    }
    WaitForSingleObject(setup.process, 10000);
    CloseHandle(setup.process);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    if (rounds < 1) rounds = 15;
    SetCursorPos(5, 5);
    const std::string dir = exe_dir();

    std::vector<unsigned> before, after;
    run_round(dir, {}, {}, true, &before, &after);
    if (before == after) {
        std::fprintf(stderr, "the desktop looks the same before and after the setup\n");
        return 1;
    }
    Sleep(2500);  // let the files settle: Wine re-reads young files

    std::vector<double> pommick, trip, created, written, desktop_written, ratios;
    for (int i = 0; i < rounds; ++i) {
        const Round r = run_round(dir, before, after, false, nullptr, nullptr);
        if (r.pommick_ms < 0 || r.trip_ms < 0) {
            std::fprintf(stderr, "  round %d: the desktop never came back\n", i);
            continue;
        }
        pommick.push_back(r.pommick_ms);
        trip.push_back(r.trip_ms);
        if (r.to_created_ms >= 0) created.push_back(r.to_created_ms);
        written.push_back(r.to_written_ms);
        desktop_written.push_back(r.desktop_written_ms);
        ratios.push_back(r.trip_ms / r.pommick_ms);
    }
    end_pommicks();
    if (ratios.empty()) return 1;
    std::printf("setup benchmark: %zu rounds; medians in ms\n", ratios.size());
    std::printf("%-44s %7.1f\n", "Pommick's own start (start to icons)", median(pommick));
    std::printf("%-44s %7.1f\n", "setup round trip (OK to icons back)", median(trip));
    std::printf("%-44s %7.1f\n", "  of it: OK to POMMICK.INI's last write",
                median(desktop_written));
    std::printf("%-44s %7.1f\n", "  of it: OK to VIMBREL.INI's last write", median(written));
    std::printf("%-44s %7.1f\n", "  of it: OK to the new Pommick's creation", median(created));
    std::printf("%-44s %7.1f\n", "  of it: creation to icons", median(trip) - median(created));
    std::printf("time ratio trip/start: min %.2f q1 %.3f MED %.3f q3 %.3f max %.2f\n",
                quantile(ratios, 0), quantile(ratios, 0.25), quantile(ratios, 0.5),
                quantile(ratios, 0.75), quantile(ratios, 1));
    return 0;
}
