// The menu window's mouse buttons, keys and dropped files, the Win32 side:
// the window procedure hands each message here, the decision comes from the
// portable core (menu_input.h), and these functions carry it out.
//
// Beside the mouse capture stands an in-process low-level mouse hook. Under
// Wine, a press made on the X display beside the menu is not routed through
// the capture (the window under the pointer gets it), and the release of the
// press that opened the menu goes to the window where that press began. The
// hook sees both and posts them to the menu window as private messages
// (msg_hook_..., menu_record_win32.h). On Windows the capture delivers them as well; the core tells the
// copies apart.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include "menu/menu_record_win32.h"

namespace vimbrel {

// Creation: the held-at-open flag, "SingleClickLaunch", and with Sticky
// Menus the drop registration, else the capture. The hook goes in first, so
// that the release of a held press cannot slip between the reading of the
// button and the hook.
void start_menu_input(MenuWindow& w);
// Destruction: the hook goes.
void stop_menu_input(MenuWindow& w);

// Button messages that reach the window (the capture's included): lParam
// the point in window coordinates. Return what the window procedure returns.
LRESULT input_on_button(MenuWindow& w, UINT msg, WPARAM wp, LPARAM lp);
// The hook's private messages.
void input_on_hook_message(MenuWindow& w, UINT msg, WPARAM wp, LPARAM lp);

// WM_KEYDOWN and WM_SYSKEYDOWN.
LRESULT input_on_key(MenuWindow& w, WPARAM wp, LPARAM lp);
LRESULT input_on_system_key(MenuWindow& w, WPARAM wp, LPARAM lp);

// WM_DROPFILES. A drop is taken only while the window accepts drops, and
// only when the handle is a drop block of this process; such a drop is
// always released. Any other message is left alone, its handle untouched.
void input_on_drop_files(MenuWindow& w, HDROP drop);

// Beside WM_DROPFILES the window carries a drop target of the platform's
// drag and drop (common/drop_target_win32.h) while it accepts drops: the
// road of a file manager's drag under Wine's virtual desktop and of the
// shell's drags on Windows. The target tells a drag where the window takes
// files (the core's drag_over) and keeps the files it takes until its
// posted msg_files_dropped (menu_record_win32.h), whose handler treats them as a WM_DROPFILES of the same
// files and point. Registering loads ole32, so with Sticky Menus it waits
// for the first paint (the window then calls settle_drop_target from a
// timer); config mode registers as it begins and revokes as it ends.
void settle_drop_target(MenuWindow& w);
// Destruction: the target goes before the window.
void revoke_drop_target(MenuWindow& w);
// The drop target's message.
void input_on_files_dropped(MenuWindow& w);

}  // namespace vimbrel
