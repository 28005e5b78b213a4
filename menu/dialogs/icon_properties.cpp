#include "menu/dialogs/icon_properties.h"

#include <algorithm>

#include "common/settings_names.h"

namespace vimbrel {

namespace {

bool same_ignoring_case(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The caption an icon without a description shows.
std::string default_caption(Profile& p, const std::string& program) {
    if (p.read_int(preferences_section, caption_full_pathname_key, 0) != 0) return program;
    const std::size_t slash = program.rfind('\\');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// Writes the key with `value` when `keep`, else deletes it.
bool write_or_delete(Profile& p, std::string_view menu, const std::string& key, bool keep,
                     std::string_view value) {
    return keep ? write_settings_value(p, menu, key, value) : p.delete_key(menu, key);
}

// A new icon's letter, after the first `icon_count` letters of the order.
SaveResult add_letter(Profile& p, IconProperties& r, int& icon_count) {
    const std::string order = read_icon_order(p, r.menu);
    const std::optional<char> free = first_free_slot(order);
    if (!free) return SaveResult::MenuFull;
    // The count the open menu keeps decides where the icon goes; a count
    // past the order (a file edited by hand) keeps the whole order, and the
    // count written is that of the new order, so that the two agree again.
    const std::size_t kept =
        std::min(order.size(), static_cast<std::size_t>(std::max(0, icon_count)));
    const std::string next = order.substr(0, kept) + *free;
    if (!p.write_text(r.menu, icon_order_key, next)) return SaveResult::Failed;
    // The order holds the letter now: the icon is the menu's, even if a
    // later write fails and its record is still to come.
    r.letter = *free;
    icon_count = static_cast<int>(next.size());
    if (!write_icon_count(p, r.menu, icon_count)) return SaveResult::Failed;
    return SaveResult::Saved;
}

}  // namespace

IconProperties read_icon_properties(Profile& p, std::string_view menu, char letter) {
    IconProperties r;
    r.menu = std::string(menu);
    r.letter = letter;
    if (letter == 0) return r;
    auto text = [&](IconField f, std::string_view def) {
        return p.read_text(menu, icon_key(letter, f), def, settings_value_limit);
    };
    r.program = text(IconField::Program, "");
    r.icon_file = text(IconField::IconFile, r.program);
    r.caption = caption_of_icon(p, menu, letter, r.program);
    r.arguments = text(IconField::Arguments, "");
    r.working_dir = text(IconField::WorkingDir, directory_of_path(r.program));
    // An index below 0 (a file edited by hand) names no image of the file.
    r.icon_index = std::max(0, p.read_int(menu, icon_key(letter, IconField::IconIndex), 0));
    r.run_minimized = p.read_int(menu, icon_key(letter, IconField::RunMin), 0) != 0;
    r.accepts_dropped = p.read_int(menu, icon_key(letter, IconField::AcceptsDropped), 1) != 0;
    return r;
}

std::optional<IconProperties> read_cell_properties(Profile& p, std::string_view menu, int k) {
    const std::optional<char> letter = cell_slot_letter(p, menu, k);
    if (!letter) return std::nullopt;
    return read_icon_properties(p, menu, *letter);
}

SaveResult save_icon_properties(Profile& p, IconProperties& r, int& icon_count,
                                const IconChecks& checks) {
    // The texts as the file will hold them: the tests below compare what is
    // stored.
    r.program = settings_value(r.program);
    r.caption = settings_value(r.caption);
    r.arguments = settings_value(r.arguments);
    r.working_dir = settings_value(r.working_dir);
    r.icon_file = settings_value(r.icon_file);
    r.icon_index = std::max(0, r.icon_index);

    if (r.letter == 0) {
        if (r.program.empty()) return SaveResult::NeedsProgram;
        const SaveResult added = add_letter(p, r, icon_count);
        if (added != SaveResult::Saved) return added;
    }
    const char c = r.letter;
    auto key = [c](IconField f) { return icon_key(c, f); };

    if (!write_settings_value(p, r.menu, key(IconField::Program), r.program))
        return SaveResult::Failed;

    const bool own_caption =
        !r.caption.empty() && !same_ignoring_case(r.caption, default_caption(p, r.program));
    if (!write_or_delete(p, r.menu, key(IconField::Description), own_caption, r.caption))
        return SaveResult::Failed;

    if (r.icon_file.empty()) {
        r.icon_file = r.program;
        const IconChoice choice = checks.source_rule(r.program, r.icon_index);
        if (!choice.own) {
            r.icon_file = settings_value(choice.file);
            r.icon_index = choice.index;
        }
    }
    const bool other_file =
        !same_ignoring_case(r.icon_file, r.program) && checks.gives_icon(r.icon_file, r.icon_index);
    if (!write_or_delete(p, r.menu, key(IconField::IconFile), other_file, r.icon_file))
        return SaveResult::Failed;

    const bool own_dir =
        !r.working_dir.empty() && !same_ignoring_case(r.working_dir, directory_of_path(r.program));
    if (!write_or_delete(p, r.menu, key(IconField::WorkingDir), own_dir, r.working_dir))
        return SaveResult::Failed;

    if (!write_or_delete(p, r.menu, key(IconField::Arguments), !r.arguments.empty(), r.arguments))
        return SaveResult::Failed;

    const bool indexed = r.icon_index != 0;
    if (indexed ? !write_int_key(p, r.menu, key(IconField::IconIndex), r.icon_index)
                : !p.delete_key(r.menu, key(IconField::IconIndex)))
        return SaveResult::Failed;

    if (r.run_minimized ? !write_int_key(p, r.menu, key(IconField::RunMin), 1)
                        : !p.delete_key(r.menu, key(IconField::RunMin)))
        return SaveResult::Failed;

    if (r.accepts_dropped ? !p.delete_key(r.menu, key(IconField::AcceptsDropped))
                          : !write_int_key(p, r.menu, key(IconField::AcceptsDropped), 0))
        return SaveResult::Failed;
    return SaveResult::Saved;
}

Change delete_icon(Profile& p, Ui& ui, const IconProperties& r, int& icon_count) {
    if (r.letter == 0) return Change::None;
    if (!confirm_remove(p, ui)) return Change::None;
    const RemovedIcon removed = remove_icon_record(p, r.menu, r.letter);
    if (removed.change == Change::None) return Change::None;
    icon_count = removed.count;
    return removed.change;
}

int previous_icon_index(int index) { return std::max(0, index - 1); }

int next_icon_index(int index, int last) { return index + 1 <= last ? index + 1 : index; }

}  // namespace vimbrel
