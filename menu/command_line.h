// The menu program's command line: an optional menu name in double quotes and
// a file list (everything else). No options, no escapes, no trimming.
#pragma once

#include <string>
#include <string_view>

namespace vimbrel {

struct CommandLine {
    std::string menu_name;  // the quoted name (see split_command_line)
    std::string file_list;  // the line with the quoted name taken out
};

// The menu name is the text between the first and the second double quote,
// except on a line that ends (blanks aside) with a second or later quoted
// part standing as a word of its own after paired quotes: then that last
// part is the name, as in the menu icon's arguments with quoted files in
// front of the name ("C:\My Docs\a.txt" "Tools"). Two adjacent quotes give
// an empty name; without a name the file list is the whole line.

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
