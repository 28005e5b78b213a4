// The command-line split on arbitrary lines: the menu name is what stands
// between the first two double quotes, the file list is the rest, and
// nothing is lost or made up.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const CommandLine got = split_command_line(line);

    const std::size_t open = line.find('"');
    const std::size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    const std::string_view quoted =
        close == std::string_view::npos ? std::string_view{} : line.substr(open + 1, close - open - 1);
    if (quoted.empty()) {
        check(got.menu_name.empty());
        check(got.file_list == line);
    } else {
        // The name may be cut to the length menus are allowed, never made up.
        check(!got.menu_name.empty());
        check(quoted.starts_with(got.menu_name));
        std::string rest(line.substr(0, open));
        rest += line.substr(close + 1);
        check(got.file_list == rest);
    }

    const StartMode mode = choose_start_mode(got);
    check((mode == StartMode::FirstRunSetup || mode == StartMode::AddToChosenMenu) == got.menu_name.empty());
    check((mode == StartMode::FirstRunSetup || mode == StartMode::ShowMenu) == got.file_list.empty());

    const std::string_view args = program_arguments(line);
    check(args.empty() || (args.data() >= line.data() && args.data() + args.size() == line.data() + line.size()));
    return 0;
}
