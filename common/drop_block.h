// The block that a file drop hands a window (the shell's DROPFILES layout),
// read from its bytes: the menu window's drops and our Pommick's. The handle
// comes with a message that any program can post, so the block is read here
// with every offset checked against its size, and a block that does not
// hold a whole list is no drop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vimbrel {

// The header, little-endian: the offset of the names from the start of the
// block (32 bits), the drop point (two signed 32-bit values), the
// non-client flag and the wide flag (32 bits each).
constexpr std::size_t drop_header_size = 20;

struct DropPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const DropPoint&) const = default;
};

struct DropBlock {
    DropPoint point;          // client coordinates, or window ones with non_client
    bool non_client = false;  // the point lies outside the client area
    bool wide = false;        // the names are UTF-16 (wide_names), else bytes (names)
    std::vector<std::string> names;
    std::vector<std::u16string> wide_names;
};

// The names run from their offset, each ended by a NUL, up to an empty
// name; nothing is read at or past `size`. Nullopt when the block is too
// small for its header, the offset points into the header or past the end,
// or the list has no end inside the block.
std::optional<DropBlock> read_drop_block(const std::uint8_t* data, std::size_t size);

}  // namespace vimbrel
