/*
 * Builds the byte blocks that answer a request for a text or an icon, and converts bitmap rows
 * between strides. An icon's layout is computed first, by one of three methods, and the block is
 * then filled from it as header, mask bits, colour bits and a zero tail. Fields are written byte
 * by byte, low byte first, so the result depends on neither the machine's byte order nor structure
 * padding. The row helpers work on their own and share no state with the blocks.
 */
#include "menu/answer_block.h"

#include <algorithm>

namespace vimbrel {

namespace {

// 0x1234 is stored as 34 12. The caller must have sized the block, as nothing checks the position.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, static_cast<std::uint16_t>(v));
    put16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

// n = (planes x bits + 1) x width x height / 8 as a 16-bit program computes
// it: every product wraps at 65536.
std::uint16_t data_size16(unsigned planes, unsigned bits, unsigned width, unsigned height) {
    // A 32 x 32 icon with 1 plane and 4 bits gives 5 x 32 x 32 / 8 = 640. At 48 x 48 and 32 bits
    // the product 76032 wraps to 10496, which gives 1312; the wrap must come before the division.
    auto v = static_cast<std::uint16_t>(planes * bits + 1);
    v = static_cast<std::uint16_t>(v * width);
    v = static_cast<std::uint16_t>(v * height);
    return static_cast<std::uint16_t>(v / 8);
}

}  // namespace

Bytes text_answer_block(std::string_view text) {
    // The block has the same size for any text: longer text is cut, and the space after shorter
    // text stays zero.
    Bytes b(text_block_size, 0);
    put16(b, 0, 0);
    put16(b, 2, cf_text);
    text = text.substr(0, std::min(text.size(), text_block_max_chars));
    // A zero byte inside the text ends it for the client anyway.
    std::copy(text.begin(), text.end(), b.begin() + 4);
    return b;
}

// Methods 1 and 2 use 16-bit sizes, with the screen's format or the icon's own. An unknown method
// returns the layout with its defaults, before the mask offset is set.
IconBlockLayout icon_block_layout(int method, const IconBits& icon, const ScreenFormat& screen) {
    IconBlockLayout l;
    auto own_w = static_cast<std::uint16_t>(icon.width);
    auto own_h = static_cast<std::uint16_t>(icon.height);
    switch (method) {
    case 1:
    case 2: {
        if (method == 1) {
            l.width = static_cast<std::uint16_t>(screen.icon_width);
            l.height = static_cast<std::uint16_t>(screen.icon_height);
            l.planes = static_cast<std::uint8_t>(screen.planes);
            l.bits_per_pixel = static_cast<std::uint8_t>(screen.bits_per_pixel);
        } else {
            l.width = own_w;
            l.height = own_h;
            l.planes = static_cast<std::uint8_t>(icon.planes);
            l.bits_per_pixel = static_cast<std::uint8_t>(icon.bits_per_pixel);
        }
        // The size follows the format chosen above, but the colour offset always uses the icon's
        // own size: a 32 x 32 mask takes 1024 / 8 = 128 bytes after the header.
        l.data_size = data_size16(l.planes, l.bits_per_pixel, l.width, l.height);
        // The colour bits follow the mask of the icon's own size.
        l.colour_offset = static_cast<std::uint16_t>(icon_block_header_size +
                                                     static_cast<std::uint16_t>(own_w * own_h) / 8);
        break;
    }
    case 3: {
        // A device-independent bitmap: 32-bit size, one plane.
        auto w = static_cast<std::uint32_t>(icon.width);
        auto h = static_cast<std::uint32_t>(icon.height);
        auto bit_count = static_cast<std::uint16_t>(icon.bits_per_pixel);
        l.width = own_w;
        l.height = own_h;
        l.planes = 1;
        l.bits_per_pixel = static_cast<std::uint8_t>(bit_count);
        // Nothing wraps at 65536 here: 256 x 256 at 32 bits gives 33 x 65536 / 8 = 270336.
        l.data_size = (static_cast<std::uint32_t>(bit_count) + 1) * w * h / 8;
        l.colour_offset = static_cast<std::uint32_t>(icon_block_header_size) + w * h / 8;
        break;
    }
    default:
        return l;
    }
    l.mask_offset = icon_block_header_size;
    return l;
}

Bytes icon_answer_block(int method, const IconBits& icon, const ScreenFormat& screen) {
    // An empty result means that there is no block to send.
    if (method < 1 || method > 3) return {};
    if (icon.width <= 0 || icon.height <= 0) return {};
    if (icon.mask.empty() && icon.colour.empty()) return {};
    IconBlockLayout l = icon_block_layout(method, icon, screen);

    std::size_t present = icon.mask.size() + icon.colour.size();
    // The computed size may differ from the bits at hand, so the smaller one counts. For 48 x 48
    // at 32 bits method 2 computes 1312, so 288 mask bytes and only 1024 colour bytes are copied.
    std::size_t copied = std::min<std::size_t>(l.data_size, present);
    Bytes b(icon_block_header_size + copied + icon_block_tail, 0);
    put16(b, 0, 0);  // flags
    put16(b, 2, 0);  // format
    put16(b, 4, l.width);
    put16(b, 6, l.height);
    b[8] = l.planes;
    b[9] = l.bits_per_pixel;
    put32(b, 10, l.mask_offset);
    put32(b, 14, l.colour_offset);

    auto out = b.begin() + icon_block_header_size;
    std::size_t from_mask = std::min(copied, icon.mask.size());
    out = std::copy_n(icon.mask.begin(), from_mask, out);
    // Cannot read past the colour bits, because `copied` is at most the mask and colour sizes
    // together.
    std::copy_n(icon.colour.begin(), copied - from_mask, out);
    return b;
}

// Rows are rounded up to whole 16-bit words: 33 pixels at 1 bit take 6 bytes.
std::size_t word_row_bytes(int width, int bits_per_pixel) {
    if (width <= 0 || bits_per_pixel <= 0) return 0;
    auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel);
    return (bits + 15) / 16 * 2;
}

// Rows are rounded up to whole 32-bit units: the same 33 pixels take 8 bytes here.
std::size_t dword_row_bytes(int width, int bits_per_pixel) {
    if (width <= 0 || bits_per_pixel <= 0) return 0;
    auto bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bits_per_pixel);
    return (bits + 31) / 32 * 4;
}

// Wider target rows are padded with zeros and narrower ones cut. With flip and 3 rows, the first
// output row comes from source row 2.
Bytes repack_rows(std::span<const std::uint8_t> from, std::size_t from_stride, std::size_t rows,
                  std::size_t to_stride, bool flip) {
    Bytes out(rows * to_stride, 0);
    std::size_t keep = std::min(from_stride, to_stride);
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t src_row = flip ? rows - 1 - r : r;
        std::size_t start = src_row * from_stride;
        // A row missing from a short source stays zero. The loop must go on, since with flip the
        // missing rows come first.
        if (start >= from.size()) continue;
        std::size_t n = std::min(keep, from.size() - start);
        std::copy_n(from.begin() + static_cast<std::ptrdiff_t>(start), n,
                    out.begin() + static_cast<std::ptrdiff_t>(r * to_stride));
    }
    return out;
}

}  // namespace vimbrel
