#include "menu/caption_help_win32.h"

#include "common/callback_guard_win32.h"

#include <string>

#include "common/menu_settings.h"
#include "common/settings_names.h"
#include "common/profile_scan_win32.h"
#include "menu/caption_help.h"
#include "menu/geometry.h"
#include "menu/menu_input.h"
#include "menu/screen_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr char label_class[] = "VLTag";
constexpr COLORREF label_colour = RGB(255, 255, 127);
// The text starts 2 pixels in from the label's left edge.
constexpr int text_left = 2;

// What a label keeps: its text, and the menu window whose slot it holds.
struct Label {
    std::string text;
    HWND menu = nullptr;
};

Label* label_of(HWND label) {
    return reinterpret_cast<Label*>(GetWindowLongPtrA(label, GWLP_USERDATA));
}

// The label is going: its menu's slot is free again.
void free_slot(HWND label) {
    const Label* l = label_of(label);
    MenuWindow* w = l ? menu_window_of(l->menu) : nullptr;
    if (w && w->caption_window == label) w->caption_window = nullptr;
}

// What create_caption_help hands the label it creates.
struct LabelStart {
    const std::string* text;
    HWND menu;
};

void paint_label(HWND label) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(label, &ps);
    RECT client;
    GetClientRect(label, &client);
    // One opaque text output both fills the label and writes the text.
    SetBkColor(dc, label_colour);
    const Label* l = label_of(label);
    ExtTextOutA(dc, text_left, 0, ETO_OPAQUE | ETO_CLIPPED, &client, l ? l->text.data() : "",
                l ? static_cast<UINT>(l->text.size()) : 0, nullptr);
    EndPaint(label, &ps);
}

LRESULT CALLBACK label_window_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) noexcept try {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        const auto* start = static_cast<const LabelStart*>(create->lpCreateParams);
        auto* l = new Label{*start->text, start->menu};
        if (l->text.size() > max_caption_text) l->text.resize(max_caption_text);
        SetWindowLongPtrA(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(l));
        return 0;
    }
    case WM_PAINT:
        paint_label(label);
        return 0;
    case WM_CLOSE:
        // The slot is free before the window goes; the default destroys it.
        free_slot(label);
        break;
    case WM_DESTROY:
        // Destroyed without a close (the instance ending): never leave the
        // slot pointing at a dead window, or no label would come again.
        free_slot(label);
        break;
    case WM_NCDESTROY:
        delete label_of(label);
        SetWindowLongPtrA(label, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcA(label, message, wparam, lparam);
} catch (...) {
    return window_message_failed(label, message, wparam, lparam);
}

void register_label_class() {
    WNDCLASSA existing;
    if (GetClassInfoA(g_app.instance, label_class, &existing)) return;
    WNDCLASSA wc{};
    wc.style = 0;
    wc.lpfnWndProc = label_window_proc;
    wc.hInstance = g_app.instance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = label_class;
    RegisterClassA(&wc);
}

std::string config_caption() {
    char text[max_caption_text + 1] = "";
    LoadStringA(g_app.instance, IDS_CONFIGURE, text, sizeof text);
    return text;
}

}  // namespace

void start_caption_help(MenuWindow& w) {
    w.caption.delay = g_app.preferences.integer(show_descriptions_key, default_caption_delay);
    if (w.caption.delay != 0) SetTimer(w.hwnd, caption_timer_id, caption_timer_period_ms, nullptr);
}

HWND create_caption_help(const MenuWindow& w, POINT anchor, int cell) {
    register_label_class();
    ScanProfile menus(vimbrel_ini);
    SectionEntries entries;
    if (cell >= 1) entries = menus.read_section(w.menu_name);
    const bool full_path = menus.read_int(preferences_section, caption_full_pathname_key, 0) != 0;
    const std::optional<std::string> text =
        caption_label_text(SectionView(entries), cell, full_path, config_caption());
    if (!text) return nullptr;

    HDC screen = GetDC(nullptr);
    SIZE size{};
    GetTextExtentPoint32A(screen, text->data(), static_cast<int>(text->size()), &size);
    ReleaseDC(nullptr, screen);
    const Rect r = caption_label_rect({size.cx, size.cy}, {anchor.x, anchor.y},
                                      work_area_at({anchor.x, anchor.y}));

    // Created hidden and then shown without activation: a top-level window
    // shown the ordinary way takes the keyboard from the menu.
    LabelStart start{&*text, w.hwnd};
    HWND label =
        CreateWindowExA(0, label_class, "", WS_POPUP | WS_DISABLED | WS_BORDER, r.left, r.top,
                        r.width, r.height, nullptr, nullptr, g_app.instance, &start);
    if (label) ShowWindow(label, SW_SHOWNOACTIVATE);
    return label;
}

void close_caption_help(MenuWindow& w) {
    if (w.caption_window && IsWindow(w.caption_window))
        SendMessageA(w.caption_window, WM_CLOSE, 0, 0);
    w.caption_window = nullptr;
}

bool caption_help_on_timer(MenuWindow& w, WPARAM id) {
    if (id != caption_timer_id || w.input.mode != MenuMode::Normal) return false;
    // A hidden menu (a launch's error box is up) shows no label beside it.
    const bool blocked = w.caption_window || w.caption_slot_taken || !IsWindowVisible(w.hwnd);
    if (!caption_tick(w.caption, blocked)) return true;

    POINT pointer;
    GetCursorPos(&pointer);
    ScreenToClient(w.hwnd, &pointer);
    int cell = 0;
    Point anchor;
    if (w.caption.source == CaptionSource::Pointer) {
        RECT client;
        GetClientRect(w.hwnd, &client);
        const Point p{pointer.x, pointer.y};
        // Outside: the count goes on growing until the next move resets it.
        if (!inside_menu(p, client.right, client.bottom)) return true;
        cell = cell_at_point(p, w.input.count, w.input.direction);
        anchor = caption_pointer_anchor(p);
    } else {
        if (w.input.selection == no_selection) return true;
        cell = w.input.selection;
        anchor = caption_keyboard_anchor(cell, w.input.count, w.input.direction);
    }
    POINT screen_anchor{anchor.x, anchor.y};
    ClientToScreen(w.hwnd, &screen_anchor);
    w.caption.last_pointer = {pointer.x, pointer.y};

    HWND active = GetActiveWindow();
    w.caption_window = create_caption_help(w, screen_anchor, cell);
    if (active && GetActiveWindow() != active) SetActiveWindow(active);
    return true;
}

bool caption_help_on_mouse_move(MenuWindow& w, POINT window_point) {
    if (w.input.mode != MenuMode::Normal) return false;
    if (!caption_mouse_moved(w.caption, {window_point.x, window_point.y})) return false;
    close_caption_help(w);
    return true;
}

void caption_help_on_key(MenuWindow& w) {
    if (w.input.mode != MenuMode::Normal) return;
    caption_key_pressed(w.caption);
    close_caption_help(w);
}

}  // namespace vimbrel
