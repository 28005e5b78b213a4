/*
 * Finds a key by walking the section's entries from the front, then answers with its text cut to
 * the limit or with an integer read from its leading characters, falling back on the default when
 * no entry matches.
 */
#include "menu/section_view.h"

#include <cstdint>

namespace vimbrel {

namespace {

bool same_key(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The platform fetches an integer's text into 30 characters.
constexpr std::size_t int_text_limit = 29;

}  // namespace

const std::string* SectionView::find(std::string_view key) const {
    for (const auto& [name, value] : entries_)
        if (same_key(name, key)) return &value;
    return nullptr;
}

std::string SectionView::text(std::string_view key, std::string_view def,
                              std::size_t limit) const {
    const std::string* value = find(key);
    // The view borrows from the entry or from `def`; the return makes a copy that depends on
    // neither.
    std::string_view v = value ? std::string_view(*value) : def;
    return std::string(v.substr(0, limit));
}

int SectionView::integer(std::string_view key, int def) const {
    const std::string* value = find(key);
    return value ? profile_int_value(std::string_view(*value).substr(0, int_text_limit), def) : def;
}

// Only empty text gives `def`. Text without leading digits gives 0, and "12ab" gives 12.
int profile_int_value(std::string_view text, int def) {
    if (text.empty()) return def;
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Unsigned, so long numbers wrap instead of overflowing a signed type: "4294967295" ends as
    // -1, as does "-1".
    std::uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
    if (negative) value = 0u - value;
    return static_cast<int>(value);
}

}  // namespace vimbrel
