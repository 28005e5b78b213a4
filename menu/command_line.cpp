#include "menu/command_line.h"

namespace vimbrel {

CommandLine split_command_line(std::string_view arguments) {
    const auto open = arguments.find('"');
    const auto close =
        open == std::string_view::npos ? std::string_view::npos : arguments.find('"', open + 1);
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
