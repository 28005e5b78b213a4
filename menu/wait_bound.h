// How long the menu waits for the program it launched. A wait is bounded
// whatever arrives meanwhile; a client that keeps asking in time earns a
// little more, up to a hard limit, so a slow but working program still gets
// its answers and a misbehaving one cannot hold the menu.
#pragma once

#include <cstdint>

namespace vimbrel {

// Milliseconds, as the platform's tick count gives them (it wraps).
using Ticks = std::uint32_t;

// The first bound of a wait.
constexpr Ticks wait_first_ms = 5000;
// What each answered request adds to the bound.
constexpr Ticks wait_grace_ms = 2000;
// No wait lasts longer than this, however many requests come.
constexpr Ticks wait_limit_ms = 20000;

struct WaitBound {
    Ticks start = 0;
    Ticks allowed = wait_first_ms;  // from the start
};

WaitBound start_wait(Ticks now);

// A request of the client was answered: the bound moves on by the grace,
// never past the hard limit.
void earn_wait(WaitBound& b);

// Milliseconds left from `now`; 0 once the bound has passed.
Ticks wait_left(const WaitBound& b, Ticks now);

}  // namespace vimbrel
