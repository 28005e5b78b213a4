// The command-line split on arbitrary lines, held to what the split must
// give rather than to a second copy of it: the name holds no double quote,
// name and file list put back together with the two quotes are the line
// (the name at the first quote, or as the last quoted word), a
// line whose first two quotes enclose something always has a name, the mode
// follows from the table of the two emptinesses, and the arguments of a full
// command line are what follows the program's name and the blanks after it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "menu/command_line.h"

using namespace vimbrel;

namespace {

// Names the broken rule's line before stopping.
#define check(ok) ((ok) ? void() : fail(__LINE__))
[[noreturn]] void fail(int line) {
    std::fprintf(stderr, "command_line_fuzz: rule at line %d broken\n", line);
    std::abort();
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The start mode by whether the name and the file list are empty.
constexpr StartMode mode_table[2][2] = {
    // file list: not empty,        empty
    {StartMode::AddToNamedMenu, StartMode::ShowMenu},        // name not empty
    {StartMode::AddToChosenMenu, StartMode::FirstRunSetup},  // name empty
};

// Where the line's last quoted word opens, when the line ends with one
// (blanks aside) that stands after a blank and after paired quotes, and is
// not the line's first quoted part; npos otherwise.
std::size_t last_word_quote(std::string_view line) {
    const std::size_t quotes = static_cast<std::size_t>(std::count(line.begin(), line.end(), '"'));
    const std::size_t last = line.find_last_not_of(" \t");
    if (quotes < 4 || quotes % 2 != 0 || last == std::string_view::npos || line[last] != '"')
        return std::string_view::npos;
    const std::size_t open = line.rfind('"', last - 1);
    return is_blank(line[open - 1]) ? open : std::string_view::npos;
}

void check_split(std::string_view line) {
    const CommandLine got = split_command_line(line);
    const std::string_view name = got.menu_name, files = got.file_list;
    check(name.find('"') == std::string_view::npos);

    const std::size_t first_quote = line.find('"');
    const std::size_t second_quote =
        first_quote == std::string_view::npos ? first_quote : line.find('"', first_quote + 1);
    const std::size_t last_word = last_word_quote(line);
    // The quotes that enclose the name: the last word's, else the first two.
    const std::size_t open = last_word != std::string_view::npos ? last_word : first_quote;
    const std::size_t close =
        last_word != std::string_view::npos ? line.find('"', open + 1) : second_quote;
    if (name.empty()) {
        // No name: the whole line is the file list, and the quotes that
        // would enclose it (if there are two) stand side by side.
        check(files == line);
        check(close == std::string_view::npos || close == open + 1);
    } else {
        // The name in its quotes stands there; the file list is the rest,
        // blanks and all.
        check(close != std::string_view::npos && open <= files.size());
        check(files.size() + name.size() + 2 == line.size());
        std::string whole(files.substr(0, open));
        whole += '"';
        whole += name;
        whole += '"';
        whole += files.substr(open);
        check(whole == line);
    }

    check(choose_start_mode(got) == mode_table[name.empty()][files.empty()]);
}

void check_arguments(std::string_view line) {
    const std::string_view args = program_arguments(line);
    // A tail of the line that does not begin with a blank.
    check(args.size() <= line.size());
    check(line.substr(line.size() - args.size()) == args);
    check(args.empty() || !is_blank(args.front()));
    // Before it: the program's name, then nothing but blanks.
    std::string_view program = line.substr(0, line.size() - args.size());
    while (!program.empty() && is_blank(program.back())) program.remove_suffix(1);
    if (!line.empty() && line.front() == '"') {
        // A quoted name runs to its closing quote, or to the end of a line
        // that has none.
        const std::size_t quotes =
            static_cast<std::size_t>(std::count(program.begin(), program.end(), '"'));
        check(quotes == 2 ? program.back() == '"' : quotes == 1 && args.empty());
    } else {
        // An unquoted name runs to the first blank.
        check(program.find_first_of(" \t") == std::string_view::npos);
        check(program.size() == line.size() || is_blank(line[program.size()]));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    check_split(line);
    check_arguments(line);
    return 0;
}
