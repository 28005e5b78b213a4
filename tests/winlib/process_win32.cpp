// Starting programs with an exact command line, waiting for their exit, and
// ending them: one by one, or all that a test started.
#include "tests/winlib/winlib.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace winlib {

Process::Process(HANDLE process, DWORD pid, DWORD tid) : handle_(process), pid_(pid), tid_(tid) {}

Process::Process(Process&& other) noexcept { *this = std::move(other); }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        if (handle_) CloseHandle(handle_);
        handle_ = other.handle_;
        pid_ = other.pid_;
        tid_ = other.tid_;
        error_ = other.error_;
        other.handle_ = nullptr;
        other.pid_ = other.tid_ = other.error_ = 0;
    }
    return *this;
}

Process::~Process() {
    if (handle_) CloseHandle(handle_);
}

Process Process::failed(DWORD error) {
    Process p;
    p.error_ = error;
    return p;
}

bool Process::running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::wait_exit(DWORD timeout_ms) const {
    if (!handle_) return std::nullopt;
    bool ended =
        wait_until([&] { return WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0; }, timeout_ms);
    if (!ended) return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(handle_, &code)) return std::nullopt;
    return code;
}

void Process::kill() {
    if (!handle_) return;
    if (WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT) {
        TerminateProcess(handle_, 0xDEAD);
        WaitForSingleObject(handle_, default_timeout_ms);
    }
}

Process start_process(const std::string& exe, const std::string& command_line,
                      const std::string& work_dir) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Under Wine a start now and then fails with ERROR_INTERNAL_ERROR while
    // the session is busy with other processes; the same start a moment
    // later works. Any other error is the answer.
    constexpr int attempts = 5;
    for (int attempt = 1;; ++attempt) {
        std::string line = command_line;  // CreateProcessA may write into it
        // With the program named apart, the child's GetCommandLine is `line`
        // exactly: nothing is searched for or re-quoted.
        if (CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           work_dir.empty() ? nullptr : work_dir.c_str(), &si, &pi))
            break;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == attempts) return Process::failed(error);
        wait_until([] { return false; }, 50 * static_cast<DWORD>(attempt));
    }
    CloseHandle(pi.hThread);
    return Process(pi.hProcess, pi.dwProcessId, pi.dwThreadId);
}

Process start_program(std::string_view file_in_bin, std::string_view args,
                      const std::string& work_dir) {
    std::string exe = program_path(file_in_bin);
    std::string line = in_quotes(exe);
    if (!args.empty()) {
        line += ' ';
        line += args;
    }
    return start_process(exe, line, work_dir);
}

namespace {

struct ProcessEntry {
    DWORD parent = 0;
    std::string name;
};

std::map<DWORD, ProcessEntry> snapshot() {
    std::map<DWORD, ProcessEntry> all;
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return all;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e))
        all[e.th32ProcessID] = ProcessEntry{e.th32ParentProcessID, e.szExeFile};
    CloseHandle(snap);
    return all;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Wine's own processes of the prefix: ending one would break the Wine session. The
// desktop's explorer.exe is kept by its id: another explorer.exe is a folder
// window that a test opened.
bool is_wine_service(const std::string& name) {
    static const char* const services[] = {"services.exe", "winedevice.exe", "plugplay.exe",
                                           "svchost.exe",  "rpcss.exe",      "conhost.exe",
                                           "wineboot.exe"};
    std::string n = lower(name);
    return std::any_of(std::begin(services), std::end(services),
                       [&](const char* s) { return n == s; });
}

}  // namespace

std::vector<DWORD> process_ids() {
    std::vector<DWORD> ids;
    for (const auto& [pid, e] : snapshot()) ids.push_back(pid);
    return ids;
}

std::string process_name(DWORD pid) {
    auto all = snapshot();
    auto it = all.find(pid);
    return it == all.end() ? std::string() : it->second.name;
}

bool process_running(DWORD pid) {
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return false;
    bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return alive;
}

std::string describe_process(DWORD pid) {
    if (pid == 0) return "the process did not start";
    const std::string name = process_name(pid);
    const std::string who =
        "process " + std::to_string(pid) + (name.empty() ? "" : " (" + name + ")");
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
    if (!h) return who + " is gone";
    const bool ended = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
    DWORD code = 0;
    if (ended) GetExitCodeProcess(h, &code);
    CloseHandle(h);
    if (!ended) return who + " still runs";
    // Exception codes read best in hexadecimal, as the platform writes them.
    char shown[16];
    std::snprintf(shown, sizeof shown, code >= 0x10000000 ? "0x%08lX" : "%lu", code);
    return who + " has ended with exit code " + shown;
}

void end_process(DWORD pid) {
    HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid);
    if (!h) return;
    if (WaitForSingleObject(h, 0) == WAIT_TIMEOUT) {
        TerminateProcess(h, 0xDEAD);
        WaitForSingleObject(h, default_timeout_ms);
    }
    CloseHandle(h);
}

void end_processes_started_since(const std::vector<DWORD>& before) {
    auto all = snapshot();
    // Never this program nor whatever started it (a shell running it by hand).
    std::vector<DWORD> keep(before);
    DWORD desktop = 0;
    GetWindowThreadProcessId(GetDesktopWindow(), &desktop);
    keep.push_back(desktop);
    DWORD p = GetCurrentProcessId();
    for (int depth = 0; depth < 64 && p != 0 && all.count(p); ++depth) {
        keep.push_back(p);
        p = all[p].parent;
    }
    for (const auto& [pid, e] : all) {
        if (pid == 0 || std::find(keep.begin(), keep.end(), pid) != keep.end()) continue;
        if (is_wine_service(e.name)) continue;
        end_process(pid);
    }
}

}  // namespace winlib
