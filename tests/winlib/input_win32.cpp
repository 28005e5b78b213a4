// Real input through SendInput, as a person gives it: pointer moves, button
// presses, clicks, double clicks and keys with modifiers. Whatever is held
// down is remembered, so that a failing test cannot leave a button or a
// modifier down for the next one.
#include "tests/winlib/winlib.h"

#include <algorithm>
#include <optional>
#include <set>

namespace winlib {

namespace {

// How long input may take to show in GetAsyncKeyState / GetCursorPos.
constexpr DWORD input_settle_ms = 5000;

std::set<WORD> held_keys;
std::set<Button> held_buttons;
// Where the last move put the pointer: button events are sent there, since
// GetCursorPos may for a while report where X still had the pointer.
std::optional<POINT> last_point;

// SendInput's absolute coordinates: 0..65535 across the whole desktop of
// every monitor (MOUSEEVENTF_VIRTUALDESK; without it, across the first
// monitor only), and the system takes floor(n * extent / 65536). Rounding
// up lands on the pixel.
LONG absolute(int v, int start, int extent) {
    return static_cast<LONG>((static_cast<long long>(v - start) * 65536 + extent - 1) / extent);
}

INPUT mouse_event(DWORD flags, POINT at) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx =
        absolute(at.x, GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN));
    in.mi.dy =
        absolute(at.y, GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    return in;
}

bool send(std::vector<INPUT> events) {
    UINT n = static_cast<UINT>(events.size());
    return SendInput(n, events.data(), sizeof(INPUT)) == n;
}

DWORD down_flag(Button b) {
    return b == Button::Left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
}
DWORD up_flag(Button b) { return b == Button::Left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP; }
int button_vk(Button b) { return b == Button::Left ? VK_LBUTTON : VK_RBUTTON; }

bool is_down(int vk) { return (GetAsyncKeyState(vk) & 0x8000) != 0; }

bool wait_state(int vk, bool down) {
    return wait_until([&] { return is_down(vk) == down; }, input_settle_ms);
}

POINT cursor() {
    POINT p{};
    GetCursorPos(&p);
    return p;
}

POINT pointer() { return last_point ? *last_point : cursor(); }

// Returns once the thread of `w` has handled what was queued for it so far.
// Under Wine that includes the X events a pointer move or a focus change made
// (the X server sends the key state after each), which would otherwise set
// the key state back to what X believes, and let go of our modifiers.
void sync_with(HWND w) {
    DWORD_PTR result = 0;
    if (w) SendMessageTimeoutA(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result);
}

void settle(POINT at) {
    HWND under = GetAncestor(WindowFromPoint(at), GA_ROOT);
    for (int round = 0; round < 2; ++round) {
        sync_with(under);
        sync_with(GetForegroundWindow());
    }
}

bool is_extended(WORD vk) {
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_INSERT:
    case VK_DELETE:
    case VK_RMENU:
    case VK_RCONTROL:
    case VK_DIVIDE:
    case VK_NUMLOCK:
    case VK_APPS:
        return true;
    default:
        return false;
    }
}

INPUT key_event(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (is_extended(vk) ? KEYEVENTF_EXTENDEDKEY : 0);
    return in;
}

std::vector<WORD> modifier_keys(unsigned mods) {
    std::vector<WORD> keys;
    if (mods & mod_ctrl) keys.push_back(VK_CONTROL);
    if (mods & mod_shift) keys.push_back(VK_SHIFT);
    if (mods & mod_alt) keys.push_back(VK_MENU);
    return keys;
}

}  // namespace

bool move_to(POINT screen) {
    last_point = screen;
    if (!send({mouse_event(0, screen)})) return false;
    // Wine may put the pointer back where X had it; setting it again holds it.
    SetCursorPos(screen.x, screen.y);
    return wait_until(
        [&] {
            POINT p = cursor();
            if (p.x == screen.x && p.y == screen.y) {
                settle(screen);
                p = cursor();
                if (p.x == screen.x && p.y == screen.y) return true;
            }
            SetCursorPos(screen.x, screen.y);
            return false;
        },
        input_settle_ms);
}

bool press(Button b) {
    if (!send({mouse_event(down_flag(b), pointer())})) return false;
    held_buttons.insert(b);
    return wait_state(button_vk(b), true);
}

bool release(Button b) {
    held_buttons.erase(b);
    if (!send({mouse_event(up_flag(b), pointer())})) return false;
    return wait_state(button_vk(b), false);
}

bool press_modifiers(unsigned mods) {
    std::vector<WORD> keys = modifier_keys(mods);
    // A key state that X sends late can still let go of a modifier just
    // pressed: press again what is not down, until all stay down together.
    for (int attempt = 0; attempt < 20; ++attempt) {
        for (WORD vk : keys) {
            if (is_down(vk)) continue;
            if (!send({key_event(vk, false)})) return false;
            held_keys.insert(vk);
            wait_state(vk, true);
        }
        settle(pointer());
        if (std::all_of(keys.begin(), keys.end(), [](WORD vk) { return is_down(vk); })) return true;
    }
    return false;
}

void release_modifiers(unsigned mods) {
    std::vector<WORD> keys = modifier_keys(mods);
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) key_up(*it);
}

bool key_down(WORD vk) {
    if (!send({key_event(vk, false)})) return false;
    held_keys.insert(vk);
    return wait_state(vk, true);
}

bool key_up(WORD vk) {
    held_keys.erase(vk);
    if (!send({key_event(vk, true)})) return false;
    return wait_state(vk, false);
}

bool click(POINT screen, Button b, unsigned mods) {
    if (!move_to(screen)) return false;
    bool ok = press_modifiers(mods);
    // The button events carry the point too, so the click lands there even
    // if the pointer were moved in between.
    ok = ok && send({mouse_event(down_flag(b), screen), mouse_event(up_flag(b), screen)});
    ok = ok && wait_state(button_vk(b), false);
    release_modifiers(mods);
    return ok;
}

bool double_click(POINT screen, unsigned mods) {
    if (!move_to(screen)) return false;
    bool ok = press_modifiers(mods);
    // One batch: the four events get one time stamp, well inside
    // GetDoubleClickTime, and one point, inside SM_CXDOUBLECLK/SM_CYDOUBLECLK.
    INPUT down = mouse_event(MOUSEEVENTF_LEFTDOWN, screen);
    INPUT up = mouse_event(MOUSEEVENTF_LEFTUP, screen);
    ok = ok && send({down, up, down, up});
    ok = ok && wait_state(VK_LBUTTON, false);
    release_modifiers(mods);
    return ok;
}

bool key(WORD vk, unsigned mods) {
    bool ok = press_modifiers(mods);
    ok = ok && send({key_event(vk, false), key_event(vk, true)});
    ok = ok && wait_state(vk, false);
    release_modifiers(mods);
    return ok;
}

bool type_text(std::string_view text) {
    for (char c : text) {
        SHORT scan = VkKeyScanA(c);
        if (scan == -1) return false;
        unsigned mods = 0;
        if (scan & 0x100) mods |= mod_shift;
        if (scan & 0x200) mods |= mod_ctrl;
        if (scan & 0x400) mods |= mod_alt;
        if (!key(static_cast<WORD>(scan & 0xFF), mods)) return false;
    }
    return true;
}

bool hold_button(POINT screen, Button b) { return move_to(screen) && press(b); }

Process start_program_holding(POINT screen, Button b, std::string_view file_in_bin,
                              std::string_view args, const std::string& work_dir) {
    if (!hold_button(screen, b)) return Process::failed(ERROR_GEN_FAILURE);
    return start_program(file_in_bin, args, work_dir);
}

void release_all_input() {
    for (Button b : std::set<Button>(held_buttons)) release(b);
    for (WORD vk : std::set<WORD>(held_keys)) key_up(vk);
    // Whatever else is still down (a test that sent input by hand) goes too.
    for (Button b : {Button::Left, Button::Right})
        if (is_down(button_vk(b))) release(b);
    for (WORD vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
        if (is_down(vk)) key_up(vk);
}

}  // namespace winlib
