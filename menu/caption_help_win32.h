// Caption help, the windows side: the label window of class "VLTag" and the
// handlers the menu window procedure calls in normal mode.
#pragma once

#include <windows.h>

#include <string_view>

#include "menu/menu_record_win32.h"

namespace vimbrel {

// Reads [Preferences] ShowDescriptions and, unless it is 0, starts timer 41.
// Called once by the menu window's creation.
void start_caption_help(MenuWindow& w);

// Creates and shows the label of menu window `w` below `anchor` (screen
// coordinates) with the caption of cell k, without taking the keyboard from
// the window that has it. Returns the label, or nullptr when there is
// nothing to show.
HWND create_caption_help(const MenuWindow& w, POINT anchor, int cell);

// Closes the window's open label (WM_CLOSE; the label marks the window's
// slot free itself).
void close_caption_help(MenuWindow& w);

// Timer `id`: timer 41 in normal mode counts and, once due, shows the
// label (never while the menu is hidden). False for any other timer or
// mode: the message then gets the default handling.
bool caption_help_on_timer(MenuWindow& w, WPARAM id);
// A mouse move at `window_point`; false when the move is ignored (config
// mode, or no real move) and the message gets the default handling.
bool caption_help_on_mouse_move(MenuWindow& w, POINT window_point);
// The first step of every key press: start counting again, follow the
// keyboard selection, close an open label.
void caption_help_on_key(MenuWindow& w);

}  // namespace vimbrel
