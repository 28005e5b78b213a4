#include "migrate/group_text.h"

#include <algorithm>
#include <climits>

#include "common/menu_settings.h"

namespace vimbrel {

namespace {

// The replies are C texts: nothing behind a NUL counts.
std::string_view up_to_nul(std::string_view text) { return text.substr(0, text.find('\0')); }

// The reply's lines, each without its line end. Program Manager ends lines
// with CR LF; a lone CR or LF ends one too, so that a reply that lies about
// its line ends is still read line by line and never past its end.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    text = up_to_nul(text);
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            lines.push_back(text);
            break;
        }
        lines.push_back(text.substr(0, end));
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return lines;
}

// The fields of a line, split at its commas, where a field that begins
// with a double quote runs to the quote that stands before a comma or the
// line's end, so that a caption or command line holding a comma stays one
// field. Any other quote is a character of its field, and a quote at a
// field's start that is never closed so opens nothing: that field ends at
// the next comma.
std::vector<std::string_view> split_fields(std::string_view line) {
    // Where a quoted field may close, in order; found once, so that a long
    // line of open quotes costs no more than its length.
    std::vector<std::size_t> closes;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '"' && (i + 1 == line.size() || line[i + 1] == ',')) closes.push_back(i);
    std::vector<std::string_view> fields;
    std::size_t start = 0, next_close = 0;
    for (;;) {
        std::size_t end = line.find(',', start);
        if (start < line.size() && line[start] == '"') {
            while (next_close < closes.size() && closes[next_close] <= start) ++next_close;
            if (next_close < closes.size()) end = closes[next_close] + 1;
        }
        if (end >= line.size()) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

std::string_view field(const std::vector<std::string_view>& fields, std::size_t number) {
    return number >= 1 && number <= fields.size() ? fields[number - 1] : std::string_view();
}

// A field in double quotes without them. A field that holds quotes of its
// own ("" "C:\Program Files\x.exe" /a "") keeps them: only the outer pair
// goes; a field whose quote was never closed loses that quote alone.
std::string_view unquote(std::string_view f) {
    if (f.empty() || f.front() != '"') return f;
    f.remove_prefix(1);
    if (!f.empty() && f.back() == '"') f.remove_suffix(1);
    return f;
}

std::string cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

// Leading blanks, one sign, then digits up to the first other character; no
// digits give 0. Held within the 16-bit range the settings store.
int read_decimal(std::string_view text, long long low, long long high) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX));
    if (negative) value = -value;
    return static_cast<int>(std::clamp(value, low, high));
}

constexpr long long int16_min = -32768, int16_max = 32767;

// The caption of an item list's entry: a 62-byte copy behind its quote.
constexpr std::size_t list_caption_max = 60;

}  // namespace

std::vector<std::string> read_group_names(std::string_view list_text) {
    std::vector<std::string> names;
    for (std::string_view line : split_lines(list_text))
        if (!line.empty()) names.emplace_back(line);  // an empty line names no group
    return names;
}

int group_item_count(std::string_view group_reply) {
    const std::vector<std::string_view> lines = split_lines(group_reply);
    if (lines.empty()) return 0;
    const std::vector<std::string_view> fields = split_fields(lines[0]);
    if (fields.size() < 3) return 0;
    return read_decimal(fields[2], 0, INT_MAX);
}

std::vector<std::string_view> group_item_lines(std::string_view group_reply) {
    std::vector<std::string_view> lines = split_lines(group_reply);
    if (lines.empty()) return lines;
    const std::size_t count = static_cast<std::size_t>(group_item_count(group_reply));
    lines.erase(lines.begin());
    if (lines.size() > count) lines.resize(count);
    return lines;
}

std::string list_caption(std::string_view item_line) {
    const std::vector<std::string_view> lines = split_lines(item_line);
    if (lines.empty()) return {};
    return cut(unquote(field(split_fields(lines[0]), 1)), list_caption_max);
}

GroupItem parse_item_line(std::string_view item_line, const FileExists& exists) {
    GroupItem item;
    const std::vector<std::string_view> lines = split_lines(item_line);
    if (lines.empty()) return item;
    const std::vector<std::string_view> fields = split_fields(lines[0]);

    item.caption = cut(unquote(field(fields, 1)), settings_value_limit);
    item.working_dir = cut(field(fields, 3), settings_value_limit);
    item.icon_file = cut(field(fields, 4), settings_value_limit);
    item.icon_index = read_decimal(field(fields, 7), int16_min, int16_max);
    item.run_minimized = read_decimal(field(fields, 9), int16_min, int16_max) != 0;

    // Program and arguments. Win32 paths often hold blanks, so a program in
    // double quotes is taken up to its closing quote, and a command line
    // that names an existing file as a whole is all program; otherwise the
    // first blank splits.
    const std::string_view command = unquote(field(fields, 2));
    std::string_view program = command, arguments;
    if (!command.empty() && command.front() == '"') {
        const std::size_t close = command.find('"', 1);
        program = command.substr(1, close == std::string_view::npos ? close : close - 1);
        if (close != std::string_view::npos) {
            arguments = command.substr(close + 1);
            if (!arguments.empty() && arguments.front() == ' ') arguments.remove_prefix(1);
        }
    } else if (const std::size_t blank = command.find(' '); blank != std::string_view::npos) {
        if (!exists || !exists(std::string(command))) {
            program = command.substr(0, blank);
            arguments = command.substr(blank + 1);
        }
    }
    item.program = cut(program, settings_value_limit);
    item.arguments = cut(arguments, settings_value_limit);
    return item;
}

}  // namespace vimbrel
