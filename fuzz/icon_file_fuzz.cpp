// The icon reader on arbitrary file bytes: no crash, no read outside the
// file or the picture, and a found image drawn only into its own square.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/icon_file.h"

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
void draw(IconBytes image, IconWant want) {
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
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const IconBytes file(data, size);
    const ReadIconFile whole = read_from_memory(file);
    for (IconWant want : {IconWant{32, 32}, IconWant{32, 8}, IconWant{16, 24}}) {
        for (int index = 0; index < 3; ++index) {
            const IconPick pick = find_file_icon(whole, index, want);
            if (pick.status == IconStatus::Found) draw(pick.image, want);
            else check(pick.image.empty());
        }
    }
    // The bytes as a group directory and as an image themselves.
    pick_group_icon_id(file, {32, 32});
    std::vector<std::uint32_t> pixels(32 * 32, 0);
    draw_icon_image(file, {32, 32}, pixels.data(), 32, 32, 0, 0);
    return 0;
}
