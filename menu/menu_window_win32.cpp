// The menu window: one procedure for both modes. Larger cases live in the
// on_... functions below it and in the handlers of the other pieces, which
// say themselves in which mode they answer; the decisions and the
// arithmetic are in the portable core.
#include "menu/menu_window_win32.h"

#include "common/callback_guard_win32.h"

#include <dde.h>
#include <shellapi.h>
#include <windowsx.h>

#include <utility>

#include "common/menu_settings.h"
#include "common/profile_scan_win32.h"
#include "common/settings_names.h"
#include "menu/accessible_win32.h"
#include "menu/properties_conversation_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/config_mode_win32.h"
#include "menu/menu_input_win32.h"
#include "menu/menu_place_win32.h"
#include "menu/paint_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

// The creation parameter is the MenuStart; the record lives until the
// window's last message, or after it until the last stretch that uses it
// has ended (RecordInUse).
LRESULT on_nc_create(HWND hwnd, const CREATESTRUCTA* cs, WPARAM wp, LPARAM lp) {
    auto* start = static_cast<MenuStart*>(cs->lpCreateParams);
    auto* w = new MenuWindow;
    w->hwnd = hwnd;
    w->menu_name = start->menu_name;
    w->icon_borders = start->icon_borders;
    w->input.sticky = start->sticky;
    w->opening_section.emplace(std::move(start->menu_section));
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    return DefWindowProcA(hwnd, WM_NCCREATE, wp, lp);
}

LRESULT on_create(MenuWindow& w, const CREATESTRUCTA* cs) {
    const SectionView& menu = *w.opening_section;
    w.input.count = clamp_icon_count(menu.integer(icon_count_key, 0));
    w.input.direction = normalize_direction(menu.integer(expand_key, expand_left));
    w.normal_bitmap.reset(LoadBitmapA(g_app.instance, MAKEINTRESOURCEA(IDB_NORMAL)));
    start_menu_input(w);
    start_caption_help(w);
    // With borders the window was made where it stands. Without them it is
    // placed before it is first shown, so that the copy of what lies below
    // is taken before the window covers it (moving the shown window would
    // also cost a few milliseconds more under Wine).
    if (w.icon_borders) {
        w.wanted = menu_window_rect(menu);
        w.input.desktop_icon = desktop_icon_in_window(
            w.wanted, static_cast<const MenuStart*>(cs->lpCreateParams)->shown, w.input.direction);
    } else {
        place_menu_window(w, menu);
    }
    return 0;
}

LRESULT on_close(MenuWindow& w) {
    const bool now = std::exchange(w.life.close_now, false);
    // Config mode has no conversation to wait for: the window goes at once,
    // and config mode, which holds the record, releases it.
    if (w.input.mode == MenuMode::Config) {
        DestroyWindow(w.hwnd);
        return 0;
    }
    // Inside a stretch that uses the record the close comes after it.
    if (w.life.in_use > 0 && !now) {
        w.life.close_requested = true;
        return 0;
    }
    // A program just started may still be fetching its properties. The
    // record goes as this stretch ends, after the window.
    RecordInUse closing(w);
    conversation_close_wait(w);
    DestroyWindow(w.hwnd);
    return 0;
}

void on_destroy(MenuWindow& w) {
    stop_menu_input(w);
    revoke_drop_target(w);
    // The label is a top-level window of its own and would outlive the menu.
    close_caption_help(w);
    PostQuitMessage(0);
}

void on_nc_destroy(HWND hwnd, MenuWindow* w) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    // A stretch that still uses the record deletes it as the outermost ends.
    if (w->life.in_use > 0) {
        w->life.window_gone = true;
        return;
    }
    delete w;
}

// Another instance has added icons to this menu: the count in memory,
// which a later change would write back, becomes the file's. The paint
// reads the order itself.
void on_icons_added(MenuWindow& w) {
    const SectionView menu(read_profile_section(vimbrel_ini, w.menu_name));
    w.input.count = clamp_icon_count(menu.integer(icon_count_key, 0));
    if (w.input.selection > w.input.count) w.input.selection = no_selection;
    place_menu_window(w, menu);
    InvalidateRect(w.hwnd, nullptr, TRUE);
}

// The class icon is given once the first picture is out: loading it costs
// about 1.5 ms under Wine, which the picture need not wait for, and nothing
// shows it before then (the menu has no caption; a task list shows it at
// most a frame later). Painted pixels reach the screen only when the thread
// next waits for messages (measured under Wine), so the icon waits for a
// timer rather than following the paint in the same dispatch; the first
// paint's icon files are closed then too.
constexpr UINT_PTR after_picture_timer_id = 42;

void after_first_picture_soon(const MenuWindow& w) {
    if (!g_app.class_icon_given || !w.first_paint_files.empty())
        SetTimer(w.hwnd, after_picture_timer_id, USER_TIMER_MINIMUM, nullptr);
}

bool after_first_picture(MenuWindow& w, WPARAM timer) {
    if (timer != after_picture_timer_id) return false;
    KillTimer(w.hwnd, after_picture_timer_id);
    w.first_paint_files.clear();
    if (g_app.class_icon_given) return true;
    g_app.class_icon_given = true;
    SetClassLongPtrA(
        w.hwnd, GCLP_HICON,
        reinterpret_cast<LONG_PTR>(LoadIconA(g_app.instance, MAKEINTRESOURCEA(IDI_MAIN))));
    return true;
}

// The drop target, too, waits for the first picture: registering it loads
// ole32 and initializes OLE for the thread (see menu_input_win32.h).
constexpr UINT_PTR drop_target_timer_id = 43;

void drop_target_soon(MenuWindow& w) {
    if (w.painted) return;
    w.painted = true;
    if (accepts_drops(w.input)) SetTimer(w.hwnd, drop_target_timer_id, USER_TIMER_MINIMUM, nullptr);
}

bool settle_drop_target_now(MenuWindow& w, WPARAM timer) {
    if (timer != drop_target_timer_id) return false;
    KillTimer(w.hwnd, drop_target_timer_id);
    settle_drop_target(w);
    return true;
}

}  // namespace

bool register_menu_class(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = menu_window_proc;
    wc.hInstance = instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = menu_class_name;
    return RegisterClassA(&wc) != 0;
}

LRESULT CALLBACK menu_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (msg == WM_NCCREATE) return on_nc_create(hwnd, reinterpret_cast<CREATESTRUCTA*>(lp), wp, lp);
    MenuWindow* w = menu_window_of(hwnd);
    if (!w) return DefWindowProcA(hwnd, msg, wp, lp);

    switch (msg) {
    case WM_CREATE:
        return on_create(*w, reinterpret_cast<const CREATESTRUCTA*>(lp));
    case WM_ERASEBKGND:
        // Without borders the window shows what lies below it.
        if (!w->icon_borders) return 1;
        break;
    case WM_PAINT:
        paint_menu_window(*w);
        after_first_picture_soon(*w);
        drop_target_soon(*w);
        return 0;
    case WM_TIMER:
        if (after_first_picture(*w, wp)) return 0;
        if (settle_drop_target_now(*w, wp)) return 0;
        if (caption_help_on_timer(*w, wp)) return 0;
        break;
    case WM_MOUSEMOVE:
        if (config_on_mouse_move(*w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return 0;
        if (caption_help_on_mouse_move(*w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return 0;
        break;
    case WM_SETCURSOR:
        if (config_on_set_cursor(*w)) return TRUE;
        break;
    case WM_CAPTURECHANGED:
        config_on_capture_lost(*w);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return input_on_button(*w, msg, wp, lp);
    case msg_hook_left_down:
    case msg_hook_right_down:
    case msg_hook_left_up:
        input_on_hook_message(*w, msg, wp, lp);
        return 0;
    case WM_KEYDOWN:
        return input_on_key(*w, wp, lp);
    case WM_SYSKEYDOWN:
        return input_on_system_key(*w, wp, lp);
    case WM_DROPFILES:
        input_on_drop_files(*w, reinterpret_cast<HDROP>(wp));
        return 0;
    case msg_files_dropped:
        input_on_files_dropped(*w);
        return 0;
    case msg_icons_added:
        on_icons_added(*w);
        return 0;
    case WM_SYSCOLORCHANGE:
        ctl3d_color_change(g_app.ctl3d);
        return 0;
    case WM_GETOBJECT:
        if (LRESULT r = accessible_on_get_object(*w, wp, lp)) return r;
        break;
    case WM_CLOSE:
        return on_close(*w);
    case WM_DDE_INITIATE:
        conversation_on_initiate(*w, reinterpret_cast<HWND>(wp), lp);
        break;
    case WM_DDE_REQUEST:
        conversation_on_request(*w, reinterpret_cast<HWND>(wp), lp);
        break;
    case WM_DDE_TERMINATE:
        conversation_on_terminate(*w, reinterpret_cast<HWND>(wp));
        break;
    case WM_DESTROY:
        on_destroy(*w);
        return 0;
    case WM_NCDESTROY:
        on_nc_destroy(hwnd, w);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
} catch (...) {
    return window_message_failed(hwnd, msg, wp, lp);
}

}  // namespace vimbrel
