#include "menu/screen_win32.h"

#include <cstring>
#include <optional>

#include "common/dialog_win32.h"

namespace vimbrel {

namespace {

Rect rect_of(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

Rect work_area_of_monitor(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // No monitor to ask (not on any platform this runs on): the screen.
    if (!monitor || !GetMonitorInfoA(monitor, &info))
        return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return rect_of(info.rcWork);
}

// The place and style of a dialog template of the program's resources, as
// windres writes it (DLGTEMPLATE) or an extended one (DLGTEMPLATEEX).
struct TemplatePlace {
    short x = 0;
    short y = 0;
    DWORD style = 0;
};

std::optional<TemplatePlace> read_template_place(int template_id) {
    const auto [bytes, size] = template_bytes(template_id);
    if (!bytes) return std::nullopt;
    const auto word_at = [&](DWORD at) {
        WORD w;
        std::memcpy(&w, bytes + at, sizeof w);
        return w;
    };
    TemplatePlace t;
    DWORD x_at = 0;
    if (size >= 4 && word_at(0) == 1 && word_at(2) == 0xFFFF) {
        // dlgVer, signature, helpID, exStyle, style, cDlgItems, x, y
        if (size < 22) return std::nullopt;
        std::memcpy(&t.style, bytes + 12, sizeof t.style);
        x_at = 18;
    } else {
        // style, dwExtendedStyle, cdit, x, y
        if (size < 14) return std::nullopt;
        std::memcpy(&t.style, bytes, sizeof t.style);
        x_at = 10;
    }
    std::memcpy(&t.x, bytes + x_at, sizeof t.x);
    std::memcpy(&t.y, bytes + x_at + 2, sizeof t.y);
    return t;
}

// Where the template puts the dialog's window: its place, in the dialog's
// own units, is that of the client area, counted from the owner's client
// area (from the screen's corner without owner or with DS_ABSALIGN).
std::optional<Rect> template_window_rect(HWND dialog, int template_id) {
    const std::optional<TemplatePlace> t = read_template_place(template_id);
    if (!t) return std::nullopt;
    RECT units{t->x, t->y, t->x, t->y};
    if (!MapDialogRect(dialog, &units)) return std::nullopt;
    POINT client{units.left, units.top};
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner && !(t->style & DS_ABSALIGN)) ClientToScreen(owner, &client);
    const Rect now = window_rect(dialog);
    POINT client_now{0, 0};
    ClientToScreen(dialog, &client_now);
    return Rect{client.x - (client_now.x - now.left), client.y - (client_now.y - now.top),
                now.width, now.height};
}

void place_dialog(HWND dialog, const Rect& wanted, const Rect& work) {
    const Rect now = window_rect(dialog);
    const Rect to = dialog_place(wanted, now, work);
    if (to.left == now.left && to.top == now.top) return;
    SetWindowPos(dialog, nullptr, to.left, to.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

Rect window_rect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return rect_of(r);
}

Rect work_area_at(Point p) {
    return work_area_of_monitor(MonitorFromPoint({p.x, p.y}, MONITOR_DEFAULTTONEAREST));
}

Rect work_area_of(HWND window) {
    return work_area_of_monitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

void keep_dialog_by_its_owner(HWND dialog, int template_id) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    const Rect work = work_area_of(owner ? owner : dialog);
    const std::optional<Rect> wanted = template_window_rect(dialog, template_id);
    place_dialog(dialog, wanted ? *wanted : window_rect(dialog), work);
}

void show_dialog_on(HWND dialog, int template_id, const Rect& work) {
    const std::optional<Rect> wanted = template_window_rect(dialog, template_id);
    place_dialog(dialog,
                 same_place_in(wanted ? *wanted : window_rect(dialog), work_area_at({0, 0}), work),
                 work);
}

}  // namespace vimbrel
