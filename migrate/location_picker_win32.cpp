#include "migrate/location_picker_win32.h"

#include "common/callback_guard_win32.h"

#include <windowsx.h>

#include "common/dialog_win32.h"
#include "migrate/help.h"
#include "resources/vlmigrat/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp picker_help{migrate_help::file, migrate_help::new_menu, 0};

// Where the pointer is put when the picker opens, in its client area.
constexpr POINT start_point{100, 60};

// A press beside the picker, seen by the mouse hook: its screen point.
constexpr UINT msg_press_beside = WM_APP + 1;

struct LocationPickerDialog {
    POINT* point;
    HCURSOR previous_cursor = nullptr;
};

// Windows brings a press anywhere on the screen to the window that holds the
// capture; Wine does not bring one made on the X display beside the window.
// A low-level mouse hook sees every press on both: it takes a press beside
// the picker (so no window below gets it either) and hands it on, and leaves
// presses on the picker to the capture, so that each is acted on once.
// Releases pass: discarding one would leave the button down.
HHOOK g_hook = nullptr;
HWND g_picker = nullptr;

LRESULT CALLBACK mouse_hook(int code, WPARAM wp, LPARAM lp) noexcept try {
    if (code == HC_ACTION && g_picker && wp == WM_LBUTTONDOWN && IsWindowEnabled(g_picker)) {
        const auto* m = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
        RECT r;
        GetWindowRect(g_picker, &r);
        if (!PtInRect(&r, m->pt)) {
            PostMessageA(g_picker, msg_press_beside, 0, MAKELPARAM(m->pt.x, m->pt.y));
            return 1;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
} catch (...) {
    return hook_failed(code, wp, lp);
}

void set_point(HWND dialog, LocationPickerDialog& p, POINT screen) {
    SetDlgItemInt(dialog, IDC_LP_X, static_cast<UINT>(screen.x), TRUE);
    SetDlgItemInt(dialog, IDC_LP_Y, static_cast<UINT>(screen.y), TRUE);
    *p.point = screen;
    enable_control(dialog, IDOK, true);
}

HCURSOR picker_cursor() {
    return LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_PICKER));
}

void on_init(HWND dialog, LocationPickerDialog& p) {
    POINT at = start_point;
    ClientToScreen(dialog, &at);
    SetCursorPos(at.x, at.y);
    p.previous_cursor = SetCursor(picker_cursor());
    SetCapture(dialog);
    g_picker = dialog;
    if (!g_hook) g_hook = SetWindowsHookExA(WH_MOUSE_LL, mouse_hook, GetModuleHandleA(nullptr), 0);
}

void on_press(HWND dialog, LocationPickerDialog& p, WPARAM wp, LPARAM lp) {
    POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    HWND child = ChildWindowFromPoint(dialog, at);
    if (child && (child == GetDlgItem(dialog, IDOK) || child == GetDlgItem(dialog, IDCANCEL))) {
        // The button works as under a normal click: it gets the press, in
        // its own coordinates, and then the release. OK is disabled until a
        // point is set, and a disabled button takes no click.
        if (!IsWindowEnabled(child)) return;
        ReleaseCapture();
        MapWindowPoints(dialog, child, &at, 1);
        SendMessageA(child, WM_LBUTTONDOWN, wp, MAKELPARAM(at.x, at.y));
        return;
    }
    ClientToScreen(dialog, &at);
    set_point(dialog, p, at);
}

INT_PTR CALLBACK location_picker_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &picker_help)) return TRUE;
    LocationPickerDialog* p = dialog_record<LocationPickerDialog>(dialog);
    if (!p) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        on_init(dialog, *p);
        return TRUE;
    case WM_MOUSEMOVE:
        SetCursor(picker_cursor());
        if (GetCapture() != dialog) SetCapture(dialog);
        return TRUE;
    case WM_LBUTTONDOWN:
        on_press(dialog, *p, wp, lp);
        return TRUE;
    case msg_press_beside:
        set_point(dialog, *p, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) end_dialog(dialog, LocationPickerResult::Picked);
        if (LOWORD(wp) == IDCANCEL) end_dialog(dialog, LocationPickerResult::Cancel);
        return TRUE;
    case WM_DESTROY:
        if (g_hook) UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
        g_picker = nullptr;
        ReleaseCapture();
        SetCursor(p->previous_cursor);
        return TRUE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

LocationPickerResult run_location_picker_dialog(HWND owner, POINT& point) {
    LocationPickerDialog p{&point};
    return run_dialog<LocationPickerResult>(IDD_LOCATION, owner, location_picker_dialog_proc, &p);
}

}  // namespace vimbrel
