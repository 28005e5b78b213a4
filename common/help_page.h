// Where a program's help is, as files beside the program: the help file
// itself, and the same topics as HTML pages in a folder named after it
// (written by the help compiler), one page per context number, for systems
// that have no viewer for the help file.
#pragma once

#include <string>
#include <string_view>

namespace vimbrel {

// `directory` (with or without a final backslash) joined with `name`.
std::string path_beside(std::string_view directory, std::string_view name);

// The HTML page of `context` for help file `file` ("VIMBREL.HLP") beside
// the program in `directory`: DIRECTORY\VIMBREL-help\41006.html.
std::string help_page_path(std::string_view directory, std::string_view file,
                           unsigned long context);

}  // namespace vimbrel
