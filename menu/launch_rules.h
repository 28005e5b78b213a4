// The decisions of launching an icon that need no window system: the
// parameter text, the show command and what the shell's answer means.
#pragma once

#include <string>
#include <string_view>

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
