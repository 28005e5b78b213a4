// The icon properties dialog's opening: from a right press (SendInput) on
// the icon of an open menu until dialog 113 is painted with the icon's
// preview, beside two floors of floor_properties.exe, which shows the same
// template, with the same field texts and an icon of the same file made the
// bare way: its popup
// opening the dialog on the same right press (the floor of the same path),
// and its start showing the dialog at once (process start included, the
// floor the issue names). "Painted" is seen in
// the pixels: the part of the dialog from its preview down (the preview,
// buttons and boxes; the edit fields above hold a blinking caret) shows
// what a settled dialog of the same kind showed in a first run.
//
// The menu is started afresh for every round, as a user opens a menu and
// then asks for an icon's properties.
//
//   properties_bench [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"

using namespace benchutil;

namespace {

constexpr int kOriginX = 300, kOriginY = 200;               // a Right menu of one icon
constexpr POINT kIconCentre{kOriginX + 20 + 20, kOriginY};  // cell 1 lies next to the origin
constexpr RECT kMenuRect{kOriginX + 20, kOriginY - 20, kOriginX + 20 + 80, kOriginY + 20};
constexpr char kCaption[] = "Vimbrel icon properties";
constexpr int kPreviewId = 1009;  // IDC_PREVIEW
constexpr int kIconIndex = 3;

struct Shown {
    HWND dialog = nullptr;
    RECT region{};  // screen rectangle compared
};

// Where the dialog of process `pid` stands, once it is visible.
Shown find_shown(DWORD pid) {
    Shown s;
    HWND d = nullptr;
    while ((d = FindWindowExA(nullptr, d, "#32770", kCaption)) != nullptr) {
        DWORD owner = 0;
        GetWindowThreadProcessId(d, &owner);
        if (owner == pid && IsWindowVisible(d)) break;
    }
    if (!d) return s;
    HWND preview = GetDlgItem(d, kPreviewId);
    RECT client, p;
    if (!preview || !GetClientRect(d, &client) || !GetWindowRect(preview, &p)) return s;
    POINT tl{client.left, client.top}, br{client.right, client.bottom};
    ClientToScreen(d, &tl);
    ClientToScreen(d, &br);
    s.dialog = d;
    s.region = {tl.x, p.top - 4, br.x, br.y};
    return s;
}

struct Reference {
    RECT region{};
    std::vector<unsigned> pixels;
};

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// Busy with short sleeps until the dialog of `pid` shows `ref`; the time
// (our clock) it was first seen so, or -1.
double wait_painted(DWORD pid, const Reference& ref, double timeout_ms, HWND* dialog) {
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        const Shown s = find_shown(pid);
        if (s.dialog && same_rect(s.region, ref.region) && capture(ref.region) == ref.pixels) {
            *dialog = s.dialog;
            return now_ms();
        }
        Sleep(1);
    }
    return -1;
}

// The first showing of a dialog of `pid`, settled: what later rounds wait for.
Reference settle(DWORD pid) {
    Reference ref;
    const double end = now_ms() + 15000;
    Shown s;
    while (!(s = find_shown(pid)).dialog && now_ms() < end) Sleep(10);
    if (!s.dialog) return ref;
    ref.region = s.region;
    ref.pixels = settled_capture(ref.region, 500, 15000);
    return ref;
}

// Puts the pointer on the icon to stay: under Wine a pointer set while the
// menu's mouse hook is in can stay where X had it, or jump back to it; a
// one-pixel detour moves it, made again until the pointer is there.
bool put_pointer_on_icon() {
    const double end = now_ms() + 5000;
    while (now_ms() < end) {
        SetCursorPos(kIconCentre.x + 1, kIconCentre.y);
        SetCursorPos(kIconCentre.x, kIconCentre.y);
        Sleep(20);
        POINT c{};
        GetCursorPos(&c);
        if (c.x == kIconCentre.x && c.y == kIconCentre.y) return true;
    }
    return false;
}

void right_click_icon() {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, in, sizeof in[0]);
}

void cancel(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    for (int i = 0; i < 500 && IsWindow(dialog); ++i) Sleep(2);
}

// A program whose window stands at `rect` and opens the dialog on a right
// click on it (the menu, or the floor's popup).
struct Pressed {
    std::string line;
    RECT rect{};
    std::vector<unsigned> picture;  // the window settled, before the press
    Reference ref;                  // the dialog settled
};

// The first run: what later rounds wait for.
bool learn(Pressed& p) {
    put_pointer_on_icon();
    Started s = start(p.line);
    p.picture = settled_capture(p.rect, 500, 15000);
    put_pointer_on_icon();
    right_click_icon();
    p.ref = settle(s.pid);
    if (const Shown d = find_shown(s.pid); d.dialog) cancel(d.dialog);
    close_and_wait(s);
    return !p.ref.pixels.empty();
}

// One round: start the program, wait for its window, press; ms or -1.
double pressed_round(const Pressed& p) {
    Started s = start(p.line);
    double ms = -1;
    if (wait_pixels(p.rect, p.picture, 10000) && put_pointer_on_icon()) {
        const double pressed = now_ms();
        right_click_icon();
        HWND d = nullptr;
        const double painted = wait_painted(s.pid, p.ref, 10000, &d);
        if (painted >= 0) ms = painted - pressed;
        if (d) cancel(d);
    }
    close_and_wait(s);
    return ms;
}

// The floor that starts a process: from its start to the dialog painted.
double started_round(const std::string& line, const Reference& ref) {
    const double started = now_ms();
    Started s = start(line);
    HWND d = nullptr;
    const double painted = wait_painted(s.pid, ref, 10000, &d);
    close_and_wait(s);
    return painted < 0 ? -1 : painted - started;
}

void print_row(const char* what, const std::vector<double>& v, const char* unit) {
    std::printf("  %-48s median %8.3f%s  (quartiles %.3f .. %.3f, range %.3f .. %.3f)\n", what,
                median(v), unit, quantile(v, 0.25), quantile(v, 0.75), quantile(v, 0),
                quantile(v, 1));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    const std::string dir = exe_dir();
    const std::string icon_file = windows_dir() + "\\system32\\shell32.dll";
    write_file(windows_dir() + "\\VIMBREL.INI",
               "[Preferences]\r\nShowDescriptions=0\r\n\r\n[Props]\r\nExpand=1004\r\nOriginX=" +
                   std::to_string(kOriginX) + "\r\nOriginY=" + std::to_string(kOriginY) +
                   "\r\nNumIcons=1\r\nIcon Order=A\r\nIcon A=C:\\APPS\\EDITOR.EXE\r\n"
                   "Icon A IconFile=" +
                   icon_file + "\r\nIcon A IconIndex=" + std::to_string(kIconIndex) + "\r\n");
    const std::string floor =
        "\"" + dir + "\\floor_properties.exe\" \"" + icon_file + "\" " + std::to_string(kIconIndex);
    Pressed menu{"\"" + dir + "\\VIMBREL.EXE\" \"Props\"", kMenuRect, {}, {}};
    Pressed popup{
        floor + " " + std::to_string(kMenuRect.left) + " " + std::to_string(kMenuRect.top),
        {kMenuRect.left, kMenuRect.top, kMenuRect.left + 40, kMenuRect.top + 40},
        {},
        {}};
    Reference started_ref;
    if (learn(menu) && learn(popup)) {
        Started s = start(floor);
        started_ref = settle(s.pid);
        close_and_wait(s);
    }
    if (started_ref.pixels.empty()) {
        std::fprintf(stderr, "the dialog did not come in the first runs\n");
        return 1;
    }
    Sleep(2500);  // let the settings file settle

    std::vector<double> m_ms, p_ms, f_ms, p_ratio, f_ratio;
    for (int i = 0; i < rounds; ++i) {
        const double m = pressed_round(menu);
        const double p = pressed_round(popup);
        const double f = started_round(floor, started_ref);
        if (m < 0 || p < 0 || f < 0) {
            std::fprintf(stderr, "round %d: a dialog did not come\n", i);
            continue;
        }
        m_ms.push_back(m);
        p_ms.push_back(p);
        f_ms.push_back(f);
        p_ratio.push_back(m / p);
        f_ratio.push_back(m / f);
    }
    std::printf("properties benchmark, icon %d of %s, %zu rounds\n", kIconIndex, icon_file.c_str(),
                m_ms.size());
    print_row("menu: right press -> dialog painted with preview", m_ms, " ms");
    print_row("floor popup: right press -> the same dialog", p_ms, " ms");
    print_row("floor: process start -> the same dialog", f_ms, " ms");
    print_row("ratio menu / floor popup (per round)", p_ratio, "");
    print_row("ratio menu / floor start (per round)", f_ratio, "");
    return m_ms.empty() ? 1 : 0;
}
