/*
 * Decodes a PNG held in memory into 32-bit colours, or gives nothing when a check fails. The bytes
 * are split into chunks, and the header chunk is checked before any pixel buffer is sized from it.
 * Palette and colour key are gathered next, and the picture chunks are joined and inflated into
 * one buffer. Each row is unfiltered in place there and then converted into its pixels. Rows must
 * go in order, because a filter reads the finished row above; an interlaced picture runs through
 * the same loop once per pass.
 */
#include "common/png_image.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "common/inflate.h"

namespace vimbrel {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Packs the letters with the first one highest, the order in which be32 reads a chunk's type, so
// both compare as plain numbers: "IHDR" gives 0x49484452.
constexpr std::uint32_t chunk_type(const char (&t)[5]) {
    return std::uint32_t{static_cast<std::uint8_t>(t[0])} << 24 |
           std::uint32_t{static_cast<std::uint8_t>(t[1])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(t[2])} << 8 | static_cast<std::uint8_t>(t[3]);
}
constexpr std::uint32_t ihdr = chunk_type("IHDR"), plte = chunk_type("PLTE"),
                        trns = chunk_type("tRNS"), idat = chunk_type("IDAT"),
                        iend = chunk_type("IEND");

// The caller must have made sure that four bytes lie at `at`.
std::uint32_t be32(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// `data` is a view into the caller's bytes, so a chunk must not outlive them.
struct Chunk {
    std::uint32_t type = 0;
    Bytes data;
};

// The chunks up to and with the end chunk; empty when one runs past the
// bytes or there is no end chunk.
std::vector<Chunk> chunks(Bytes png) {
    std::vector<Chunk> list;
    // Starts behind the 8-byte signature. The caller must have passed is_png first, or the
    // subtraction below could wrap around.
    for (std::size_t at = 8;;) {
        if (png.size() - at < 12) return {};
        const std::uint32_t length = be32(png, at), type = be32(png, at + 4);
        // Compared by subtraction, since at least 12 bytes are known to be left: adding a length
        // near 2^32 to `at` could overflow a 32-bit size_t.
        if (length > png.size() - at - 12) return {};
        list.push_back({type, png.subspan(at + 8, length)});
        if (type == iend) return list;
        at += 12 + std::size_t{length};
    }
}

// An empty list is how chunks() reports damage. The 13 bytes are width and height, four each, and
// five single bytes.
std::optional<PngHeader> header_of(const std::vector<Chunk>& list) {
    if (list.empty() || list[0].type != ihdr || list[0].data.size() != 13) return std::nullopt;
    const Bytes d = list[0].data;
    PngHeader h{be32(d, 0), be32(d, 4), d[8], d[9], d[12] == 1};
    // The sides are bounded singly and as a product: 1024 by 128 is just within the 131072 pixels,
    // 1024 by 129 is refused.
    if (h.width == 0 || h.width > max_png_side || h.height == 0 || h.height > max_png_side ||
        std::uint64_t{h.width} * h.height > max_png_pixels)
        return std::nullopt;
    auto one_of = [&](std::initializer_list<int> allowed) {
        return std::find(allowed.begin(), allowed.end(), h.depth) != allowed.end();
    };
    bool valid = false;
    switch (h.colour_type) {
    case 0:
        valid = one_of({1, 2, 4, 8, 16});
        break;
    case 3:
        valid = one_of({1, 2, 4, 8});
        break;
    case 2:
    case 4:
    case 6:
        valid = one_of({8, 16});
        break;
    default:
        break;
    }
    // Deflate, the one filter method, no interlace or Adam7.
    if (!valid || d[10] != 0 || d[11] != 0 || d[12] > 1) return std::nullopt;
    return h;
}

// A palette index counts as one sample, like a grey value.
int channels(int colour_type) {
    switch (colour_type) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

// Bytes of one filtered row of `width` pixels, without its filter byte.
std::size_t row_bytes(const PngHeader& h, std::uint32_t width) {
    // Rounded up, as each row starts on a new byte: 5 pixels of 1 bit take (5 + 7) / 8 = 1 byte.
    return (std::size_t{width} * static_cast<std::size_t>(channels(h.colour_type) * h.depth) + 7) /
           8;
}

// A pass of the picture: where its pixels lie in the whole.
struct Pass {
    // The column and row of the first pixel, then the steps between columns and between rows.
    std::uint32_t x0, y0, dx, dy;
};
// A picture without interlace is one pass over all pixels, so decode_png needs just one loop for
// both kinds.
constexpr Pass whole_pass = {0, 0, 1, 1};
constexpr Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Counts the positions start, start + step and so on that lie below size: for size 10, start 4 and
// step 8 it is (10 - 4 + 7) / 8 = 1. A picture too small to reach the start gives 0 instead of
// wrapping around.
std::uint32_t pass_size(std::uint32_t size, std::uint32_t start, std::uint32_t step) {
    return size > start ? (size - start + step - 1) / step : 0;
}

// The Paeth predictor: the nearest of left, up and corner to left + up -
// corner, ties going to left, then up. Written as two selects, which the
// compiler makes without branches.
inline int paeth(int a, int b, int c) {
    // The estimate a + b - c lies |b - c| from a and |a - c| from b. With left 10, up 20 and
    // corner 12 the distances are 8, 2 and 6, so up is chosen. The strict comparisons below settle
    // the ties.
    int pa = std::abs(b - c);
    const int pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    if (pb < pa) {
        a = b;
        pa = pb;
    }
    return pc < pa ? c : a;
}

// Undoes the filter of one row in place, given the row above (unfiltered,
// or zeros for the first row of a pass). `bpp`: bytes per whole pixel, at
// least 1; `Bpp` is it as a constant for the common forms (0: not known).
template <std::size_t Bpp>
bool unfilter_as(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n,
                 std::size_t runtime_bpp) {
    const std::size_t bpp = Bpp ? Bpp : runtime_bpp;
    // The first pixel has no left and no corner: both count as zero.
    const std::size_t head = std::min(bpp, n);
    // The first byte that has a left neighbour; `i` carries on from the pixel loops into the byte
    // loops after them.
    std::size_t i = bpp;
    switch (filter) {
    case 0:
        return true;
    // Adds the byte one pixel to the left. Sums wrap at 256, which the casts do: 200 + 100 gives
    // 44.
    case 1:
        if constexpr (Bpp != 0) {
            // A pixel at a time, the last one kept in registers: the bytes
            // then do not wait on the store of the one before.
            std::uint8_t left[Bpp];
            for (std::size_t k = 0; k < Bpp && k < n; ++k) left[k] = row[k];
            for (; i < n && n - i >= Bpp; i += Bpp)
                for (std::size_t k = 0; k < Bpp; ++k)
                    left[k] = row[i + k] = static_cast<std::uint8_t>(row[i + k] + left[k]);
        }
        // Takes what the pixel loop left over, which is all the rest of the row when Bpp is 0.
        for (; i < n; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (std::size_t j = 0; j < n; ++j) row[j] = static_cast<std::uint8_t>(row[j] + above[j]);
        return true;
    // Adds half of left plus up, rounded down. That sum is an int and does not wrap before it is
    // halved: 200 and 100 give 150.
    case 3:
        for (std::size_t j = 0; j < head; ++j)
            row[j] = static_cast<std::uint8_t>(row[j] + (above[j] >> 1));
        if constexpr (Bpp != 0) {
            std::uint8_t left[Bpp];
            for (std::size_t k = 0; k < Bpp && k < n; ++k) left[k] = row[k];
            for (; i < n && n - i >= Bpp; i += Bpp)
                for (std::size_t k = 0; k < Bpp; ++k)
                    left[k] = row[i + k] =
                        static_cast<std::uint8_t>(row[i + k] + ((left[k] + above[i + k]) >> 1));
        }
        for (; i < n; ++i)
            row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
        return true;
    case 4:
        // With no left and no corner the predictor is up.
        for (std::size_t j = 0; j < head; ++j)
            row[j] = static_cast<std::uint8_t>(row[j] + above[j]);
        if constexpr (Bpp != 0) {
            // `left` holds finished bytes, as the filter refers to unfiltered neighbours, and
            // `corner` holds what was above the previous pixel.
            std::uint8_t left[Bpp], corner[Bpp];
            for (std::size_t k = 0; k < Bpp && k < n; ++k) {
                left[k] = row[k];
                corner[k] = above[k];
            }
            for (; i < n && n - i >= Bpp; i += Bpp)
                for (std::size_t k = 0; k < Bpp; ++k) {
                    const std::uint8_t up = above[i + k];
                    left[k] = row[i + k] =
                        static_cast<std::uint8_t>(row[i + k] + paeth(left[k], up, corner[k]));
                    // The byte above this pixel is the corner of the next one, so it is stored
                    // after paeth has used the old corner.
                    corner[k] = up;
                }
        }
        for (; i < n; ++i)
            row[i] =
                static_cast<std::uint8_t>(row[i] + paeth(row[i - bpp], above[i], above[i - bpp]));
        return true;
    // An unknown filter number makes decode_png give up the whole image.
    default:
        return false;
    }
}

// Picks the compiled form by pixel size. Size 1 also covers the depths below 8, where the filters
// work on whole bytes that hold several pixels; sizes 2, 6 and 8 take the general form.
bool unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t n,
              std::size_t bpp) {
    switch (bpp) {
    case 4:
        return unfilter_as<4>(filter, row, above, n, bpp);
    case 3:
        return unfilter_as<3>(filter, row, above, n, bpp);
    case 1:
        return unfilter_as<1>(filter, row, above, n, bpp);
    default:
        return unfilter_as<0>(filter, row, above, n, bpp);
    }
}

// Filled by read_colours and read by put_row.
struct Colours {
    std::uint32_t palette[256] = {};  // 0xAARRGGBB
    std::size_t palette_size = 0;
    // The colour of tRNS for grey and RGB images, at the image's depth.
    bool keyed = false;
    // Grey uses key[0] alone. Samples are compared with it before to8 shortens them, since two
    // 16-bit colours may differ in the low byte only.
    std::uint32_t key[3] = {};
};

// Sample `i` of a row at the image's depth.
std::uint32_t sample(const PngHeader& h, const std::uint8_t* row, std::size_t i) {
    switch (h.depth) {
    case 16:
        return std::uint32_t{row[2 * i]} << 8 | row[2 * i + 1];
    case 8:
        return row[i];
    default: {
        // Small samples are packed from the top bit down. At depth 2, sample 5 starts at bit 10,
        // so it is in byte 1 with a shift of 8 - 2 - 2 = 4.
        const std::size_t bit = i * static_cast<std::size_t>(h.depth);
        const int shift = 8 - h.depth - static_cast<int>(bit % 8);
        return (row[bit / 8] >> shift) & ((1u << h.depth) - 1);
    }
    }
}

// A sample as 8 bits: 16-bit ones keep their high byte, the small grey
// depths spread over the range.
std::uint32_t to8(const PngHeader& h, std::uint32_t v) {
    switch (h.depth) {
    case 16:
        return v >> 8;
    // The factors take the highest sample to 255, as 3 * 85 and 15 * 17 do, so white stays full
    // white.
    case 1:
        return v * 255;
    case 2:
        return v * 85;
    case 4:
        return v * 17;
    default:
        return v;
    }
}

// Converts one unfiltered row into pixels at (x0 + k * dx, y).
bool put_row(const PngHeader& h, const Colours& c, const std::uint8_t* row, std::uint32_t count,
             std::uint32_t* out, std::uint32_t dx) {
    // The 8-bit forms, which icons use, without the general sample reads.
    if (h.depth == 8) {
        // `out` advances by dx, so the pixels of other passes in between stay untouched.
        switch (h.colour_type) {
        case 6:
            for (std::uint32_t k = 0; k < count; ++k, out += dx, row += 4)
                *out = std::uint32_t{row[3]} << 24 | std::uint32_t{row[0]} << 16 |
                       std::uint32_t{row[1]} << 8 | row[2];
            return true;
        case 2:
            for (std::uint32_t k = 0; k < count; ++k, out += dx, row += 3) {
                const std::uint32_t rgb =
                    std::uint32_t{row[0]} << 16 | std::uint32_t{row[1]} << 8 | row[2];
                // A pixel of the key colour keeps its colour and gets alpha 0.
                const bool clear =
                    c.keyed && row[0] == c.key[0] && row[1] == c.key[1] && row[2] == c.key[2];
                *out = (clear ? 0u : 0xFF000000u) | rgb;
            }
            return true;
        case 3:
            for (std::uint32_t k = 0; k < count; ++k, out += dx) {
                const std::uint32_t index = row[k];
                // Tested against the entries really given, not the 256 of the array: an index
                // beyond them fails the image.
                if (index >= c.palette_size) return false;
                *out = c.palette[index];
            }
            return true;
        case 4:
            // The factor 0x010101 copies the grey into red, green and blue: 0x80 becomes 0x808080.
            for (std::uint32_t k = 0; k < count; ++k, out += dx, row += 2)
                *out = std::uint32_t{row[1]} << 24 | std::uint32_t{row[0]} * 0x010101u;
            return true;
        case 0:
            for (std::uint32_t k = 0; k < count; ++k, out += dx) {
                const std::uint32_t v = row[k];
                const bool clear = c.keyed && v == c.key[0];
                *out = (clear ? 0u : 0xFF000000u) | v * 0x010101u;
            }
            return true;
        default:
            break;
        }
    }
    const int n = channels(h.colour_type);
    for (std::uint32_t k = 0; k < count; ++k, out += dx) {
        // Counted in samples, not bytes; sample() turns it into a byte or bit position.
        const std::size_t s = std::size_t{k} * static_cast<std::size_t>(n);
        std::uint32_t r = 0, g = 0, b = 0, a = 255;
        switch (h.colour_type) {
        case 3: {
            const std::uint32_t index = sample(h, row, s);
            if (index >= c.palette_size) return false;
            *out = c.palette[index];
            // The palette entry already holds its alpha, so the packing below is skipped.
            continue;
        }
        case 0: {
            const std::uint32_t v = sample(h, row, s);
            if (c.keyed && v == c.key[0]) a = 0;
            r = g = b = to8(h, v);
            break;
        }
        case 4:
            r = g = b = to8(h, sample(h, row, s));
            a = to8(h, sample(h, row, s + 1));
            break;
        case 2: {
            const std::uint32_t vr = sample(h, row, s), vg = sample(h, row, s + 1),
                                vb = sample(h, row, s + 2);
            if (c.keyed && vr == c.key[0] && vg == c.key[1] && vb == c.key[2]) a = 0;
            r = to8(h, vr);
            g = to8(h, vg);
            b = to8(h, vb);
            break;
        }
        // Colour type 6, the one left after the checks of header_of.
        default:
            r = to8(h, sample(h, row, s));
            g = to8(h, sample(h, row, s + 1));
            b = to8(h, sample(h, row, s + 2));
            a = to8(h, sample(h, row, s + 3));
            break;
        }
        *out = a << 24 | r << 16 | g << 8 | b;
    }
    return true;
}

// Goes through the chunks in file order. For a palette image tRNS must follow PLTE: before it
// palette_size is still 0, and alpha bytes are refused.
bool read_colours(const PngHeader& h, const std::vector<Chunk>& list, Colours& c) {
    for (const Chunk& k : list) {
        if (k.type == plte) {
            if (k.data.size() % 3 != 0 || k.data.size() > 3 * 256) return false;
            c.palette_size = k.data.size() / 3;
            for (std::size_t i = 0; i < c.palette_size; ++i)
                c.palette[i] = 0xFF000000u | std::uint32_t{k.data[3 * i]} << 16 |
                               std::uint32_t{k.data[3 * i + 1]} << 8 | k.data[3 * i + 2];
        } else if (k.type == trns) {
            if (h.colour_type == 3) {
                // There may be fewer alphas than entries; the remaining entries keep the opaque
                // alpha set with the palette.
                if (k.data.size() > c.palette_size) return false;
                for (std::size_t i = 0; i < k.data.size(); ++i)
                    c.palette[i] = (c.palette[i] & 0xFFFFFF) | std::uint32_t{k.data[i]} << 24;
            } else if (h.colour_type == 0 || h.colour_type == 2) {
                const std::size_t n = h.colour_type == 0 ? 1 : 3;
                // Each key sample takes two bytes, whatever the depth of the image.
                if (k.data.size() != 2 * n) return false;
                c.keyed = true;
                for (std::size_t i = 0; i < n; ++i)
                    c.key[i] = std::uint32_t{k.data[2 * i]} << 8 | k.data[2 * i + 1];
            }
        }
    }
    return h.colour_type != 3 || c.palette_size > 0;
}

}  // namespace

bool is_png(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return bytes.size() >= sizeof signature && std::equal(signature, signature + 8, bytes.begin());
}

// Picture data is not inflated here, so an image whose header is accepted can still fail in
// decode_png.
std::optional<PngHeader> png_header(std::span<const std::uint8_t> png) {
    if (!is_png(png)) return std::nullopt;
    return header_of(chunks(png));
}

std::optional<PngPixels> decode_png(std::span<const std::uint8_t> png) {
    if (!is_png(png)) return std::nullopt;
    const std::vector<Chunk> list = chunks(png);
    const auto header = header_of(list);
    if (!header) return std::nullopt;
    const PngHeader& h = *header;
    Colours colours;
    if (!read_colours(h, list, colours)) return std::nullopt;

    // The picture data, all IDAT chunks in one, at most the image's bytes.
    std::vector<std::uint8_t> z;
    for (const Chunk& k : list)
        if (k.type == idat) z.insert(z.end(), k.data.begin(), k.data.end());

    const std::span<const Pass> passes =
        h.interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(&whole_pass, 1);
    // Every row has its filter byte in front, and an empty pass has no bytes at all. A 32 by 32
    // RGBA picture of depth 8 without interlace needs (1 + 128) * 32 = 4128 bytes.
    std::size_t raw_size = 0;
    for (const Pass& p : passes) {
        const std::uint32_t w = pass_size(h.width, p.x0, p.dx),
                            rows = pass_size(h.height, p.y0, p.dy);
        if (w && rows) raw_size += (1 + row_bytes(h, w)) * rows;
    }
    std::vector<std::uint8_t> raw(raw_size);
    if (!inflate_zlib(z, raw)) return std::nullopt;

    PngPixels out{h, std::vector<std::uint32_t>(std::size_t{h.width} * h.height)};
    // The distance from a byte to its left neighbour in the filters. A 1-bit pixel gives 1 / 8 =
    // 0, which is raised to 1.
    const std::size_t bpp =
        std::max<std::size_t>(1, static_cast<std::size_t>(channels(h.colour_type) * h.depth) / 8);
    // The row above the first of a pass: the filters then take zeros.
    const std::vector<std::uint8_t> zeros(row_bytes(h, h.width));
    // Moves through `raw` without further bounds tests, so this loop must use the same passes and
    // row sizes as the count above.
    std::uint8_t* at = raw.data();
    for (const Pass& p : passes) {
        const std::uint32_t w = pass_size(h.width, p.x0, p.dx),
                            rows = pass_size(h.height, p.y0, p.dy);
        if (!w || !rows) continue;
        const std::size_t n = row_bytes(h, w);
        // Each pass is filtered as a picture of its own and must not refer to the last row of the
        // pass before.
        const std::uint8_t* above = zeros.data();
        for (std::uint32_t r = 0; r < rows; ++r) {
            std::uint8_t* row = at + 1;
            if (!unfilter(at[0], row, above, n, bpp)) return std::nullopt;
            std::uint32_t* first = out.argb.data() + std::size_t{p.y0 + r * p.dy} * h.width + p.x0;
            if (!put_row(h, colours, row, w, first, p.dx)) return std::nullopt;
            // The row stays unfiltered in `raw`, where the next one needs its bytes.
            above = row;
            at += 1 + n;
        }
    }
    return out;
}

}  // namespace vimbrel
