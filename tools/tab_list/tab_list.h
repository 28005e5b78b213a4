// The list files that our tools and peers read (the demo's Start Menu list,
// the group server's groups file): lines ended by LF or CR LF, a line
// "[Name]" opening a part and every other line fields separated by TABs.
// Empty lines and lines that begin with ';' carry nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vimbrel {

struct ListLine {
    int number = 0;  // as the file counts its lines, from 1
    std::string text;
};

// The lines that carry something, each without its line end; nullopt when
// the file cannot be read.
std::optional<std::vector<ListLine>> read_list_lines(const std::string& path);

// The fields of a line between its TABs: one more than it has TABs.
std::vector<std::string> split_tabs(std::string_view line);

}  // namespace vimbrel
