// The menu program's command line: an optional menu name in double quotes and
// a file list (everything else). No options, no escapes, no trimming.
#pragma once

#include <string>
#include <string_view>

namespace vimbrel {

struct CommandLine {
    std::string menu_name;  // between the first and the second double quote
    std::string file_list;  // the line with the quoted part taken out
};

CommandLine split_command_line(std::string_view arguments);

enum class StartMode {
    FirstRunSetup,    // no name, no files
    AddToNamedMenu,   // name and files
    AddToChosenMenu,  // files only: ask which menu
    ShowMenu,         // name only
};

StartMode choose_start_mode(const CommandLine& line);

// The arguments of a full process command line: the program's own name (in
// quotes or up to the first blank) and the blanks after it are skipped, as
// the platform does for a program's start-up arguments. The menu icon's
// arguments "%s \"Name\"" with no files in place of %s thus show the menu.
std::string_view program_arguments(std::string_view full_command_line);

}  // namespace vimbrel
