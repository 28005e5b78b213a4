#include "common/dialog_win32.h"

#include <string>
#include <vector>

#include "common/dialog_fit.h"
#include "common/help_win32.h"

namespace vimbrel {

namespace {

// How the platform's controls place their text, in pixels at 96 dots per
// inch: a check box's or radio button's glyph is 13 wide and its text starts
// 4 after it, with one more for the focus rectangle drawn around the text; a
// group box's caption starts 8 in from its edge (and keeps as much at the
// other end); a push button's text stays inside its 2-pixel edge and one
// pixel more.
constexpr int glyph_width = 13;
constexpr int glyph_gap = 4;
constexpr int focus_frame = 1;
constexpr int caption_indent = 8;
constexpr int button_edge = 2;

// The spaces kept when controls move, in dialog units (FitSpacing): 2 across
// between neighbours, and a margin to the dialog's edge of 3 at least and,
// across, 6 at most, a template's usual margin.
constexpr int gap_units = 2;
constexpr int margin_min_units = 3;
constexpr int margin_keep_units = 6;

Extent extent(HDC dc, const std::string& text, UINT flags, int width) {
    RECT r{0, 0, width, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, flags | DT_CALCRECT);
    return {r.right - r.left, r.bottom - r.top};
}

bool is_class(HWND control, const char* name) {
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

// What one control's text needs, measured in its own font.
FitControl measure(HWND control, HDC dc, const Box& box) {
    FitControl c;
    c.box = box;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    const auto px = [dpi](int at_96) { return MulDiv(at_96, dpi, 96); };
    const bool is_static = is_class(control, "Static");
    if (!is_static && !is_class(control, "Button")) return c;

    if (is_static) {
        const LONG type = style & SS_TYPEMASK;
        if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME ||
            type == SS_ETCHEDFRAME) {
            c.kind = FitKind::container;
            return c;
        }
        const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        if (!wraps && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return c;
        const std::string text = window_text(control);
        if (text.empty()) return c;
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
        const UINT flags = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        c.one_line = extent(dc, text, flags, 0);
        if (wraps) {
            c.kind = FitKind::text;
            c.wrapped = extent(dc, text, flags | DT_WORDBREAK, box.width());
            c.line_height = tm.tmHeight;
        } else {
            c.kind = FitKind::line;
        }
        if (old) SelectObject(dc, old);
        return c;
    }

    if (style & (BS_BITMAP | BS_ICON)) return c;  // a picture, no text
    const LONG type = style & BS_TYPEMASK;
    const std::string text = window_text(control);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    const Extent e = text.empty() ? Extent{} : extent(dc, text, DT_SINGLELINE, 0);
    if (old) SelectObject(dc, old);
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        if (text.empty()) return c;
        c.kind = FitKind::line;
        c.one_line = {e.width + 2 * px(button_edge + 1), e.height + 2 * px(button_edge)};
        return c;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (text.empty()) return c;
        c.kind = FitKind::line;
        c.one_line = {px(glyph_width - 1) + 1 + px(glyph_gap) + e.width + px(focus_frame),
                      e.height};
        return c;
    case BS_GROUPBOX:
        c.kind = FitKind::container;
        if (!text.empty()) c.one_line = {e.width + 2 * px(caption_indent), 0};
        return c;
    }
    return c;
}

}  // namespace

void fit_dialog_to_font(HWND dialog) {
    std::vector<HWND> windows;
    std::vector<FitControl> controls;
    HDC dc = GetDC(dialog);
    if (!dc) return;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        windows.push_back(w);
        controls.push_back(measure(w, dc, {r.left, r.top, r.right, r.bottom}));
    }
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);

    RECT units{gap_units, margin_min_units, margin_keep_units, margin_min_units};
    MapDialogRect(dialog, &units);
    const FitSpacing spacing{units.left, units.top, units.right, units.bottom};
    RECT client;
    GetClientRect(dialog, &client);
    const DialogFit fit = fit_dialog(controls, client.right, client.bottom, spacing);
    if (!fit.changed) return;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const Box& b = fit.boxes[i];
        if (b == controls[i].box) continue;
        SetWindowPos(windows[i], nullptr, b.left, b.top, b.width(), b.height(),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (fit.client_width != client.right || fit.client_height != client.bottom) {
        RECT frame;
        GetWindowRect(dialog, &frame);
        SetWindowPos(dialog, nullptr, 0, 0,
                     frame.right - frame.left + fit.client_width - client.right,
                     frame.bottom - frame.top + fit.client_height - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool shared_dialog_message(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, const DialogHelp* help) {
    switch (msg) {
    case WM_INITDIALOG:
        fit_dialog_to_font(dialog);
        // The dialog manager focuses a control of the dialog before showing
        // it, which activates the hidden dialog. Under Wine, when no window
        // of this thread is the foreground window then (the dialog is the
        // program's first window), the dialog is told that it is inactive
        // and keeps an inactive caption once it has become the foreground
        // window. Taking the foreground first, as DS_SETFOREGROUND does on
        // Windows, makes the activation an active one.
        if (GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != GetCurrentThreadId())
            SetForegroundWindow(dialog);
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        return false;
    case WM_HELP:
        // F1, wherever the focus is in the dialog: the controls pass it up.
        if (!help) return false;
        open_help(dialog, help->file, help->context);
        return true;
    case WM_COMMAND:
        if (!help || LOWORD(wp) != help->button || HIWORD(wp) != BN_CLICKED) return false;
        open_help(dialog, help->file, help->context);
        return true;
    }
    return false;
}

INT_PTR detail::run_dialog_box(int template_id, HWND owner, DLGPROC procedure, void* record) {
    // The resources are the program's own, whichever module runs the code.
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(template_id), owner,
                           procedure, reinterpret_cast<LPARAM>(record));
}

}  // namespace vimbrel
