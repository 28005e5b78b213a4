#include "common/drop_block.h"

#include <utility>

namespace vimbrel {

namespace {

std::uint32_t u32_at(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// One character of a name: a byte, or a little-endian UTF-16 unit.
template <class Unit>
Unit unit_at(const std::uint8_t* p) {
    if constexpr (sizeof(Unit) == 1)
        return static_cast<Unit>(p[0]);
    else
        return static_cast<Unit>(p[0] | p[1] << 8);
}

// The names from `at` up to the empty one; false when the block ends first
// (a unit cut by the end counts as the end).
template <class Unit>
bool read_names(const std::uint8_t* data, std::size_t size, std::size_t at,
                std::vector<std::basic_string<Unit>>& names) {
    std::basic_string<Unit> name;
    while (size - at >= sizeof(Unit)) {
        const Unit u = unit_at<Unit>(data + at);
        at += sizeof(Unit);
        if (u != 0) {
            name += u;
        } else if (name.empty()) {
            return true;
        } else {
            names.push_back(std::move(name));
            name.clear();
        }
    }
    return false;
}

}  // namespace

std::optional<DropBlock> read_drop_block(const std::uint8_t* data, std::size_t size) {
    if (!data || size < drop_header_size) return std::nullopt;
    const std::size_t files = u32_at(data);
    if (files < drop_header_size || files >= size) return std::nullopt;
    DropBlock b;
    b.point = {static_cast<std::int32_t>(u32_at(data + 4)),
               static_cast<std::int32_t>(u32_at(data + 8))};
    b.non_client = u32_at(data + 12) != 0;
    b.wide = u32_at(data + 16) != 0;
    const bool whole = b.wide ? read_names(data, size, files, b.wide_names)
                              : read_names(data, size, files, b.names);
    if (!whole) return std::nullopt;
    return b;
}

}  // namespace vimbrel
