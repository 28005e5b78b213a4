// One lock per settings file, shared by every program of the system that
// reads or writes it (both programs and our Pommick): a named mutex, taken
// around each read and each write of the file and held whole around each
// sequence of reads and writes that must not meet another program's. The
// platform's profile functions take no lock between processes, and each of
// their writes rewrites the whole file, so two programs writing at once
// would otherwise wipe each other's keys.
//
// The lock is recursive within a thread (a sequence holds it while its single
// reads and writes take it again) and is never held while the user reads a
// message box (see SettingsLockPause): a question may stay open for minutes.
// A program that ends while holding it gives it up; the next one takes it
// and finds the file whole, since every write replaces the file in one step.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vimbrel {

// How long a program waits for another to finish with a file. Sequences
// hold it for milliseconds (a whole migration for about a second), so a
// program that waits this long is stuck and the waiter gives up.
inline constexpr DWORD settings_lock_wait_ms = 5000;

// The file a profile name stands for: a bare name is in the Windows
// directory, as for the platform's functions; others are made absolute.
std::string settings_file_path(const std::string& file);

// The mutex's name for a file: the same for every spelling of one path.
std::string settings_lock_name(const std::string& file);

class SettingsLock {
public:
    explicit SettingsLock(const std::string& file, DWORD wait_ms = settings_lock_wait_ms);
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // False when another program kept the file past the wait: the caller
    // writes nothing and says so.
    bool held() const { return held_; }
    const std::string& file() const { return file_; }

    // What a reader or writer keeps of the file while this thread holds the
    // lock without a break (no other program of the system can change the
    // file meanwhile); emptied when the hold ends or pauses. Only for a
    // held lock.
    std::shared_ptr<void>& kept();

private:
    std::string file_;
    std::size_t entry_ = 0;
    bool held_ = false;
    std::uint32_t generation_ = 0;
};

// For the start of a sequence: whether the lock is held, and when not, the
// user told (with the program's error caption) that nothing was changed.
bool held_or_told(HWND owner, const SettingsLock& lock, const char* caption);

// Gives up every settings lock this thread holds for as long as it lives,
// and takes them again after: made around each message box.
class SettingsLockPause {
public:
    SettingsLockPause();
    ~SettingsLockPause();
    SettingsLockPause(const SettingsLockPause&) = delete;
    SettingsLockPause& operator=(const SettingsLockPause&) = delete;
};

}  // namespace vimbrel
