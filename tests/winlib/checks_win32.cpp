// Check helpers that fail at the caller's line, and the test fixture.
#include "tests/winlib/winlib.h"

#include <algorithm>
#include <cstdio>

namespace winlib {

namespace {

// Records a non-fatal failure at the caller's file and line and lets more text be streamed onto
// it. Execution goes on afterwards, so each helper below must itself return a failing value.
#define FAIL_AT(where) ADD_FAILURE_AT((where).file_name(), static_cast<int>((where).line()))

// expect_message_box prints both the box it got and the box it wanted through this, so the two
// lines of its failure have the same layout and can be compared by eye.
std::string describe_box(const MessageBoxInfo& b) {
    std::string s = "caption \"" + b.caption + "\", text \"" + b.text + "\", " + to_string(b.icon) +
                    ", buttons";
    for (const std::string& t : b.button_texts()) s += " [" + t + "]";
    return s;
}

// `lp` must point to a vector that outlives the enumeration; TRUE keeps EnumWindows going to the
// next window.
BOOL CALLBACK collect_all(HWND hwnd, LPARAM lp) {
    reinterpret_cast<std::vector<HWND>*>(lp)->push_back(hwnd);
    return TRUE;
}

// The top-level windows of process `pid` (hidden ones too) or, for pid 0,
// the visible ones of class `cls`: what a test saw instead of its window.
std::string describe_windows(std::string_view cls, DWORD pid) {
    std::vector<HWND> all;
    EnumWindows(collect_all, reinterpret_cast<LPARAM>(&all));
    std::string s;
    for (HWND w : all) {
        // The conditional spans the whole test: with a pid only the owner counts and `cls` is
        // ignored, otherwise the window must be visible and of class `cls`. For pid 40, a hidden
        // window of process 40 is listed and a visible one of process 41 is skipped.
        if (pid ? window_pid(w) != pid : !IsWindowVisible(w) || window_class(w) != cls) continue;
        char title[256];
        const int n = GetWindowTextA(w, title, sizeof title);
        s += s.empty() ? "" : ", ";
        // `n` is 0 for an untitled window or one that has gone since the enumeration, and then
        // nothing is read from `title`. Longer titles are cut at 255 characters.
        s += "class \"" + window_class(w) + "\" titled \"" + std::string(title, n > 0 ? n : 0) +
             "\"" + (IsWindowVisible(w) ? "" : " (hidden)");
    }
    return s.empty() ? "none" : s;
}

}  // namespace

bool expect_until(const std::function<bool()>& done, std::string_view what, DWORD timeout_ms,
                  Where where) {
    if (wait_until(done, timeout_ms)) return true;
    FAIL_AT(where) << "not seen within " << timeout_ms << " ms: " << what;
    return false;
}

bool expect_until(const std::function<bool()>& done, std::string_view what,
                  const std::function<std::string()>& seen, DWORD timeout_ms, Where where) {
    if (wait_until(done, timeout_ms)) return true;
    // `seen` is called only after the wait has failed, so it describes the state at that moment
    // and costs a passing check nothing.
    FAIL_AT(where) << "not seen within " << timeout_ms << " ms: " << what
                   << "\n  seen instead: " << seen();
    return false;
}

HWND expect_window(std::string_view cls, std::optional<std::string> title, DWORD pid,
                   DWORD timeout_ms, Where where) {
    HWND w = wait_window(cls, title, pid, timeout_ms);
    if (w) return w;
    // With a pid, the list includes hidden windows and other classes, so a window with the wrong
    // title or one never shown can be recognised in the failure.
    const std::string seen =
        pid ? describe_process(pid) + ", its top-level windows: " + describe_windows(cls, pid)
            : "visible windows of that class: " + describe_windows(cls, 0);
    FAIL_AT(where) << "not seen within " << timeout_ms << " ms: a window of class \"" << cls << "\""
                   << (title ? " titled \"" + *title + "\"" : std::string())
                   << (pid ? " of process " + std::to_string(pid) : std::string())
                   << "\n  seen instead: " << seen;
    return nullptr;
}

bool expect_window_gone(HWND hwnd, DWORD timeout_ms, Where where) {
    if (wait_window_gone(hwnd, timeout_ms)) return true;
    FAIL_AT(where) << "window \"" << window_title(hwnd) << "\" (class \"" << window_class(hwnd)
                   << "\") still shown after " << timeout_ms << " ms";
    return false;
}

bool expect_exit_code(const Process& p, DWORD code, DWORD timeout_ms, Where where) {
    if (!p.valid()) {
        FAIL_AT(where) << "the process did not start (error " << p.start_error() << ")";
        return false;
    }
    std::optional<DWORD> got = p.wait_exit(timeout_ms);
    // This tests whether there is an exit code at all, not its value: a process that ended with 0
    // goes on to the comparison below.
    if (!got) {
        FAIL_AT(where) << "not seen within " << timeout_ms << " ms: process " << p.pid()
                       << " ending with exit code " << code << "\n  seen instead: it still runs";
        return false;
    }
    if (*got != code) {
        FAIL_AT(where) << "process " << p.pid() << " ended with exit code " << *got << ", expected "
                       << code;
        return false;
    }
    return true;
}

bool expect_pixel(POINT screen, COLORREF colour, DWORD timeout_ms, Where where) {
    if (wait_pixel(screen, colour, timeout_ms)) return true;
    char buf[128];
    // The pixel is read again here, so a late change can show up in the message. A COLORREF holds
    // red in its lowest byte: pure red prints as 0x0000ff.
    std::snprintf(buf, sizeof buf, "pixel (%ld,%ld) is 0x%06lx, expected 0x%06lx", screen.x,
                  screen.y, screen_pixel(screen), colour);
    FAIL_AT(where) << buf;
    return false;
}

bool expect_file(const std::string& path, std::optional<std::string> text, Where where) {
    std::optional<std::string> got = read_file(path);
    // Two absent values are equal, so passing no text asserts that the file does not exist. An
    // empty file is not the same as a missing one. The file is read once, without waiting, so its
    // writer must have finished.
    if (got == text) return true;
    FAIL_AT(where) << path << ": " << (got ? "holds\n" + *got : std::string("is absent"))
                   << "\nexpected " << (text ? "\n" + *text : std::string("no file"));
    return false;
}

MessageBoxInfo expect_message_box(const ExpectedBox& want, DWORD timeout_ms, Where where) {
    HWND box = wait_message_box(want.caption, want.pid, timeout_ms);
    if (!box) {
        FAIL_AT(where) << "not seen within " << timeout_ms << " ms: a message box \""
                       << want.caption << "\""
                       << (want.pid
                               ? "\n  seen instead: " + describe_process(want.pid) +
                                     ", its top-level windows: " + describe_windows("", want.pid)
                               : std::string());
        return {};
    }
    MessageBoxInfo got = read_message_box(box);
    // The caption is not compared, because the box was found by it. An empty `want.buttons` leaves
    // the buttons unchecked.
    bool same = got.text == want.text && got.icon == want.icon &&
                (want.buttons.empty() || got.button_texts() == want.buttons);
    if (!same) {
        MessageBoxInfo w;
        w.caption = want.caption;
        w.text = want.text;
        w.icon = want.icon;
        for (const std::string& t : want.buttons) w.buttons.push_back(DialogButton{0, t, nullptr});
        FAIL_AT(where) << "message box\n  is       " << describe_box(got) << "\n  expected "
                       << describe_box(w);
    }
    // A box that differs is still returned, so the caller can go on and answer it.
    return got;
}

std::string answer_message_box(std::string_view caption, std::string_view button, DWORD pid,
                               Where where) {
    HWND box = wait_message_box(caption, pid);
    if (!box) {
        FAIL_AT(where) << "no message box \"" << caption << "\" to answer";
        return {};
    }
    // Read before the click, since a successful click closes the box and its text could no longer
    // be fetched.
    MessageBoxInfo info = read_message_box(box);
    if (!click_button_text(box, button)) {
        // Either the button is not there, or something covers it: say which.
        std::string at;
        const std::vector<std::string> texts = info.button_texts();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // `texts` and `info.buttons` are walked by the same index, so button_texts() must keep
            // the order of `buttons`.
            const DialogButton& b = info.buttons[i];
            if (texts[i] != button || !b.hwnd) continue;
            // The window at the button's centre is the one a real click there would reach; if it
            // is not the button, the failure names it and its process.
            HWND top = WindowFromPoint(rect_centre(window_rect(b.hwnd)));
            at = top == b.hwnd ? "; the button is uncovered"
                               : "; its centre shows \"" + window_title(top) + "\" (class " +
                                     window_class(top) + ", " + describe_process(window_pid(top)) +
                                     ")";
        }
        FAIL_AT(where) << "message box \"" << caption << "\" (" << describe_box(info)
                       << ") has no button [" << button << "] to press" << at;
        return info.text;
    }
    if (!wait_window_gone(box)) FAIL_AT(where) << "message box \"" << caption << "\" stays up";
    return info.text;
}

namespace {

// DestroyWindow works only on windows of the calling thread, hence the enumeration by thread in
// TearDown. Its result is ignored: destroying an owner also destroys the windows it owns.
BOOL CALLBACK destroy_own(HWND hwnd, LPARAM) {
    DestroyWindow(hwnd);
    return TRUE;
}

}  // namespace

void WinTest::SetUp() {
    // Whatever an earlier test program left behind (it crashed, or was ended
    // on a time-out) goes first, once per program.
    static bool swept = false;
    if (!swept) {
        swept = true;
        end_processes_started_since({});
    }
    reset_settings();
    // Taken anew for each test; TearDown treats any process not in this list as started by the
    // test.
    before_ = process_ids();
}

void WinTest::TearDown() {
    release_all_input();
    // The windows of processes started during the test, to see them go.
    std::vector<HWND> theirs;
    // Collected before the processes are ended, because a destroyed window can no longer be traced
    // to its process. This program's own windows are left out and destroyed separately below.
    for (HWND w : top_level_windows()) {
        DWORD pid = window_pid(w);
        if (pid != GetCurrentProcessId() &&
            std::find(before_.begin(), before_.end(), pid) == before_.end())
            theirs.push_back(w);
    }
    end_processes_started_since(before_);
    EnumThreadWindows(GetCurrentThreadId(), destroy_own, 0);
    // Keeps these windows from lingering into the next test. The result is ignored, so one that
    // stays does not fail this test.
    wait_until([&] {
        return std::none_of(theirs.begin(), theirs.end(), [](HWND w) { return IsWindow(w); });
    });
}

}  // namespace winlib
