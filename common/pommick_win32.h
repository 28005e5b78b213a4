// Pommick, the desktop-icon program, as both programs find it, make it save
// its settings or end, wait for its end and start it again.
//
// Commands go only to Pommick's own settings window: a top-level window of
// the located Pommick process that has the controls 305 and 306. When there
// is none, or it does not answer, nothing more is sent and the user is told.
// Every wait for Pommick is bounded or can be stopped by the user.
#pragma once

#include <windows.h>

#include <string>

#include "common/handles_win32.h"

namespace vimbrel {

// The running Pommick, as locate_pommick found it; kept by the caller from
// the locate to the restart.
struct Pommick {
    bool running = false;
    DWORD pid = 0;
    std::string path;     // its executable's full path (empty when it could not be read)
    OwnedHandle process;  // held, so that the id is not handed to another process
};

// The first process whose image is POMMICK.EXE (without regard to case)
// and that has not ended.
Pommick locate_pommick();

// Whether the located Pommick has ended and no other POMMICK.EXE runs.
bool pommick_gone(const Pommick& p);

enum class PommickAnswer {
    Done,              // the commands were sent and answered
    NotRunning,        // Pommick does not run (any more): nothing was sent
    NoSettingsWindow,  // no window of Pommick's to send them to: nothing was sent
    NoAnswer,          // the save command was not answered in time: nothing more was sent
};

// Starts Pommick's executable a second time, hidden, so that the running
// one shows its settings window, waits (bounded) for that start to end, and
// sends the window command 305 (save, on disk when it returns), then 1
// (close the window) or, for close_pommick, 306 (end Pommick). Shows the
// wait cursor meanwhile. NoSettingsWindow and NoAnswer are told to the user
// over `owner`; a caller that closes Pommick then rewrites nothing.
PommickAnswer save_pommick_settings(HWND owner, const Pommick& p);
PommickAnswer close_pommick(HWND owner, const Pommick& p);

// The wait for a closed Pommick to end, run by the caller's dialog: timer 1
// of the dialog, every 100 ms, and the dialog's WM_TIMER for timer 1 calls
// pommick_wait_tick. When Pommick still runs some seconds on, the user is
// asked whether to go on waiting or stop.
struct PommickWait {
    Pommick pommick;      // from locate_pommick; kept for the restart
    bool active = false;  // the timer runs
    bool asking = false;  // the question is up (its message loop runs the timer too)
    DWORD since = 0;      // when the wait began, or the user chose to go on
};

enum class PommickWaitStep {
    Idle,     // no wait runs: a stray timer message
    Waiting,  // Pommick still runs
    Gone,     // Pommick has ended: do the rewrite now (reported once)
    Stopped,  // the user stopped the wait, or said OK while it still ran: no rewrite
};

// Gone at once when Pommick does not run. Without a timer: the message
// "Click OK when all Pommick icons have disappeared.", then Gone or Stopped.
PommickWaitStep start_pommick_wait(HWND dialog, PommickWait& w);
PommickWaitStep pommick_wait_tick(HWND dialog, PommickWait& w);
// Ends a wait that is no longer wanted (the dialog goes).
void stop_pommick_wait(HWND dialog, PommickWait& w);

// Starts Pommick again, shown, when it was running at the locate and none
// runs now (a second start would only show its settings window). Nothing is
// reported.
void restart_pommick(const Pommick& p);

}  // namespace vimbrel
