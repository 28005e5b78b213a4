// Pommick's desktop as it keeps it in memory: every icon with every key of
// its section, read from POMMICK.INI at start and written back by a save,
// and what a press on an icon starts. Keys Pommick does not use are kept as
// they were read and written back: the file is the icons' only home.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/profile.h"

namespace pommick {

using Keys = std::vector<std::pair<std::string, std::string>>;

// One icon: the keys of its section in file order, values as a key read
// gives them (unquoted), each name once (the first line of a name counts).
struct DesktopIcon {
    Keys keys;
    int number = -1;  // the section it was read from or last saved to; -1: none
};

struct Desktop {
    std::vector<DesktopIcon> icons;  // in the order of their numbers
};

// A count beyond this is taken as this: sections are looked up one by one,
// and a damaged "NumIcons" of two thousand million must not keep the start
// busy for hours.
constexpr int max_desktop_icons = 4096;

// Reads "General" "NumIcons" (default 0) and the sections "Icon0" to
// "Icon<NumIcons-1>". A number without a section (a gap, or a count larger
// than the sections) is no icon; the icons keep their order.
Desktop read_desktop(vimbrel::Profile& profile);

// Writes the icons as "Icon0" to "Icon<n-1>" with every key, then
// "NumIcons" = n, then deletes the old sections of icons that moved down
// to close a gap. An icon is written
// to its new number before its old section goes, so a save cut short
// leaves a copy too many, never one too few. Keys that the file holds with
// the same value already are not written again. False at the first write
// that failed; what was written stays.
bool save_desktop(vimbrel::Profile& profile, Desktop& desktop);

// A key of an icon (without regard to case), or `def` when it has none.
std::string icon_text(const DesktopIcon& icon, std::string_view key, std::string_view def = {});
// Read as the platform reads an integer key.
int icon_int(const DesktopIcon& icon, std::string_view key, int def);
// Changes the key, or adds it at the end.
void set_icon_text(DesktopIcon& icon, std::string_view key, std::string value);
void set_icon_int(DesktopIcon& icon, std::string_view key, int value);

// The text under the icon: "Caption", or without one the file name of
// "Executable".
std::string icon_caption(const DesktopIcon& icon);

// A caption as typed into the settings window, as it is kept: up to the
// first line break (a value of the file holds none), without the blanks at
// its ends (a read of the file drops them). Empty: the icon is captioned
// with its program's file name.
std::string caption_from_field(std::string_view typed);

// The dropped files as they stand in place of "%s": the names separated by
// one blank (no blank before the first or after the last).
std::string dropped_list(const std::vector<std::string>& names);

// "Arguments" with every "%s" (lower-case s only) replaced by `dropped`;
// no other character is special.
std::string expand_arguments(std::string_view arguments, std::string_view dropped);

// What a press (or a drop) on an icon starts.
struct StartRequest {
    std::string program;       // "Executable"
    std::string command_line;  // "\"<Executable>\" <Arguments>"; no blank when no arguments
    std::string directory;     // "Directory"; empty: the program's own directory
    bool minimized = false;    // "Iconized" is not 0
};
StartRequest start_request(const DesktopIcon& icon, std::string_view dropped);

// The directory part of a path (before its last backslash, or the drive
// and its root backslash); empty when it has none.
std::string directory_of(std::string_view path);

}  // namespace pommick
