// Config mode's drags: from each pointer move (SendInput) until the screen
// shows its answer, while an icon is dragged across the cells (the drop-
// target look on the cell under the pointer) and while the menu is moved by
// its Config icon (the window at its new place), beside a bare window that
// answers the same moves (floor_drag.exe). "Shown" is seen in the pixels:
// painted pixels reach the screen under Wine only once the thread next
// waits for messages. Both programs get the same moves and the same
// checks; the moves neither can be timed on are counted, for each.
//
//   drag_bench [MOVES] [icon|move]   (each case: MOVES timed moves, at
//   least 200, over three rounds; a case name runs that case alone)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench_util.h"

using namespace benchutil;

namespace {

constexpr int kIcons = 5;
constexpr int kCell = 40;
constexpr int kOriginX = 1000, kOriginY = 700;  // a Left menu, clear of the dialog
constexpr int kLeft = kOriginX - (kCell * (kIcons + 1) + 20);
constexpr int kTop = kOriginY - 20;
constexpr int kMoveStep = 60;  // the window moves by more than its height
// Moves that are not timed, counted for each program. A move not seen
// within a second is made again by a detour: either the system's pointer
// was not where the move put it (Wine put it back), or it was but the
// picture did not follow. A move whose answer the screen shows already (a
// stray move of Wine's went there first) cannot be timed.
struct Untimed {
    int pointer_back = 0, picture_late = 0, shown_before = 0;
};
Untimed g_untimed;

POINT cell_centre(int k) { return {kLeft + kCell * k + 20, kTop + 20}; }
// A pixel of the cell's strip, which every look colours its own way.
POINT strip(int k, int dy = 0) { return {kLeft + kCell * k + 1, kTop + 20 + dy}; }

void send_mouse(POINT p, DWORD buttons) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((p.x * 65535LL) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>((p.y * 65535LL) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &in, sizeof in);
    // Wine can put the pointer back where X had it otherwise.
    SetCursorPos(p.x, p.y);
}

unsigned pixel(POINT p) { return capture({p.x, p.y, p.x + 1, p.y + 1})[0]; }

// The time (our clock) the pixel first showed `want`, or -1.
double wait_pixel(POINT p, unsigned want, double timeout_ms) {
    const double end = now_ms() + timeout_ms;
    for (;;) {
        const double t = now_ms();
        if (pixel(p) == want) return t;
        if (t > end) return -1;
        Sleep(0);
    }
}

unsigned settled_pixel(POINT p) {
    return settled_capture({p.x, p.y, p.x + 1, p.y + 1}, 200, 5000)[0];
}

struct Case {
    POINT press;    // where the drag starts
    POINT a, b;     // the pointer alternates between these
    POINT check_a;  // the pixel that shows the answer to a move to a
    POINT check_b;  // ... to b
};

// The strip of the drop-target look, in the menu's bitmap and the floor's.
constexpr unsigned kTargetStrip = 0xFFFF00;

// Times `moves` pointer moves of one drag, after a first, untimed one. The
// answer to wait for is the drop-target look on the cell under the pointer
// (`target_look`), else the look the checked pixel had before the drag (the
// window back at its place).
std::vector<double> drag_times(const Case& c, int moves, bool target_look) {
    std::vector<double> times;
    send_mouse(c.press, 0);
    Sleep(100);
    const unsigned at_rest = pixel(c.check_a);
    send_mouse(c.press, MOUSEEVENTF_LEFTDOWN);
    Sleep(100);
    send_mouse(c.a, 0);
    unsigned want = at_rest;
    if (target_look) want = kTargetStrip;
    if (wait_pixel(c.check_a, want, 5000) < 0) std::fprintf(stderr, "first move not seen\n");
    // Moves go on until `moves` of them have been timed (or four times as
    // many have been made).
    for (int i = 0; static_cast<int>(times.size()) < moves && i < 4 * moves; ++i) {
        const bool to_b = i % 2 == 0;
        // A move can be timed only if the screen does not show its answer
        // already: else it would be "seen" at once. The place a moved
        // window has just left shows it until the desktop has painted
        // there, which is waited for a while.
        const POINT check = to_b ? c.check_b : c.check_a;
        if (pixel(check) == want &&
            !wait_pixels_differ({check.x, check.y, check.x + 1, check.y + 1}, {want}, 300)) {
            ++g_untimed.shown_before;
            send_mouse(to_b ? c.b : c.a, 0);
            Sleep(50);
            continue;
        }
        const double t0 = now_ms();
        send_mouse(to_b ? c.b : c.a, 0);
        const double t = wait_pixel(check, want, 1000);
        if (t < 0) {
            // Not seen within a second: made again by a detour, and not
            // timed.
            const POINT p = to_b ? c.b : c.a;
            POINT now{};
            GetCursorPos(&now);
            ++(now.x == p.x && now.y == p.y ? g_untimed.picture_late : g_untimed.pointer_back);
            send_mouse({p.x + 1, p.y}, 0);
            send_mouse(p, 0);
            wait_pixel(check, want, 5000);
            continue;
        }
        times.push_back(t - t0);
    }
    send_mouse(c.press, 0);
    Sleep(50);
    send_mouse(c.press, MOUSEEVENTF_LEFTUP);
    Sleep(300);
    return times;
}

// The icon drag: cell 1 dragged, the pointer going between cells 3 and 4.
const Case icon_case{cell_centre(1), cell_centre(3), cell_centre(4), strip(3), strip(4)};
// The window move: the Config icon going down and back up by kMoveStep.
const Case move_case{cell_centre(0),
                     cell_centre(0),
                     {cell_centre(0).x, cell_centre(0).y + kMoveStep},
                     strip(0),
                     strip(0, kMoveStep)};

HWND wait_window(const char* cls, const char* title, DWORD pid, double timeout_ms) {
    const double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        HWND w = nullptr;
        while ((w = FindWindowExA(nullptr, w, cls, title)) != nullptr) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            if (owner == pid && IsWindowVisible(w)) return w;
        }
        Sleep(10);
    }
    return nullptr;
}

struct Result {
    std::vector<double> icon, move;
};

struct Cases {
    bool icon = true, move = true;
};

// Both drags on the program's window once it is at rest, then the program
// closed.
Result drags_then_close(Started& s, int moves, Cases cases) {
    Result r;
    settled_pixel(strip(0));
    if (cases.icon) r.icon = drag_times(icon_case, moves, true);
    settled_pixel(strip(0));
    if (cases.move) r.move = drag_times(move_case, moves, false);
    close_and_wait(s);
    return r;
}

Result run_menu(const std::string& dir, int moves, Cases cases) {
    std::string ini =
        "[Preferences]\r\nIconBorders=1\r\nShowDescriptions=0\r\n"
        "[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=Bench\r\n"
        "[Bench]\r\nExpand=1003\r\nOriginX=" +
        std::to_string(kOriginX) + "\r\nOriginY=" + std::to_string(kOriginY) +
        "\r\nNumIcons=" + std::to_string(kIcons) + "\r\nIcon Order=ABCDE\r\n";
    for (char c = 'A'; c < 'A' + kIcons; ++c)
        ini += std::string("Icon ") + c + "=C:\\windows\\notepad.exe\r\n";
    write_file(windows_dir() + "\\VIMBREL.INI", ini);
    Result r;
    Started s = start("\"" + dir + "\\VIMBREL.EXE\" \"Bench\"");
    HWND menu = wait_window("Vimbrel", "Vimbrel menu: \"Bench\"", s.pid, 15000);
    if (!menu) {
        std::fprintf(stderr, "no menu window\n");
        return r;
    }
    settled_pixel(strip(0));
    send_mouse(cell_centre(0), 0);
    Sleep(100);
    send_mouse(cell_centre(0), MOUSEEVENTF_LEFTDOWN);
    send_mouse(cell_centre(0), MOUSEEVENTF_LEFTUP);
    if (!wait_window("#32770", "Vimbrel menu configuration", s.pid, 15000)) {
        std::fprintf(stderr, "no configuration dialog\n");
        close_and_wait(s);
        return r;
    }
    return drags_then_close(s, moves, cases);
}

// `in_dialog`: the floor's window run by a modal dialog's loop, as the
// menu's is in config mode.
Result run_floor(const std::string& dir, int moves, Cases cases, bool in_dialog = false) {
    Result r;
    Started s = start("\"" + dir + "\\floor_drag.exe\" " + std::to_string(kLeft) + " " +
                      std::to_string(kTop) + " " + std::to_string(kIcons + 1) +
                      (in_dialog ? " dialog" : ""));
    if (!wait_window("BenchDragFloor", "floor drag", s.pid, 15000)) {
        std::fprintf(stderr, "no floor window\n");
        return r;
    }
    return drags_then_close(s, moves, cases);
}

void report(const char* what, const std::vector<double>& menu, const std::vector<double>& floor) {
    if (menu.empty() || floor.empty()) {
        std::printf("%-12s no figures\n", what);
        return;
    }
    const double m = median(menu), f = median(floor);
    std::printf(
        "%-12s menu median %.3f ms (p10 %.3f, p90 %.3f, n %zu)  floor median %.3f ms (p10 %.3f, "
        "p90 %.3f, n %zu)  ratio %.2f\n",
        what, m, quantile(menu, 0.1), quantile(menu, 0.9), menu.size(), f, quantile(floor, 0.1),
        quantile(floor, 0.9), floor.size(), m / f);
}

// The times of every round, one after the other.
void add(Result& all, const Result& r) {
    all.icon.insert(all.icon.end(), r.icon.begin(), r.icon.end());
    all.move.insert(all.move.end(), r.move.begin(), r.move.end());
}

void add(Untimed& all, const Untimed& u) {
    all.pointer_back += u.pointer_back;
    all.picture_late += u.picture_late;
    all.shown_before += u.shown_before;
}

}  // namespace

int main(int argc, char** argv) {
    const int moves = std::max(200, argc > 1 ? std::atoi(argv[1]) : 201);
    const std::string only = argc > 2 ? argv[2] : "";
    const Cases cases{only != "move", only != "icon"};
    const std::string dir = exe_dir();
    // Three rounds, each program first once: the program run first in a
    // fresh session is slower for it, whichever it is.
    constexpr int rounds = 3;
    const int per_round = (moves + rounds - 1) / rounds;
    Result menu, floor, dialog_floor;
    Untimed menu_untimed, floor_untimed;
    for (int round = 0; round < rounds; ++round) {
        for (int k = 0; k < 3; ++k) {
            switch ((round + k) % 3) {
            case 0:
                add(menu, run_menu(dir, per_round, cases));
                add(menu_untimed, std::exchange(g_untimed, {}));
                break;
            case 1:
                add(floor, run_floor(dir, per_round, cases));
                add(floor_untimed, std::exchange(g_untimed, {}));
                break;
            case 2:
                // Beside the goal's floor: the same bare window run by a
                // modal dialog's loop, as the menu's is in config mode.
                add(dialog_floor, run_floor(dir, per_round, cases, true));
                g_untimed = {};
                break;
            }
        }
    }
    if (cases.icon) report("icon drag", menu.icon, floor.icon);
    if (cases.move) report("window move", menu.move, floor.move);
    if (cases.icon) report("icon drag, floor in a dialog's loop", menu.icon, dialog_floor.icon);
    if (cases.move) report("window move, floor in a dialog's loop", menu.move, dialog_floor.move);
    std::printf(
        "untimed moves, menu / floor: lost with the pointer put back %d / %d, lost with the "
        "picture not changed %d / %d, answer shown before the move %d / %d\n",
        menu_untimed.pointer_back, floor_untimed.pointer_back, menu_untimed.picture_late,
        floor_untimed.picture_late, menu_untimed.shown_before, floor_untimed.shown_before);
    return 0;
}
