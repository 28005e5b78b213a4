// The operations on the desktop settings file, POMMICK.INI, that both
// programs share: recognising menu icons, removing a desktop icon (the last
// icon takes its number, with every key) and appending one. Each takes the
// profile to work on, writes every change at once and stops at the first
// write that the file does not take (menu_settings.h's Change).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/menu_settings.h"
#include "common/profile.h"

namespace vimbrel {

// The menu program's file name: an icon that starts it is a menu icon or an
// unconfigured one.
inline constexpr char menu_program_file_name[] = "VIMBREL.EXE";

// Icon numbers are looked up one section at a time, so a damaged "NumIcons"
// of millions must not keep a search busy for hours: a count beyond this is
// taken as this, as our Pommick reads no more icons than this either.
constexpr int max_desktop_icons = 4096;

// "General" "NumIcons" (default 0), taken as 0 below zero and as
// max_desktop_icons above it.
int desktop_icon_count(Profile& p);

// The Arguments text that marks an icon as a menu's: %s "NAME".
std::string menu_icon_arguments(std::string_view menu_name);

// The first icon whose whole "Arguments" equals the menu icon form of the
// name, without regard to case.
std::optional<int> find_menu_icon(Profile& p, std::string_view menu_name);

// The first icon whose whole "Executable" is `own_path` (without regard to
// case) and whose "Arguments" is empty or exactly "%s". Values are read
// whole, so a longer Executable that only begins with the path is not
// taken. None for an empty path.
std::optional<int> find_unconfigured_menu_icon(Profile& p, std::string_view own_path);

// Whether the file name of a path (behind its last backslash, or all of it)
// is VIMBREL.EXE without regard to case; and the same for icon k's
// "Executable".
bool is_menu_program_path(std::string_view executable);
bool menu_icon_by_executable(Profile& p, int k);

// The two programs remove a desktop icon in slightly different orders: the
// menu program always deletes the icon's section first; the migrate utility
// leaves that out when the icon is the last one (its section goes at the
// end anyway). Both copy every key of the last icon, and every value whole.
enum class DesktopRemoval { MenuProgram, MigrateUtility };

// Deletes the section of icon k, copies every key of the last icon into it
// (unless k is the last), writes "NumIcons" = N-1 and deletes the last
// icon's section. In that order a write that fails leaves a copy too many,
// never an icon too few. None, and nothing written, when k is not an icon
// number below "NumIcons" (the last icon would otherwise go beyond the
// count).
[[nodiscard]] Change remove_desktop_icon(Profile& p, int k, DesktopRemoval form);

// A new menu icon, as the migrate utility makes one for a new menu. The
// icon's other keys take the fixed values of a new menu icon (locked, runs
// once, accepts files...).
struct NewDesktopIcon {
    std::string caption;
    std::string directory;
    std::string executable;
    std::string arguments;
    std::string icon_from;
    int icon_index = 0;
    int x = 0;  // the icon's centre on the screen
    int y = 0;
};

struct AppendedIcon {
    Change change = Change::None;  // None: the desktop holds max_desktop_icons
    int number = -1;               // the new icon's number (the old count)
};

// Writes the icon's keys into the section of icon N (N = the old
// "NumIcons") and then "NumIcons" = N+1, so that a write that fails leaves
// no half icon inside the count.
[[nodiscard]] AppendedIcon append_desktop_icon(Profile& p, const NewDesktopIcon& icon);

}  // namespace vimbrel
