#include "common/pommick_win32.h"

#include "common/callback_guard_win32.h"

#include <tlhelp32.h>

#include <utility>

#include "common/message_win32.h"
#include "common/pommick_messages.h"
#include "common/profile_text.h"

namespace vimbrel {

namespace {

constexpr char pommick_image[] = "POMMICK.EXE";

// The commands of Pommick's settings window.
constexpr int save_command = 305;
constexpr int exit_command = 306;
constexpr int close_command = 1;

// A second start of Pommick hands the request to the running one and ends;
// one that takes longer than this is not waited for.
constexpr DWORD second_start_bound_ms = 10000;
// Saving writes a whole desktop file, key by key; a Pommick whose thread
// runs no messages fails at once (SMTO_ABORTIFHUNG).
constexpr DWORD command_bound_ms = 30000;
// The wait's timer, pommick_wait_timer, ticks this often.
constexpr UINT wait_interval_ms = 100;
// The hidden window of a wait without a dialog.
constexpr char hidden_wait_class[] = "VimbrelSetupWait";

std::string_view file_name_of(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool has_ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

std::string image_path(HANDLE process, DWORD pid) {
    char path[MAX_PATH * 4];
    DWORD size = sizeof path;
    if (process && QueryFullProcessImageNameA(process, 0, path, &size))
        return std::string(path, size);
    OwnedHandle modules(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid));
    if (modules.get() == INVALID_HANDLE_VALUE) return {};
    MODULEENTRY32 m{};
    m.dwSize = sizeof m;
    if (!Module32First(modules.get(), &m)) return {};
    return m.szExePath;
}

// The process's own top-level window with both controls 305 and 306.
bool is_settings_window(HWND w, DWORD pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    return owner == pid && GetDlgItem(w, save_command) && GetDlgItem(w, exit_command);
}

HWND find_settings_window(DWORD pid) {
    // The active window, as the second start leaves it, when it is Pommick's.
    HWND front = GetForegroundWindow();
    if (front && is_settings_window(front, pid)) return front;
    struct Search {
        DWORD pid;
        HWND shown = nullptr;
        HWND hidden = nullptr;
    } s{pid};
    EnumWindows(
        [](HWND w, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            if (!is_settings_window(w, s->pid)) return TRUE;
            if (IsWindowVisible(w)) {
                s->shown = w;
                return FALSE;
            }
            if (!s->hidden) s->hidden = w;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.shown ? s.shown : s.hidden;
}

// Waits for the process to end, at most `ms`, answering the messages that
// other programs send this thread meanwhile (nothing else of its queue is
// touched).
void wait_answering_sent_messages(HANDLE process, DWORD ms) {
    const DWORD began = GetTickCount();
    for (;;) {
        const DWORD spent = GetTickCount() - began;
        if (spent >= ms) return;
        if (MsgWaitForMultipleObjects(1, &process, FALSE, ms - spent, QS_SENDMESSAGE) !=
            WAIT_OBJECT_0 + 1)
            return;
        MSG m;
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

// The quoted path as the command line, and the path itself as the program:
// a path with blanks stays one program.
bool start(const std::string& path, WORD show, OwnedHandle* process) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = show;
    std::string line = "\"" + path + "\"";
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &si, &pi))
        return false;
    CloseHandle(pi.hThread);
    if (process)
        process->reset(pi.hProcess);
    else
        CloseHandle(pi.hProcess);
    return true;
}

bool command(HWND settings, int id) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(settings, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                               reinterpret_cast<LPARAM>(GetDlgItem(settings, id)), SMTO_ABORTIFHUNG,
                               command_bound_ms, &answer) != 0;
}

class WaitCursor {
public:
    WaitCursor() : kept_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(kept_); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR kept_;
};

PommickAnswer send_commands(HWND owner, const Pommick& p, int second) {
    if (!p.running || (p.process && has_ended(p.process.get()))) return PommickAnswer::NotRunning;
    PommickAnswer answer = PommickAnswer::Done;
    {
        WaitCursor busy;
        OwnedHandle second_start;
        if (!p.path.empty() && start(p.path, SW_HIDE, &second_start))
            wait_answering_sent_messages(second_start.get(), second_start_bound_ms);
        HWND settings = find_settings_window(p.pid);
        if (!settings) {
            answer = PommickAnswer::NoSettingsWindow;
        } else {
            // Asynchronous: a Pommick that hangs must not hold the caller here.
            ShowWindowAsync(settings, SW_HIDE);
            if (!command(settings, save_command))
                answer = PommickAnswer::NoAnswer;
            else
                command(settings, second);  // an end that does not come shows in the wait
        }
    }
    if (answer == PommickAnswer::NoSettingsWindow)
        show(owner, messages::pommick_no_settings_window);
    if (answer == PommickAnswer::NoAnswer) show(owner, messages::pommick_no_answer);
    return answer;
}

void finish(HWND dialog, PommickWait& w) {
    KillTimer(dialog, pommick_wait_timer);
    w.active = false;
}

}  // namespace

Pommick locate_pommick() {
    Pommick found;
    OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) return found;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    for (BOOL more = Process32First(snapshot.get(), &e); more;
         more = Process32Next(snapshot.get(), &e)) {
        if (!same_profile_name(file_name_of(e.szExeFile), pommick_image)) continue;
        OwnedHandle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, e.th32ProcessID));
        // A process that has ended can still be listed while others hold it.
        if (process && has_ended(process.get())) continue;
        found.running = true;
        found.pid = e.th32ProcessID;
        found.path = image_path(process.get(), e.th32ProcessID);
        found.process = std::move(process);
        break;
    }
    return found;
}

bool pommick_gone(const Pommick& p) {
    if (p.running && p.process && !has_ended(p.process.get())) return false;
    return !locate_pommick().running;
}

PommickAnswer save_pommick_settings(HWND owner, const Pommick& p) {
    return send_commands(owner, p, close_command);
}

PommickAnswer close_pommick(HWND owner, const Pommick& p) {
    return send_commands(owner, p, exit_command);
}

PommickWaitStep start_pommick_wait(HWND dialog, PommickWait& w) {
    w.active = false;
    w.asking = false;
    // Not running at the locate just made: looking again costs a second
    // process snapshot and tells nothing new.
    if (!w.pommick.running || pommick_gone(w.pommick)) return PommickWaitStep::Gone;
    if (!SetTimer(dialog, pommick_wait_timer, wait_interval_ms, nullptr)) {
        show(dialog, messages::pommick_icons_gone);
        return pommick_gone(w.pommick) ? PommickWaitStep::Gone : PommickWaitStep::Stopped;
    }
    w.active = true;
    w.since = GetTickCount();
    return PommickWaitStep::Waiting;
}

PommickWaitStep pommick_wait_tick(HWND dialog, PommickWait& w) {
    if (!w.active) return PommickWaitStep::Idle;
    if (w.asking) return PommickWaitStep::Waiting;
    const bool gone = pommick_gone(w.pommick);
    switch (check_pommick_wait(gone, GetTickCount() - w.since)) {
    case PommickWaitCheck::Gone:
        finish(dialog, w);
        return PommickWaitStep::Gone;
    case PommickWaitCheck::Wait:
        return PommickWaitStep::Waiting;
    case PommickWaitCheck::Ask:
        break;
    }
    w.asking = true;
    const bool go_on = ask(dialog, messages::pommick_still_running);
    w.asking = false;
    if (!w.active) return PommickWaitStep::Idle;  // stopped while the question was up
    if (!go_on) {
        finish(dialog, w);
        return PommickWaitStep::Stopped;
    }
    if (pommick_gone(w.pommick)) {
        finish(dialog, w);
        return PommickWaitStep::Gone;
    }
    w.since = GetTickCount();
    return PommickWaitStep::Waiting;
}

void stop_pommick_wait(HWND dialog, PommickWait& w) {
    if (w.active) finish(dialog, w);
}

void restart_pommick(const Pommick& p) {
    if (!p.running || p.path.empty() || locate_pommick().running) return;
    start(p.path, SW_SHOWNORMAL, nullptr);
}

namespace {

// The trip's next stage, with the restart it calls for.
PommickTripStep carry_out(PommickRoundTrip& t, PommickTripEvent e) {
    const PommickTripAnswer a = advance_pommick_trip(t.trip, e);
    if (a.restart_now) restart_pommick(t.wait.pommick);
    return a.step;
}

// The close: Wait when the wait is to begin.
PommickTripStep close_step(HWND owner, PommickRoundTrip& t, Pommick located) {
    if (t.trip.stage != PommickTripStage::Idle && t.trip.stage != PommickTripStage::Over)
        return PommickTripStep::Ignored;
    t.wait = PommickWait{};
    t.wait.pommick = std::move(located);
    if (!t.wait.pommick.running) return carry_out(t, PommickTripEvent::NotRunning);
    carry_out(t, PommickTripEvent::Located);
    const bool answered =
        close_pommick(owner, t.wait.pommick) == PommickAnswer::Done || pommick_gone(t.wait.pommick);
    return carry_out(t, answered ? PommickTripEvent::Closed : PommickTripEvent::CloseUnanswered);
}

PommickTripStep after_wait(PommickRoundTrip& t, PommickWaitStep s) {
    switch (s) {
    case PommickWaitStep::Gone:
        return carry_out(t, PommickTripEvent::Gone);
    case PommickWaitStep::Stopped:
        return carry_out(t, PommickTripEvent::Stopped);
    case PommickWaitStep::Waiting:
        return PommickTripStep::Wait;
    case PommickWaitStep::Idle:
        break;
    }
    return PommickTripStep::Ignored;
}

// Without a timer the user says when Pommick has gone.
PommickTripStep wait_for_user(PommickRoundTrip& t) {
    show(nullptr, messages::pommick_icons_gone);
    return carry_out(
        t, pommick_gone(t.wait.pommick) ? PommickTripEvent::Gone : PommickTripEvent::Stopped);
}

struct HiddenWait {
    PommickRoundTrip& trip;
    PommickTripStep step = PommickTripStep::Wait;
    bool lost = false;  // the window went while the wait still ran
};

LRESULT CALLBACK hidden_wait_window_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    auto* w = reinterpret_cast<HiddenWait*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (msg) {
    case WM_CLOSE:
        // Only the wait ends its window: a close from another program would
        // take the timer along and leave the loop nothing to end it.
        return 0;
    case WM_DESTROY:
        // Gone all the same: the loop is woken to wait as without a timer.
        if (w && w->step == PommickTripStep::Wait && !w->lost) {
            w->lost = true;
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        }
        break;
    case WM_TIMER:
        if (wp != pommick_wait_timer || !w) break;
        switch (const PommickTripStep step = pommick_round_trip_timer(window, w->trip, wp)) {
        case PommickTripStep::Rewrite:
        case PommickTripStep::Ended:
            w->step = step;
            break;
        default:
            break;
        }
        return 0;
    }
    return DefWindowProcA(window, msg, wp, lp);
} catch (...) {
    return window_message_failed(window, msg, wp, lp);
}

}  // namespace

PommickTripStep begin_pommick_round_trip(HWND window, PommickRoundTrip& t, Pommick located) {
    const PommickTripStep closed = close_step(window, t, std::move(located));
    if (closed != PommickTripStep::Wait) return closed;
    return after_wait(t, start_pommick_wait(window, t.wait));
}

PommickTripStep pommick_round_trip_timer(HWND window, PommickRoundTrip& t, WPARAM timer) {
    if (timer != pommick_wait_timer || t.trip.stage != PommickTripStage::Waiting)
        return PommickTripStep::Ignored;
    return after_wait(t, pommick_wait_tick(window, t.wait));
}

void end_pommick_round_trip(PommickRoundTrip& t) { carry_out(t, PommickTripEvent::Rewritten); }

void pommick_round_trip_window_gone(HWND window, PommickRoundTrip& t) {
    stop_pommick_wait(window, t.wait);
    carry_out(t, PommickTripEvent::WindowGone);
}

PommickTripStep close_and_wait_for_pommick(PommickRoundTrip& t, Pommick located) {
    const PommickTripStep closed = close_step(nullptr, t, std::move(located));
    if (closed != PommickTripStep::Wait) return closed;
    WNDCLASSA wc{};
    wc.lpfnWndProc = hidden_wait_window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = hidden_wait_class;
    RegisterClassA(&wc);  // there already from an earlier wait: fine
    HWND window = CreateWindowExA(0, hidden_wait_class, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!window) return wait_for_user(t);
    HiddenWait w{t};
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&w));
    w.step = after_wait(t, start_pommick_wait(window, t.wait));
    MSG m;
    while (w.step == PommickTripStep::Wait && !w.lost) {
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));  // for the caller's loop
            stop_pommick_wait(window, t.wait);
            w.step = carry_out(t, PommickTripEvent::Stopped);
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    stop_pommick_wait(window, t.wait);
    DestroyWindow(window);
    if (w.lost) return wait_for_user(t);
    return w.step;
}

}  // namespace vimbrel
