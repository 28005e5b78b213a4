#include "menu/wait_bound.h"

namespace vimbrel {

WaitBound start_wait(Ticks now) { return {now, wait_first_ms}; }

void earn_wait(WaitBound& b) {
    b.allowed =
        b.allowed > wait_limit_ms - wait_grace_ms ? wait_limit_ms : b.allowed + wait_grace_ms;
}

Ticks wait_left(const WaitBound& b, Ticks now) {
    // Unsigned differences stay right across the tick count's wrap.
    const Ticks spent = now - b.start;
    return spent >= b.allowed ? 0 : b.allowed - spent;
}

}  // namespace vimbrel
