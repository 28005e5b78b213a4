#include "common/icon_source_rule.h"

#include <array>
#include <string_view>

namespace vimbrel {

namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

// The text after the last dot of the file name; none without a dot there.
std::string_view extension(std::string_view path) {
    const std::size_t name = path.find_last_of("\\/:");
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (name != std::string_view::npos && dot < name)) return {};
    return path.substr(dot + 1);
}

}  // namespace

IconChoice choose_icon_source(const std::string& path, int index, const IconRuleFacts& facts) {
    const IconFileCount here = facts.count(path);
    if (index >= 0 && index < here.count && facts.holds(path, index)) return {true, {}, index};
    // The platform's "no icons" and "not a file that holds icons" are told
    // apart by the kind of file, not by the answer for this one index.
    if (here.container) return {false, facts.own_path, own_icon_program};
    constexpr std::array<std::string_view, 4> dos_kinds{"EXE", "COM", "PIF", "BAT"};
    const std::string_view ext = extension(path);
    for (std::string_view k : dos_kinds)
        if (equal_ignoring_case(ext, k)) return {false, facts.own_path, own_icon_dos};
    if (const auto app = facts.application(path)) {
        if (index >= 0 && index < facts.count(*app).count && facts.holds(*app, index))
            return {false, *app, index};
    }
    return {false, facts.own_path, own_icon_document};
}

}  // namespace vimbrel
