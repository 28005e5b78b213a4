#include "common/pommick_win32.h"

#include <tlhelp32.h>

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
// A Pommick told to end normally goes within a second; after this long the
// user decides whether to go on waiting.
constexpr DWORD end_patience_ms = 10000;
// Timer 1 of the waiting dialog, every 100 ms.
constexpr UINT_PTR wait_timer = 1;
constexpr UINT wait_interval_ms = 100;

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
    KillTimer(dialog, wait_timer);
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
    if (!SetTimer(dialog, wait_timer, wait_interval_ms, nullptr)) {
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
    if (pommick_gone(w.pommick)) {
        finish(dialog, w);
        return PommickWaitStep::Gone;
    }
    if (GetTickCount() - w.since < end_patience_ms) return PommickWaitStep::Waiting;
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

}  // namespace vimbrel
