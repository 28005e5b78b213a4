// What the three migrations write: an icon added to a menu (from a group's
// item or a desktop icon), the desktop icons that can be migrated, and a new
// menu with its desktop icon. Portable: each takes the profile to work on,
// writes every change at once, key by key, and stops at the first write that
// the file does not take.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/desktop_icons.h"
#include "common/menu_settings.h"
#include "common/profile.h"
#include "migrate/group_text.h"

namespace vimbrel {

// One icon to add to a menu, from whichever source.
struct MigratedIcon : IconRecord {
    bool accepts_dropped = true;
};

// A group's item becomes an icon that accepts dropped files.
MigratedIcon icon_of_group_item(const GroupItem& item);

// Adds the icon under the first free slot letter: "NumIcons", "Icon Order",
// the program, the caption (always), then only the keys that carry
// something: arguments and working directory when not empty, the icon file
// when it is not the program (without regard to case), index and minimize
// flag when not 0, "AcceptsDropped" = 0 when the source takes no files.
// None, and nothing written, when the menu is full.
[[nodiscard]] NewIcon add_icon_to_menu(Profile& p, std::string_view menu, const MigratedIcon& icon);

// One Migrate's icons added to one menu, one after another: the menu's
// order is read once, at the first icon, and carried through the walk, so
// that each icon costs its writes only (a read of a file just written makes
// the platform parse it again). The writes are add_icon_to_menu's.
struct MenuWalk {
    std::string menu;
    std::optional<std::string> order;  // as written by the last icon
};
[[nodiscard]] NewIcon add_icon_to_menu(Profile& p, MenuWalk& walk, const MigratedIcon& icon);

// The menus of "Vimbrel menu list", in entry order, empty entries left out.
std::vector<std::string> read_menu_names(Profile& p);

// The icons a menu still takes: 26 less "NumIcons" (a menu without the key
// has none), never below 0 nor above 26.
int menu_room(Profile& p, std::string_view menu);

// A message of the utility's string table with its "%s" and "%d" filled in
// (each once, in either order); any other '%' stands as it is. The table's
// texts are never given to a formatting function.
std::string fill_message(std::string_view format, std::string_view name, int number = 0);

// ---- the Pommick desktop ----

// A desktop icon that can be migrated: one with a program, and not one that
// starts the menu program.
struct DesktopEntry {
    int number = 0;  // its "Icon<k>" section
    std::string caption;
    std::string executable;
};

std::vector<DesktopEntry> migratable_desktop_icons(Profile& pommick);

// The list's text of an entry: the caption, a TAB and the executable.
std::string desktop_entry_text(const DesktopEntry& e);

// Icon k of the desktop as an icon for a menu, its own "AcceptFiles" kept.
MigratedIcon read_desktop_icon(Profile& pommick, int k);

// ---- a new menu from a group ----

// Why a name for a new menu is refused; Free when it can be taken.
enum class MigratedMenuName {
    Free,
    Exists,       // a section of that name has "OriginX"
    Quote,        // a double quote would end the name inside its icon's arguments
    FixedSection  // "Preferences" or "Vimbrel menu list": a menu there would mix with them
};
MigratedMenuName check_migrated_menu_name(Profile& p, std::string_view name);

// The desktop icon that opens the new menu: VIMBREL.EXE in the utility's
// own directory (`utility_dir`, without a trailing backslash).
NewDesktopIcon new_menu_desktop_icon(std::string_view utility_dir, std::string_view name,
                                     std::string_view icon_file, int icon_index, int x, int y);

// The empty menu: "Expand", "NumIcons" 0, "Icon Order" empty, "OriginX",
// "OriginY", then its entry in "Vimbrel menu list".
[[nodiscard]] Change write_new_menu(Profile& p, std::string_view name, int expand, int x, int y);

// The new menu's desktop icon appended to `pommick`, then the empty menu
// written into `vimbrel` at the icon's point. Made only when both are
// whole: at the first write that fails, every key either file took is put
// back and the sections they made go, so no icon opens a missing menu and
// no half menu stays listed (its name refused from then on), but for what
// a file refuses to take back. None, and nothing written, when the desktop
// holds no more icons.
[[nodiscard]] Change write_new_menu_and_icon(Profile& vimbrel, Profile& pommick,
                                             std::string_view name, int expand,
                                             const NewDesktopIcon& icon);

// The icon file field's start: VIMBREL.EXE beside the utility (the file
// name of `own_path` replaced).
std::string menu_program_beside(std::string_view own_path);

}  // namespace vimbrel
