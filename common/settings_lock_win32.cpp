#include "common/settings_lock_win32.h"

#include <cstdint>
#include <deque>
#include <memory>

#include "common/message_win32.h"
#include "common/messages.h"
#include "common/profile.h"

namespace vimbrel {

namespace {

// A mutex is owned by a thread, so each thread keeps its own handles and
// counts. While `holds` (the locks of this thread alive and held) is above
// zero, the thread has waited on the mutex once and not released it; a
// pause gives that up and takes it again. (A table keyed by thread rather
// than thread-local storage: the static runtime's thread-local destructors
// crash at the end of threads it did not start.)
struct LockEntry {
    DWORD thread = 0;
    std::string name;
    HANDLE mutex = nullptr;
    int holds = 0;
    bool paused = false;
    // Changes when a pause could not take the mutex back: the locks made
    // before it no longer own it.
    std::uint32_t generation = 0;
    std::shared_ptr<void> kept;
    int pause_depth = 0;  // kept on the thread's entry without a name
};

SRWLOCK g_table_lock = SRWLOCK_INIT;
// Entries never move or go (a deque keeps them in place as it grows): a lock
// keeps its entry's index. Never freed: locks may be used until the end.
std::deque<LockEntry>* g_entries = new std::deque<LockEntry>;

std::size_t entry_for(const std::string& name) {
    const DWORD thread = GetCurrentThreadId();
    AcquireSRWLockExclusive(&g_table_lock);
    std::size_t i = 0;
    for (; i < g_entries->size(); ++i) {
        const LockEntry& e = (*g_entries)[i];
        if (e.thread == thread && e.name == name) break;
    }
    if (i == g_entries->size()) {
        g_entries->emplace_back();
        g_entries->back().thread = thread;
        g_entries->back().name = name;
    }
    ReleaseSRWLockExclusive(&g_table_lock);
    return i;
}

// The entry itself is only ever used by its own thread.
LockEntry& entry_at(std::size_t i) {
    AcquireSRWLockShared(&g_table_lock);
    LockEntry& e = (*g_entries)[i];
    ReleaseSRWLockShared(&g_table_lock);
    return e;
}

template <class Each>
void for_this_thread(Each each) {
    const DWORD thread = GetCurrentThreadId();
    AcquireSRWLockShared(&g_table_lock);
    const std::size_t n = g_entries->size();
    ReleaseSRWLockShared(&g_table_lock);
    for (std::size_t i = 0; i < n; ++i) {
        LockEntry& e = entry_at(i);
        if (e.thread == thread) each(e);
    }
}

bool take(LockEntry& e, DWORD wait_ms) {
    if (!e.mutex) {
        e.mutex = CreateMutexA(nullptr, FALSE, e.name.c_str());
        if (!e.mutex) return false;
    }
    // An abandoned mutex is ours now: its holder ended, and the file is
    // whole because every write replaces it in one step.
    const DWORD r = WaitForSingleObject(e.mutex, wait_ms);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string settings_file_path(const std::string& file) {
    if (file.find_first_of("\\/:") == std::string::npos) {
        char dir[MAX_PATH] = "";
        const UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return file;
        std::string path(dir, n);
        if (path.back() != '\\') path += '\\';
        return path + file;
    }
    char full[MAX_PATH * 2] = "";
    const DWORD n = GetFullPathNameA(file.c_str(), sizeof full, full, nullptr);
    if (n == 0 || n >= sizeof full) return file;
    return std::string(full, n);
}

std::string settings_lock_name(const std::string& file) {
    // A kernel object's name may not hold a backslash, and names compare
    // with case: the path is folded to one spelling. A path too long for a
    // name is stood for by its hash.
    std::string path = settings_file_path(file);
    for (char& c : path) c = c == '\\' ? '/' : upper(c);
    constexpr std::string_view prefix = "Vimbrel settings lock ";
    if (prefix.size() + path.size() < MAX_PATH) return std::string(prefix) + path;
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : path) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char hex[17];
    for (int i = 0; i < 16; ++i) hex[i] = "0123456789ABCDEF"[(h >> (60 - 4 * i)) & 15];
    hex[16] = '\0';
    return std::string(prefix) + hex;
}

SettingsLock::SettingsLock(const std::string& file, DWORD wait_ms) : file_(file) {
    entry_ = entry_for(settings_lock_name(file));
    LockEntry& e = entry_at(entry_);
    // A thread that holds the mutex has it already: only the count grows.
    if (e.holds == 0 && !take(e, wait_ms)) return;
    ++e.holds;
    held_ = true;
    generation_ = e.generation;
}

SettingsLock::~SettingsLock() {
    if (!held_) return;
    LockEntry& e = entry_at(entry_);
    if (generation_ != e.generation || e.holds == 0) return;
    if (--e.holds > 0) return;
    e.kept.reset();
    ReleaseMutex(e.mutex);
}

std::shared_ptr<void>& SettingsLock::kept() { return entry_at(entry_).kept; }

bool held_or_told(HWND owner, const SettingsLock& lock, const char* caption) {
    if (lock.held()) return true;
    const bool pommick = settings_file_path(lock.file()) == settings_file_path(pommick_ini);
    const Message busy{pommick ? messages::pommick_ini_busy : messages::vimbrel_ini_busy,
                       caption,
                       {.icon = MessageIcon::Exclamation}};
    show(owner, busy);
    return false;
}

SettingsLockPause::SettingsLockPause() {
    if (entry_at(entry_for("")).pause_depth++ > 0) return;
    for_this_thread([](LockEntry& e) {
        if (e.holds == 0) return;
        e.kept.reset();  // another program may change the file meanwhile
        ReleaseMutex(e.mutex);
        e.paused = true;
    });
}

SettingsLockPause::~SettingsLockPause() {
    if (--entry_at(entry_for("")).pause_depth > 0) return;
    for_this_thread([](LockEntry& e) {
        if (!e.paused) return;
        e.paused = false;
        if (take(e, settings_lock_wait_ms)) return;
        // The sequence goes on without the lock; its writes each try to
        // take it again and fail when they cannot.
        e.holds = 0;
        ++e.generation;
    });
}

}  // namespace vimbrel
