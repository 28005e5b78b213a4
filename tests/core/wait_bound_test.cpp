#include "menu/wait_bound.h"

#include <gtest/gtest.h>

namespace vimbrel {
namespace {

TEST(WaitBound, EndsAtItsBoundWhateverTheTickCount) {
    for (Ticks start : {Ticks{0}, Ticks{123456}, Ticks{0xFFFFF000u}}) {
        SCOPED_TRACE(start);
        const WaitBound b = start_wait(start);
        EXPECT_EQ(wait_left(b, start), wait_first_ms);
        EXPECT_EQ(wait_left(b, start + 1000), wait_first_ms - 1000);
        EXPECT_EQ(wait_left(b, start + wait_first_ms - 1), 1u);
        EXPECT_EQ(wait_left(b, start + wait_first_ms), 0u);
        // Long after, even a whole wrap later but for a little.
        EXPECT_EQ(wait_left(b, start + 0x7FFFFFFFu), 0u);
    }
}

TEST(WaitBound, AnsweredRequestsEarnTimeUpToTheLimit) {
    WaitBound b = start_wait(1000);
    earn_wait(b);
    EXPECT_EQ(wait_left(b, 1000 + wait_first_ms), wait_grace_ms);
    // A client that asks without end reaches the limit and no further.
    for (int i = 0; i < 1000; ++i) earn_wait(b);
    EXPECT_EQ(wait_left(b, 1000), wait_limit_ms);
    EXPECT_EQ(wait_left(b, 1000 + wait_limit_ms), 0u);
}

}  // namespace
}  // namespace vimbrel
