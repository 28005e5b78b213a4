/*
 * Turns what callers report into decisions and keeps no state of its own: a trip's stage and its
 * due restart live in the caller's PommickTrip. advance_pommick_trip checks each event against
 * that stage before it changes anything, so a late or repeated event leaves the trip as it was.
 * Every way to Over runs through end_trip, which hands out the restart.
 */
#include "common/pommick_rules.h"

#include "common/settings_names.h"

namespace vimbrel {

bool ask_before_saving_pommick(Profile& vimbrel, Ui& ui, const Message& question) {
    if (vimbrel.read_int(preferences_section, confirm_save_pommick_key, 1) == 0) return true;
    return ui.ask(question);
}

PommickWaitCheck check_pommick_wait(bool gone, std::uint32_t waited_ms) {
    if (gone) return PommickWaitCheck::Gone;
    // The limit itself already asks: 9999 ms waits on, 10000 asks.
    return waited_ms < pommick_end_patience_ms ? PommickWaitCheck::Wait : PommickWaitCheck::Ask;
}

namespace {

PommickTripAnswer end_trip(PommickTrip& t, PommickTripStep step) {
    t.stage = PommickTripStage::Over;
    // Taken before it is cleared: the answer carries the old value, and the trip keeps none to
    // hand out again.
    const bool restart = t.restart_due;
    t.restart_due = false;
    return {step, restart};
}

}  // namespace

PommickTripAnswer advance_pommick_trip(PommickTrip& t, PommickTripEvent e) {
    using Stage = PommickTripStage;
    using Event = PommickTripEvent;
    constexpr PommickTripAnswer ignored{PommickTripStep::Ignored, false};
    // Over counts like Idle, so one PommickTrip serves trip after trip without a reset.
    const bool between_trips = t.stage == Stage::Idle || t.stage == Stage::Over;
    switch (e) {
    case Event::Located:
        if (!between_trips) return ignored;
        t = {Stage::Closing, true};
        return {PommickTripStep::Close, false};
    case Event::NotRunning:
        if (!between_trips) return ignored;
        // Skips Closing and Waiting; with no restart due, Rewritten later answers Done and starts
        // nothing.
        t = {Stage::Rewriting, false};
        return {PommickTripStep::Rewrite, false};
    case Event::Closed:
        if (t.stage != Stage::Closing) return ignored;
        t.stage = Stage::Waiting;
        return {PommickTripStep::Wait, false};
    case Event::CloseUnanswered:
        // Nothing is rewritten while Pommick may run; the restart starts
        // nothing while it does.
        if (t.stage != Stage::Closing) return ignored;
        return end_trip(t, PommickTripStep::Ended);
    case Event::Gone:
        if (t.stage != Stage::Waiting) return ignored;
        t.stage = Stage::Rewriting;
        return {PommickTripStep::Rewrite, false};
    case Event::Stopped:
    case Event::WindowGone:
        // A window destroyed while the files are changed waits for the
        // rewrite's end: Pommick must not read them half done.
        if (t.stage != Stage::Waiting) return ignored;
        return end_trip(t, PommickTripStep::Ended);
    case Event::Rewritten:
        if (t.stage != Stage::Rewriting) return ignored;
        return end_trip(t, PommickTripStep::Done);
    }
    return ignored;
}

}  // namespace vimbrel
