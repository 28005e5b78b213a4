/*
 * Turns each operation on the settings file into reads of single keys, a change to a string or
 * number in memory, and writes through the Profile passed in. Operations on the icon order work on
 * the text as normalize_icon_order cleans it, so a write also stores the cleaned order. A slot
 * letter ties a cell to its record: it is a character of the order and also goes into the names of
 * the record's keys. Several keys change one after another with no undo, so the sequence of writes
 * decides what a refused write leaves behind.
 */
#include "common/menu_settings.h"

#include <algorithm>
#include <cstdint>

#include "common/messages.h"
#include "common/profile_text.h"

namespace vimbrel {

namespace {

constexpr int int16_min = -32768;
constexpr int int16_max = 32767;

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool is_slot_letter(char c) { return c >= 'A' && c <= 'Z'; }

// The upper end is the size itself, not the last index, because a letter may go behind the last
// one: with three letters, 9 becomes 3 and -1 becomes 0.
int clamp_position(int position, std::size_t size) {
    return std::clamp(position, 0, static_cast<int>(size));
}

}  // namespace

std::string int_key_text(int value) {
    return std::to_string(std::clamp(value, int16_min, int16_max));
}

bool write_int_key(Profile& p, std::string_view section, std::string_view key, int value) {
    return p.write_text(section, key, int_key_text(value));
}

std::string settings_value(std::string_view value, std::size_t limit) {
    value = storable_profile_value(value);
    // The cut comes before the test for quotes, so that the test sees the text that would be
    // stored. With a limit of 31, a name of 40 characters is cut to 31, then to 30 if those 31
    // need quotes.
    value = value.substr(0, std::min(value.size(), limit));
    // Quoted, a value of the full length would lose its last character to
    // the reader's buffer.
    if (!value.empty() && value.size() == limit && profile_value_needs_quotes(value))
        value.remove_suffix(1);
    return std::string(value);
}

bool write_settings_value(Profile& p, std::string_view section, std::string_view key,
                          std::string_view value, std::size_t limit) {
    return p.write_text(section, key, settings_value(value, limit));
}

// "b1AaB" gives "BA". The result has at most 26 letters, so its length fits an int and the 16-bit
// range of a stored count.
std::string normalize_icon_order(std::string_view text) {
    std::string out;
    for (char c : text) {
        c = upper(c);
        if (is_slot_letter(c) && out.find(c) == std::string::npos) out += c;
    }
    return out;
}

std::string read_icon_order(Profile& p, std::string_view menu) {
    return normalize_icon_order(p.read_text(menu, icon_order_key, "", settings_value_limit));
}

std::optional<char> first_free_slot(std::string_view order) {
    const std::string used = normalize_icon_order(order);
    // The search goes by the alphabet, not by the order, so a letter freed by a removal is used
    // again: "DAC" gives B.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (used.find(c) == std::string::npos) return c;
    return std::nullopt;
}

std::optional<char> cell_slot_letter(std::string_view order, int k) {
    const std::string letters = normalize_icon_order(order);
    // Cell 0 has to be refused here, since k - 1 would wrap round to an index far outside the
    // string.
    if (k < 1 || static_cast<std::size_t>(k) > letters.size()) return std::nullopt;
    return letters[static_cast<std::size_t>(k) - 1];
}

std::optional<char> cell_slot_letter(const SectionView& menu, int k) {
    if (k < 1) return std::nullopt;
    return cell_slot_letter(menu.text(icon_order_key, "", settings_value_limit), k);
}

std::optional<char> cell_slot_letter(Profile& p, std::string_view menu, int k) {
    if (k < 1) return std::nullopt;
    return cell_slot_letter(p.read_text(menu, icon_order_key, "", settings_value_limit), k);
}

NewIcon add_icon_at_end(Profile& p, std::string_view menu, IconWriteOrder order) {
    std::string letters = read_icon_order(p, menu);
    const std::optional<char> c = first_free_slot(letters);
    if (!c) return {};
    // Appended before the count is taken, so that the count includes the new icon.
    letters += *c;
    const int count = static_cast<int>(letters.size());
    const NewIcon failed{Change::Failed};
    // If the second write is refused, the first stands: here the count is one ahead of the order,
    // and cell_slot_letter finds no letter for the extra cell.
    if (order == IconWriteOrder::CountFirst && !write_icon_count(p, menu, count)) return failed;
    if (!p.write_text(menu, icon_order_key, letters)) return failed;
    if (order == IconWriteOrder::OrderFirst && !write_icon_count(p, menu, count)) return failed;
    return {Change::Made, *c, count};
}

NewIcon insert_icon(Profile& p, std::string_view menu, int position) {
    std::string letters = read_icon_order(p, menu);
    const std::optional<char> c = first_free_slot(letters);
    if (!c) return {};
    // With the order "CA" the free letter is B: position 1 gives "CBA", position 9 gives "CAB".
    letters.insert(letters.begin() + clamp_position(position, letters.size()), *c);
    if (!p.write_text(menu, icon_order_key, letters)) return {Change::Failed};
    return {Change::Made, *c, static_cast<int>(letters.size())};
}

bool write_icon_count(Profile& p, std::string_view menu, int count) {
    return write_int_key(p, menu, icon_count_key, count);
}

Change move_icon(Profile& p, std::string_view menu, int from, int to) {
    std::string letters = read_icon_order(p, menu);
    if (from < 0 || static_cast<std::size_t>(from) >= letters.size()) return Change::None;
    const char c = letters[static_cast<std::size_t>(from)];
    letters.erase(static_cast<std::size_t>(from), 1);
    // `to` is a place in the order without the moved letter. In "ABCD", from 1 to 2 takes out B
    // and puts it at 2 of "ACD", which gives "ACBD".
    const int at = clamp_position(to, letters.size());
    if (at == from) return Change::None;
    letters.insert(letters.begin() + at, c);
    return p.write_text(menu, icon_order_key, letters) ? Change::Made : Change::Failed;
}

RemovedIcon remove_icon_record(Profile& p, std::string_view menu, char letter) {
    std::string letters = read_icon_order(p, menu);
    letter = upper(letter);
    if (!is_slot_letter(letter)) return {Change::None, static_cast<int>(letters.size())};
    // Kept for a refused order write, after which the file still holds the old order.
    const int before = static_cast<int>(letters.size());
    std::erase(letters, letter);
    // The count follows the order, so that a count that had gone wrong is
    // mended rather than carried on.
    const int count = static_cast<int>(letters.size());
    // Once the order is written, no cell leads to the record any more, so a failure further down
    // leaves unused keys rather than a cell with half a record.
    if (!p.write_text(menu, icon_order_key, letters)) return {Change::Failed, before};
    for (IconField f : icon_fields)
        if (!p.delete_key(menu, icon_key(letter, f))) return {Change::Failed, count};
    if (!write_icon_count(p, menu, count)) return {Change::Failed, count};
    return {Change::Made, count};
}

bool confirm_remove(Profile& p, Ui& ui) {
    if (p.read_int(preferences_section, confirm_remove_key, 1) == 0) return true;
    return ui.ask(messages::remove_confirmation);
}

bool confirm_add(Profile& p, Ui& ui) {
    if (p.read_int(preferences_section, confirm_add_icon_key, 1) == 0) return true;
    return ui.ask(messages::add_confirmation);
}

std::string caption_of_icon(Profile& p, std::string_view menu, char letter,
                            std::string_view program) {
    std::string path(program);
    if (path.empty())
        path = p.read_text(menu, icon_key(letter, IconField::Program), "", settings_value_limit);
    std::string def = path;
    if (p.read_int(preferences_section, caption_full_pathname_key, 0) == 0) {
        // A path without a backslash stays whole as the default caption.
        const std::size_t slash = path.rfind('\\');
        if (slash != std::string::npos) def = path.substr(slash + 1);
    }
    return p.read_text(menu, icon_key(letter, IconField::Description), def, settings_value_limit);
}

std::string directory_of_path(std::string_view path) {
    const std::size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) return "";
    // The root keeps its backslash because "D:" alone means the current directory of that drive.
    if (slash > 0 && path[slash - 1] == ':') return std::string(path.substr(0, slash + 1));
    return std::string(path.substr(0, slash));
}

Change add_menu_to_list(Profile& p, std::string_view name) {
    // A count below zero (a file edited by hand) is taken as none; one at the
    // top of the 16-bit range cannot grow.
    const int n = std::max(0, p.read_int(menu_list_section, menu_count_key, 0));
    // At 32767 the stored count would be clamped to the same value, and the new entry would lie
    // past it.
    if (n >= int16_max) return Change::None;
    if (!write_int_key(p, menu_list_section, menu_count_key, n + 1)) return Change::Failed;
    if (!write_settings_value(p, menu_list_section, menu_entry_key(n + 1), name, menu_name_max))
        return Change::Failed;
    return Change::Made;
}

Change remove_menu_from_list(Profile& p, std::string_view name) {
    // Cut the same way as when the name was added, so that a name too long for its entry still
    // matches.
    const std::string wanted = settings_value(name, menu_name_max);
    if (wanted.empty()) return Change::None;  // every missing entry reads as empty
    // A missing count is read as 1, so the first entry is still looked at; the upper bound limits
    // the loop when the count is too large.
    const int n = std::min(p.read_int(menu_list_section, menu_count_key, 1), int16_max);
    for (int i = 1; i <= n; ++i) {
        if (!same_profile_name(p.read_text(menu_list_section, menu_entry_key(i), "", menu_name_max),
                               wanted))
            continue;
        // The last entry moves into the hole before the count drops: a count
        // written first and a copy refused would leave that entry past the
        // count, and the removal tried again would drop it from the list.
        if (i < n && !write_settings_value(
                         p, menu_list_section, menu_entry_key(i),
                         p.read_text(menu_list_section, menu_entry_key(n), "", menu_name_max),
                         menu_name_max))
            return Change::Failed;
        if (!write_int_key(p, menu_list_section, menu_count_key, n - 1)) return Change::Failed;
        // Entry n lies past the count by now. With three menus and the first removed, entry 3 has
        // been copied to 1 and the count is 2.
        if (!p.delete_key(menu_list_section, menu_entry_key(n))) return Change::Failed;
        return Change::Made;
    }
    return Change::None;
}

}  // namespace vimbrel
