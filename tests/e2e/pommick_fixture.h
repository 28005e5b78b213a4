// Our Pommick as the end-to-end tests meet it: its settings file written
// from a list of icons, its windows and processes found, its start waited
// for, and the commands of its settings window sent as the menu program
// sends them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/peer_fixture.h"

namespace e2e {

inline constexpr char pommick_icon_class[] = "PommickIcon";
inline constexpr char pommick_main_class[] = "PommickDesktop";
inline constexpr int pommick_save_settings = 305, pommick_exit = 306, pommick_close_settings = 1;

// Asked, under the caption "Vimbrel", when Pommick still runs some seconds
// after it was told to end.
inline constexpr char pommick_still_running_text[] =
    "Pommick has not ended yet.\n\nClick OK to go on waiting for it, or Cancel to stop; "
    "POMMICK.INI is then left as it is.";

// One icon section: its keys in order.
using PommickKeys = std::vector<std::pair<std::string, std::string>>;

// POMMICK.INI with these icons; "NumIcons" says `count` when it is given.
inline std::string pommick_text(const std::vector<PommickKeys>& icons, int count = -1) {
    std::string t = "[General]\r\nNumIcons=" +
                    std::to_string(count < 0 ? static_cast<int>(icons.size()) : count) + "\r\n";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        t += "[Icon" + std::to_string(i) + "]\r\n";
        for (const auto& [k, v] : icons[i]) t += k + "=" + v + "\r\n";
    }
    return t;
}

// Paths and program names compared as the platform does: without case.
inline std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Every window of the process, shown or not, of a class.
inline std::vector<HWND> windows_of_class(DWORD pid, const std::string& cls) {
    struct Find {
        DWORD pid;
        std::string cls;
        std::vector<HWND> found;
    } f{pid, cls, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* f = reinterpret_cast<Find*>(lp);
            if (window_pid(hwnd) == f->pid && window_class(hwnd) == f->cls)
                f->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&f));
    return f.found;
}

// Pommick's settings window: its dialog with the controls 305 and 306.
inline HWND pommick_settings_window(DWORD pid) {
    for (HWND d : windows_of_class(pid, "#32770"))
        if (GetDlgItem(d, pommick_save_settings) && GetDlgItem(d, pommick_exit)) return d;
    return nullptr;
}

// Every running Pommick.
inline std::vector<DWORD> pommick_processes() {
    std::vector<DWORD> out;
    for (DWORD pid : process_ids())
        if (upper(process_name(pid)) == "POMMICK.EXE") out.push_back(pid);
    return out;
}

// Its desktop and settings window are there and its loop answers: the
// icons are made.
inline bool pommick_up(DWORD pid) {
    const std::vector<HWND> main = windows_of_class(pid, pommick_main_class);
    DWORD_PTR answer = 0;
    return !main.empty() && pommick_settings_window(pid) &&
           SendMessageTimeoutA(main[0], WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer);
}

// The one Pommick that runs once `old` has ended, when it is up; 0, and a
// failure at the caller's line, when none comes.
inline DWORD restarted_pommick(DWORD old, Where where = Where::current()) {
    DWORD found = 0;
    expect_until(
        [&] {
            const std::vector<DWORD> now = pommick_processes();
            found = now.size() == 1 && now[0] != old ? now[0] : 0;
            return found && pommick_up(found);
        },
        "Pommick started again", default_timeout_ms, where);
    return found;
}

// The capture of Pommick's thread is gone: a release has been handled.
inline bool pommick_capture_gone(DWORD thread_id) {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    return GetGUIThreadInfo(thread_id, &gi) && gi.hwndCapture == nullptr;
}

// A person's drag, by the mouse, of the icon under (300, 300) by (120, 80):
// the icon follows the pointer, and Pommick has handled the release when
// this answers true.
inline bool drag_icon_by_hand(HWND icon, DWORD pommick_thread) {
    const RECT before = window_rect(icon);
    if (!hold_button({300, 300}) || !move_to({340, 330}) || !move_to({420, 380})) return false;
    EXPECT_TRUE(expect_until([&] { return window_rect(icon).left == before.left + 120; },
                             "the icon following the pointer"));
    release();
    return expect_until([&] { return pommick_capture_gone(pommick_thread); }, "the drag's end");
}

}  // namespace e2e
