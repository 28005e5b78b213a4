// Reading and answering message boxes of other processes. The icon cannot be
// asked for (an HICON of another process is no use here, and under Wine not
// readable at all), so it is told from the box's pixels: the icon control is
// captured from the screen and compared with the standard icons drawn here.
#include "tests/winlib/winlib.h"

#include <algorithm>
#include <cstdlib>

namespace winlib {

const char* to_string(MbIcon icon) {
    switch (icon) {
    case MbIcon::None:
        return "no icon";
    case MbIcon::Exclamation:
        return "MB_ICONEXCLAMATION";
    case MbIcon::Information:
        return "MB_ICONINFORMATION";
    case MbIcon::Question:
        return "MB_ICONQUESTION";
    case MbIcon::Hand:
        return "MB_ICONHAND";
    case MbIcon::Unknown:
        return "an unknown icon";
    }
    return "?";
}

void PrintTo(MbIcon icon, std::ostream* os) { *os << to_string(icon); }

MbIcon icon_of_style(UINT style) {
    switch (style & MB_ICONMASK) {
    case 0:
        return MbIcon::None;
    case MB_ICONEXCLAMATION:
        return MbIcon::Exclamation;
    case MB_ICONINFORMATION:
        return MbIcon::Information;
    case MB_ICONQUESTION:
        return MbIcon::Question;
    case MB_ICONHAND:
        return MbIcon::Hand;
    default:
        return MbIcon::Unknown;
    }
}

std::vector<std::string> MessageBoxInfo::button_texts() const {
    std::vector<std::string> out;
    for (const DialogButton& b : buttons) {
        std::string t;
        for (size_t i = 0; i < b.text.size(); ++i) {
            if (b.text[i] == '&' && i + 1 < b.text.size()) ++i;  // "&&" stands for '&'
            t += b.text[i];
        }
        out.push_back(t);
    }
    return out;
}

namespace {

// Dialog ids are WORDs; -1 (IDC_STATIC) reads back as 65535.
int control_id(HWND w) { return GetDlgCtrlID(w); }

bool is_static(HWND w) { return _stricmp(window_class(w).c_str(), "Static") == 0; }
bool is_button(HWND w) { return _stricmp(window_class(w).c_str(), "Button") == 0; }
bool is_icon_static(HWND w) { return is_static(w) && (window_style(w) & SS_TYPEMASK) == SS_ICON; }

HWND icon_control(HWND box) {
    for (HWND c : child_windows(box))
        if (IsWindowVisible(c) && is_icon_static(c)) return c;
    return nullptr;
}

// The icon drawn here as the static control draws it (DrawIconEx stretched to
// the control), on a background of one colour.
Image draw_icon(HICON icon, int w, int h, COLORREF background) {
    Dib dib(w, h);
    if (!dib.ok()) return {};
    HBRUSH brush = CreateSolidBrush(background);
    RECT all{0, 0, w, h};
    FillRect(dib.dc(), &all, brush);
    DeleteObject(brush);
    DrawIconEx(dib.dc(), 0, 0, icon, w, h, 0, nullptr, DI_NORMAL);
    return dib.image();
}

bool close_colour(COLORREF a, COLORREF b) {
    constexpr int tolerance = 8;  // rounding of a blend may differ by a step or two
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Share of the icon's opaque pixels (those that come out the same on black
// and on white) that the captured control shows; -1 when too few are opaque.
double match(const Image& shot, HICON icon) {
    Image on_black = draw_icon(icon, shot.width, shot.height, RGB(0, 0, 0));
    Image on_white = draw_icon(icon, shot.width, shot.height, RGB(255, 255, 255));
    if (on_black.empty() || on_white.empty()) return -1;
    size_t opaque = 0, same = 0;
    for (size_t i = 0; i < shot.pixels.size(); ++i) {
        if (on_black.pixels[i] != on_white.pixels[i]) continue;
        ++opaque;
        if (close_colour(on_black.pixels[i], shot.pixels[i])) ++same;
    }
    if (opaque < shot.pixels.size() / 8) return -1;
    return static_cast<double>(same) / static_cast<double>(opaque);
}

bool uniform(const Image& img) {
    return std::all_of(img.pixels.begin(), img.pixels.end(),
                       [&](COLORREF c) { return c == img.pixels[0]; });
}

struct StandardIcon {
    MbIcon icon;
    LPCSTR id;
};
const StandardIcon standard_icons[] = {
    {MbIcon::Exclamation, IDI_EXCLAMATION},
    {MbIcon::Information, IDI_ASTERISK},
    {MbIcon::Question, IDI_QUESTION},
    {MbIcon::Hand, IDI_HAND},
};

// The standard icon the control shows, None for an empty control, Unknown
// for anything else (a covered box, an icon of the program's own).
MbIcon classify(const Image& shot) {
    if (shot.empty()) return MbIcon::Unknown;
    if (uniform(shot)) return MbIcon::None;
    constexpr double enough = 0.95;
    MbIcon best = MbIcon::Unknown;
    double best_score = enough;
    for (const StandardIcon& s : standard_icons) {
        double score = match(shot, LoadIconA(nullptr, s.id));
        if (score >= best_score) {
            best = s.icon;
            best_score = score;
        }
    }
    return best;
}

// The icon control holds an icon: Wine keeps the control of a box without
// icon visible (shrunk over the text), but empty.
bool holds_icon(HWND ctl) {
    DWORD_PTR icon = 0;
    return SendMessageTimeoutA(ctl, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon) && icon;
}

}  // namespace

MbIcon message_box_icon(HWND box) {
    HWND ctl = icon_control(box);
    if (!ctl || !holds_icon(ctl)) return MbIcon::None;
    // A box just shown may not be painted yet: look again until a standard
    // icon appears, for a bounded while.
    MbIcon seen = MbIcon::Unknown;
    wait_until(
        [&] {
            seen = classify(capture_screen(client_rect_on_screen(ctl)));
            return seen != MbIcon::Unknown && seen != MbIcon::None;
        },
        3000);
    return seen;
}

HWND find_message_box(std::string_view caption, DWORD pid) {
    return find_window("#32770", std::string(caption), pid);
}

HWND wait_message_box(std::string_view caption, DWORD pid, DWORD timeout_ms) {
    return wait_window("#32770", std::string(caption), pid, timeout_ms);
}

MessageBoxInfo read_message_box(HWND box) {
    MessageBoxInfo info;
    if (!box || !IsWindow(box)) return info;
    info.hwnd = box;
    info.pid = window_pid(box);
    info.caption = window_title(box);
    for (HWND c : child_windows(box)) {
        if (!IsWindowVisible(c)) continue;
        if (is_button(c)) {
            info.buttons.push_back(DialogButton{control_id(c), window_title(c), c});
        } else if (is_static(c) && !is_icon_static(c)) {
            std::string t = window_title(c);
            if (!t.empty()) info.text = t;
        }
    }
    std::sort(info.buttons.begin(), info.buttons.end(),
              [](const DialogButton& a, const DialogButton& b) {
                  return window_rect(a.hwnd).left < window_rect(b.hwnd).left;
              });
    info.icon = message_box_icon(box);
    return info;
}

bool click_button(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (!button || !IsWindowVisible(button)) return false;
    activate(dialog);
    POINT at = rect_centre(window_rect(button));
    // Nothing may cover the button, or the click would go elsewhere.
    if (!wait_until([&] { return WindowFromPoint(at) == button; }, 5000)) return false;
    return click(at);
}

bool click_button_text(HWND dialog, std::string_view text) {
    MessageBoxInfo info;
    info.hwnd = dialog;
    for (HWND c : child_windows(dialog))
        if (IsWindowVisible(c) && is_button(c))
            info.buttons.push_back(DialogButton{control_id(c), window_title(c), c});
    std::vector<std::string> texts = info.button_texts();
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return click_button(dialog, info.buttons[i].id);
    return false;
}

}  // namespace winlib
