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
#include "common/pommick_rules.h"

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

// The timer of every wait for Pommick's end, on the waiting window.
inline constexpr UINT_PTR pommick_wait_timer = 1;

// The wait for a closed Pommick to end, run by the caller's dialog: timer
// pommick_wait_timer of the dialog, every 100 ms, and the dialog's WM_TIMER
// for that timer calls pommick_wait_tick. When Pommick still runs some seconds on, the user is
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

// The round trip around a rewrite of POMMICK.INI, for every caller: Pommick
// closed, its end waited for, the files changed, Pommick started again
// once. The course is decided by advance_pommick_trip (pommick_rules.h).
// "Started again" is restart_pommick's: only when Pommick ran at the locate
// and none runs now (one still ending is not waited for). Each way out, its
// step, the files, and Pommick:
//
// - Pommick was not running: Rewrite; the files changed at once; nothing
//   is started.
// - Pommick ended: Rewrite; the files changed; Pommick started again at
//   end_pommick_round_trip.
// - The close unanswered (no settings window, or the save not answered;
//   the user has been told): Ended; the files unchanged; Pommick runs on
//   (the restart starts none).
// - Timed out: the user stopped the wait at the question, or said OK
//   without a timer while Pommick still ran: Ended; the files unchanged;
//   Pommick started again at once.
// - The waiting window destroyed, or the thread told to quit, during the
//   wait: Ended; the files unchanged; Pommick started again at once.
//
// A close that got no answer while Pommick has gone all the same counts as
// Pommick ended. The restart is the trip's last act and comes once: a
// second end, a late timer or a destroyed window after it do nothing, and a
// window destroyed while the files are changed leaves the restart to the
// rewrite's end.
struct PommickRoundTrip {
    PommickWait wait;  // the located Pommick, kept for the restart
    PommickTrip trip;
};

// Begins a trip with the Pommick just located: Rewrite (change the files,
// then end_pommick_round_trip), Wait (the wait runs on the window's timer:
// see pommick_round_trip_timer) or Ended. `window` owns what the close and
// the wait tell; a trip that runs already is left alone (Ignored).
PommickTripStep begin_pommick_round_trip(HWND window, PommickRoundTrip& t, Pommick located);
// The window's WM_TIMER: Rewrite or Ended once the wait is over, Wait while
// it runs, Ignored for another timer or when no wait runs.
PommickTripStep pommick_round_trip_timer(HWND window, PommickRoundTrip& t, WPARAM timer);
// The caller is done with the files, or gives up before them: Pommick is
// started again (when it ran at the locate and none runs now).
void end_pommick_round_trip(PommickRoundTrip& t);
// The window's WM_DESTROY: a wait that still runs ends, nothing changed,
// and Pommick is started again.
void pommick_round_trip_window_gone(HWND window, PommickRoundTrip& t);
// For a caller without a window: the close (told without owner), then the
// wait on a hidden window of this thread in a loop of its own; Rewrite or
// Ended. That window ignores WM_CLOSE; destroyed all the same, the wait goes
// on as without a timer (the user says when Pommick has gone).
PommickTripStep close_and_wait_for_pommick(PommickRoundTrip& t, Pommick located);

}  // namespace vimbrel
