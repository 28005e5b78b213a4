// Pointer moves of a drag that go on until the program shows it has seen
// them. Under load Wine can leave a window that holds the capture with an
// older move as its last one (its own pointer coming back, then SetCursorPos
// without a new move message), so a single move may never be answered; a
// hand on a mouse never stands quite still, and neither do these moves.
#include "tests/winlib/winlib.h"

namespace winlib {

namespace {

// How long one move is given before the pointer is nudged again.
constexpr DWORD nudge_after_ms = 250;

}  // namespace

bool move_until_seen(POINT screen, const std::function<bool()>& seen, DWORD timeout_ms) {
    const ULONGLONG end = GetTickCount64() + timeout_ms;
    if (!move_to(screen)) return false;
    for (LONG side = 1;; side = -side) {
        if (wait_until(seen, nudge_after_ms)) return true;
        if (GetTickCount64() >= end) return false;
        // A pixel aside and back: the pointer ends where it was sent.
        if (!move_to({screen.x + side, screen.y}) || !move_to(screen)) return false;
    }
}

}  // namespace winlib
