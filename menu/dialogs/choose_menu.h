// The add-to-which-menu dialog's record: the dropped files it shows, the
// menus it lists and the one chosen.
#pragma once

#include <string>
#include <vector>

#include "common/profile.h"

namespace vimbrel {

// What a missing entry of the menu list is listed as.
inline constexpr char invalid_menu_entry[] = "(invalid)";

struct ChooseMenu {
    std::string file_list;  // shown as given
    std::string chosen;     // OK: the line chosen, a name like any other
};

// The entries "Menu 1" to "Menu <NumMenus>" of the menu list, each at most
// 31 characters, "(invalid)" for one that is missing; none when "NumMenus"
// is 0 or less. Read in one go: the count is the user's file's, and a read
// per entry of a large one would hold the dialog up.
std::vector<std::string> listed_menu_names(Profile& p);

}  // namespace vimbrel
