// Config mode of the menu window: entered from the Config icon (a click, or
// Space or Enter on it) and by Ctrl+Enter. While the configuration dialog is
// up, the window itself takes the drags and the dropped files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "menu/geometry.h"

namespace vimbrel {

struct MenuWindow;

// Runs config mode, a stretch that uses the record (RecordInUse). True when
// the window is in normal mode again; false when it has been closed, and
// its record is gone.
bool enter_config_mode(MenuWindow& w);

// The left button in config mode (window point); the caller checked the mode.
void config_on_left_button(MenuWindow& w, bool down, Point at);
// WM_MOUSEMOVE: true when a drag took it (otherwise default handling).
bool config_on_mouse_move(MenuWindow& w, Point at);
// WM_SETCURSOR: true when an icon drag has put its shape up.
bool config_on_set_cursor(MenuWindow& w);
// WM_CAPTURECHANGED: a drag that loses the capture ends (see the .cpp).
void config_on_capture_lost(MenuWindow& w);
// Files dropped in config mode, their names and the drop point (window
// coordinates), the drop already released.
void config_on_drop_files(MenuWindow& w, const std::vector<std::string>& paths, Point at);

}  // namespace vimbrel
