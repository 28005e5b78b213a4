// PNG images as icons hold them: the header checked, the pixels decoded
// into 32-bit colours with alpha. Every length is checked against the
// bytes, and the buffers are sized from the checked header.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vimbrel {

// The most a side may have, and the most pixels in all: the largest icon
// image is 256 by 256, and programs ship pictures a little taller than
// that in their icons (a 194 by 313 one in Wine's own). The pixels of the
// largest take 512 KB, only while an image is drawn.
constexpr std::uint32_t max_png_side = 1024;
constexpr std::uint32_t max_png_pixels = 2 * 256 * 256;

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int depth = 0;        // bits per sample (per index for colour type 3)
    int colour_type = 0;  // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
    bool interlaced = false;
};

// The header of a PNG image whose picture is within the bounds above, in a
// valid form, and whose chunks (length, type, data, check) follow one
// another within the bytes up to the end chunk.
std::optional<PngHeader> png_header(std::span<const std::uint8_t> png);

bool is_png(std::span<const std::uint8_t> bytes);

struct PngPixels {
    PngHeader header;
    std::vector<std::uint32_t> argb;  // width * height, rows top-down, 0xAARRGGBB
};

// The pixels of a PNG image; nothing when it is damaged (a bad header or
// chunk, a palette too short for its indices, picture data that does not
// inflate to exactly the rows of the header).
std::optional<PngPixels> decode_png(std::span<const std::uint8_t> png);

}  // namespace vimbrel
