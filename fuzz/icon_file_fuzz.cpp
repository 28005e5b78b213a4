// The icon reader on arbitrary file bytes: no crash, no read outside the
// file or the picture, a found image drawn only into its own square, and
// no image handed to the platform that makes its reader read past the
// image's bytes. The PNG decoder and the inflater on the same bytes: no
// fault, and a decoded picture of exactly its header's size.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/icon_file.h"
#include "common/inflate.h"
#include "common/png_image.h"

using namespace vimbrel;

namespace {

#define check(ok) ((ok) ? void() : fail(__LINE__))
[[noreturn]] void fail(int line) {
    std::fprintf(stderr, "icon_file_fuzz: rule at line %d broken\n", line);
    std::abort();
}

constexpr std::uint32_t guard = 0xA5A5A5A5;

// Draws into a 40 by 40 cell inside a larger picture: nothing outside the
// image's 32 by 32 square may change.
IconStatus draw(IconBytes image, IconWant want) {
    constexpr int w = 48, h = 48, x = 8, y = 8;
    std::vector<std::uint32_t> pixels(w * h, guard);
    const IconStatus status = draw_icon_image(image, want, pixels.data(), w, h, x, y);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            const bool inside = status == IconStatus::Found && px >= x && px < x + want.size &&
                                py >= y && py < y + want.size;
            if (!inside) check(pixels[py * w + px] == guard);
        }
    check(status != IconStatus::None);
    return status;
}

// A platform's reader as it walks an image it is given, trusting the
// header and never the size: PNG chunks to the end chunk; or the bitmap
// header, the masks after a plain header, the colours (as many as the
// header says it uses, for any bit count), every byte of the image rows and
// the mask rows. It touches every byte it would read.
std::uint32_t walk_like_the_platform(const std::uint8_t* p) {
    auto le16 = [p](std::size_t at) {
        return std::uint32_t{p[at]} | std::uint32_t{p[at + 1]} << 8;
    };
    auto le32 = [&](std::size_t at) { return le16(at) | le16(at + 2) << 16; };
    auto be32 = [p](std::size_t at) {
        return std::uint32_t{p[at]} << 24 | std::uint32_t{p[at + 1]} << 16 |
               std::uint32_t{p[at + 2]} << 8 | p[at + 3];
    };
    std::uint32_t sum = 0;
    auto touch = [&](std::size_t from, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) sum += p[from + i];
    };
    static constexpr std::uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(p, png, sizeof png) == 0) {
        for (std::size_t at = 8;;) {
            const std::size_t length = be32(at);
            touch(at, 12 + length);
            if (be32(at + 4) == 0x49454E44) return sum;  // IEND
            at += 12 + length;
        }
    }
    const std::uint32_t header = le32(0);
    touch(0, header);
    std::int64_t width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0, used = 0;
    std::size_t entry = 4;
    if (header == 12) {
        width = le16(4);
        height = le16(6);
        bits = le16(10);
        entry = 3;
    } else {
        width = static_cast<std::int32_t>(le32(4));
        height = static_cast<std::int32_t>(le32(8));
        bits = le16(14);
        compression = le32(16);
        used = le32(32);
    }
    std::size_t at = header;
    if (compression == 3 && header == 40) {
        touch(at, 12);
        at += 12;
    }
    const std::size_t colours = used ? used : bits <= 8 ? std::size_t{1} << bits : 0;
    touch(at, entry * colours);
    at += entry * colours;
    const auto rows = static_cast<std::size_t>(height / 2);
    const auto columns = static_cast<std::size_t>(width);
    const std::size_t stride = (columns * bits + 31) / 32 * 4;
    const std::size_t mask_stride = (columns + 31) / 32 * 4;
    touch(at, stride * rows);
    at += stride * rows;
    touch(at, mask_stride * rows);
    return sum;
}

// What the platform would be handed: only bytes the decision lets through,
// and those in a buffer of exactly their size.
void hand_to_platform(IconBytes image) {
    if (!platform_may_read_image(image)) return;
    check(!image.empty());
    const auto copy = std::make_unique<std::uint8_t[]>(image.size());
    std::memcpy(copy.get(), image.data(), image.size());
    volatile std::uint32_t sink = walk_like_the_platform(copy.get());
    (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IconBytes file(data, size);
    const ReadIconFile whole = read_from_memory(file);
    for (IconWant want : {IconWant{32, 32}, IconWant{32, 8}, IconWant{16, 24}, IconWant{48, 32}}) {
        for (int index = 0; index < 3; ++index) {
            const IconPick pick = find_file_icon(whole, index, want);
            check(pick.status == IconStatus::Found || pick.status == IconStatus::None);
            if (pick.status != IconStatus::Found) {
                check(pick.image.empty());
                continue;
            }
            check(!pick.image.empty() && pick.image.size() <= size);
            // What the reader draws, the platform may be given as well.
            if (draw(pick.image, want) == IconStatus::Found)
                check(platform_may_read_image(pick.image));
            hand_to_platform(pick.image);
        }
    }
    // The bytes as a PNG image, and as a zlib stream for outputs of a few
    // sizes (the first two bytes choose one).
    if (const auto png = decode_png(file)) {
        check(png_header(file).has_value());
        check(png->argb.size() == std::size_t{png->header.width} * png->header.height);
    }
    if (size >= 2) {
        const std::size_t out_size = (std::size_t{data[0]} << 8 | data[1]) % 70000;
        std::vector<std::uint8_t> out(out_size);
        inflate_zlib(file.subspan(2), out);
    }
    // The bytes as a group directory and as an image themselves.
    pick_group_icon_id(file, {32, 32});
    std::vector<std::uint32_t> pixels(32 * 32, 0);
    draw_icon_image(file, {32, 32}, pixels.data(), 32, 32, 0, 0);
    hand_to_platform(file);
    return 0;
}
