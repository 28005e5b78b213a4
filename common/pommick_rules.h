// What both programs decide about Pommick without the platform: whether to
// ask before it is made to save, when a wait for its end asks the user, and
// the round trip's course from the close to the one restart. The Win32
// piece that carries the decisions out is common/pommick_win32.*, which
// also tells what each way out of the round trip leaves behind.
#pragma once

#include <cstdint>

#include "common/message.h"
#include "common/profile.h"
#include "common/ui.h"

namespace vimbrel {

// Asked before Pommick is made to save its settings: true without asking
// when "ConfirmSavePommick" of [Preferences] in VIMBREL.INI (default 1) is
// 0, else the user's answer to the caller's question.
bool ask_before_saving_pommick(Profile& vimbrel, Ui& ui, const Message& question);

// A Pommick told to end normally goes within a second; after this long the
// user decides whether to go on waiting.
inline constexpr std::uint32_t pommick_end_patience_ms = 10000;

enum class PommickWaitCheck {
    Gone,  // Pommick has ended
    Wait,  // it still runs, within the patience
    Ask,   // it still runs past the patience: ask the user
};

// One look at a closed Pommick: whether it has gone, and how long the wait
// has run since it began or since the user chose to go on.
PommickWaitCheck check_pommick_wait(bool gone, std::uint32_t waited_ms);

// The round trip: Pommick closed, its end waited for, the files changed,
// Pommick started again once.
enum class PommickTripStage {
    Idle,       // no trip has begun
    Closing,    // Pommick runs and is being told to end
    Waiting,    // the wait for its end runs
    Rewriting,  // Pommick has gone (or never ran): the caller changes the files
    Over,       // ended; Pommick has been started again where it was due
};

struct PommickTrip {
    PommickTripStage stage = PommickTripStage::Idle;
    bool restart_due = false;  // Pommick ran at the locate and is to be started again
};

// What happened, in the order a trip meets it.
enum class PommickTripEvent {
    Located,          // Pommick runs: the close goes out
    NotRunning,       // Pommick did not run at the locate
    Closed,           // the close was answered, or Pommick has gone all the same
    CloseUnanswered,  // no command reached Pommick, or the save got no answer: it runs on
    Gone,             // the wait saw Pommick's end
    Stopped,          // the user stopped the wait, or said OK without a timer while it ran
    WindowGone,       // the waiting window was destroyed while the wait ran
    Rewritten,        // the caller is done with the files (changed, or given up)
};

enum class PommickTripStep {
    Close,    // tell Pommick to end
    Wait,     // start the wait, or go on waiting
    Rewrite,  // change the files now, then report Rewritten
    Ended,    // the trip is over without a change of the files
    Done,     // the trip is over after the rewrite
    Ignored,  // the event does not belong to the trip's stage
};

struct PommickTripAnswer {
    PommickTripStep step;
    bool restart_now;  // start Pommick again now: at most once per trip
};

// The next stage of the trip. Located and NotRunning begin a new trip from
// Idle or Over; every other event acts only in its own stage (a timer or a
// destroyed window after the end does nothing). The files are changed only
// after Gone or NotRunning; Pommick is started again once, when the trip
// ends, whichever way, and only when it ran at the locate.
PommickTripAnswer advance_pommick_trip(PommickTrip& t, PommickTripEvent e);

}  // namespace vimbrel
