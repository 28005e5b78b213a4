#include "common/desktop_icons.h"

#include <algorithm>
#include <vector>

#include "common/profile_text.h"
#include "common/settings_names.h"

namespace vimbrel {

namespace {

// Values of POMMICK.INI are read and copied whole: Pommick writes what it
// likes (a long path, a list of keys of its own), and a value cut short by
// a reader's buffer would be a different value, or a lost key, once written
// back. The platform's functions take no longer text than this.
constexpr std::size_t whole_value = profile_text_max;

std::string icon_value(Profile& p, int k, std::string_view key) {
    return p.read_text(pommick_icon_section(k), key, "", whole_value);
}

std::string_view file_name_of(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Every key of one section into another, each value as a key read gives it
// (the writer quotes it again where the reader would lose part of it). The
// first line of a name counts, as for key reads; a line without a value
// reads as absent and so is not copied.
bool copy_section(Profile& p, std::string_view from, std::string_view to) {
    std::vector<std::string> done;
    for (const SectionEntry& e : p.read_section(from)) {
        if (std::any_of(done.begin(), done.end(),
                        [&](const std::string& n) { return same_profile_name(n, e.name); }))
            continue;
        done.push_back(e.name);
        if (!e.value) continue;
        if (!p.write_text(to, e.name, copy_profile_value(*e.value, whole_value))) return false;
    }
    return true;
}

}  // namespace

int desktop_icon_count(Profile& p) {
    return std::clamp(p.read_int(pommick_general_section, pommick_icon_count_key, 0), 0,
                      max_desktop_icons);
}

std::string menu_icon_arguments(std::string_view menu_name) {
    std::string form = "%s \"";
    form += menu_name;
    form += '"';
    return form;
}

std::optional<int> find_menu_icon(Profile& p, std::string_view menu_name) {
    const std::string form = menu_icon_arguments(menu_name);
    const int n = desktop_icon_count(p);
    for (int k = 0; k < n; ++k)
        if (same_profile_name(icon_value(p, k, pommick_arguments_key), form)) return k;
    return std::nullopt;
}

std::optional<int> find_unconfigured_menu_icon(Profile& p, std::string_view own_path) {
    if (own_path.empty()) return std::nullopt;  // every icon without a program would match
    const int n = desktop_icon_count(p);
    for (int k = 0; k < n; ++k) {
        if (!same_profile_name(icon_value(p, k, pommick_executable_key), own_path)) continue;
        const std::string args = icon_value(p, k, pommick_arguments_key);
        if (args.empty() || args == "%s") return k;
    }
    return std::nullopt;
}

bool is_menu_program_path(std::string_view executable) {
    return same_profile_name(file_name_of(executable), menu_program_file_name);
}

bool menu_icon_by_executable(Profile& p, int k) {
    return is_menu_program_path(icon_value(p, k, pommick_executable_key));
}

Change remove_desktop_icon(Profile& p, int k, DesktopRemoval form) {
    const int n = desktop_icon_count(p);
    if (k < 0 || k >= n) return Change::None;
    const int last = n - 1;
    const std::string section = pommick_icon_section(k);
    const std::string last_section = pommick_icon_section(last);
    if (k != last || form == DesktopRemoval::MenuProgram) {
        if (!p.delete_section(section)) return Change::Failed;
        if (k != last && !copy_section(p, last_section, section)) return Change::Failed;
    }
    if (!write_int_key(p, pommick_general_section, pommick_icon_count_key, last))
        return Change::Failed;
    if (!p.delete_section(last_section)) return Change::Failed;
    return Change::Made;
}

AppendedIcon append_desktop_icon(Profile& p, const NewDesktopIcon& icon) {
    const int n = desktop_icon_count(p);
    if (n >= max_desktop_icons) return {};
    const std::string s = pommick_icon_section(n);
    // A count that says less than the file holds leaves a section behind it,
    // whose other keys would become the new icon's.
    if (!p.read_section(s).empty() && !p.delete_section(s)) return {Change::Failed};
    const auto text = [&](const char* key, const std::string& value) {
        return write_settings_value(p, s, key, value, whole_value);
    };
    const auto integer = [&](const char* key, int value) {
        return write_int_key(p, s, key, value);
    };
    // The keys in their fixed order; NumIcons last.
    const bool ok =
        text(pommick_caption_key, icon.caption) && text(pommick_directory_key, icon.directory) &&
        text(pommick_executable_key, icon.executable) &&
        text(pommick_arguments_key, icon.arguments) &&
        text(pommick_icon_from_key, icon.icon_from) &&
        integer(pommick_icon_index_key, icon.icon_index) && integer(pommick_x_pos_key, icon.x) &&
        integer(pommick_y_pos_key, icon.y) && integer(pommick_iconized_key, 0) &&
        integer(pommick_locked_key, 1) && integer(pommick_dir_from_file_key, 1) &&
        integer(pommick_show_caption_key, 0) && integer(pommick_accept_files_key, 1) &&
        integer(pommick_run_once_key, 1) && integer(pommick_hide_on_run_key, 0) &&
        integer(pommick_double_click_key, 0) && integer(pommick_path_name_key_of_new_icon, 1) &&
        write_int_key(p, pommick_general_section, pommick_icon_count_key, n + 1);
    if (!ok) return {Change::Failed};
    return {Change::Made, n};
}

}  // namespace vimbrel
