#include "menu/menu_input_win32.h"

#include "common/callback_guard_win32.h"

#include <shellapi.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/drop_block_win32.h"
#include "common/drop_target_win32.h"
#include "common/help_win32.h"
#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_scan_win32.h"
#include "common/settings_names.h"
#include "common/shell_win32.h"
#include "menu/accessible_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/config_mode_win32.h"
#include "menu/help.h"
#include "menu/icon_properties_win32.h"
#include "menu/launch_rules.h"
#include "menu/launch_win32.h"
#include "menu/messages.h"
#include "menu/paint_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

// One menu window per instance: the hook is the program's, and so is the
// window it posts to.
HHOOK g_hook = nullptr;
HWND g_hook_window = nullptr;

Point point_of(LPARAM lp) {
    return {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
}

LPARAM lparam_of(POINT p) {
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x)),
                      static_cast<WORD>(static_cast<short>(p.y)));
}

LRESULT CALLBACK mouse_hook(int code, WPARAM wp, LPARAM lp) noexcept try {
    if (code == HC_ACTION && g_hook_window) {
        const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
        const MenuWindow* w = menu_window_of(g_hook_window);
        Button button = Button::Left;
        Press press = Press::Down;
        UINT post = 0;
        switch (wp) {
        case WM_LBUTTONDOWN:
            post = msg_hook_left_down;
            break;
        case WM_RBUTTONDOWN:
            post = msg_hook_right_down;
            button = Button::Right;
            break;
        case WM_LBUTTONUP:
            post = msg_hook_left_up;
            press = Press::Up;
            break;
        }
        if (w && post) {
            RECT r;
            GetWindowRect(g_hook_window, &r);
            HookView view;
            view.inside = PtInRect(&r, m->pt) != FALSE;
            view.holds_capture = GetCapture() == g_hook_window;
            view.enabled = IsWindowEnabled(g_hook_window) != FALSE;
            const HookUse use = hook_use(w->input, button, press, view);
            if (use != HookUse::Pass)
                PostMessageA(g_hook_window, post, static_cast<WPARAM>(m->time), lparam_of(m->pt));
            if (use == HookUse::Take) return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
} catch (...) {
    return hook_failed(code, wp, lp);
}

void install_hook(HWND hwnd) {
    g_hook_window = hwnd;
    if (!g_hook) g_hook = SetWindowsHookExA(WH_MOUSE_LL, mouse_hook, GetModuleHandleA(nullptr), 0);
}

void remove_hook() {
    if (g_hook) UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
}

void settle_hook(MenuWindow& w) {
    if (hook_wanted(w.input, GetCapture() == w.hwnd))
        install_hook(w.hwnd);
    else
        remove_hook();
}

void close_menu(MenuWindow& w) {
    HWND hwnd = w.hwnd;
    remove_hook();
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
}

// The hook stays out of the launch: the shell and the wait for the started
// program do not run this thread's messages, and a low-level hook that is
// not answered holds up the pointer of the whole desktop. The capture goes
// while the program is being made (under Wine its release costs half a
// millisecond, which the program need not wait for).
bool launch(MenuWindow& w, int cell, const std::string& dropped, bool release_capture = false) {
    remove_hook();
    if (!launch_icon(w, cell, dropped, release_capture)) return false;
    settle_hook(w);
    return true;
}

bool config_mode(MenuWindow& w) {
    remove_hook();
    if (!enter_config_mode(w)) return false;
    settle_hook(w);
    return true;
}

// The dialog goes without the hook: the menu gives up the capture for it,
// and with the menu disabled by the dialog the hook would pass every event
// (each still a round trip to this thread, the capture's release among
// them).
bool icon_properties(MenuWindow& w, int k) {
    remove_hook();
    if (!open_icon_properties(w, k)) return false;
    const AfterProperties after = after_icon_properties(w.input, k);
    if (after.redraw_cell) redraw_cell(w, k, w.normal_bitmap.get());
    if (after.recapture) SetCapture(w.hwnd);
    settle_hook(w);
    return true;
}

// The help viewer or the shell may run this thread's sent messages, a
// close among them, before the menu closes.
void help_then_close(MenuWindow& w) {
    RecordInUse busy(w);
    // No owner: the help outlives the menu, which closes right after.
    open_help(nullptr, help::file, help::menu_window);
    remove_hook();
    busy.close_at_end();
}

void show_selection(MenuWindow& w, const Decision& d) {
    if (d.old_cell != no_selection) redraw_cell(w, d.old_cell, w.normal_bitmap.get());
    if (!w.selection_bitmap)
        w.selection_bitmap.reset(LoadBitmapA(g_app.instance, MAKEINTRESOURCEA(IDB_SELECTION)));
    redraw_cell(w, d.cell, w.selection_bitmap.get());
    accessible_selection_moved(w, d.cell);
}

// Carries out a decision; false when the window has gone meanwhile.
bool carry_out(MenuWindow& w, const Decision& d) {
    if (d.action == Action::Launch) return launch(w, d.cell, {}, d.release_capture);
    // Without the hook first: under Wine the release makes a pointer move,
    // which a hook of this thread would have to answer.
    if (d.release_capture && GetCapture() == w.hwnd) {
        remove_hook();
        ReleaseCapture();
    }
    switch (d.action) {
    case Action::None:
    case Action::Default:
        break;
    case Action::Close:
        close_menu(w);
        return false;
    case Action::EnterConfig:
        return config_mode(w);
    case Action::Launch:
        break;  // above
    case Action::IconProperties:
        return icon_properties(w, d.cell);
    case Action::HelpThenClose:
        help_then_close(w);
        return false;
    case Action::MoveSelection:
        show_selection(w, d);
        break;
    }
    settle_hook(w);
    return true;
}

// Wide names in the program's code page, as the shell's ANSI query gives
// them; a name with a character the code page lacks is left out, since the
// stand-in character would name another file.
std::vector<std::string> narrow_names(const std::vector<std::u16string>& wide) {
    // A UTF-8 code page holds every name, and the call refuses the
    // question of a stand-in there.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    std::vector<std::string> names;
    for (const std::u16string& name : wide) {
        const std::wstring w(name.begin(), name.end());
        const int wn = static_cast<int>(w.size());
        BOOL lossy = FALSE;
        const int n = WideCharToMultiByte(CP_ACP, flags, w.data(), wn, nullptr, 0, nullptr,
                                          utf8 ? nullptr : &lossy);
        if (n <= 0 || lossy) continue;
        std::string narrow(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_ACP, flags, w.data(), wn, narrow.data(), n, nullptr, nullptr);
        names.push_back(std::move(narrow));
    }
    return names;
}

MouseEvent mouse_event(const MenuWindow& w, Button b, Press p, Point at, DWORD time) {
    RECT c;
    GetClientRect(w.hwnd, &c);
    MouseEvent e;
    e.button = b;
    e.press = p;
    e.point = at;
    e.width = c.right;
    e.height = c.bottom;
    e.time = time;
    return e;
}

// Files dropped at a point of the window (client coordinates), by either
// road, the drop already released.
void take_dropped_files(MenuWindow& w, const std::vector<std::string>& paths, Point at) {
    if (!accepts_drops(w.input)) return;
    if (w.input.mode == MenuMode::Config) {
        config_on_drop_files(w, paths, at);
        return;
    }

    RECT c;
    GetClientRect(w.hwnd, &c);
    const int cell = drop_target_cell(w.input, at, c.right, c.bottom);
    if (cell == 0) return;

    ScanProfile menus(vimbrel_ini);
    if (!icon_takes_drops(menus, w.menu_name, cell)) {
        show(w.hwnd, messages::no_drops);
        return;
    }
    launch(w, cell, build_dropped_list(paths));
}

std::vector<std::string> names_of(const DropBlock& block) {
    return block.wide ? narrow_names(block.wide_names) : block.names;
}

Point client_point(HWND hwnd, POINT screen) {
    ScreenToClient(hwnd, &screen);
    return {screen.x, screen.y};
}

// The drop target's questions (see menu_input_win32.h). The window may
// have gone while a caller still held the target.
bool menu_takes_drag(HWND hwnd, POINT screen) {
    const MenuWindow* w = menu_window_of(hwnd);
    if (!w) return false;
    RECT c;
    GetClientRect(hwnd, &c);
    const DragOver over = drag_over(w->input, client_point(hwnd, screen), c.right, c.bottom);
    if (over.answer != DragAnswer::IfIconTakes) return over.answer == DragAnswer::Take;
    ScanProfile menus(vimbrel_ini);
    return icon_takes_drops(menus, w->menu_name, over.cell);
}

void menu_files_dropped(HWND hwnd, HGLOBAL block, POINT screen) {
    MenuWindow* w = menu_window_of(hwnd);
    if (!w) return;
    const std::optional<DropBlock> drop = read_drop_handle(block);
    if (!drop) return;
    w->taken_drops.push_back({names_of(*drop), client_point(hwnd, screen)});
    PostMessageA(hwnd, msg_files_dropped, 0, 0);
}

constexpr FileDropRoutes menu_drop_routes{menu_takes_drag, menu_files_dropped};

}  // namespace

void start_menu_input(MenuWindow& w) {
    install_hook(w.hwnd);
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000) w.input.left = LeftPress::HeldAtOpen;
    w.input.single_click = g_app.preferences.integer(single_click_launch_key, 1) != 0;
    if (accepts_drops(w.input))
        drag_accept_files(w.hwnd, TRUE);
    else
        SetCapture(w.hwnd);
    settle_hook(w);
}

void stop_menu_input(MenuWindow& w) {
    remove_hook();
    if (g_hook_window == w.hwnd) g_hook_window = nullptr;
}

LRESULT input_on_button(MenuWindow& w, UINT msg, WPARAM wp, LPARAM lp) {
    Button b = Button::Left;
    Press p = Press::Down;
    switch (msg) {
    case WM_LBUTTONUP:
        p = Press::Up;
        break;
    case WM_LBUTTONDBLCLK:
        p = Press::DoubleClick;
        break;
    case WM_RBUTTONDOWN:
        b = Button::Right;
        break;
    case WM_RBUTTONUP:
        b = Button::Right;
        p = Press::Up;
        break;
    }
    // Config mode drags with the left button; a quick second press comes as
    // a double click and starts a drag as well.
    if (w.input.mode == MenuMode::Config && b == Button::Left) {
        config_on_left_button(w, p != Press::Up, point_of(lp));
        return 0;
    }
    const Decision d =
        on_mouse(w.input, mouse_event(w, b, p, point_of(lp), static_cast<DWORD>(GetMessageTime())));
    if (d.action == Action::Default) return DefWindowProcA(w.hwnd, msg, wp, lp);
    carry_out(w, d);
    return 0;
}

void input_on_hook_message(MenuWindow& w, UINT msg, WPARAM wp, LPARAM lp) {
    const Button b = msg == msg_hook_right_down ? Button::Right : Button::Left;
    const Press p = msg == msg_hook_left_up ? Press::Up : Press::Down;
    const Point screen = point_of(lp);
    POINT at{screen.x, screen.y};
    ScreenToClient(w.hwnd, &at);
    const Decision d =
        on_mouse(w.input, mouse_event(w, b, p, {at.x, at.y}, static_cast<DWORD>(wp)));
    // The hook posts only what normal mode answers; anything else is dropped.
    if (d.action != Action::Default) carry_out(w, d);
}

LRESULT input_on_key(MenuWindow& w, WPARAM wp, LPARAM lp) {
    caption_help_on_key(w);
    KeyEvent e;
    e.key = static_cast<unsigned>(wp);
    e.ctrl = GetKeyState(VK_CONTROL) < 0;
    e.shift = GetKeyState(VK_SHIFT) < 0;
    const Decision d = on_key(w.input, e);
    if (d.action == Action::Default) return DefWindowProcA(w.hwnd, WM_KEYDOWN, wp, lp);
    carry_out(w, d);
    return 0;
}

LRESULT input_on_system_key(MenuWindow& w, WPARAM wp, LPARAM lp) {
    const Decision d = on_system_key(w.input, static_cast<unsigned>(wp));
    if (d.action == Action::Default) return DefWindowProcA(w.hwnd, WM_SYSKEYDOWN, wp, lp);
    carry_out(w, d);
    return 0;
}

void input_on_drop_files(MenuWindow& w, HDROP drop) {
    // Anyone can post this message, with any value: nothing is touched
    // unless the window asked for drops and the value is a drop block of
    // this process.
    if (!accepts_drops(w.input)) return;
    const std::optional<DropBlock> block = read_drop_handle(drop);
    if (!block) return;
    // Released before anything else: the launch may close the window.
    drag_finish(drop);
    take_dropped_files(w, names_of(*block), {block->point.x, block->point.y});
}

void settle_drop_target(MenuWindow& w) {
    const bool want = w.painted && accepts_drops(w.input);
    if (want == file_drop_registered(w.hwnd)) return;
    if (want)
        register_file_drop(w.hwnd, menu_drop_routes);
    else
        revoke_file_drop(w.hwnd);
}

void revoke_drop_target(MenuWindow& w) { revoke_file_drop(w.hwnd); }

void input_on_files_dropped(MenuWindow& w) {
    if (w.taken_drops.empty()) return;
    const MenuWindow::TakenDrop drop = std::move(w.taken_drops.front());
    w.taken_drops.pop_front();
    take_dropped_files(w, drop.paths, drop.point);
}

}  // namespace vimbrel
