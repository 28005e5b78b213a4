// Icons of program, library and icon files, read from the bytes of the file:
// which icon is number i, which image of it the platform shows at the system
// icon size, and that image drawn into 32-bit pixels the way the platform's
// DrawIcon draws it. The platform's answers were measured under Wine; the
// Windows-side test tests/e2e/icon_file_test.cpp holds this reader to them.
//
// The platform's own file readers do not check what they read: a damaged
// file crashes them. So every file is read here, and only the bytes of one
// image ever go to the platform, once platform_may_read_image has found
// every part of them in place. Images this reader does not draw itself
// (bitmaps with other headers or compressed, damaged PNG images) give
// Unknown when drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace vimbrel {

using IconBytes = std::span<const std::uint8_t>;

enum class IconStatus {
    Found,    // the image's bytes are in hand, whatever their form (for
              // drawing: the image drawn)
    None,     // no such icon: no file that holds icons, an index past the
              // last one, or a file whose directories are damaged
    Unknown,  // drawing only: a form this reader does not draw
};

// The size the platform draws icons at (the system icon size) and the
// colour depth of the screen, whose images it prefers.
struct IconWant {
    int size = 32;
    int depth = 32;
};

// One image of an icon as its directory describes it.
struct IconEntry {
    int width = 0;  // as stored: 0 with a height of 0 means 256
    int height = 0;
    int bit_count = 0;
};

// The image the platform picks for `want`: the nearest size first (the sum
// of the width and height differences, width and height then both equal to
// the best one's), then the bit count nearest the screen's depth; the first
// of equals. -1 when there are no entries.
int pick_icon_entry(std::span<const IconEntry> entries, IconWant want);

// The RT_ICON number of the image picked from a group directory as a
// program's resources hold it (6-byte header, 14-byte entries); -1 when the
// directory holds none or is damaged.
int pick_group_icon_id(IconBytes group, IconWant want);

// Random access to a file: copies up to `size` bytes at `offset` into
// `out` and returns how many it copied (fewer at the end of the file, 0
// when it cannot read). The reader asks for a few small pieces per icon.
using ReadIconFile =
    std::function<std::size_t(std::uint64_t offset, std::size_t size, std::uint8_t* out)>;

// A reader of a file held in memory.
ReadIconFile read_from_memory(IconBytes file);

struct IconPick {
    IconStatus status = IconStatus::None;  // Found or None
    std::vector<std::uint8_t> image;       // Found: the picked image's bytes
};

// Icon number `index` (counted from 0) of a file: a 32- or 64-bit program
// or library counts its icon groups in resource directory order (named
// groups first, then by number), a 16-bit program or library in the order
// of its resource table; an icon file holds icon 0 only. Other programs
// (LE, LX...) hold no icons the platform shows.
IconPick find_file_icon(const ReadIconFile& read, int index, IconWant want);

// What the shell's icon extraction makes of a file: whether it is a kind of
// file that can hold icons at all (an icon file, or a 16-, 32- or 64-bit
// program or library, with or without icons), and how many icons it holds
// (the icon groups of a program or library, one for an icon file), as the
// shell counts them when asked for icon -1.
struct IconFileCount {
    bool container = false;
    int count = 0;
};
IconFileCount count_file_icons(const ReadIconFile& read);

// Both of the above from one pass over the file, sharing the headers and
// directories they read: the count, and icon `index` when the count holds
// it (a preview that shows the icon and steps through the file's icons); a
// negative index gives the count alone.
struct IconLook {
    IconFileCount count;
    IconPick pick;  // none for an index past the count
};
IconLook look_at_file_icon(const ReadIconFile& read, int index, IconWant want);

// Whether the platform may be handed these bytes to make an icon of
// (CreateIconFromResourceEx): a PNG image whose header is sane (within
// the bounds of png_image.h) and whose chunks all lie within the bytes up
// to its end chunk, or a bitmap of at
// most 256 by 256 pixels whose header, masks, colours, image rows and mask
// rows all lie within the bytes, in a form the platform reads.
bool platform_may_read_image(IconBytes image);

// Which source pixels make destination pixel d when `source` pixels are
// stretched to `dest` along one axis, as the platform stretches an image
// to the icon size (measured): a larger image gives each destination the
// run of sources s with floor((s * dest + (dest - 1) / 2) / source) == d,
// their values ANDed; a smaller one gives it the one source
// floor((d * source + (source - 1) / 2) / dest). One run per destination.
struct StretchRun {
    int from = 0;
    int to = 0;  // one past the last
};
std::vector<StretchRun> stretch_runs(int source, int dest);

// Draws an icon image (bitmap header, colours, image bits, AND mask; or a
// PNG image) at the system icon size with its top-left corner at (x, y) of
// a picture of width by height pixels, rows top-down, each pixel
// 0x00RRGGBB. An image of another size is stretched first as the platform
// stretches it when it makes the icon. Images with alpha (PNG images
// always) are blended, others are ANDed with the mask and then XORed, as
// DrawIcon does. Nothing is drawn unless the whole image can be; the parts
// outside the picture are left out.
IconStatus draw_icon_image(IconBytes image, IconWant want, std::uint32_t* pixels, int width,
                           int height, int x, int y);

}  // namespace vimbrel
