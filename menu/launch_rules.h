// The decisions of launching an icon that need no window system: what the
// shell is asked to start (program, show command, directory, parameters,
// verb), which requests the program itself is started for instead, and what
// the answer means.
#pragma once

#include <string>
#include <string_view>

#include "common/profile.h"
#include "common/section_view.h"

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

// From the menu's section read in one go ("Icon Order", "Icon %c",
// "Icon %c RunMin", "Icon %c WorkingDir", "Icon %c Arguments"): one pass
// over the settings file before the start, however many menus it holds. A
// cell beyond the order (a file edited by hand) has no record: its empty
// program fails like that of any icon without one.
LaunchRequest launch_request(const SectionView& menu, int cell, std::string_view dropped,
                             bool shift);

// Whether files dropped on cell `cell` go to its program ("Icon %c
// AcceptsDropped" not 0).
bool icon_takes_drops(Profile& menus, std::string_view menu, int cell);

// Whether the request may start its program directly instead of through the
// shell, which gives such a program nothing more (measured under Wine: the
// same command line, directory and show command). Only the "open" verb of a
// fully qualified path ending in ".exe", with no directory or a fully
// qualified one; documents, the other kinds of program file the shell starts
// in ways of its own (.com, .bat, .cmd, .pif, .lnk), relative names (the
// shell searches for them) and the print verb stay with the shell. `is_file`:
// the program names an existing file, not a directory.
bool starts_directly(const LaunchRequest& r, bool is_file);

// The command line the shell gives a program: the path in quotes, then one
// blank and the parameters when there are any.
std::string direct_command_line(const LaunchRequest& r);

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
