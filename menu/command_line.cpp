#include "menu/command_line.h"

namespace vimbrel {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

struct Quoted {
    std::size_t open = std::string_view::npos;
    std::size_t close = std::string_view::npos;
};

// The menu icon's arguments put the files before the quoted name, and a
// file with blanks in its path comes in quotes too: "C:\My Docs\a.txt" "Tools".
// So when the line ends (blanks aside) with a quoted word that is not the
// first quoted part, and every quote before it is paired, that word is the
// name. Otherwise the name is between the first and the second quote.
Quoted menu_name_quotes(std::string_view a) {
    std::size_t quotes = 0;
    for (char c : a) quotes += c == '"';
    const std::size_t last = a.find_last_not_of(" \t");
    if (quotes >= 4 && quotes % 2 == 0 && last != std::string_view::npos && a[last] == '"') {
        const std::size_t open = a.rfind('"', last - 1);
        if (open > 0 && is_blank(a[open - 1])) return {open, last};
    }
    const auto open = a.find('"');
    if (open == std::string_view::npos) return {};
    return {open, a.find('"', open + 1)};
}

}  // namespace

CommandLine split_command_line(std::string_view arguments) {
    const auto [open, close] = menu_name_quotes(arguments);
    if (close == std::string_view::npos || close == open + 1) return {"", std::string(arguments)};
    CommandLine line;
    line.menu_name = std::string(arguments.substr(open + 1, close - open - 1));
    line.file_list = std::string(arguments.substr(0, open));
    line.file_list += arguments.substr(close + 1);
    return line;
}

StartMode choose_start_mode(const CommandLine& line) {
    if (line.menu_name.empty())
        return line.file_list.empty() ? StartMode::FirstRunSetup : StartMode::AddToChosenMenu;
    return line.file_list.empty() ? StartMode::ShowMenu : StartMode::AddToNamedMenu;
}

std::string_view program_arguments(std::string_view full_command_line) {
    std::string_view rest = full_command_line;
    std::size_t end;
    if (!rest.empty() && rest.front() == '"') {
        end = rest.find('"', 1);
        end = end == std::string_view::npos ? rest.size() : end + 1;
    } else {
        end = rest.find_first_of(" \t");
        if (end == std::string_view::npos) end = rest.size();
    }
    rest.remove_prefix(end);
    const auto first = rest.find_first_not_of(" \t");
    return first == std::string_view::npos ? std::string_view{} : rest.substr(first);
}

}  // namespace vimbrel
