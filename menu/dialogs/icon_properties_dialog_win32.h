// The icon properties dialog: one icon of a menu shown and edited, a new icon
// made, or the icon deleted.
#pragma once

#include <windows.h>

#include "menu/dialogs/icon_properties.h"

namespace vimbrel {

// What the dialog works on.
struct IconPropertiesRecord {
    // One icon of its menu as read_icon_properties gives it (letter 0: a new
    // icon); OK leaves it as saved.
    IconProperties icon;
    // The count the open menu keeps: a new icon goes after that many icons
    // of the order, and it holds the menu's count afterwards (one more after
    // a new icon, one less after a deletion). The window's own, changed while
    // the dialog runs.
    int& icon_count;
};

enum class IconPropertiesResult {
    Saved,     // OK: the record is in the file
    Deleted,   // Delete Icon removed the icon
    MenuFull,  // a new icon found the menu full (the user has been told)
    Cancel,    // Cancel or Escape
    NotShown,  // the dialog could not be made
};

// Runs the dialog modally over `owner` on `record`.
IconPropertiesResult run_icon_properties_dialog(HWND owner, IconPropertiesRecord& record);

}  // namespace vimbrel
