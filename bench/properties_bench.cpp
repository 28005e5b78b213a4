// The icon properties dialog's opening: from a right click on the icon of an
// open menu until dialog 113 is painted with the icon's preview, beside two
// floors of floor_properties.exe, which shows the same template, with the
// same field texts and an icon of the same file made the bare way: its popup
// opening the dialog on the same right click (the floor of the same path),
// and its start showing the dialog at once (process start included).
//
// The click is a real X click through the X test extension, as in the launch
// and road benchmarks (the helper bench/xclick.c, its path in VIMBREL_XCLICK;
// without it, SendInput). "Painted" is seen in the pixels: the whole dialog
// window, caption and frame included, shows one of the pictures a settled
// dialog of the same kind showed in a first run (the focused field's caret
// blinks, so a settled dialog shows two).
//
// Each round starts the menu afresh, as a user opens a menu and then asks
// for an icon's properties, and the two floors; the three take turns at
// going first, and the round gives one ratio to each floor.
//
//   properties_bench [ROUNDS]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.h"
#include "xclicker.h"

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
    RECT region{};  // screen rectangle compared: the whole window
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
    // The preview must be there: it is what the dialog is waited for.
    RECT r;
    if (!d || !GetDlgItem(d, kPreviewId) || !GetWindowRect(d, &r)) return s;
    s.dialog = d;
    s.region = r;
    return s;
}

struct Reference {
    RECT region{};
    std::vector<std::vector<unsigned>> pictures;  // each settled look
    bool matches(const std::vector<unsigned>& px) const {
        return std::find(pictures.begin(), pictures.end(), px) != pictures.end();
    }
};

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// Busy with short sleeps until the dialog of `pid` shows `ref`; the time
// (our clock) it was first seen so, or -1.
double wait_painted(DWORD pid, const Reference& ref, double timeout_ms, HWND* dialog) {
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        const Shown s = find_shown(pid);
        if (s.dialog && same_rect(s.region, ref.region) && ref.matches(capture(ref.region))) {
            *dialog = s.dialog;
            return now_ms();
        }
        Sleep(1);
    }
    return -1;
}

// The first showing of a dialog of `pid`, settled, and every look it then
// takes in turn (the caret on and off): what later rounds wait for.
Reference settle(DWORD pid) {
    Reference ref;
    const double end = now_ms() + 15000;
    Shown s;
    while (!(s = find_shown(pid)).dialog && now_ms() < end) Sleep(10);
    if (!s.dialog) return ref;
    ref.region = s.region;
    ref.pictures.push_back(settled_capture(ref.region, 500, 15000));
    // A look that stands for 100 ms counts; the caret blinks at 500 ms.
    const double watch_end = now_ms() + 1500;
    std::vector<unsigned> last = ref.pictures.front();
    double since = now_ms();
    while (now_ms() < watch_end) {
        Sleep(10);
        std::vector<unsigned> cur = capture(ref.region);
        if (cur != last) {
            last = std::move(cur);
            since = now_ms();
        } else if (now_ms() - since >= 100 && !ref.matches(cur)) {
            ref.pictures.push_back(std::move(cur));
        }
    }
    return ref;
}

XClicker g_x;

// The pointer onto the icon, as a hand brings it there before it clicks.
bool put_pointer_on_icon() {
    if (g_x.running) {
        const bool moved = x_command(g_x, "move " + std::to_string(kIconCentre.x) + " " +
                                                std::to_string(kIconCentre.y)) >= 0;
        Sleep(30);  // the motion reaches the window before the press
        return moved;
    }
    // Under Wine a pointer set while the menu's mouse hook is in can stay
    // where X had it, or jump back to it; a one-pixel detour moves it, made
    // again until the pointer is there.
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

// The right click on the icon; the time of its press (our clock), or -1.
double right_click_icon() {
    if (g_x.running) return x_command(g_x, "click 3");
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    const double t = now_ms();
    SendInput(2, in, sizeof in[0]);
    return t;
}

void move_away() {
    if (g_x.running)
        x_command(g_x, "move 5 5");
    else
        SetCursorPos(5, 5);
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
    move_away();
    return !p.ref.pictures.empty();
}

// One round: start the program, wait for its window, press; ms or -1.
double pressed_round(const Pressed& p) {
    Started s = start(p.line);
    double ms = -1;
    if (wait_pixels(p.rect, p.picture, 10000) && put_pointer_on_icon()) {
        const double pressed = right_click_icon();
        HWND d = nullptr;
        const double painted = wait_painted(s.pid, p.ref, 10000, &d);
        if (painted >= 0 && pressed >= 0) ms = painted - pressed;
        if (d) cancel(d);
    }
    close_and_wait(s);
    move_away();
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
    if (!start_xclicker(g_x))
        std::printf("(no X helper in VIMBREL_XCLICK: SendInput clicks)\n");
    move_away();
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
    if (started_ref.pictures.empty()) {
        std::fprintf(stderr, "the dialog did not come in the first runs\n");
        return 1;
    }
    Sleep(2500);  // let the settings file settle

    std::vector<double> m_ms, p_ms, f_ms, p_ratio, f_ratio;
    for (int i = 0; i < rounds; ++i) {
        // The three take turns at going first: none gains from what another
        // left warm.
        double m = -1, p = -1, f = -1;
        for (int k = 0; k < 3; ++k) {
            switch ((i + k) % 3) {
            case 0:
                m = pressed_round(menu);
                break;
            case 1:
                p = pressed_round(popup);
                break;
            case 2:
                f = started_round(floor, started_ref);
                break;
            }
        }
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
    stop_xclicker(g_x);
    std::printf("properties benchmark, icon %d of %s, %zu rounds, right click by %s\n", kIconIndex,
                icon_file.c_str(), m_ms.size(), g_x.lag_ms.empty() ? "SendInput" : "a real X click (XTEST)");
    print_row("menu: right click -> dialog painted with preview", m_ms, " ms");
    print_row("floor popup: right click -> the same dialog", p_ms, " ms");
    print_row("floor: process start -> the same dialog", f_ms, " ms");
    print_row("ratio menu / floor popup (per round)", p_ratio, "");
    print_row("ratio menu / floor start (per round)", f_ratio, "");
    return m_ms.empty() ? 1 : 0;
}
