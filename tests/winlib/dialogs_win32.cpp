// Dialogs of other processes: finding them, reading and filling their
// controls with real input, the common file dialog, and a help viewer
// stand-in that sees every help request.
#include "tests/winlib/dialogs.h"

#include <dlgs.h>

namespace winlib {

namespace {

#define FAIL_AT(where) ADD_FAILURE_AT((where).file_name(), static_cast<int>((where).line()))

// A bound for one message to another process: a hung one must not hang the test.
constexpr UINT send_timeout_ms = 5000;

LRESULT send(HWND w, UINT msg, WPARAM wp = 0, LPARAM lp = 0, bool* ok = nullptr) {
    DWORD_PTR result = 0;
    const bool sent =
        SendMessageTimeoutA(w, msg, wp, lp, SMTO_ABORTIFHUNG, send_timeout_ms, &result) != 0;
    if (ok) *ok = sent;
    return static_cast<LRESULT>(result);
}

std::string narrow(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr,
                        nullptr);
    return s;
}

// The lines of a list, asked in wide characters: an ANSI request across
// processes brings only the first character of each.
std::vector<std::string> list_lines(HWND list, UINT count_msg, UINT length_msg, UINT text_msg) {
    std::vector<std::string> lines;
    if (!list) return lines;
    bool ok = false;
    const LRESULT count = send(list, count_msg, 0, 0, &ok);
    if (!ok || count < 0) return lines;
    for (LRESULT i = 0; i < count; ++i) {
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutW(list, length_msg, static_cast<WPARAM>(i), 0, SMTO_ABORTIFHUNG,
                                 send_timeout_ms, &length) ||
            static_cast<LRESULT>(length) < 0)
            break;
        std::wstring text(length + 1, L'\0');
        DWORD_PTR got = 0;
        if (!SendMessageTimeoutW(list, text_msg, static_cast<WPARAM>(i),
                                 reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                                 send_timeout_ms, &got) ||
            static_cast<LRESULT>(got) < 0)
            break;
        text.resize(got);
        lines.push_back(narrow(text));
    }
    return lines;
}

// The first visible window below `parent` (at any depth) of this id and
// class. Ids repeat inside a dialog's nested controls (the file dialog's
// list view is a 1 as its Open button is), so the class is asked for too.
HWND descendant(HWND parent, int id, std::string_view cls) {
    struct Search {
        int id;
        std::string_view cls;
        HWND found = nullptr;
    } search{id, cls};
    EnumChildWindows(
        parent,
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (GetDlgCtrlID(w) != s->id || !IsWindowVisible(w) ||
                _stricmp(window_class(w).c_str(), std::string(s->cls).c_str()) != 0)
                return TRUE;
            s->found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool has_focus(HWND control) {
    HWND focus = focus_of_thread(control);
    return focus && (focus == control || IsChild(control, focus));
}

bool focus_window(HWND dialog, HWND control) {
    if (!control || !IsWindowVisible(control)) return false;
    activate(dialog);
    if (has_focus(control)) return true;
    POINT at = rect_centre(window_rect(control));
    // Nothing may cover the control, or the click would go elsewhere.
    if (!wait_until(
            [&] { return WindowFromPoint(at) == control || IsChild(control, WindowFromPoint(at)); },
            5000))
        return false;
    return click(at) && wait_until([&] { return has_focus(control); }, 5000);
}

bool type_into_window(HWND dialog, HWND field, std::string_view text) {
    // Under load Wine can let go of a modifier between the check and the key
    // (a capital typed small): the field is checked and, like a person
    // would, typed again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!focus_window(dialog, field)) return false;
        // What the field holds is selected, so that the typing replaces it.
        if (!key(VK_HOME) || !key(VK_END, mod_shift)) continue;
        if (text.empty() ? !key(VK_DELETE) : !type_text(text)) continue;
        if (wait_until([&] { return window_title(field) == text; }, 2000)) return true;
    }
    return false;
}

}  // namespace

HWND find_dialog(std::string_view caption, DWORD pid) {
    return find_window("#32770", std::string(caption), pid);
}

HWND wait_dialog(std::string_view caption, DWORD pid, DWORD timeout_ms) {
    return wait_window("#32770", std::string(caption), pid, timeout_ms);
}

std::optional<std::string> control_text(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return std::nullopt;
    return window_title(control);
}

std::optional<int> check_state(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return std::nullopt;
    bool ok = false;
    const LRESULT state = send(control, BM_GETCHECK, 0, 0, &ok);
    if (!ok) return std::nullopt;
    return static_cast<int>(state);
}

std::vector<std::string> list_box_items(HWND dialog, int id) {
    return list_lines(GetDlgItem(dialog, id), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> combo_box_items(HWND dialog, int id) {
    return list_lines(GetDlgItem(dialog, id), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

int list_box_selection(HWND dialog, int id) {
    HWND list = GetDlgItem(dialog, id);
    bool ok = false;
    const LRESULT selected = list ? send(list, LB_GETCURSEL, 0, 0, &ok) : LB_ERR;
    return ok ? static_cast<int>(selected) : LB_ERR;
}

HWND focus_of_thread(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

bool focus_control(HWND dialog, int id) { return focus_window(dialog, GetDlgItem(dialog, id)); }

bool type_into(HWND dialog, int id, std::string_view text) {
    return type_into_window(dialog, GetDlgItem(dialog, id), text);
}

bool choose_file(std::string_view caption, DWORD pid, std::string_view path, DWORD timeout_ms) {
    HWND d = wait_dialog(caption, pid, timeout_ms);
    if (!d) return false;
    // The file-name field: the edit inside the combo box cmb13 in the
    // dialog's newer layout, the edit edt1 in the older one.
    HWND field = nullptr;
    wait_until(
        [&] {
            return (field = descendant(d, cmb13, "Edit")) != nullptr ||
                   (field = descendant(d, edt1, "Edit")) != nullptr;
        },
        5000);
    if (!field || !type_into_window(d, field, path)) return false;
    HWND open = descendant(d, IDOK, "Button");
    if (!open) return false;
    POINT at = rect_centre(window_rect(open));
    if (!wait_until([&] { return WindowFromPoint(at) == open; }, 5000)) return false;
    return click(at) && wait_window_gone(d, timeout_ms);
}

// ---------------------------------------------------------------- help requests

HelpViewer::HelpViewer(bool shows) : shows_(shows) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MS_WINHELP";
    RegisterClassA(&wc);  // already there from an earlier viewer: the same procedure
    hwnd_ = CreateWindowA(wc.lpszClassName, "help viewer stand-in", WS_POPUP, 0, 0, 1, 1, nullptr,
                          nullptr, wc.hInstance, nullptr);
    if (hwnd_) SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

HelpViewer::~HelpViewer() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

bool HelpViewer::wait_requests(size_t count, DWORD timeout_ms) {
    return wait_until([&] { return requests_.size() >= count; }, timeout_ms);
}

LRESULT CALLBACK HelpViewer::proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<HelpViewer*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg != WM_COPYDATA || !self) return DefWindowProcA(hwnd, msg, wp, lp);
    // The request: its size (16 bits), the command (16 bits), the data
    // (32 bits), ..., at offset 12 the offset of the file's name (16 bits).
    const auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lp);
    const auto* bytes = static_cast<const unsigned char*>(cds->lpData);
    const size_t size = bytes ? cds->cbData : 0;
    auto word = [&](size_t at) -> unsigned {
        return at + 1 < size ? bytes[at] | bytes[at + 1] << 8 : 0;
    };
    HelpRequest r;
    r.from = reinterpret_cast<HWND>(wp);
    r.command = word(2);
    r.data = word(4) | static_cast<DWORD>(word(6)) << 16;
    for (size_t i = word(12); i < size && bytes[i]; ++i) r.file += static_cast<char>(bytes[i]);
    self->requests_.push_back(r);
    return self->shows_ ? TRUE : FALSE;
}

// ---------------------------------------------------------------- dialog checks

HWND expect_dialog(std::string_view caption, DWORD pid, DWORD timeout_ms, Where where) {
    HWND d = wait_dialog(caption, pid, timeout_ms);
    if (!d) FAIL_AT(where) << "no dialog \"" << caption << "\" within " << timeout_ms << " ms";
    return d;
}

bool expect_control_text(HWND dialog, int id, std::string_view text, Where where) {
    const std::optional<std::string> got = control_text(dialog, id);
    if (got == text) return true;
    FAIL_AT(where) << "control " << id << " of \"" << window_title(dialog) << "\" "
                   << (got ? "holds \"" + *got + "\"" : std::string("is missing"))
                   << ", expected \"" << text << "\"";
    return false;
}

std::string help_viewer_title() {
    // The viewer shows a topic in a rich edit of this id.
    constexpr int viewer_text_id = 0x701;
    HWND viewer = find_window("MS_WINHELP");
    if (!viewer) return {};
    HWND text = nullptr;
    EnumChildWindows(
        viewer,
        [](HWND child, LPARAM lp) -> BOOL {
            if (GetDlgCtrlID(child) != viewer_text_id || !IsWindowVisible(child)) return TRUE;
            *reinterpret_cast<HWND*>(lp) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&text));
    if (!text) return {};
    char buf[4096] = "";
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(text, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf),
                             SMTO_ABORTIFHUNG, 2000, &copied))
        return {};
    const std::string all(buf);
    return all.substr(0, all.find_first_of("\r\n"));
}

}  // namespace winlib
