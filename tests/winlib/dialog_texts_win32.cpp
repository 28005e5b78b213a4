// The texts of a dialog of another process, measured here: where each
// control draws its text and whether it has the room for it, in the font the
// dialog's template names (another process's font cannot be asked for, but
// the same name and size give the same font from the same font mapper).
#include "tests/winlib/dialogs.h"

#include <sstream>

namespace winlib {

namespace {

#define FAIL_AT(where) ADD_FAILURE_AT((where).file_name(), static_cast<int>((where).line()))

// How the platform's controls place their text, at 96 dots per inch
// (measured under Wine, as Windows places them): a check box's or radio
// button's text starts 4 pixels after its glyph, and the focus rectangle
// around it needs a pixel more; a group box's caption 8 pixels in from its
// left edge; a push button's text is centred inside its 2-pixel edge, and
// one pixel more keeps it off the edge. No text comes closer than 4 pixels
// to the dialog's edge.
constexpr int glyph_gap = 4;
constexpr int focus_frame = 1;
constexpr int group_caption_indent = 8;
constexpr int push_edge = 3;
constexpr int push_edge_vertical = 2;
constexpr int dialog_margin = 4;

struct Measure {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    int line = 0;

    Measure(const char* face, int points) {
        dc = GetDC(nullptr);
        font = CreateFontA(-MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                           0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
        old = SelectObject(dc, font);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        line = tm.tmHeight;
    }
    ~Measure() {
        SelectObject(dc, old);
        DeleteObject(font);
        ReleaseDC(nullptr, dc);
    }
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;

    // The extent of `text` drawn with `flags`, wrapped at `width` when the
    // flags say so.
    SIZE extent(const std::string& text, UINT flags, int width) const {
        RECT r{0, 0, width, 0};
        DrawTextA(dc, text.c_str(), -1, &r, flags | DT_CALCRECT);
        return {r.right - r.left, r.bottom - r.top};
    }
};

RECT at(LONG left, LONG top, SIZE s) { return {left, top, left + s.cx, top + s.cy}; }

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool overlap(const RECT& a, const RECT& b) {
    RECT r;
    return IntersectRect(&r, &a, &b) != 0;
}

// A group box or a frame: a control whose middle lies in it is inside it.
bool encloses(HWND control) {
    const std::string cls = window_class(control);
    const LONG style = window_style(control);
    if (_stricmp(cls.c_str(), "Button") == 0) return (style & BS_TYPEMASK) == BS_GROUPBOX;
    if (_stricmp(cls.c_str(), "Static") != 0) return false;
    const LONG type = style & SS_TYPEMASK;
    return type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME ||
           type == SS_ETCHEDFRAME;
}

std::string describe_rect(const RECT& r) {
    std::ostringstream s;
    s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
    return s.str();
}

std::string name_of(const ControlText& t) {
    return t.kind + " " + std::to_string(t.id) + " \"" + t.text + "\"";
}

}  // namespace

std::vector<ControlText> dialog_texts(HWND dialog, const char* face, int points) {
    std::vector<ControlText> out;
    Measure m(face, points);
    for (HWND c : child_windows(dialog)) {
        if (!IsWindowVisible(c)) continue;
        const std::string cls = window_class(c);
        const LONG style = window_style(c);
        ControlText t;
        t.hwnd = c;
        t.id = GetDlgCtrlID(c);
        t.text = window_title(c);
        t.control = window_rect(c);
        const RECT& r = t.control;
        const int width = r.right - r.left;
        if (_stricmp(cls.c_str(), "Static") == 0) {
            const LONG type = style & SS_TYPEMASK;
            if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_SIMPLE &&
                type != SS_LEFTNOWORDWRAP)
                continue;  // icons, frames and rectangles
            t.kind = "static";
            UINT flags = DT_EXPANDTABS | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
            if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) flags |= DT_WORDBREAK;
            const SIZE need = m.extent(t.text, flags, width);
            LONG left = r.left;
            if (type == SS_CENTER) left += (width - need.cx) / 2;
            if (type == SS_RIGHT) left = r.right - need.cx;
            t.room = r;
            t.text_rect = at(left, r.top, need);
        } else if (_stricmp(cls.c_str(), "Button") == 0) {
            const LONG type = style & BS_TYPEMASK;
            const SIZE need = m.extent(t.text, DT_SINGLELINE, 0);
            const LONG middle = r.top + (r.bottom - r.top - need.cy) / 2;
            switch (type) {
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                t.kind = "button";
                t.room = {r.left + push_edge, r.top + push_edge_vertical, r.right - push_edge,
                          r.bottom - push_edge_vertical};
                t.text_rect = at(r.left + (width - need.cx) / 2, middle, need);
                break;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: {
                const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
                t.kind = radio ? "radio button" : "check box";
                const LONG text_left = r.left + GetSystemMetrics(SM_CXMENUCHECK) + glyph_gap;
                t.room = {text_left, r.top, r.right - focus_frame, r.bottom};
                t.text_rect = at(text_left, middle, need);
                break;
            }
            case BS_GROUPBOX:
                t.kind = "group box";
                t.room = {r.left + group_caption_indent, r.top, r.right - group_caption_indent,
                          r.top + m.line};
                t.text_rect = at(r.left + group_caption_indent, r.top, need);
                break;
            default:
                continue;
            }
        } else {
            continue;
        }
        if (t.text.empty()) continue;
        out.push_back(t);
    }
    return out;
}

bool font_family_present(const char* face) {
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExA(
        dc, &lf,
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM p) -> int {
            *reinterpret_cast<bool*>(p) = true;
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
}

SIZE dialog_base_units(const char* face, int points) {
    Measure m(face, points);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE s{};
    GetTextExtentPoint32A(m.dc, letters, 52, &s);
    return {(s.cx / 26 + 1) / 2, m.line};
}

bool expect_texts_fit(HWND dialog, const char* face, int points, Where where) {
    const std::vector<ControlText> texts = dialog_texts(dialog, face, points);
    const std::string title = "dialog \"" + window_title(dialog) + "\": ";
    RECT client = client_rect_on_screen(dialog);
    InflateRect(&client, -dialog_margin, -dialog_margin);
    bool ok = true;
    for (const ControlText& t : texts) {
        if (!inside(t.text_rect, t.room)) {
            FAIL_AT(where) << title << name_of(t) << " needs " << describe_rect(t.text_rect)
                           << ", has " << describe_rect(t.room);
            ok = false;
        }
        if (!inside(t.text_rect, client)) {
            FAIL_AT(where) << title << name_of(t) << " at " << describe_rect(t.text_rect)
                           << " comes closer than " << dialog_margin
                           << " pixels to the dialog's edge, " << describe_rect(client);
            ok = false;
        }
    }
    // No text over another, nor over another control; a text inside a group
    // box or a frame stays inside it.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ControlText& t = texts[i];
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (overlap(t.text_rect, texts[j].text_rect)) {
                FAIL_AT(where) << title << name_of(t) << " at " << describe_rect(t.text_rect)
                               << " overlaps " << name_of(texts[j]) << " at "
                               << describe_rect(texts[j].text_rect);
                ok = false;
            }
        }
        for (HWND other : child_windows(dialog)) {
            if (other == t.hwnd || !IsWindowVisible(other)) continue;
            const RECT o = window_rect(other);
            const POINT centre = rect_centre(t.control);
            if (encloses(other) && PtInRect(&o, centre)) {
                if (!inside(t.text_rect, o)) {
                    FAIL_AT(where) << title << name_of(t) << " at " << describe_rect(t.text_rect)
                                   << " runs out of the " << window_class(other) << " "
                                   << GetDlgCtrlID(other) << " around it at " << describe_rect(o);
                    ok = false;
                }
            } else if (overlap(t.text_rect, o)) {
                FAIL_AT(where) << title << name_of(t) << " at " << describe_rect(t.text_rect)
                               << " runs into the " << window_class(other) << " "
                               << GetDlgCtrlID(other) << " at " << describe_rect(o);
                ok = false;
            }
        }
    }
    return ok;
}

}  // namespace winlib
