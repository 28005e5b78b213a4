// Config mode of the menu window: entered from the Config icon (a click, or
// Space or Enter on it) and by Ctrl+Enter.
#pragma once

namespace vimbrel {

struct MenuWindow;

// Runs config mode; on return the window is in normal mode again or has
// been closed (the caller must check that the window still exists).
void enter_config_mode(MenuWindow& w);

}  // namespace vimbrel
