// Bounded waits, and finding and describing top-level windows of any process.
#include "tests/winlib/winlib.h"

#include <algorithm>

namespace winlib {

// Looks up and reads windows by handle, and waits for changes in them. The waiting functions pass
// a condition to wait_until, which runs it on the calling thread between rounds of message
// dispatch. A search lists the top-level windows, filters them by visibility and process, then
// matches class and title. A window may vanish between two calls, so the readers give empty or
// zero results instead of reporting an error.
void pump_messages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool wait_until(const std::function<bool()>& done, DWORD timeout_ms) {
    ULONGLONG end = GetTickCount64() + timeout_ms;
    // The condition is tested before the clock, so even a timeout of 0 tests it once.
    for (;;) {
        pump_messages();
        if (done()) return true;
        if (GetTickCount64() >= end) return false;
        // Wakes early when a message for this thread arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, poll_interval_ms, QS_ALLINPUT);
    }
}

std::string window_class(HWND hwnd) {
    char buf[256];
    int n = GetClassNameA(hwnd, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

std::string window_title(HWND hwnd) {
    DWORD_PTR len = 0;
    // Unlike GetWindowTextA, a sent message fetches the text of controls in other processes too.
    // The timeout keeps a window that does not answer from blocking the test.
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &len)) {
        // A hung window: the text the system keeps for it.
        char buf[1024];
        int n = GetWindowTextA(hwnd, buf, sizeof buf);
        return std::string(buf, n > 0 ? n : 0);
    }
    std::string text(len + 1, '\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 5000, &got))
        return {};
    // Drops the terminator's place and anything beyond what was copied: for "Menu", len is 4, the
    // buffer 5 and the result 4 characters, or fewer if the title shrank between the two messages.
    text.resize(std::min<size_t>(got, len));
    return text;
}

LONG window_style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }
LONG window_ex_style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_EXSTYLE); }

bool has_drop_target(HWND hwnd) { return GetPropA(hwnd, "OleDropTargetInterface") != nullptr; }

DWORD window_pid(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    return pid;
}

RECT window_rect(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

RECT client_rect_on_screen(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    // The RECT is passed as two POINTs, its top-left and bottom-right corners; a null target
    // window means screen coordinates.
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT client_to_screen(HWND hwnd, POINT client) {
    ClientToScreen(hwnd, &client);
    return client;
}

POINT rect_centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

namespace {

BOOL CALLBACK collect(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    // TRUE keeps the enumeration going to the last window.
    return TRUE;
}

std::vector<HWND> all_top_level() {
    std::vector<HWND> all;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&all));
    return all;
}

}  // namespace

std::vector<HWND> top_level_windows(DWORD pid) {
    std::vector<HWND> out;
    for (HWND w : all_top_level())
        if (IsWindowVisible(w) && (pid == 0 || window_pid(w) == pid)) out.push_back(w);
    return out;
}

std::vector<HWND> child_windows(HWND parent) {
    std::vector<HWND> out;
    // Hidden children are included, unlike in top_level_windows.
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
}

HWND find_window(std::string_view cls, std::optional<std::string> title, DWORD pid) {
    for (HWND w : top_level_windows(pid)) {
        if (window_class(w) != cls) continue;
        if (title) {
            char buf[1024];
            // For a window of another process this reads the text the system keeps and sends no
            // message, so a hung program cannot stall the search.
            int n = GetWindowTextA(w, buf, sizeof buf);
            if (std::string(buf, n > 0 ? n : 0) != *title) continue;
        }
        return w;
    }
    return nullptr;
}

HWND wait_window(std::string_view cls, std::optional<std::string> title, DWORD pid,
                 DWORD timeout_ms) {
    HWND found = nullptr;
    // The condition stores each search result in found, so after a timeout it holds the nullptr of
    // the last try.
    wait_until([&] { return (found = find_window(cls, title, pid)) != nullptr; }, timeout_ms);
    return found;
}

bool wait_window_gone(HWND hwnd, DWORD timeout_ms) {
    return wait_until([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, timeout_ms);
}

bool activate(HWND hwnd) {
    return wait_until(
        [&] {
            if (GetForegroundWindow() == hwnd) return true;
            // The system may refuse the request or carry it out late, so every poll looks first
            // and asks again only if the window is not yet in front.
            SetForegroundWindow(hwnd);
            return GetForegroundWindow() == hwnd;
        },
        5000);
}

}  // namespace winlib
