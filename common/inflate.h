// A zlib stream (a deflate stream behind a two-byte header) inflated into a
// buffer of the size the caller expects, as PNG images hold their pixels.
// Every read and write is bounded: damaged input fails, it never reads
// past the input or writes past the output.
#pragma once

#include <cstdint>
#include <span>

namespace vimbrel {

// True when `in` is a zlib stream without a preset dictionary whose data
// inflates to exactly `out.size()` bytes, ending in its last block, and
// whose check sum (Adler-32) is right; `out` then holds them.
bool inflate_zlib(std::span<const std::uint8_t> in, std::span<std::uint8_t> out);

}  // namespace vimbrel
