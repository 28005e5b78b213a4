/*
 * Moves icons and menus between settings profiles, with no user interface of its own. Icons come
 * from a parsed group item or a desktop icon's section, become a MigratedIcon, and are written by
 * add_icon_to_menu under the first free letter of the target menu. A new menu is checked by name
 * first, then written together with the desktop icon that starts it. A menu's order string and its
 * icon count are written together, the count being the string's length.
 */
#include "migrate/migrations.h"

#include <algorithm>
#include <cctype>

#include "common/kept_profile.h"
#include "common/settings_names.h"

namespace vimbrel {

namespace {

// The sizes in which the desktop icon dialog reads a desktop icon's keys.
constexpr std::size_t desktop_caption_limit = 39;
// The list reads captions up to this larger limit, so a long one can show more text there than
// read_desktop_icon keeps.
constexpr std::size_t desktop_listed_caption_limit = 191;
constexpr std::size_t desktop_text_limit = 127;

// "OriginX" read with this default means no menu of that name exists.
constexpr int no_origin = 32767;

// The size test comes first because std::equal reads as many characters from b as a has. The casts
// are needed because toupper is undefined for negative char values.
bool same_without_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

MigratedIcon icon_of_group_item(const GroupItem& item) { return {item, true}; }

// For a single icon: the walk starts without an order, so the order is read afresh from the
// profile.
NewIcon add_icon_to_menu(Profile& p, std::string_view menu, const MigratedIcon& icon) {
    MenuWalk walk{std::string(menu), std::nullopt};
    return add_icon_to_menu(p, walk, icon);
}

// The walk carries the order string from one icon to the next, so a series reads it only once.
// Nothing else may change that menu's order while the walk is in use.
NewIcon add_icon_to_menu(Profile& p, MenuWalk& walk, const MigratedIcon& icon) {
    if (!walk.order) walk.order = read_icon_order(p, walk.menu);
    const std::optional<char> free = first_free_slot(*walk.order);
    // No free letter: nothing is written and the default result goes back.
    if (!free) return {};
    std::string letters = *walk.order + *free;
    const std::string_view menu = walk.menu;
    NewIcon added{Change::Failed, *free, static_cast<int>(letters.size())};
    // Until both writes succeed the result says Failed and the walk keeps its old order. For an
    // order of two letters, the count written is 3 and the order has three.
    if (!write_icon_count(p, menu, added.count) || !p.write_text(menu, icon_order_key, letters))
        return added;
    // The letter is now taken in the file, so the walk moves on even if one of the icon's own keys
    // fails below; the next icon must not reuse it.
    walk.order = std::move(letters);
    added.change = Change::Made;
    const char c = added.letter;
    const auto text = [&](IconField f, const std::string& value) {
        return write_settings_value(p, menu, icon_key(c, f), value);
    };
    const auto integer = [&](IconField f, int value) {
        return write_int_key(p, menu, icon_key(c, f), value);
    };
    // The chain stops at the first failed write. Empty texts, icon index 0, a normal window and
    // accepting dropped files write no key. An icon file equal to the program is left out too:
    // C:\A.EXE with c:\a.exe writes no icon file.
    const bool ok = text(IconField::Program, icon.program) &&
                    text(IconField::Description, icon.caption) &&
                    (icon.arguments.empty() || text(IconField::Arguments, icon.arguments)) &&
                    (icon.working_dir.empty() || text(IconField::WorkingDir, icon.working_dir)) &&
                    (icon.icon_file.empty() || same_without_case(icon.icon_file, icon.program) ||
                     text(IconField::IconFile, icon.icon_file)) &&
                    (icon.icon_index == 0 || integer(IconField::IconIndex, icon.icon_index)) &&
                    (!icon.run_minimized || integer(IconField::RunMin, 1)) &&
                    (icon.accepts_dropped || integer(IconField::AcceptsDropped, 0));
    if (!ok) added.change = Change::Failed;
    return added;
}

std::vector<std::string> read_menu_names(Profile& p) {
    std::vector<std::string> names;
    // A missing or negative count reads as no menus.
    const int n = std::clamp(p.read_int(menu_list_section, menu_count_key, 0), 0, 32767);
    for (int i = 1; i <= n; ++i) {
        std::string name = p.read_text(menu_list_section, menu_entry_key(i), "", menu_name_max);
        // Entries are numbered from 1, and an empty one is skipped without ending the list: a
        // count of 3 with entry 2 missing gives two names.
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

int menu_room(Profile& p, std::string_view menu) {
    // A menu without a count reads as full, so its room is 0. The clamp keeps a negative count
    // from giving more than the maximum, and an oversized one from giving less than 0.
    const int n = p.read_int(menu, icon_count_key, max_icons_per_menu);
    return std::clamp(max_icons_per_menu - n, 0, max_icons_per_menu);
}

// Replaces the first %s and the first %d, in either order, and copies everything else as it
// stands. "%s: %d, %d" with Main and 5 gives "Main: 5, %d". Inserted text is not scanned again, so
// a menu named "%d" stays intact.
std::string fill_message(std::string_view format, std::string_view name, int number) {
    std::string out;
    bool name_done = false;
    bool number_done = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char f = format[i + 1];
            if (f == 's' && !name_done) {
                out += name;
                name_done = true;
                ++i;
                continue;
            }
            if (f == 'd' && !number_done) {
                out += std::to_string(number);
                number_done = true;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

std::vector<DesktopEntry> migratable_desktop_icons(Profile& pommick) {
    std::vector<DesktopEntry> entries;
    const int n = desktop_icon_count(pommick);
    for (int k = 0; k < n; ++k) {
        const std::string s = pommick_icon_section(k);
        std::string exe = pommick.read_text(s, pommick_executable_key, "", desktop_text_limit);
        // An icon without a program (its record missing, as when the count
        // says more than the file holds) would become a menu icon that
        // starts nothing.
        if (exe.empty() || is_menu_program_path(exe)) continue;
        // The entry keeps the section number k, which read_desktop_icon needs; it differs from the
        // position in the list once an icon is skipped. With icon 1 of four skipped, the entries
        // carry 0, 2 and 3.
        entries.push_back(
            {k, pommick.read_text(s, pommick_caption_key, "", desktop_listed_caption_limit),
             std::move(exe)});
    }
    return entries;
}

std::string desktop_entry_text(const DesktopEntry& e) { return e.caption + '\t' + e.executable; }

MigratedIcon read_desktop_icon(Profile& pommick, int k) {
    const std::string s = pommick_icon_section(k);
    const auto text = [&](const char* key, std::size_t limit) {
        return pommick.read_text(s, key, "", limit);
    };
    MigratedIcon icon;
    icon.caption = text(pommick_caption_key, desktop_caption_limit);
    icon.program = text(pommick_executable_key, desktop_text_limit);
    icon.arguments = text(pommick_arguments_key, desktop_text_limit);
    icon.working_dir = text(pommick_directory_key, desktop_text_limit);
    icon.icon_file = text(pommick_icon_from_key, desktop_text_limit);
    icon.icon_index = pommick.read_int(s, pommick_icon_index_key, 0);
    icon.run_minimized = pommick.read_int(s, pommick_iconized_key, 0) != 0;
    // A missing key reads as false here, so add_icon_to_menu writes an explicit 0 for it.
    icon.accepts_dropped = pommick.read_int(s, pommick_accept_files_key, 0) != 0;
    return icon;
}

MigratedMenuName check_migrated_menu_name(Profile& p, std::string_view name) {
    if (name.find('"') != std::string_view::npos) return MigratedMenuName::Quote;
    // These two sections hold no menu, and without an OriginX key they would pass the next test as
    // free.
    if (same_without_case(name, preferences_section) || same_without_case(name, menu_list_section))
        return MigratedMenuName::FixedSection;
    if (p.read_int(name, origin_x_key, no_origin) != no_origin) return MigratedMenuName::Exists;
    return MigratedMenuName::Free;
}

NewDesktopIcon new_menu_desktop_icon(std::string_view utility_dir, std::string_view name,
                                     std::string_view icon_file, int icon_index, int x, int y) {
    NewDesktopIcon icon;
    icon.caption = "Menu from ProgMan group";
    icon.directory = std::string(utility_dir);
    // The directory must come without a trailing backslash, as one is added here.
    icon.executable = icon.directory + '\\' + menu_program_file_name;
    icon.arguments = menu_icon_arguments(name);
    icon.icon_from = std::string(icon_file);
    icon.icon_index = icon_index;
    icon.x = x;
    icon.y = y;
    return icon;
}

// The name joins the menu list last, so a failed key leaves the list untouched. The written 0
// matters: without a count, menu_room would take the new menu as full. OriginX is what makes
// check_migrated_menu_name find the name taken later.
Change write_new_menu(Profile& p, std::string_view name, int expand, int x, int y) {
    const bool ok =
        write_int_key(p, name, expand_key, expand) && write_int_key(p, name, icon_count_key, 0) &&
        p.write_text(name, icon_order_key, "") && write_int_key(p, name, origin_x_key, x) &&
        write_int_key(p, name, origin_y_key, y);
    if (!ok) return Change::Failed;
    return add_menu_to_list(p, name) == Change::Made ? Change::Made : Change::Failed;
}

Change write_new_menu_and_icon(Profile& vimbrel_file, Profile& pommick_file, std::string_view name,
                               int expand, const NewDesktopIcon& icon) {
    // Both files are wrapped before the first write, so that either can be taken back.
    KeptProfile vimbrel(vimbrel_file), pommick(pommick_file);
    const Change appended = append_desktop_icon(pommick, icon).change;
    // None returns at once, with no menu written and nothing taken back. After a failed append the
    // menu is not tried, and both files are taken back.
    if (appended == Change::None) return Change::None;
    if (appended == Change::Made &&
        write_new_menu(vimbrel, name, expand, icon.x, icon.y) == Change::Made)
        return Change::Made;
    // Taken back in the reverse order of the writes, as within each file.
    vimbrel.take_back();
    pommick.take_back();
    return Change::Failed;
}

std::string menu_program_beside(std::string_view own_path) {
    const std::size_t slash = own_path.rfind('\\');
    const std::string_view dir =
        slash == std::string_view::npos ? std::string_view{} : own_path.substr(0, slash + 1);
    return std::string(dir) + menu_program_file_name;
}

}  // namespace vimbrel
