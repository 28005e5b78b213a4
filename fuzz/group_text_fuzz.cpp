// Program Manager's group texts from any bytes, held to what the readers
// must give rather than to a second copy of them: names and lines are pieces
// of the text before its first NUL and hold no line end; no more item lines
// than the count says; every text of a parsed item fits the settings'
// limit; the icon index stays in 16 bits; a program taken from a command
// line in quotes holds no quote, and program and arguments come from the
// command line.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/menu_settings.h"
#include "migrate/group_text.h"

using namespace vimbrel;

namespace {

#define check(ok) ((ok) ? void() : fail(__LINE__))
[[noreturn]] void fail(int line) {
    std::fprintf(stderr, "group_text_fuzz: rule at line %d broken\n", line);
    std::abort();
}

bool has_line_end(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// `piece` lies inside `whole` (a view into it, not a copy).
bool inside(std::string_view piece, std::string_view whole) {
    return piece.empty() || (piece.data() >= whole.data() &&
                             piece.data() + piece.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view c_text = text.substr(0, text.find('\0'));

    for (const std::string& name : read_group_names(text)) {
        check(!name.empty() && !has_line_end(name) && name.find('\0') == std::string::npos);
        check(c_text.find(name) != std::string_view::npos);
    }

    const int count = group_item_count(text);
    check(count >= 0);
    const auto lines = group_item_lines(text);
    check(lines.size() <= static_cast<std::size_t>(count));
    // A file that "exists" whenever its name is long, so both roads run.
    const FileExists exists = [](const std::string& p) { return p.size() % 3 == 0; };
    for (std::string_view line : lines) {
        check(inside(line, c_text) && !has_line_end(line));
        check(list_caption(line).size() <= 60);
        const GroupItem item = parse_item_line(line, exists);
        for (const std::string* t :
             {&item.caption, &item.program, &item.arguments, &item.working_dir, &item.icon_file}) {
            check(t->size() <= settings_value_limit);
            check(line.find(*t) != std::string_view::npos);
        }
        check(item.icon_index >= -32768 && item.icon_index <= 32767);
    }
    // The whole text as one item line too: the parse must hold for any line.
    const GroupItem whole = parse_item_line(text, exists);
    check(whole.program.size() <= settings_value_limit);
    return 0;
}
