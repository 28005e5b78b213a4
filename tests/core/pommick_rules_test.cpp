// What the programs decide about Pommick: when a wait asks the user, and the
// round trip's course from the close to the one restart, walked as the
// callers' event sequences. (The question before a save is held to its
// preference in preferences_test.cpp, through the menu program's question.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/pommick_rules.h"

namespace vimbrel {
namespace {

TEST(PommickWait, AsksOnlyPastThePatienceWhileItRuns) {
    const struct {
        bool gone;
        std::uint32_t waited_ms;
        PommickWaitCheck want;
    } cases[] = {
        {true, 0, PommickWaitCheck::Gone},     {true, 60000, PommickWaitCheck::Gone},
        {false, 0, PommickWaitCheck::Wait},    {false, 9999, PommickWaitCheck::Wait},
        {false, 10000, PommickWaitCheck::Ask}, {false, 0xFFFFFFFFu, PommickWaitCheck::Ask},
    };
    for (const auto& c : cases)
        EXPECT_EQ(check_pommick_wait(c.gone, c.waited_ms), c.want)
            << c.gone << " after " << c.waited_ms << " ms";
}

using Event = PommickTripEvent;
using Step = PommickTripStep;

// One sequence of a caller: the steps it is told and how often Pommick is
// started again, with "R" marking the restarts in the step list.
std::string walk(const std::vector<Event>& events, PommickTrip& t) {
    std::string out;
    for (const Event e : events) {
        // In the order of PommickTripStep.
        constexpr const char* steps[] = {"close", "wait", "rewrite", "ended", "done", "-"};
        const PommickTripAnswer a = advance_pommick_trip(t, e);
        if (!out.empty()) out += ' ';
        out += steps[static_cast<int>(a.step)];
        if (a.restart_now) out += "+R";
    }
    return out;
}

// Every way a trip can end: the files are changed only after Pommick's end
// (or when it never ran), and Pommick comes back exactly once when it ran.
TEST(PommickRoundTrip, EachWayOutRewritesOnlyAfterTheEndAndRestartsOnce) {
    const struct {
        const char* what;
        std::vector<Event> events;
        const char* want;
    } cases[] = {
        {"not running: the files at once, nothing started",
         {Event::NotRunning, Event::Rewritten},
         "rewrite done"},
        {"ended: the files, then the restart",
         {Event::Located, Event::Closed, Event::Gone, Event::Rewritten},
         "close wait rewrite done+R"},
        {"the close unanswered: nothing written, the restart tried at once",
         {Event::Located, Event::CloseUnanswered, Event::Rewritten},
         "close ended+R -"},
        {"stopped at the question: nothing written, restarted at once",
         {Event::Located, Event::Closed, Event::Stopped, Event::Rewritten},
         "close wait ended+R -"},
        {"the window destroyed during the wait: nothing written, restarted",
         {Event::Located, Event::Closed, Event::WindowGone, Event::Gone, Event::Rewritten},
         "close wait ended+R - -"},
        {"the window destroyed during the rewrite: the rewrite ends first",
         {Event::Located, Event::Closed, Event::Gone, Event::WindowGone, Event::Rewritten},
         "close wait rewrite - done+R"},
        {"a second end, a late tick and the window's end after the restart",
         {Event::Located, Event::Closed, Event::Gone, Event::Rewritten, Event::Rewritten,
          Event::Gone, Event::WindowGone},
         "close wait rewrite done+R - - -"},
        {"no rewrite before Pommick has gone",
         {Event::Located, Event::Gone, Event::Rewritten, Event::Closed, Event::Rewritten},
         "close - - wait -"},
        {"a second begin while a trip runs is refused",
         {Event::Located, Event::Located, Event::NotRunning, Event::Closed},
         "close - - wait"},
    };
    for (const auto& c : cases) {
        PommickTrip t;
        EXPECT_EQ(walk(c.events, t), c.want) << c.what;
    }
}

// The dialogs keep one trip record for every Migrate: the next one begins
// afresh, with its own restart.
TEST(PommickRoundTrip, ATripAfterTheEndBeginsAfresh) {
    PommickTrip t;
    EXPECT_EQ(walk({Event::Located, Event::Closed, Event::Stopped}, t), "close wait ended+R");
    EXPECT_EQ(walk({Event::NotRunning, Event::Rewritten}, t), "rewrite done");
    EXPECT_EQ(walk({Event::Located, Event::Closed, Event::Gone, Event::Rewritten}, t),
              "close wait rewrite done+R");
    EXPECT_EQ(t.stage, PommickTripStage::Over);
}

}  // namespace
}  // namespace vimbrel
