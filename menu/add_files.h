// Files that become new icons at the end of a menu: the file list as the
// command line gives it, taken apart, and each file written as an icon.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/icon_source_rule.h"
#include "common/menu_settings.h"
#include "common/profile.h"
#include "common/ui.h"

namespace vimbrel {

// The file names of a list: names are separated by blanks (spaces or tabs).
// A double quote opens a stretch that runs to the next double quote, blanks
// included, as the platform's own command lines quote paths with blanks;
// the quotes are not part of the name ("C:\My Docs\a.txt" and
// C:\"My Docs"\a.txt are both C:\My Docs\a.txt). A quote left open runs to
// the end of the list. Names that come out empty ("") are no names.
std::vector<std::string> split_file_list(std::string_view list);

// Which icon a file shows (icon_source_rule.h): the system's rule, or a
// test's.
using IconRule = std::function<IconChoice(const std::string& path, int index)>;

struct AddedFiles {
    // Made: at least one icon was written; None: nothing was (declined, no
    // names, or the menu full at the first); Failed: a write was not taken
    // and the adding stopped there.
    Change change = Change::None;
    int added = 0;  // icons written whole
};

// The record of a file's new icon, whose letter `icon` put in the order:
// "Icon <c>" = the path, then the rule's icon source. When the file refuses
// a write (or `icon` was not made), false, and the letter is taken out of
// the order again as far as the file allows, so that no letter is left
// without its record.
bool write_file_icon(Profile& p, std::string_view menu, const NewIcon& icon,
                     const std::string& path, const IconRule& rule);

// The names the settings file would not give back as written (over 254
// characters): they are left out, so that no icon launches a cut path,
// and told once for the whole list, before anything is added: one name
// with its own message, several with one message that counts them.
std::vector<std::string> names_that_fit(Ui& ui, const std::vector<std::string>& names);

// After the add confirmation, one icon per file at the end of `menu`, in the
// list's order: "Icon Order", "NumIcons", "Icon <c>" = the name, and when
// the rule names another file its "IconFile", "IconIndex" and
// "AcceptsDropped" = 0. A full menu is told once and the files left are not
// added. Names too long are left out (names_that_fit).
AddedFiles add_files_to_menu(Profile& p, Ui& ui, std::string_view menu, std::string_view file_list,
                             const IconRule& rule);

}  // namespace vimbrel
