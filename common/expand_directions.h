// The four directions a menu expands in, as a menu's "Expand" stores them.
// Both programs' direction buttons have these numbers as their control ids,
// so a checked button's id is the value stored; each program holds its
// resource ids to them at compile time.
#pragma once

namespace vimbrel {

constexpr int expand_left = 1003;
constexpr int expand_right = 1004;
constexpr int expand_top = 1005;
constexpr int expand_bottom = 1006;
// One run from Left to Bottom: tables are indexed by direction - expand_left,
// and the dialogs check a direction button by that run of ids.
static_assert(expand_right == expand_left + 1 && expand_top == expand_left + 2 &&
              expand_bottom == expand_left + 3);

}  // namespace vimbrel
