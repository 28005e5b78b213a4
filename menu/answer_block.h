// The data blocks with which a menu window answers the requests of the
// SHELL / APPPROPERTIES conversation: a text block for the caption and the
// working directory, an icon block for the launched icon. Plain bytes in the
// layout the clients expect (little-endian, as the DDE data header is).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vimbrel {

using Bytes = std::vector<std::uint8_t>;

// A text block is always this long: the 4-byte data header (flags word 0,
// format CF_TEXT) and room for 128 characters and their end mark.
constexpr std::size_t text_block_size = 133;
constexpr std::size_t text_block_max_chars = 128;
constexpr std::uint16_t cf_text = 1;

// Longer texts (a caption or a directory may hold 254 characters) are cut to
// the first 128 characters so the block keeps the size every client assumes.
Bytes text_answer_block(std::string_view text);

// An icon as this program holds it, in plain terms: its own size, the form of
// its colour bits and both bit arrays in the row order the method wants.
struct IconBits {
    int width = 0;
    int height = 0;
    int planes = 1;
    int bits_per_pixel = 0;            // of the colour bits
    std::vector<std::uint8_t> mask;    // monochrome AND mask
    std::vector<std::uint8_t> colour;  // colour (XOR) bits
};

// Method 1 describes the icon in the screen's terms.
struct ScreenFormat {
    int icon_width = 32;     // SM_CXICON
    int icon_height = 32;    // SM_CYICON
    int planes = 1;          // PLANES of the screen
    int bits_per_pixel = 0;  // BITSPIXEL of the screen
};

// The header an icon method computes. Methods 1 and 2 do their arithmetic in
// 16 bits (the values wrap), method 3 in 32 bits.
struct IconBlockLayout {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t planes = 0;
    std::uint8_t bits_per_pixel = 0;
    std::uint32_t mask_offset = 0;
    std::uint32_t colour_offset = 0;
    std::uint32_t data_size = 0;  // n: mask and colour bytes the method counts
};

// Offsets within an icon block.
constexpr std::size_t icon_block_header_size = 18;  // the image data start here
constexpr std::size_t icon_block_tail = 2;          // unused bytes behind the data

// The header of `method` (1, 2 or 3) for `icon`. Methods outside 1 to 3 have
// no layout: a zero data_size and zero offsets.
IconBlockLayout icon_block_layout(int method, const IconBits& icon, const ScreenFormat& screen);

// The whole icon block: 20 + n bytes, with the mask bits and then the colour
// bits copied behind the header. When the method counts more bytes than the
// icon holds, only the bytes present are copied and the block is that much
// shorter (never read past the icon's data; the header still says what the
// method computed). Empty when the method is not 1 to 3 or the icon has no
// size or no bits: there is then no icon to answer with.
Bytes icon_answer_block(int method, const IconBits& icon, const ScreenFormat& screen);

// Row strides of bitmaps: device-dependent rows end on a 16-bit boundary,
// device-independent rows on a 32-bit boundary.
std::size_t word_row_bytes(int width, int bits_per_pixel);
std::size_t dword_row_bytes(int width, int bits_per_pixel);

// Copies `rows` rows that lie `from_stride` bytes apart in `from` into rows
// `to_stride` bytes apart (cut or zero-filled), in reverse order when `flip`
// is set (a bottom-up bitmap to top-down or back). Rows missing from `from`
// come out as zeros.
Bytes repack_rows(std::span<const std::uint8_t> from, std::size_t from_stride, std::size_t rows,
                  std::size_t to_stride, bool flip);

}  // namespace vimbrel
