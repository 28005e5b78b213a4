#include "menu/dialogs/preferences.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/pommick_rules.h"
#include "common/settings_names.h"
#include "menu/messages.h"

namespace vimbrel {

namespace {

// The largest value an integer key holds (write_int_key's range).
constexpr unsigned int_key_max = 32767;

bool flag(Profile& p, const char* key, int def) {
    return p.read_int(preferences_section, key, def) != 0;
}

}  // namespace

Preferences read_preferences(Profile& p) {
    Preferences r;
    r.confirm_add_icon = flag(p, confirm_add_icon_key, 0);
    r.confirm_remove = flag(p, confirm_remove_key, 1);
    r.confirm_save_pommick = flag(p, confirm_save_pommick_key, 1);
    r.caption_full_pathname = flag(p, caption_full_pathname_key, 0);
    const int delay = p.read_int(preferences_section, show_descriptions_key, 5);
    r.show_caption_help = delay != 0;
    // The field shows the stored number as unsigned; at 0 it stays empty.
    r.caption_help_delay = r.show_caption_help ? static_cast<unsigned>(delay) : 0;
    r.single_click_launch = flag(p, single_click_launch_key, 0);
    r.sticky_menus = flag(p, sticky_menus_key, 0);
    r.use_3d = flag(p, use_3d_key, 0);
    r.stay_foreground = flag(p, stay_foreground_key, 0);
    r.icon_borders = flag(p, icon_borders_key, 1);
    const int method = p.read_int(preferences_section, set_dos_icon_key, 0);
    r.set_dos_icon = method != 0;
    // With 0 stored, method 1 is preselected, so checking the box later has a method at hand. A
    // stored 2 selects 2; a stored 7 checks the box but gives method 0.
    if (method == 0)
        r.dos_icon_method = 1;
    else
        r.dos_icon_method = method >= 1 && method <= dos_icon_methods ? method : 0;
    return r;
}

unsigned delay_of_field(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::uint64_t value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Tested after each digit: the value before it fitted 32 bits, so ten times that plus 9
        // cannot overflow 64. 4294967295 passes, 4294967296 gives 0.
        if (value > UINT32_MAX) return 0;
        digits = true;
    }
    return digits ? static_cast<unsigned>(value) : 0;
}

int stored_show_descriptions(const Preferences& r) {
    if (!r.show_caption_help) return 0;
    // The limit is applied while the number is still unsigned, so a stored -1, read as 4294967295,
    // goes back as 32767.
    return static_cast<int>(std::min(r.caption_help_delay, int_key_max));
}

int stored_set_dos_icon(const Preferences& r) {
    if (!r.set_dos_icon) return 0;
    // A checked box with no method selected is stored as 0, so the next opening shows it
    // unchecked.
    return r.dos_icon_method >= 1 && r.dos_icon_method <= dos_icon_methods ? r.dos_icon_method : 0;
}

Change write_preferences(Profile& p, const Preferences& r) {
    const std::pair<const char*, int> keys[] = {
        {confirm_add_icon_key, r.confirm_add_icon},
        {confirm_remove_key, r.confirm_remove},
        {confirm_save_pommick_key, r.confirm_save_pommick},
        {caption_full_pathname_key, r.caption_full_pathname},
        {show_descriptions_key, stored_show_descriptions(r)},
        {single_click_launch_key, r.single_click_launch},
        {sticky_menus_key, r.sticky_menus},
        {use_3d_key, r.use_3d},
        {stay_foreground_key, r.stay_foreground},
        {icon_borders_key, r.icon_borders},
        {set_dos_icon_key, stored_set_dos_icon(r)},
    };
    for (const auto& [key, value] : keys)
        if (!write_int_key(p, preferences_section, key, value)) return Change::Failed;
    return Change::Made;
}

bool confirm_save_pommick(Profile& p, Ui& ui) {
    return ask_before_saving_pommick(p, ui, messages::save_pommick_confirmation);
}

}  // namespace vimbrel
