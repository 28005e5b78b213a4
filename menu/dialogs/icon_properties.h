// The icon properties dialog's record: one icon of a menu as the dialog shows
// and edits it, read from the menu's section when the dialog opens and
// written back, key by key, on OK; and the deletion of the icon.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/icon_source_rule.h"
#include "common/menu_settings.h"
#include "common/profile.h"
#include "common/ui.h"

namespace vimbrel {

// The fields as last read, each at most settings_value_limit characters;
// the icon file's image is the one the preview shows.
struct IconProperties : IconRecord {
    std::string menu;  // the section read and written
    char letter = 0;   // the edited icon; 0 for a new one until OK gives it a letter
    bool accepts_dropped = false;
};

// The record of icon `letter` of `menu` as the dialog opens on it; letter 0
// gives a new icon's record (every field empty, both boxes off).
IconProperties read_icon_properties(Profile& p, std::string_view menu, char letter);

// The record of cell k (1 to N) of `menu` as the dialog opens on it from
// the menu window: the icon of the cell's slot letter. Nullopt for a cell
// without a record (the Config icon, or a count past the order). Reads the
// menu's section and "Preferences" (the caption's default).
std::optional<IconProperties> read_cell_properties(Profile& p, std::string_view menu, int k);

// What OK asks of the system.
struct IconChecks {
    // The icon-source rule for a program and an image index.
    std::function<IconChoice(const std::string& path, int index)> source_rule;
    // Whether the file gives an icon at the index (the preview's test).
    std::function<bool(const std::string& file, int index)> gives_icon;
};

enum class SaveResult {
    Saved,         // the record is in the file; the dialog ends with OK
    NeedsProgram,  // a new icon without a program: nothing written
    MenuFull,      // a new icon and no free letter: nothing written
    Failed,        // the file refused a write: the writes before it stand
};

// OK: a new icon first takes the first free letter, appended after the first
// `icon_count` letters of the order (the count the open menu keeps; the
// order is then written, and the count of it); `icon_count` is the menu's
// count afterwards, and r.letter the icon's letter from then on, so that a
// second OK after a failed write does not add the icon again. Then every key
// of the record is written or deleted: a key whose value would be the
// reader's default is deleted. The icon file and index of `r` are those
// stored when the rule chose them.
SaveResult save_icon_properties(Profile& p, IconProperties& r, int& icon_count,
                                const IconChecks& checks);

// Delete Icon: asks the remove confirmation, then removes the record and the
// letter from the order. Made: `icon_count` is the count written. None: the
// user declined, or the icon has no letter; nothing written.
Change delete_icon(Profile& p, Ui& ui, const IconProperties& r, int& icon_count);

// Prev and Next: one image back, not below 0; one forward, not past the icon
// file's last image (`last`: its icon count less one).
int previous_icon_index(int index);
int next_icon_index(int index, int last);

}  // namespace vimbrel
