#include "common/dialog_win32.h"

#include <optional>
#include <string>
#include <vector>

#include "common/dialog_fit.h"
#include "common/dialog_template.h"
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

// The device context the texts are measured on, with the font selected into
// it: a dialog's controls mostly share one font, which is then selected and
// its metrics read once rather than for each control.
struct Measuring {
    HDC dc = nullptr;
    int dpi = 96;
    HFONT fallback = nullptr;  // the dialog's font, for a control that has none
    HFONT font = nullptr;      // the font selected now
    TEXTMETRICA metrics{};

    int px(int at_96) const { return MulDiv(at_96, dpi, 96); }

    void use(HFONT f) {
        if (!f) f = fallback;
        if (f == font) return;
        SelectObject(dc, f);
        GetTextMetricsA(dc, &metrics);
        font = f;
    }
};

enum class ControlClass { Static, Button, Other };

// What the fit needs of a control: its class, style, text and font.
struct ControlView {
    ControlClass cls = ControlClass::Other;
    LONG style = 0;
    std::string text;
    HFONT font = nullptr;  // null: the dialog's
};

ControlView view_of(HWND control) {
    ControlView v;
    char cls[32] = "";
    GetClassNameA(control, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0)
        v.cls = ControlClass::Static;
    else if (lstrcmpiA(cls, "Button") == 0)
        v.cls = ControlClass::Button;
    else
        return v;
    v.style = GetWindowLongA(control, GWL_STYLE);
    v.text = window_text(control);
    v.font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    return v;
}

// What one control's text needs, measured in its own font.
FitControl measure(const ControlView& v, Measuring& m, const Box& box) {
    FitControl c;
    c.box = box;
    if (v.cls == ControlClass::Other) return c;
    const LONG style = v.style;
    const std::string& text = v.text;
    if (v.cls == ControlClass::Static) {
        const LONG type = style & SS_TYPEMASK;
        if (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME ||
            type == SS_ETCHEDFRAME) {
            c.kind = FitKind::container;
            return c;
        }
        const bool wraps = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
        if (!wraps && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return c;
        if (text.empty()) return c;
        m.use(v.font);
        const UINT flags = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
        c.one_line = extent(m.dc, text, flags, 0);
        if (wraps) {
            c.kind = FitKind::text;
            c.wrapped = extent(m.dc, text, flags | DT_WORDBREAK, box.width());
            c.line_height = m.metrics.tmHeight;
        } else {
            c.kind = FitKind::line;
        }
        return c;
    }
    if (style & (BS_BITMAP | BS_ICON)) return c;  // a picture, no text
    const LONG type = style & BS_TYPEMASK;
    Extent e{};
    if (!text.empty()) {
        m.use(v.font);
        e = extent(m.dc, text, DT_SINGLELINE, 0);
    }
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        if (text.empty()) return c;
        c.kind = FitKind::line;
        c.one_line = {e.width + 2 * m.px(button_edge + 1), e.height + 2 * m.px(button_edge)};
        return c;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        if (text.empty()) return c;
        c.kind = FitKind::line;
        c.one_line = {m.px(glyph_width - 1) + 1 + m.px(glyph_gap) + e.width + m.px(focus_frame),
                      e.height};
        return c;
    case BS_GROUPBOX:
        c.kind = FitKind::container;
        if (!text.empty()) c.one_line = {e.width + 2 * m.px(caption_indent), 0};
        return c;
    }
    return c;
}

// The template the dialog being made comes from (run_dialog sets it), so
// that its first message can read the controls from the template rather than
// ask for each control window: under Wine each step from one child window to
// the next is a round trip to the server, about a millisecond for a dialog
// of twenty-five controls.
int g_opening_template = 0;

std::optional<DialogTemplate> template_of(int template_id) {
    const TemplateBytes t = template_bytes(template_id);
    return parse_dialog_template(t.bytes, t.size);
}

std::string ansi_of(const std::u16string& text) {
    if (text.empty()) return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.c_str());
    const int n = WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(text.size()), s.data(), n, nullptr,
                            nullptr);
    return s;
}

struct Spacing {
    FitSpacing spacing;
    RECT client;
};

Spacing spacing_of(HWND dialog) {
    Spacing s;
    RECT units{gap_units, margin_min_units, margin_keep_units, margin_min_units};
    MapDialogRect(dialog, &units);
    s.spacing = {units.left, units.top, units.right, units.bottom};
    GetClientRect(dialog, &s.client);
    return s;
}

// Whether the template's texts all fit as the template places them, from the
// template alone; nothing when the template does not describe the dialog
// (not found, an extended one, or of another size).
std::optional<bool> template_fits(HWND dialog, int template_id, Measuring& m,
                                  const Spacing& space) {
    const std::optional<DialogTemplate> t = template_of(template_id);
    if (!t) return std::nullopt;
    RECT size{0, 0, t->cx, t->cy};
    MapDialogRect(dialog, &size);
    if (size.right != space.client.right || size.bottom != space.client.bottom)
        return std::nullopt;
    std::vector<FitControl> controls;
    controls.reserve(t->items.size());
    for (const TemplateItem& item : t->items) {
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog, &r);
        ControlView v;
        if (is_template_class(item.window_class, template_static_class, "Static"))
            v.cls = ControlClass::Static;
        else if (is_template_class(item.window_class, template_button_class, "Button"))
            v.cls = ControlClass::Button;
        v.style = static_cast<LONG>(item.style);
        if (!item.title.is_number) v.text = ansi_of(item.title.text);
        controls.push_back(measure(v, m, {r.left, r.top, r.right, r.bottom}));
    }
    return !fit_dialog(controls, space.client.right, space.client.bottom, space.spacing).changed;
}

}  // namespace

void fit_dialog_to_font(HWND dialog, int template_id) {
    Measuring m;
    // A memory context measures as the screen does, without the window's own
    // context (a round trip to the server under Wine).
    m.dc = CreateCompatibleDC(nullptr);
    if (!m.dc) return;
    m.dpi = GetDeviceCaps(m.dc, LOGPIXELSX);
    m.fallback = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    if (!m.fallback) m.fallback = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    HGDIOBJ old = GetCurrentObject(m.dc, OBJ_FONT);
    const Spacing space = spacing_of(dialog);
    // Most dialogs fit: the template says so without a look at the windows.
    if (template_id && template_fits(dialog, template_id, m, space).value_or(false)) {
        SelectObject(m.dc, old);
        DeleteDC(m.dc);
        return;
    }
    std::vector<HWND> windows;
    std::vector<FitControl> controls;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(w, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
        windows.push_back(w);
        controls.push_back(measure(view_of(w), m, {r.left, r.top, r.right, r.bottom}));
    }
    SelectObject(m.dc, old);
    DeleteDC(m.dc);

    const RECT& client = space.client;
    const DialogFit fit = fit_dialog(controls, client.right, client.bottom, space.spacing);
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

TemplateBytes template_bytes(int template_id) {
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(template_id), RT_DIALOG);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* bytes = static_cast<const unsigned char*>(loaded ? LockResource(loaded) : nullptr);
    if (!bytes) return {};
    return {bytes, SizeofResource(module, found)};
}

bool shared_dialog_message(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, const DialogHelp* help) {
    switch (msg) {
    case WM_INITDIALOG: {
        // Only the dialog run_dialog is opening has its template known.
        const int template_id = g_opening_template;
        g_opening_template = 0;
        fit_dialog_to_font(dialog, template_id);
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
    }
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
    g_opening_template = template_id;
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(template_id),
                                      owner, procedure, reinterpret_cast<LPARAM>(record));
    g_opening_template = 0;  // a template that made no dialog
    return r;
}

}  // namespace vimbrel
