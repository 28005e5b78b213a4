// The decisions of launching an icon that need no window system: what the
// shell is asked to start (program, show command, directory, parameters,
// verb) and what its answer means.
#pragma once

#include <string>
#include <string_view>

#include "common/profile.h"

namespace vimbrel {

// Show commands, with the platform's values.
constexpr int show_normal = 1;     // SW_SHOWNORMAL
constexpr int show_minimized = 2;  // SW_SHOWMINIMIZED

// "Icon %c RunMin" not 0 starts the program minimized.
int launch_show_command(int run_min);

// The icon's arguments, then, when files were dropped on it, one blank and
// the dropped-file list (each path already followed by its blank). The
// arguments are passed on literally.
std::string launch_parameters(std::string_view arguments, std::string_view dropped);

// What the shell is asked for when cell `cell` of a menu is launched.
struct LaunchRequest {
    char letter = '\0';         // the cell's slot letter; none for a cell beyond the order
    std::string program;        // "Icon %c": the program or document
    int show = show_normal;     // from "Icon %c RunMin"
    std::string directory;      // "Icon %c WorkingDir", by default the program's directory
    std::string parameters;     // "Icon %c Arguments", then the dropped files
    std::string verb = "open";  // "print" with Shift held
};

// Reads the icon's keys one by one, in the order "Icon Order", "Icon %c",
// "Icon %c RunMin", "Icon %c WorkingDir", "Icon %c Arguments". A cell
// beyond the order (a file edited by hand) has no record: its empty program
// fails like that of any icon without one.
LaunchRequest launch_request(Profile& menus, std::string_view menu, int cell,
                             std::string_view dropped, bool shift);

// Whether files dropped on cell `cell` go to its program ("Icon %c
// AcceptsDropped" not 0).
bool icon_takes_drops(Profile& menus, std::string_view menu, int cell);

// What the user is told after the shell has been asked to start something.
enum class LaunchOutcome {
    Started,
    NoApplication,  // a document whose type no application opens
    Failed,         // any other failure: missing file, no memory...
};

// The shell's error value for "no application is associated".
constexpr int shell_error_no_association = 31;

// `ok`: the shell reported success; `error`: its error value otherwise.
LaunchOutcome launch_outcome(bool ok, int error);

}  // namespace vimbrel
