// The icon properties dialog: one icon of a menu shown and edited, a new icon
// made, or the icon deleted.
#pragma once

#include <windows.h>

#include "menu/dialogs/icon_properties.h"

namespace vimbrel {

struct IconPropertiesOutcome {
    int result = IDCANCEL;  // IDOK: the record was saved; IDCANCEL: cancelled,
                            // deleted, or a new icon found the menu full
    bool deleted = false;   // Delete Icon removed the icon
};

// Runs the dialog modally over `owner` on `record`, one icon of its menu as
// read_icon_properties gives it (letter 0: a new icon). `icon_count` is the
// count the open menu keeps: a new icon goes after that many icons of the
// order, and it holds the menu's count afterwards (one more after a new
// icon, one less after a deletion).
IconPropertiesOutcome run_icon_properties_dialog(HWND owner, IconProperties record,
                                                 int& icon_count);

}  // namespace vimbrel
