// The menu configuration dialog as the settings files see it: what removing
// a whole menu writes, in its order, and where Auto Position puts the menu
// from its Pommick icon. The dialog itself, Pommick's closing and restart
// are in config_dialog_win32.cpp.
#pragma once

#include <string_view>

#include "common/menu_settings.h"
#include "common/profile.h"
#include "menu/geometry.h"

namespace vimbrel {

// Removes the menu from both settings files once Pommick has ended: the
// menu's whole section, then its entry in the menu list (the last entry
// takes its number), then its menu icon in POMMICK.INI (the desktop's last
// icon takes its number). A name in no entry leaves the list as it is; no
// menu icon for it leaves POMMICK.INI as it is. Stops at the first write
// that fails; every step is one that a second removal finds done, so trying
// again finishes the removal.
[[nodiscard]] Change remove_menu_settings(Profile& vimbrel, Profile& pommick,
                                          std::string_view menu);

// Auto Position's answer from POMMICK.INI.
struct AutoPosition {
    enum class Result {
        Moved,       // "OriginX" and "OriginY" are written: place the window at `origin`
        NoMenuIcon,  // no menu icon for the menu: nothing written
        Failed,      // VIMBREL.INI did not take a write
    };
    Result result = Result::NoMenuIcon;
    Point origin;  // the menu icon's "XPos" and "YPos" (default 0)
};

// Finds the menu icon of the menu and writes its position as the menu's
// origin, "OriginX" first.
AutoPosition write_auto_position(Profile& vimbrel, Profile& pommick, std::string_view menu);

// Where Auto Position moves a window of the given size: 20 pixels away from
// the icon's position, toward the menu's direction. A direction other than
// the four puts the window's corner at the position itself.
Rect auto_position_rect(Point icon, int width, int height, int direction);

}  // namespace vimbrel
