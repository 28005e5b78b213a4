#include "peers/pommick/desktop.h"

#include <algorithm>

#include "common/profile_text.h"
#include "common/section_view.h"
#include "common/settings_names.h"

namespace pommick {

using vimbrel::same_profile_name;

namespace {

// A key read gives no more than this; a value never holds a line break, so
// a default of one tells an absent key from an empty one.
constexpr std::size_t value_limit = vimbrel::profile_text_max;
constexpr char absent[] = "\n";

const std::string* find_key(const DesktopIcon& icon, std::string_view key) {
    for (const auto& [name, value] : icon.keys)
        if (same_profile_name(name, key)) return &value;
    return nullptr;
}

DesktopIcon read_icon(vimbrel::Profile& profile, int number) {
    DesktopIcon icon;
    icon.number = number;
    const vimbrel::SectionEntries entries =
        profile.read_section(vimbrel::pommick_icon_section(number));
    const vimbrel::SectionView view(entries);
    std::vector<std::string> seen;
    for (const vimbrel::SectionEntry& e : entries) {
        if (e.name.empty()) continue;
        const bool again = std::any_of(seen.begin(), seen.end(), [&](const std::string& s) {
            return same_profile_name(s, e.name);
        });
        if (again) continue;
        seen.push_back(e.name);
        // A line without '=' hides later keys of its name and is no key.
        if (!e.value) continue;
        icon.keys.emplace_back(e.name, view.text(e.name, "", value_limit));
    }
    return icon;
}

// Writes the icon's keys into section `number`, leaving out those the
// section holds with the same value already.
bool write_icon(vimbrel::Profile& profile, const DesktopIcon& icon, int number) {
    const std::string section = vimbrel::pommick_icon_section(number);
    const vimbrel::SectionView now(profile.read_section(section));
    for (const auto& [name, value] : icon.keys) {
        if (now.text(name, absent, value_limit) == value) continue;
        if (!profile.write_text(section, name, value)) return false;
    }
    return true;
}

}  // namespace

Desktop read_desktop(vimbrel::Profile& profile) {
    Desktop d;
    const int count =
        profile.read_int(vimbrel::pommick_general_section, vimbrel::pommick_icon_count_key, 0);
    const int numbers = std::clamp(count, 0, max_desktop_icons);
    for (int k = 0; k < numbers; ++k) {
        DesktopIcon icon = read_icon(profile, k);
        if (!icon.keys.empty()) d.icons.push_back(std::move(icon));
    }
    return d;
}

bool save_desktop(vimbrel::Profile& profile, Desktop& desktop) {
    const int n = static_cast<int>(desktop.icons.size());
    // The old sections of icons that move down to close a gap, deleted
    // once every icon stands in its new one.
    std::vector<int> vacated;
    for (int k = 0; k < n; ++k) {
        DesktopIcon& icon = desktop.icons[k];
        if (icon.number != k) {
            // Whatever this number held was read as no icon (the icons
            // keep their order, so none of them is there).
            if (!profile.delete_section(vimbrel::pommick_icon_section(k))) return false;
            if (icon.number > k) vacated.push_back(icon.number);
        }
        if (!write_icon(profile, icon, k)) return false;
        icon.number = k;
    }
    if (!profile.write_text(vimbrel::pommick_general_section, vimbrel::pommick_icon_count_key,
                            std::to_string(n)))
        return false;
    for (int k : vacated)
        if (k >= n && !profile.delete_section(vimbrel::pommick_icon_section(k))) return false;
    return true;
}

std::string icon_text(const DesktopIcon& icon, std::string_view key, std::string_view def) {
    const std::string* v = find_key(icon, key);
    return v ? *v : std::string(def);
}

int icon_int(const DesktopIcon& icon, std::string_view key, int def) {
    const std::string* v = find_key(icon, key);
    if (!v) return def;
    return vimbrel::parse_profile_int(
        std::string_view(*v).substr(0, vimbrel::profile_int_text_limit), def);
}

void set_icon_text(DesktopIcon& icon, std::string_view key, std::string value) {
    for (auto& [name, v] : icon.keys)
        if (same_profile_name(name, key)) {
            v = std::move(value);
            return;
        }
    icon.keys.emplace_back(std::string(key), std::move(value));
}

void set_icon_int(DesktopIcon& icon, std::string_view key, int value) {
    set_icon_text(icon, key, std::to_string(value));
}

std::string icon_caption(const DesktopIcon& icon) {
    const std::string caption = icon_text(icon, vimbrel::pommick_caption_key);
    if (!caption.empty()) return caption;
    const std::string program = icon_text(icon, vimbrel::pommick_executable_key);
    const std::size_t slash = program.find_last_of("\\/:");
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

std::string caption_from_field(std::string_view typed) {
    typed = typed.substr(0, typed.find_first_of(std::string_view("\r\n\0", 3)));
    const std::size_t first = typed.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = typed.find_last_not_of(" \t");
    return std::string(typed.substr(first, last - first + 1));
}

std::string dropped_list(const std::vector<std::string>& names) {
    std::string out;
    // A name with a blank is quoted: unquoted it would reach the program as
    // several names (the menu program reads quoted names whole).
    for (const std::string& n : names) {
        if (!out.empty()) out += ' ';
        if (n.find_first_of(" \t") == std::string::npos)
            out += n;
        else
            out += '"' + n + '"';
    }
    return out;
}

std::string expand_arguments(std::string_view arguments, std::string_view dropped) {
    std::string out;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == '%' && i + 1 < arguments.size() && arguments[i + 1] == 's') {
            out += dropped;
            ++i;
        } else {
            out += arguments[i];
        }
    }
    return out;
}

StartRequest start_request(const DesktopIcon& icon, std::string_view dropped) {
    StartRequest r;
    r.program = icon_text(icon, vimbrel::pommick_executable_key);
    const std::string args =
        expand_arguments(icon_text(icon, vimbrel::pommick_arguments_key), dropped);
    r.command_line = "\"" + r.program + "\"";
    if (!args.empty()) r.command_line += " " + args;
    r.directory = icon_text(icon, vimbrel::pommick_directory_key);
    if (r.directory.empty()) r.directory = directory_of(r.program);
    r.minimized = icon_int(icon, vimbrel::pommick_iconized_key, 0) != 0;
    return r;
}

std::string directory_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string_view::npos) {
        // "C:NAME": the drive's current directory.
        return path.size() >= 2 && path[1] == ':' ? std::string(path.substr(0, 2)) : "";
    }
    // "C:\NAME" and "\NAME": the root keeps its backslash.
    if (slash == 0 || (slash == 2 && path[1] == ':')) return std::string(path.substr(0, slash + 1));
    return std::string(path.substr(0, slash));
}

}  // namespace pommick
