// The menu window: one procedure for both modes. Larger cases live in the
// On... functions below it; the decisions and the arithmetic are in the
// portable core.
#include "menu/menu_window.h"

#include <dde.h>
#include <shellapi.h>
#include <windowsx.h>

#include "common/menu_settings.h"
#include "common/profile_win32.h"
#include "menu/appprops_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/menu_input_win32.h"
#include "menu/paint_win32.h"
#include "resources/resource.h"

namespace vimbrel {

namespace {

Rect window_rect_of(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// The creation parameter is the menu name; the record lives until the
// window's last message.
LRESULT OnNcCreate(HWND hwnd, const CREATESTRUCTA* cs, WPARAM wp, LPARAM lp) {
    auto* w = new MenuWindow;
    w->hwnd = hwnd;
    w->menu_name = static_cast<const char*>(cs->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    return DefWindowProcA(hwnd, WM_NCCREATE, wp, lp);
}

LRESULT OnCreate(MenuWindow& w) {
    const SectionEntries section = Win32Profile(vimbrel_ini).read_section(w.menu_name);
    const SectionView menu(section);
    w.input.count = clamp_icon_count(menu.integer("NumIcons", 0));
    w.input.direction = normalize_direction(menu.integer("Expand", expand_left));
    w.input.sticky = g_app.sticky != 0;
    w.normal_bitmap = LoadBitmapA(g_app.instance, MAKEINTRESOURCEA(IDB_NORMAL));
    start_menu_input(w);
    g_app.menu_window = w.hwnd;
    start_caption_help(w);
    // Placed before the window is first shown: moving the shown window
    // costs a few milliseconds more under Wine, and without borders the
    // copy of what lies below is taken before the window covers it.
    place_menu_window(w);
    return 0;
}

void OnNcDestroy(HWND hwnd, MenuWindow* w) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    if (!w) return;
    if (w->normal_bitmap) DeleteObject(w->normal_bitmap);
    if (w->selection_bitmap) DeleteObject(w->selection_bitmap);
    if (w->backdrop) DeleteObject(w->backdrop);
    if (w->launch.icon) DestroyIcon(w->launch.icon);
    if (w->launch.process) CloseHandle(w->launch.process);
    if (g_app.menu_window == hwnd) g_app.menu_window = nullptr;
    delete w;
}

}  // namespace

std::string menu_window_title(std::string_view menu_name) {
    std::string title = "Vimbrel menu: \"";
    title += menu_name;
    title += '"';
    return title;
}

bool register_menu_class(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = menu_window_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAIN));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = menu_class_name;
    return RegisterClassA(&wc) != 0;
}

MenuWindow* menu_window_of(HWND hwnd) {
    return reinterpret_cast<MenuWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

void move_menu_window(MenuWindow& w, const Rect& r) {
    if (!g_app.icon_borders) take_backdrop(w, r);
    const UINT redraw = g_app.icon_borders ? 0 : SWP_NOREDRAW;
    SetWindowPos(w.hwnd, nullptr, r.left, r.top, r.width, r.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | redraw);
    // Without borders nothing is erased: the icons are painted over what
    // lies below the window.
    if (!g_app.icon_borders) InvalidateRect(w.hwnd, nullptr, FALSE);
}

void place_menu_window(MenuWindow& w) {
    const SectionEntries section = Win32Profile(vimbrel_ini).read_section(w.menu_name);
    const SectionView menu(section);
    const Point origin{menu.integer("OriginX", 0), menu.integer("OriginY", 0)};
    move_menu_window(w, place_window(origin, w.input.count, w.input.direction));
}

void resize_menu_window(MenuWindow& w, Resize how) {
    move_menu_window(w, resize_by_one_cell(window_rect_of(w.hwnd), how, w.input.direction));
}

LRESULT CALLBACK menu_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) return OnNcCreate(hwnd, reinterpret_cast<CREATESTRUCTA*>(lp), wp, lp);
    MenuWindow* w = menu_window_of(hwnd);
    if (!w) return DefWindowProcA(hwnd, msg, wp, lp);

    switch (msg) {
    case WM_CREATE:
        return OnCreate(*w);
    case WM_ERASEBKGND:
        // Without borders the window shows what lies below it.
        if (!g_app.icon_borders) return 1;
        break;
    case WM_PAINT:
        paint_menu_window(*w);
        return 0;
    case WM_TIMER:
        if (wp == caption_timer_id && w->input.mode == MenuMode::Normal) {
            caption_help_on_timer(*w);
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (w->input.mode == MenuMode::Normal &&
            caption_help_on_mouse_move(*w, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}))
            return 0;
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
    case WM_SYSCOLORCHANGE:
        ctl3d_color_change(g_app.ctl3d);
        return 0;
    case WM_CLOSE:
        if (w->waits > 0) {
            w->close_requested = true;
            return 0;
        }
        // A program just started may still be fetching its properties.
        if (w->input.mode == MenuMode::Normal) {
            WaitScope busy(*w);
            appprops_close_wait(*w);
        }
        break;
    case WM_DDE_INITIATE:
        if (w->input.mode == MenuMode::Normal)
            appprops_initiate(*w, reinterpret_cast<HWND>(wp), lp);
        break;
    case WM_DDE_REQUEST:
        if (w->input.mode == MenuMode::Normal)
            appprops_request(*w, reinterpret_cast<HWND>(wp), lp);
        else
            appprops_ignore_request(lp);
        break;
    case WM_DDE_TERMINATE:
        if (w->input.mode == MenuMode::Normal) appprops_terminate(*w, reinterpret_cast<HWND>(wp));
        break;
    case WM_DESTROY:
        stop_menu_input(*w);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        OnNcDestroy(hwnd, w);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace vimbrel
