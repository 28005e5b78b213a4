#include "menu/icon_properties_win32.h"

#include "menu/menu_window_win32.h"

namespace vimbrel {

// The dialog is not built yet: nothing opens.
void open_icon_properties(MenuWindow&, int) {}

}  // namespace vimbrel
