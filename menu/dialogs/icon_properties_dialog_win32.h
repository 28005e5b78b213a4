// The icon properties dialog: one icon of a menu shown and edited, a new icon
// made, or the icon deleted.
#pragma once

#include <windows.h>

#include <string_view>

namespace vimbrel {

struct IconPropertiesOutcome {
    int result = IDCANCEL;  // IDOK: the record was saved; IDCANCEL: cancelled,
                            // deleted, or a new icon found the menu full
    bool deleted = false;   // Delete Icon removed the icon
};

// Runs the dialog modally over `owner` for icon `letter` of `menu` (0: a new
// icon). `icon_count` is the count the open menu keeps: a new icon goes
// after that many icons of the order, and it holds the menu's count
// afterwards (one more after a new icon, one less after a deletion).
IconPropertiesOutcome run_icon_properties_dialog(HWND owner, std::string_view menu, char letter,
                                                 int& icon_count);

}  // namespace vimbrel
