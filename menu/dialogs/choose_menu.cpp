/*
 * Builds the menu names from a single read of the list's section, so the count and the entries
 * agree.
 */
#include "menu/dialogs/choose_menu.h"

#include <algorithm>

#include "common/menu_settings.h"
#include "common/section_view.h"
#include "common/settings_names.h"

namespace vimbrel {

namespace {
// "NumMenus" is a 16-bit number in the file.
constexpr int max_listed_menus = 32767;
}  // namespace

std::vector<std::string> listed_menu_names(Profile& p) {
    const SectionView list(p.read_section(menu_list_section));
    const int n = std::min(list.integer(menu_count_key, 0), max_listed_menus);
    std::vector<std::string> names;
    // A gap keeps its place: a count of 3 without entry 2 gives three names, "(invalid)" second.
    for (int k = 1; k <= n; ++k)
        names.push_back(list.text(menu_entry_key(k), invalid_menu_entry, menu_name_max));
    return names;
}

}  // namespace vimbrel
