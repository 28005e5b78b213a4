/*
 * Turns text into what a profile line can store, and stored text back into what a reader returns.
 * On the way in, encode_profile_value cuts the value, decides on quotes and then checks the
 * length; on the way out, copy_profile_value removes one pair of quotes, and a default joins that
 * path once its end is trimmed. The functions keep no state and touch no file, so they can be
 * called in any order.
 */
#include "common/profile_text.h"

#include <algorithm>

namespace vimbrel {

bool is_profile_blank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

std::string_view trim_profile_blanks(std::string_view s) {
    while (!s.empty() && is_profile_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_profile_blank(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view cut_at_nul(std::string_view s) {
    return s.substr(0, std::min(s.find('\0'), s.size()));
}

bool same_profile_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// With "abc" in double quotes, the text after the opening quote is four characters. A limit of 10
// copies them all and drops the closing quote, giving abc; a limit of 3 copies abc and still drops
// one, giving ab; a limit of 2 gives ab untouched.
std::string copy_profile_value(std::string_view stored, std::size_t limit) {
    const bool quoted = stored.size() >= 2 && (stored.front() == '"' || stored.front() == '\'') &&
                        stored.back() == stored.front();
    if (quoted) stored.remove_prefix(1);
    std::string out(stored.substr(0, std::min(limit, stored.size())));
    // The platform compares limit + 1 (its buffer size) with the length.
    if (quoted && limit >= stored.size() - 1 && !out.empty()) out.pop_back();
    return out;
}

std::string copy_profile_default(std::string_view def, std::size_t limit) {
    // Trailing spaces go before the copy, so that a closing quote followed by spaces is last and
    // still counts as one of a pair.
    def = cut_at_nul(def).substr(0, profile_text_max);
    while (def.size() > 1 && def.back() == ' ') def.remove_suffix(1);
    return copy_profile_value(def, limit);
}

// Text of blanks alone is not empty, so it gives 0, not def.
int parse_profile_int(std::string_view text, int def) {
    if (text.empty()) return def;
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::uint32_t base = 10;
    if (text.size() - i >= 2 && text[i] == '0') {
        switch (text[i + 1]) {
        case 'b':
            base = 2;
            break;
        case 'o':
            base = 8;
            break;
        case 'x':
            base = 16;
            break;
        default:
            break;
        }
        if (base != 10) i += 2;
    }
    std::uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        // 99 is above every base, so a character that is no digit or letter ends the number:
        // "0b12" stops at the 2 and gives 1.
        std::uint32_t digit = 99;
        if (c >= '0' && c <= '9')
            digit = std::uint32_t(c - '0');
        else if (c >= 'A' && c <= 'Z')
            digit = std::uint32_t(c - 'A' + 10);
        else if (c >= 'a' && c <= 'z')
            digit = std::uint32_t(c - 'a' + 10);
        if (digit >= base) break;
        value = value * base + digit;
    }
    // Unsigned negation wraps: "-12" becomes 4294967284, which the cast turns into -12.
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

namespace {

bool has_line_break(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// At the head of the file it would be read as the UTF-8 byte order mark.
bool starts_with_bom(std::string_view s) {
    return trim_profile_blanks(s).starts_with("\xEF\xBB\xBF");
}

}  // namespace

bool profile_section_writable(std::string_view section) {
    section = cut_at_nul(section);
    return section.size() <= profile_text_max && !has_line_break(section) &&
           !starts_with_bom(section);
}

// Blanks are dropped before the test for '[', since the reader drops them too: "  [a" is refused.
bool profile_key_writable(std::string_view key) {
    key = cut_at_nul(key);
    return key.size() <= profile_text_max && !has_line_break(key) &&
           key.find('=') == std::string_view::npos &&
           trim_profile_blanks(key).substr(0, 1) != "[" && !starts_with_bom(key);
}

std::string_view storable_profile_value(std::string_view value) {
    value = cut_at_nul(value);
    return value.substr(0, std::min(value.find_first_of("\r\n"), value.size()));
}

bool profile_value_needs_quotes(std::string_view value) {
    const bool blank_edge =
        !value.empty() && (is_profile_blank(value.front()) || is_profile_blank(value.back()));
    const bool quote_pair = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                            value.back() == value.front();
    return blank_edge || quote_pair;
}

std::optional<std::string> encode_profile_value(std::string_view value) {
    // Cut first, since the cut can expose a blank: "a ", a line break and "b" leaves "a ", which
    // needs quotes.
    value = storable_profile_value(value);
    std::string out;
    const bool quote = profile_value_needs_quotes(value);
    out.reserve(value.size() + 2);
    if (quote) out += '"';
    out.append(value);
    if (quote) out += '"';
    // The quotes count towards the limit: 32765 characters fit bare, but not quoted.
    if (out.size() > profile_text_max) return std::nullopt;
    return out;
}

}  // namespace vimbrel
