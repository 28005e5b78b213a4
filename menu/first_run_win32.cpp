#include "menu/first_run_win32.h"

namespace vimbrel {

// Not built yet: nothing happens.
void run_first_run_setup() {}

}  // namespace vimbrel
