#include "menu/caption_help_win32.h"

#include <string>

#include "common/menu_settings.h"
#include "common/profile_win32.h"
#include "menu/caption_help.h"
#include "menu/geometry.h"
#include "menu/menu_input.h"
#include "resources/resource.h"

namespace vimbrel {

namespace {

constexpr char label_class[] = "VLTag";
constexpr COLORREF label_colour = RGB(255, 255, 127);
// The text starts 2 pixels in from the label's left edge.
constexpr int text_left = 2;

std::string* label_text(HWND label) {
    return reinterpret_cast<std::string*>(GetWindowLongPtrA(label, GWLP_USERDATA));
}

void paint_label(HWND label) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(label, &ps);
    RECT client;
    GetClientRect(label, &client);
    // One opaque text output both fills the label and writes the text.
    SetBkColor(dc, label_colour);
    const std::string* text = label_text(label);
    ExtTextOutA(dc, text_left, 0, ETO_OPAQUE | ETO_CLIPPED, &client, text ? text->data() : "",
                text ? static_cast<UINT>(text->size()) : 0, nullptr);
    EndPaint(label, &ps);
}

LRESULT CALLBACK label_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        const char* text = static_cast<const char*>(create->lpCreateParams);
        auto* copy = new std::string(text ? text : "");
        if (copy->size() > max_caption_text) copy->resize(max_caption_text);
        SetWindowLongPtrA(label, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(copy));
        return 0;
    }
    case WM_PAINT:
        paint_label(label);
        return 0;
    case WM_CLOSE:
        // The slot is free before the window goes; the default destroys it.
        if (g_app.caption_window == label) g_app.caption_window = nullptr;
        break;
    case WM_DESTROY:
        // Destroyed without a close (the instance ending): never leave the
        // slot pointing at a dead window, or no label would come again.
        if (g_app.caption_window == label) g_app.caption_window = nullptr;
        break;
    case WM_NCDESTROY:
        delete label_text(label);
        SetWindowLongPtrA(label, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcA(label, message, wparam, lparam);
}

void register_label_class() {
    WNDCLASSA existing;
    if (GetClassInfoA(g_app.instance, label_class, &existing)) return;
    WNDCLASSA wc{};
    wc.style = 0;
    wc.lpfnWndProc = label_proc;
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
    w.caption.delay =
        SectionView(g_app.preferences).integer("ShowDescriptions", default_caption_delay);
    if (w.caption.delay != 0) SetTimer(w.hwnd, caption_timer_id, caption_timer_period_ms, nullptr);
}

HWND create_caption_help(POINT anchor, int cell, std::string_view menu_name) {
    register_label_class();
    Win32Profile menus(vimbrel_ini);
    SectionEntries entries;
    if (cell >= 1) entries = menus.read_section(menu_name);
    const bool full_path = menus.read_int(preferences_section, "CaptionFullPathname", 0) != 0;
    const std::optional<std::string> text =
        caption_label_text(SectionView(entries), cell, full_path, config_caption());
    if (!text) return nullptr;

    HDC screen = GetDC(nullptr);
    SIZE size{};
    GetTextExtentPoint32A(screen, text->data(), static_cast<int>(text->size()), &size);
    ReleaseDC(nullptr, screen);
    const Rect r = caption_label_rect(
        {size.cx, size.cy}, {anchor.x, anchor.y},
        {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});

    // Created hidden and then shown without activation: a top-level window
    // shown the ordinary way takes the keyboard from the menu.
    HWND label = CreateWindowExA(0, label_class, "", WS_POPUP | WS_DISABLED | WS_BORDER, r.left,
                                 r.top, r.width, r.height, nullptr, nullptr, g_app.instance,
                                 const_cast<char*>(text->c_str()));
    if (label) ShowWindow(label, SW_SHOWNOACTIVATE);
    return label;
}

void close_caption_help() {
    if (g_app.caption_window && IsWindow(g_app.caption_window))
        SendMessageA(g_app.caption_window, WM_CLOSE, 0, 0);
}

void caption_help_on_timer(MenuWindow& w) {
    if (!caption_tick(w.caption, g_app.caption_window || g_app.caption_slot_taken)) return;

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
        if (!inside_menu(p, client.right, client.bottom)) return;
        cell = cell_at_point(p, w.input.count, w.input.direction);
        anchor = caption_pointer_anchor(p);
    } else {
        if (w.input.selection == no_selection) return;
        cell = w.input.selection;
        anchor = caption_keyboard_anchor(cell, w.input.count, w.input.direction);
    }
    POINT screen_anchor{anchor.x, anchor.y};
    ClientToScreen(w.hwnd, &screen_anchor);
    w.caption.last_pointer = {pointer.x, pointer.y};

    HWND active = GetActiveWindow();
    g_app.caption_window = create_caption_help(screen_anchor, cell, w.menu_name);
    if (active && GetActiveWindow() != active) SetActiveWindow(active);
}

bool caption_help_on_mouse_move(MenuWindow& w, POINT window_point) {
    if (!caption_mouse_moved(w.caption, {window_point.x, window_point.y})) return false;
    close_caption_help();
    return true;
}

void caption_help_on_key(MenuWindow& w) {
    caption_key_pressed(w.caption);
    close_caption_help();
}

}  // namespace vimbrel
