// The operations on Pommick and its settings file, called as the programs'
// dialogs call them, against our POMMICK.EXE and stand-ins: locate, save,
// close, wait, restart, and removing and appending desktop icons while
// Pommick is closed. The operations run on a thread of their own with a
// window and a message loop, as in a dialog, so that this thread can answer
// the boxes they show with real clicks.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/desktop_icons.h"
#include "common/pommick_win32.h"
#include "common/profile_win32.h"
#include "tests/core/profile_fixtures.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"

namespace e2e {
namespace {

using vimbrel::Change;
using vimbrel::Pommick;
using vimbrel::PommickAnswer;
using vimbrel::PommickWait;
using vimbrel::PommickWaitStep;

constexpr char plain_caption[] = "Vimbrel";
constexpr char no_settings_window_text[] =
    "Pommick did not show its settings window, so Vimbrel sent it no command.  Pommick's "
    "settings have not been saved, and POMMICK.INI is left as it is.";

// The captions of the shown icons, in any order.
std::multiset<std::string> icon_captions(DWORD pid) {
    std::multiset<std::string> out;
    for (HWND w : top_level_windows(pid))
        if (window_class(w) == pommick_icon_class) out.insert(window_title(w));
    return out;
}

// ---------------------------------------------------------------- the caller

template <class T>
bool ready(const std::future<T>& f) {
    return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Runs `f` on a thread of its own and waits (bounded) for its result.
template <class F>
auto on_caller(F f) {
    return std::async(std::launch::async, std::move(f));
}

template <class T>
T result_of(std::future<T>& f, Where where = Where::current()) {
    if (!expect_until([&] { return ready(f); }, "the operation's end", default_timeout_ms * 2,
                      where))
        ADD_FAILURE() << "the operation still runs";
    return f.get();
}

constexpr char caller_class[] = "PommickControlCaller";
constexpr UINT_PTR wait_timer = 1;
// A wait that goes wrong ends the caller's loop at the latest after this.
constexpr UINT_PTR give_up_timer = 2;
constexpr UINT give_up_ms = 90000;

struct CallerState {
    PommickWait* wait = nullptr;
    PommickWaitStep last = PommickWaitStep::Idle;
};

LRESULT CALLBACK caller_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* c = reinterpret_cast<CallerState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (msg == WM_TIMER && c && wp == wait_timer) {
        c->last = pommick_wait_tick(hwnd, *c->wait);
        if (c->last == PommickWaitStep::Gone || c->last == PommickWaitStep::Stopped)
            PostQuitMessage(0);
        return 0;
    }
    if (msg == WM_TIMER && wp == give_up_timer) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// A window of the caller's thread, as a dialog is.
HWND caller_window() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = caller_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = caller_class;
    RegisterClassA(&wc);  // already there from an earlier caller: fine
    return CreateWindowExA(0, caller_class, "Pommick caller", WS_OVERLAPPED, 0, 0, 100, 100,
                           nullptr, nullptr, wc.hInstance, nullptr);
}

// Waits for Pommick's end as a dialog does: timer 1, its WM_TIMER and the
// thread's message loop.
PommickWaitStep run_wait(PommickWait& w) {
    HWND hwnd = caller_window();
    CallerState c{&w};
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
    PommickWaitStep step = start_pommick_wait(hwnd, w);
    if (step == PommickWaitStep::Waiting) {
        SetTimer(hwnd, give_up_timer, give_up_ms, nullptr);
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        step = c.last;
        stop_pommick_wait(hwnd, w);
    }
    DestroyWindow(hwnd);
    return step;
}

PommickAnswer run_command(const Pommick& p, bool close) {
    HWND hwnd = caller_window();
    const PommickAnswer a = close ? close_pommick(hwnd, p) : save_pommick_settings(hwnd, p);
    DestroyWindow(hwnd);
    return a;
}

class PommickControl : public PeerTest {
protected:
    Process start_pommick(std::size_t icons) {
        Process p = start_program("POMMICK.EXE");
        EXPECT_TRUE(p) << "POMMICK.EXE did not start: " << p.start_error();
        EXPECT_TRUE(expect_until([&] { return pommick_up(p.pid()); }, "Pommick running",
                                 [&] { return describe_process(p.pid()); }));
        EXPECT_EQ(icon_captions(p.pid()).size(), icons) << "icons on the desktop";
        return p;
    }

    // Closes the located Pommick and waits for its end, as Remove menu does.
    PommickWait close_and_wait() {
        PommickWait w;
        w.pommick = vimbrel::locate_pommick();
        EXPECT_TRUE(w.pommick.running);
        auto closed = on_caller([&] { return run_command(w.pommick, true); });
        EXPECT_EQ(result_of(closed), PommickAnswer::Done);
        auto waited = on_caller([&] { return run_wait(w); });
        EXPECT_EQ(result_of(waited), PommickWaitStep::Gone);
        EXPECT_FALSE(vimbrel::locate_pommick().running);
        return w;
    }

    // Restarts the kept Pommick and waits until it shows its icons.
    DWORD restart(const PommickWait& w) {
        vimbrel::restart_pommick(w.pommick);
        DWORD pid = 0;
        EXPECT_TRUE(expect_until(
            [&] {
                const Pommick again = vimbrel::locate_pommick();
                pid = again.pid;
                return again.running && pommick_up(pid);
            },
            "Pommick started again"));
        return pid;
    }

    // A stand-in started as POMMICK.EXE that runs, pumping messages, but
    // never shows a settings window and never ends by itself.
    Peer start_stand_in(Process& out, const std::string& script = "sleep 600000\n") {
        const std::string dir = fresh_dir("standin");
        Peer peer = make_peer(dir, "POMMICK", script);
        out = start_process(peer.exe(), in_quotes(peer.exe()));
        EXPECT_TRUE(expect_until([&] { return record_value(peer, "show=").has_value(); },
                                 "the stand-in running"));
        return peer;
    }
};

TEST_F(PommickControl, LocateFindsPommickAndItsPathOnlyWhileItRuns) {
    EXPECT_FALSE(vimbrel::locate_pommick().running);
    Process p = start_pommick(0);
    const Pommick found = vimbrel::locate_pommick();
    EXPECT_TRUE(found.running);
    EXPECT_EQ(found.pid, p.pid());
    EXPECT_STRCASEEQ(found.path.c_str(), program_path("POMMICK.EXE").c_str());
    p.kill();
    EXPECT_FALSE(vimbrel::locate_pommick().running);
    EXPECT_TRUE(vimbrel::pommick_gone(found));
}

TEST_F(PommickControl, SaveHasTheMovedPositionsOnDiskWhenItReturnsAndPommickRunsOn) {
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           pommick_text({{{"Caption", "Loose"}, {"XPos", "300"}, {"YPos", "300"}},
                                         {{"Caption", "Fixed"},
                                          {"Locked", "1"},
                                          {"XPos", "600"},
                                          {"YPos", "300"},
                                          {"Wobble", "Pommick's own"}}})));
    Process p = start_pommick(2);
    HWND loose = expect_window(pommick_icon_class, "Loose", p.pid());
    ASSERT_TRUE(loose);
    ASSERT_TRUE(drag_icon_by_hand(loose, p.thread_id()));
    EXPECT_EQ(pommick_ini_value("Icon0", "XPos"), "300") << "saved before the save";

    const Pommick found = vimbrel::locate_pommick();
    auto saved = on_caller([&] { return run_command(found, false); });
    ASSERT_EQ(result_of(saved), PommickAnswer::Done);
    EXPECT_EQ(pommick_ini_value("Icon0", "XPos"), "420");
    EXPECT_EQ(pommick_ini_value("Icon0", "YPos"), "380");
    EXPECT_EQ(pommick_ini_value("Icon1", "Wobble"), "Pommick's own");
    EXPECT_TRUE(p.running());
    EXPECT_FALSE(IsWindowVisible(pommick_settings_window(p.pid())))
        << "command 1 closes the window";
    EXPECT_EQ(icon_captions(p.pid()).size(), 2u);
}

struct RemoveCase {
    const char* what;
    int k;
    std::multiset<std::string> shown;                         // the captions after the restart
    std::map<int, std::pair<std::string, std::string>> keys;  // icon: a key and its value
};

TEST_F(PommickControl, CloseWaitRemoveAndRestart) {
    const std::vector<PommickKeys> three = {
        {{"Caption", "A"}, {"XPos", "200"}, {"YPos", "200"}},
        {{"Caption", "B"}, {"XPos", "300"}, {"YPos", "200"}, {"Arguments", "%s \"Tools\""}},
        {{"Caption", "C"}, {"XPos", "400"}, {"YPos", "200"}, {"Wobble", "Pommick's own"}}};
    const std::vector<RemoveCase> cases = {
        {"the only icon", 0, {}, {}},
        {"a middle icon: the last takes its number with every key",
         1,
         {"A", "C"},
         {{1, {"Wobble", "Pommick's own"}}, {1, {"XPos", "400"}}}},
        {"the last icon", 2, {"A", "B"}, {{1, {"Caption", "B"}}}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool only = c.shown.empty();
        const std::vector<PommickKeys> icons = only ? std::vector<PommickKeys>{three[0]} : three;
        ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(icons)));
        Process p = start_pommick(icons.size());
        PommickWait w = close_and_wait();
        EXPECT_TRUE(p.wait_exit().has_value()) << "Pommick still runs";

        vimbrel::Win32Profile file(vimbrel::pommick_ini);
        ASSERT_EQ(remove_desktop_icon(file, c.k, vimbrel::DesktopRemoval::MenuProgram),
                  Change::Made);
        EXPECT_EQ(pommick_ini_value("General", "NumIcons"), std::to_string(icons.size() - 1));
        EXPECT_EQ(pommick_ini_value("Icon" + std::to_string(icons.size() - 1), "Caption"),
                  std::nullopt)
            << "the last section is gone";
        for (const auto& [k, kv] : c.keys)
            EXPECT_EQ(pommick_ini_value("Icon" + std::to_string(k), kv.first), kv.second)
                << kv.first;

        const DWORD again = restart(w);
        EXPECT_EQ(icon_captions(again), c.shown);
        end_process(again);
    }
}

TEST_F(PommickControl, AppendWritesTheNewIconInItsOrderAndPommickShowsIt) {
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           pommick_text({{{"Caption", "A"}, {"XPos", "200"}, {"YPos", "200"}}})));
    Process p = start_pommick(1);
    PommickWait w = close_and_wait();
    vimbrel::Win32Profile disk(vimbrel::pommick_ini);
    vimbrel::testing_support::RecordingProfile file(disk);
    const vimbrel::NewDesktopIcon icon{"Menu from ProgMan group",
                                       "C:\\VBL",
                                       "C:\\VBL\\VIMBREL.EXE",
                                       vimbrel::menu_icon_arguments("Games"),
                                       "",
                                       1,
                                       500,
                                       300};
    const vimbrel::AppendedIcon got = append_desktop_icon(file, icon);
    ASSERT_EQ(got.change, Change::Made);
    EXPECT_EQ(got.number, 1);
    EXPECT_EQ(
        file.changes,
        (std::vector<std::string>{
            "write [Icon1] Caption=Menu from ProgMan group", "write [Icon1] Directory=C:\\VBL",
            "write [Icon1] Executable=C:\\VBL\\VIMBREL.EXE", "write [Icon1] Arguments=%s \"Games\"",
            "write [Icon1] IconFrom=", "write [Icon1] IconIndex=1", "write [Icon1] XPos=500",
            "write [Icon1] YPos=300", "write [Icon1] Iconized=0", "write [Icon1] Locked=1",
            "write [Icon1] DirFromFile=1", "write [Icon1] ShowCaption=0",
            "write [Icon1] AcceptFiles=1", "write [Icon1] RunOnce=1", "write [Icon1] HideOnRun=0",
            "write [Icon1] DoubleClick=0", "write [Icon1] Pathname=1",
            "write [General] NumIcons=2"}));
    EXPECT_EQ(vimbrel::find_menu_icon(disk, "GAMES"), 1);
    const DWORD again = restart(w);
    EXPECT_EQ(icon_captions(again), (std::multiset<std::string>{"A", "Menu from ProgMan group"}));
}

TEST_F(PommickControl, RestartStartsNothingWhenPommickWasNotRunningOrRunsAgain) {
    PommickWait w;
    w.pommick = vimbrel::locate_pommick();
    ASSERT_FALSE(w.pommick.running);
    auto waited = on_caller([&] { return run_wait(w); });
    EXPECT_EQ(result_of(waited), PommickWaitStep::Gone) << "not running: the rewrite at once";
    vimbrel::restart_pommick(w.pommick);
    EXPECT_FALSE(vimbrel::locate_pommick().running);

    // Located running, and running again by the restart: no second start,
    // which would only show its settings window.
    Process p = start_pommick(0);
    const Pommick found = vimbrel::locate_pommick();
    vimbrel::restart_pommick(found);
    EXPECT_FALSE(IsWindowVisible(pommick_settings_window(p.pid())));
}

TEST_F(PommickControl, AWindowOfAnotherProgramInFrontGetsNoCommand) {
    // A copy of our Pommick under another name stands for another program
    // whose active window has controls 305 and 306; a stand-in that shows
    // no settings window is the located Pommick.
    // Once its first command is done it has read the whole script; then the
    // script is emptied (it is held open), so that its second start runs
    // none and ends at once, as a Pommick does that hands the request on.
    Process stand_in_process;
    Peer stand_in =
        start_stand_in(stand_in_process, "initiate VimbrelNobody VimbrelNothing\nsleep 600000\n");
    ASSERT_TRUE(
        expect_until([&] { return record_has(stand_in, "noack"); }, "the stand-in in its script"));
    ASSERT_TRUE(write_file(stand_in.script_path(), ""));
    ASSERT_TRUE(
        write_file(pommick_ini_path(),
                   pommick_text({{{"Caption", "Decoy's"}, {"XPos", "300"}, {"YPos", "300"}}})));
    const std::string decoy_exe = fresh_dir("decoy") + "\\DECOY.EXE";
    ASSERT_TRUE(CopyFileA(program_path("POMMICK.EXE").c_str(), decoy_exe.c_str(), FALSE));
    Process decoy = start_process(decoy_exe, in_quotes(decoy_exe));
    ASSERT_TRUE(expect_until([&] { return pommick_up(decoy.pid()); }, "the decoy running"));
    Process decoy_again = start_process(decoy_exe, in_quotes(decoy_exe));
    expect_exit_code(decoy_again, 0);
    HWND front = pommick_settings_window(decoy.pid());
    ASSERT_TRUE(expect_until([&] { return GetForegroundWindow() == front; },
                             "the decoy's settings window in front"));
    // Had the decoy saved, the file would be there again.
    ASSERT_TRUE(delete_file(pommick_ini_path()));

    const Pommick found = vimbrel::locate_pommick();
    ASSERT_EQ(found.pid, stand_in_process.pid());
    auto saved = on_caller([&] { return run_command(found, true); });
    expect_message_box({plain_caption,
                        no_settings_window_text,
                        MbIcon::Exclamation,
                        {"OK"},
                        GetCurrentProcessId()});
    answer_message_box(plain_caption, "OK", GetCurrentProcessId());
    EXPECT_EQ(result_of(saved), PommickAnswer::NoSettingsWindow);
    EXPECT_FALSE(file_exists(pommick_ini_path())) << "the decoy got command 305";
    EXPECT_TRUE(decoy.running()) << "the decoy got command 306";
    EXPECT_TRUE(IsWindowVisible(front)) << "the decoy's window was hidden";
    // The hidden second start of the located Pommick.
    int hidden_starts = 0;
    for (const std::string& l : record_lines(stand_in)) hidden_starts += l == "show=0";
    EXPECT_EQ(hidden_starts, 1);
}

TEST_F(PommickControl, APommickThatDoesNotAnswerTheSecondStartIsSentNothing) {
    // The second start runs the stand-in's script too, and never ends.
    Process stand_in_process;
    Peer stand_in = start_stand_in(stand_in_process);
    const std::string text = pommick_text({{{"Caption", "A"}}});
    ASSERT_TRUE(write_file(pommick_ini_path(), text));
    const Pommick found = vimbrel::locate_pommick();
    ASSERT_TRUE(found.running);
    auto saved = on_caller([&] { return run_command(found, false); });
    expect_message_box({plain_caption,
                        no_settings_window_text,
                        MbIcon::Exclamation,
                        {"OK"},
                        GetCurrentProcessId()},
                       default_timeout_ms * 2);
    answer_message_box(plain_caption, "OK", GetCurrentProcessId());
    EXPECT_EQ(result_of(saved), PommickAnswer::NoSettingsWindow);
    expect_file(pommick_ini_path(), text);
    EXPECT_TRUE(stand_in_process.running());
}

TEST_F(PommickControl, APommickThatNeverEndsLeavesTheChoiceToTheUser) {
    Process stand_in_process;
    start_stand_in(stand_in_process);
    const struct {
        const char* what;
        const char* answer;
        PommickWaitStep step;
    } cases[] = {
        {"go on waiting, and it ends", "OK", PommickWaitStep::Gone},
        {"stop", "Cancel", PommickWaitStep::Stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!stand_in_process.running()) start_stand_in(stand_in_process);
        PommickWait w;
        w.pommick = vimbrel::locate_pommick();
        ASSERT_TRUE(w.pommick.running);
        auto waited = on_caller([&] { return run_wait(w); });
        expect_message_box({plain_caption,
                            pommick_still_running_text,
                            MbIcon::Question,
                            {"OK", "Cancel"},
                            GetCurrentProcessId()},
                           default_timeout_ms * 2);
        answer_message_box(plain_caption, c.answer, GetCurrentProcessId());
        if (c.step == PommickWaitStep::Gone) {
            EXPECT_FALSE(ready(waited)) << "the wait ended while Pommick runs";
            stand_in_process.kill();
        }
        EXPECT_EQ(result_of(waited), c.step);
        EXPECT_EQ(vimbrel::locate_pommick().running, c.step == PommickWaitStep::Stopped);
    }
}

// Without the caller's timer the user says when Pommick has gone: OK after
// its end is Gone, OK while it still runs stops the wait. SetTimer refuses a
// window of another process; the desktop's stands for a caller without one.
TEST_F(PommickControl, WithoutATimerTheUserSaysWhenPommickHasGone) {
    const struct {
        const char* what;
        bool ends_first;
        PommickWaitStep step;
    } cases[] = {
        {"Pommick has ended", true, PommickWaitStep::Gone},
        {"Pommick still runs", false, PommickWaitStep::Stopped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Process stand_in_process;
        start_stand_in(stand_in_process);
        PommickWait w;
        w.pommick = vimbrel::locate_pommick();
        ASSERT_TRUE(w.pommick.running);
        auto waited = on_caller([&] { return start_pommick_wait(GetDesktopWindow(), w); });
        expect_message_box({plain_caption,
                            "Click OK when all Pommick icons have disappeared.",
                            MbIcon::None,
                            {"OK"},
                            GetCurrentProcessId()});
        EXPECT_FALSE(ready(waited)) << "the wait ended before the user's answer";
        if (c.ends_first) stand_in_process.kill();
        answer_message_box(plain_caption, "OK", GetCurrentProcessId());
        EXPECT_EQ(result_of(waited), c.step);
        EXPECT_FALSE(w.active);
        stand_in_process.kill();
    }
}

// A Pommick that shows its settings window but never answers the save
// command (its thread runs messages meanwhile, so later commands would
// reach it): the operation returns at its bound, tells the user, and sends
// nothing more, neither 1 after a save nor 306 after a close.
TEST_F(PommickControl, APommickThatNeverAnswersTheSaveIsSentNothingMore) {
    const struct {
        const char* what;
        bool close;
    } cases[] = {{"save", false}, {"close", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string awake = fresh_dir("hang") + "\\awake";
        Process stand_in_process;
        Peer stand_in = start_stand_in(stand_in_process, "settings " + awake + "\nsleep 600000\n");
        ASSERT_TRUE(expect_until([&] { return record_has(stand_in, "settings shown"); },
                                 "the stand-in's settings window"));
        ASSERT_TRUE(write_file(stand_in.script_path(), ""));  // the second start ends at once
        const Pommick found = vimbrel::locate_pommick();
        ASSERT_EQ(found.pid, stand_in_process.pid());

        auto sent = on_caller([&] { return run_command(found, c.close); });
        // The save command's bound (30 s) passes first.
        expect_message_box({plain_caption,
                            "Pommick did not answer.  Its settings may not have been saved, and "
                            "POMMICK.INI is left as it is.",
                            MbIcon::Exclamation,
                            {"OK"},
                            GetCurrentProcessId()},
                           default_timeout_ms * 3);
        answer_message_box(plain_caption, "OK", GetCurrentProcessId());
        EXPECT_EQ(result_of(sent), PommickAnswer::NoAnswer);

        // Once it has answered 305, whatever was sent to it before a message
        // sent now has been handled.
        ASSERT_TRUE(write_file(awake, ""));
        ASSERT_TRUE(expect_until([&] { return record_has(stand_in, "awake"); },
                                 "the stand-in running messages again"));
        HWND settings = FindWindowA("VimbrelTestPeerSettings", nullptr);
        DWORD_PTR answer = 0;
        ASSERT_TRUE(settings &&
                    SendMessageTimeoutA(settings, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer));
        std::vector<std::string> commands;
        for (const std::string& l : record_lines(stand_in))
            if (l.rfind("command ", 0) == 0) commands.push_back(l);
        EXPECT_EQ(commands, std::vector<std::string>{"command 305"});
        EXPECT_TRUE(stand_in_process.running());
        stand_in_process.kill();
    }
}

}  // namespace
}  // namespace e2e
