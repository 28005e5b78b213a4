#include "menu/add_files.h"

#include "common/messages.h"
#include "common/settings_names.h"
#include "menu/messages.h"

namespace vimbrel {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The rule's answer written as the icon's record after "Icon <c>".
bool write_icon_source(Profile& p, std::string_view menu, char letter, const IconChoice& source) {
    if (source.own) return true;
    return write_settings_value(p, menu, icon_key(letter, IconField::IconFile), source.file) &&
           write_int_key(p, menu, icon_key(letter, IconField::IconIndex), source.index) &&
           p.write_text(menu, icon_key(letter, IconField::AcceptsDropped), "0");
}

}  // namespace

bool write_file_icon(Profile& p, std::string_view menu, const NewIcon& icon,
                     const std::string& path, const IconRule& rule) {
    if (icon.change == Change::Made &&
        p.write_text(menu, icon_key(icon.letter, IconField::Program), path) &&
        write_icon_source(p, menu, icon.letter, rule(path, 0)))
        return true;
    // A letter in the order without its record would be an icon of
    // nothing: take it out again, as far as the file lets us.
    if (icon.change == Change::Made) (void)remove_icon_record(p, menu, icon.letter);
    return false;
}

std::vector<std::string> split_file_list(std::string_view list) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < list.size()) {
        if (is_blank(list[i])) {
            ++i;
            continue;
        }
        std::string name;
        bool quoted = false;
        for (; i < list.size() && (quoted || !is_blank(list[i])); ++i) {
            if (list[i] == '"')
                quoted = !quoted;
            else
                name += list[i];
        }
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> names_that_fit(Ui& ui, const std::vector<std::string>& names) {
    std::vector<std::string> fit;
    for (const std::string& name : names)
        if (settings_value(name) == name) fit.push_back(name);
    const int left_out = static_cast<int>(names.size() - fit.size());
    if (left_out == 1) {
        ui.tell(messages::file_name_too_long);
    } else if (left_out > 1) {
        const std::string text = messages::file_names_too_long_text(left_out);
        const Message& one = messages::file_name_too_long;
        ui.tell({text.c_str(), one.caption, one.style});
    }
    return fit;
}

AddedFiles add_files_to_menu(Profile& p, Ui& ui, std::string_view menu, std::string_view file_list,
                             const IconRule& rule) {
    AddedFiles result;
    if (!confirm_add(p, ui)) return result;
    for (const std::string& name : names_that_fit(ui, split_file_list(file_list))) {
        // The order decides which letters are in use and how many icons
        // there are: a count that disagrees with it (written back by a menu
        // that was open meanwhile) is mended, never used to cut the order.
        const NewIcon icon = add_icon_at_end(p, menu, IconWriteOrder::OrderFirst);
        if (icon.change == Change::None) {
            ui.tell(messages::menu_full);
            return result;
        }
        if (!write_file_icon(p, menu, icon, name, rule)) {
            result.change = Change::Failed;
            ui.tell(messages::add_not_written);
            return result;
        }
        result.change = Change::Made;
        ++result.added;
    }
    return result;
}

}  // namespace vimbrel
