/*
 * Reads a list file into numbered lines and, separately, cuts a line into fields at its TABs.
 */
#include "tools/tab_list/tab_list.h"

#include <fstream>

namespace vimbrel {

std::optional<std::vector<ListLine>> read_list_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<ListLine> lines;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The CR goes before the empty test, so that a lone CR counts as an empty line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        lines.push_back({number, line});
    }
    return lines;
}

std::vector<std::string> split_tabs(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // After a final TAB, start equals the size, which substr allows: "a\t" gives "a" and "".
        fields.emplace_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

}  // namespace vimbrel
