// The operations on the menu settings file that both programs share: integer
// keys, slot letters and icon records, the icon order, captions, and the
// list of menus. Each takes the profile to work on; nothing is kept between
// calls, every change is written at once, key by key, and an operation stops
// at the first write that the file does not take.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/profile.h"
#include "common/section_view.h"
#include "common/settings_names.h"
#include "common/ui.h"

namespace vimbrel {

// Readers fetch values into 255-byte buffers and menu names into 32.
constexpr std::size_t settings_value_limit = 254;
constexpr std::size_t menu_name_max = 31;
constexpr int max_icons_per_menu = 26;

// The values of an icon's record that every source of an icon fills: the
// icon properties dialog, a Program Manager item, a desktop icon. Each of
// their records is this one with what is its own (whether the icon takes
// dropped files is, as their defaults differ).
struct IconRecord {
    std::string caption;         // "Icon %c Description"
    std::string program;         // "Icon %c": the program or document
    std::string arguments;       // "Icon %c Arguments"
    std::string working_dir;     // "Icon %c WorkingDir"
    std::string icon_file;       // "Icon %c IconFile"
    int icon_index = 0;          // "Icon %c IconIndex": the image of the icon file
    bool run_minimized = false;  // "Icon %c RunMin"
};

// How an operation that changes the file came out.
enum class Change {
    Made,    // every write it had to make was taken
    None,    // there was nothing to write (each operation says when)
    Failed,  // the file did not take a write: the operation stopped there and
             // the writes before it stand; the caller must not go on as if
             // the change had been made
};

// Integers are stored as signed 16-bit decimal text; a value outside that
// range is stored as the nearest end of it. Writes answer whether the file
// took them.
std::string int_key_text(int value);
[[nodiscard]] bool write_int_key(Profile& p, std::string_view section, std::string_view key,
                                 int value);

// A text value as a writer stores it so that a reader with a buffer of
// `limit` + 1 bytes gets all of it back: what one line can hold, at most
// `limit` characters (one less when it must be quoted to survive the read).
std::string settings_value(std::string_view value, std::size_t limit = settings_value_limit);
[[nodiscard]] bool write_settings_value(Profile& p, std::string_view section, std::string_view key,
                                        std::string_view value,
                                        std::size_t limit = settings_value_limit);

// "Icon Order" as the operations use it: the letters A to Z in their order,
// lower-case letters taken as capitals (their keys are the same keys), each
// letter once (the first), anything else left out.
std::string normalize_icon_order(std::string_view text);
std::string read_icon_order(Profile& p, std::string_view menu);

// The first of A..Z not in the order (lower-case letters count as capitals);
// none when the menu is full.
std::optional<char> first_free_slot(std::string_view order);

// The slot letter shown in cell k: the k-th letter of the order as
// normalize_icon_order reads it (cell 1 is next to the Config icon). None for
// the Config icon (cell 0), below it and beyond the order (a file in which
// "NumIcons" counts more icons than the order holds): such a cell has no
// record. Painting, caption help, launching and drops all take it from here,
// so that they agree on every file. From the order's text, from a section
// read in one go, or read from the file.
std::optional<char> cell_slot_letter(std::string_view order, int k);
std::optional<char> cell_slot_letter(const SectionView& menu, int k);
std::optional<char> cell_slot_letter(Profile& p, std::string_view menu, int k);

// Who adds an icon decides which of the two keys is written first.
enum class IconWriteOrder {
    OrderFirst,  // the menu program: "Icon Order", then "NumIcons"
    CountFirst,  // the migrate utility: "NumIcons", then "Icon Order"
};

struct NewIcon {
    Change change = Change::None;  // None: the menu is full, nothing written
    char letter = 0;               // Made: the new icon's slot letter
    int count = 0;                 // Made: the icons in the menu now
};

// Takes the first free letter and appends it to the order; writes "Icon Order"
// and "NumIcons" (the length of the new order). The caller then writes the
// icon's record, unless this failed.
[[nodiscard]] NewIcon add_icon_at_end(Profile& p, std::string_view menu, IconWriteOrder order);

// As add_icon_at_end, but the letter goes to `position` in the order (0 is the
// cell next to the Config icon; out of range: the nearest end), and only
// "Icon Order" is written: a drop of several files writes the count once
// after the last of them, with write_icon_count.
[[nodiscard]] NewIcon insert_icon(Profile& p, std::string_view menu, int position);
[[nodiscard]] bool write_icon_count(Profile& p, std::string_view menu, int count);

// Moves the letter at `from` in the order to `to` (out of range: the nearest
// end); writes "Icon Order" only. None, and nothing written, when `from` is
// not a place in the order or nothing moves.
[[nodiscard]] Change move_icon(Profile& p, std::string_view menu, int from, int to);

struct RemovedIcon {
    Change change = Change::None;  // None: not a slot letter, nothing written
    int count = 0;                 // the icons of the order as the file holds it now
};

// Takes the letter out of the order, deletes its eight keys, writes
// "NumIcons".
[[nodiscard]] RemovedIcon remove_icon_record(Profile& p, std::string_view menu, char letter);

// Asked before remove_icon_record: true without asking when "ConfirmRemove"
// is 0.
bool confirm_remove(Profile& p, Ui& ui);

// Asked before dropped files become icons: true without asking when
// "ConfirmAddIcon" is 0.
bool confirm_add(Profile& p, Ui& ui);

// The icon's caption: its description, or by default the program's file
// name (the whole path with "CaptionFullPathname"). An empty program is read
// from the record.
std::string caption_of_icon(Profile& p, std::string_view menu, char letter,
                            std::string_view program);

// D:\DIR\SUB\FILE.EXE -> D:\DIR\SUB; D:\FILE.EXE -> D:\; FILE.EXE -> "".
std::string directory_of_path(std::string_view path);

// Counts one more menu and adds the entry "Menu <n+1>" for the name (cut to
// 31). None, and nothing written, when the count cannot grow.
[[nodiscard]] Change add_menu_to_list(Profile& p, std::string_view name);

// Finds the name (without regard to case) among the entries, counts one less
// and moves the last entry into its place. None, and nothing written, when no
// entry holds it.
[[nodiscard]] Change remove_menu_from_list(Profile& p, std::string_view name);

}  // namespace vimbrel
