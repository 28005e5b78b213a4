#include "menu/first_run.h"

#include "common/desktop_icons.h"
#include "common/kept_profile.h"
#include "common/profile_text.h"
#include "common/settings_names.h"

namespace vimbrel {

namespace {

// Values of POMMICK.INI are written whole: Pommick reads them whole, and a
// path cut by a reader's buffer would name another file.
constexpr std::size_t whole_value = profile_text_max;

// A preference taken over from Pommick's own setting, when it is absent.
struct Seed {
    const char* preference;
    const char* pommick_key;
    // Used when Pommick's own file lacks the key too.
    int pommick_default;
};
constexpr Seed seeds[] = {
    {single_click_launch_key, pommick_single_click_key, 0},
    {use_3d_key, pommick_ctl3d_key, 0},
    {icon_borders_key, pommick_icon_borders_key, 1},
};

// With default_icon set, r.icon_file and r.icon_index are ignored. The && skips the second write
// when the first fails.
bool write_icon_image(Profile& pommick, const std::string& s, const SetupRecord& r,
                      std::string_view own_path) {
    if (r.default_icon)
        return write_settings_value(pommick, s, pommick_icon_from_key, own_path, whole_value) &&
               pommick.write_text(s, pommick_icon_index_key,
                                  std::to_string(default_menu_icon_index));
    return write_int_key(pommick, s, pommick_icon_index_key, r.icon_index) &&
           write_settings_value(pommick, s, pommick_icon_from_key, r.icon_file, whole_value);
}

// The new menu's writes in their order, stopping at the first that fails.
Change write_menu(Profile& vimbrel, Profile& pommick, const SetupRecord& r, int icon,
                  std::string_view own_path) {
    const std::string& menu = r.menu_name;
    const std::string s = pommick_icon_section(icon);
    if (!write_int_key(vimbrel, menu, expand_key, r.expand_id)) return Change::Failed;
    if (!vimbrel.write_text(menu, icon_count_key, "0")) return Change::Failed;
    // A list whose count cannot grow cannot list the menu either.
    if (add_menu_to_list(vimbrel, menu) != Change::Made) return Change::Failed;
    if (!write_settings_value(pommick, s, pommick_arguments_key, menu_icon_arguments(menu),
                              whole_value))
        return Change::Failed;
    if (!write_icon_image(pommick, s, r, own_path)) return Change::Failed;
    if (!write_int_key(vimbrel, menu, origin_x_key, pommick.read_int(s, pommick_x_pos_key, 0)) ||
        !write_int_key(vimbrel, menu, origin_y_key, pommick.read_int(s, pommick_y_pos_key, 0)))
        return Change::Failed;
    for (const char* key : {pommick_locked_key, pommick_run_once_key})
        if (!pommick.write_text(s, key, "1")) return Change::Failed;
    if (!pommick.write_text(s, pommick_hide_on_run_key, "0")) return Change::Failed;
    for (const char* key : {pommick_path_name_key, pommick_accept_files_key})
        if (!pommick.write_text(s, key, "1")) return Change::Failed;
    for (const Seed& seed : seeds) {
        if (vimbrel.read_int(preferences_section, seed.preference, absent_preference) !=
            absent_preference)
            continue;
        const int value =
            pommick.read_int(pommick_general_section, seed.pommick_key, seed.pommick_default);
        if (!write_int_key(vimbrel, preferences_section, seed.preference, value))
            return Change::Failed;
    }
    return Change::Made;
}

}  // namespace

NameProblem check_new_menu_name(Profile& vimbrel, std::string_view name) {
    if (name.empty()) return NameProblem::Empty;
    if (name.find('"') != std::string_view::npos) return NameProblem::HasQuote;
    // no_origin is passed as the default, so getting it back means the key is absent; a stored 0
    // still counts as a menu. This test precedes the list_keys one because a menu's section holds
    // keys too and would otherwise be reported as SectionInUse.
    if (vimbrel.read_int(name, origin_x_key, no_origin) != no_origin)
        return NameProblem::MenuExists;
    if (!vimbrel.list_keys(name).empty()) return NameProblem::SectionInUse;
    return NameProblem::None;
}

Change write_new_menu(Profile& vimbrel_file, Profile& pommick_file, const SetupRecord& r,
                      int icon, std::string_view own_path) {
    KeptProfile vimbrel(vimbrel_file), pommick(pommick_file);
    if (write_menu(vimbrel, pommick, r, icon, own_path) == Change::Made) return Change::Made;
    // Half a menu would stay listed without its desktop icon, its name
    // refused from then on, or leave an icon that opens no menu.
    pommick.take_back();
    vimbrel.take_back();
    return Change::Failed;
}

}  // namespace vimbrel
