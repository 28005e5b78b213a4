#include "menu/config_mode_win32.h"

#include "menu/menu_window_win32.h"

namespace vimbrel {

// Config mode is not built yet: the menu stays in normal mode.
void enter_config_mode(MenuWindow&) {}

}  // namespace vimbrel
