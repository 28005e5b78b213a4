#include "common/icon_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace vimbrel {

namespace {

// Little-endian reads that fail instead of reading past the bytes.
std::optional<std::uint32_t> read(IconBytes b, std::size_t at, std::size_t width) {
    if (at > b.size() || b.size() - at < width) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t i = width; i-- > 0;) v = (v << 8) | b[at + i];
    return v;
}
std::optional<std::uint32_t> u8(IconBytes b, std::size_t at) { return read(b, at, 1); }
std::optional<std::uint32_t> u16(IconBytes b, std::size_t at) { return read(b, at, 2); }
std::optional<std::uint32_t> u32(IconBytes b, std::size_t at) { return read(b, at, 4); }

std::optional<IconBytes> slice(IconBytes b, std::size_t at, std::size_t size) {
    if (at > b.size() || b.size() - at < size) return std::nullopt;
    return b.subspan(at, size);
}

// Exactly `size` bytes at `offset` of a file, or nothing.
std::optional<std::vector<std::uint8_t>> fetch(const ReadIconFile& read, std::uint64_t offset,
                                               std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    if (size != 0 && read(offset, size, bytes.data()) != size) return std::nullopt;
    return bytes;
}

// Resource types and the bits of a resource directory entry.
constexpr std::uint32_t rt_icon = 3;
constexpr std::uint32_t rt_group_icon = 14;
constexpr std::uint32_t subdirectory_bit = 0x80000000u;
constexpr std::uint32_t name_bit = 0x80000000u;

struct Section {
    std::uint32_t address = 0;   // relative virtual address
    std::uint32_t raw_size = 0;  // bytes in the file
    std::uint32_t raw_at = 0;    // file offset
};

// The parts of a 32- or 64-bit program that lead to its resources.
struct PeFile {
    const ReadIconFile* read = nullptr;
    std::vector<Section> sections;
    std::uint64_t resources = 0;  // file offset of the root resource directory

    // File offset of `size` bytes at a relative virtual address: the
    // section that holds them in its raw data.
    std::optional<std::uint64_t> offset_of(std::uint32_t rva, std::uint32_t size) const {
        for (const Section& s : sections) {
            if (rva < s.address || rva - s.address >= s.raw_size) continue;
            const std::uint32_t into = rva - s.address;
            if (s.raw_size - into < size) return std::nullopt;
            return std::uint64_t{s.raw_at} + into;
        }
        return std::nullopt;
    }
};

enum class Kind { Pe, IconFile, NoIcons, Other };

struct Opened {
    Kind kind = Kind::NoIcons;
    PeFile pe;
};

constexpr std::uint32_t mz = 0x5A4D, pe_signature = 0x00004550;
constexpr std::uint32_t pe32_magic = 0x10B, pe32_plus_magic = 0x20B;
// The COFF header and the larger (64-bit) optional header with all its
// data directories.
constexpr std::size_t pe_headers_size = 24 + 240;

Opened open_file(const ReadIconFile& read) {
    Opened o;
    std::uint8_t head_bytes[64];
    const std::size_t got = read(0, sizeof head_bytes, head_bytes);
    const IconBytes head(head_bytes, got < sizeof head_bytes ? got : sizeof head_bytes);
    const auto first = u16(head, 0);
    if (!first) return o;
    if (*first == 0) {
        // An icon file: reserved 0, type 1. Cursor files and anything else
        // hold no icons (measured).
        if (u16(head, 2) == 1u) o.kind = Kind::IconFile;
        return o;
    }
    if (*first != mz) return o;
    // Measured: an MZ file too short for the header after its DOS stub
    // holds no icons. 16-bit programs and other headers are left to the
    // platform.
    const auto header_at = u32(head, 0x3C);
    if (!header_at) return o;
    std::uint8_t pe_bytes[pe_headers_size];
    const std::size_t pe_got = read(*header_at, sizeof pe_bytes, pe_bytes);
    const IconBytes pe(pe_bytes, pe_got < sizeof pe_bytes ? pe_got : sizeof pe_bytes);
    const auto signature = u32(pe, 0);
    if (!signature) return o;
    if (*signature != pe_signature) {
        o.kind = Kind::Other;
        return o;
    }
    const auto section_count = u16(pe, 6);
    const auto optional_size = u16(pe, 20);
    constexpr std::size_t optional_at = 24;
    const auto magic = u16(pe, optional_at);
    if (!section_count || !optional_size || !magic) return o;
    std::size_t directories = 0;
    if (*magic == pe32_magic)
        directories = 96;
    else if (*magic == pe32_plus_magic)
        directories = 112;
    else
        return o;
    const auto directory_count = u32(pe, optional_at + directories - 4);
    const auto resource_rva = u32(pe, optional_at + directories + 2 * 8);
    if (!directory_count || *directory_count <= 2 || *optional_size < directories + 3 * 8 ||
        !resource_rva || *resource_rva == 0)
        return o;
    const auto table = fetch(read, std::uint64_t{*header_at} + optional_at + *optional_size,
                             40 * std::size_t{*section_count});
    if (!table) return o;
    o.pe.read = &read;
    for (std::size_t i = 0; i < *section_count; ++i) {
        const IconBytes s = IconBytes(*table).subspan(40 * i, 40);
        o.pe.sections.push_back({*u32(s, 12), *u32(s, 16), *u32(s, 20)});
    }
    const auto root = o.pe.offset_of(*resource_rva, 16);
    if (!root) return o;
    o.pe.resources = *root;
    o.kind = Kind::Pe;
    return o;
}

// One entry of a resource directory: its name or number and where it leads.
struct DirEntry {
    std::uint32_t name = 0;
    std::uint32_t target = 0;
};

// A resource directory at `offset` (from the root): how many entries it
// holds, named ones first, then numbered ones, and the first `wanted` of
// them. Most directories are short: their header and entries come in one
// read.
struct Directory {
    std::size_t count = 0;
    std::vector<DirEntry> entries;
};

constexpr std::size_t entries_read_ahead = 16;

std::optional<Directory> directory(const PeFile& pe, std::uint32_t offset, std::size_t wanted) {
    const std::uint64_t at = pe.resources + offset;
    std::uint8_t ahead[16 + 8 * entries_read_ahead];
    const std::size_t got = (*pe.read)(at, sizeof ahead, ahead);
    const IconBytes head(ahead, got < sizeof ahead ? got : sizeof ahead);
    const auto named = u16(head, 12), numbered = u16(head, 14);
    if (!named || !numbered) return std::nullopt;
    Directory d;
    d.count = std::size_t{*named} + *numbered;
    const std::size_t n = std::min(d.count, wanted);
    std::optional<std::vector<std::uint8_t>> rest;
    IconBytes list = head.subspan(16);
    if (list.size() < 8 * n) {
        rest = fetch(*pe.read, at + 16, 8 * n);
        if (!rest) return std::nullopt;
        list = *rest;
    }
    d.entries.resize(n);
    for (std::size_t i = 0; i < n; ++i) d.entries[i] = {*u32(list, 8 * i), *u32(list, 8 * i + 4)};
    return d;
}

std::optional<DirEntry> directory_entry(const PeFile& pe, std::uint32_t offset,
                                        std::size_t index) {
    const auto d = directory(pe, offset, std::min(index + 1, entries_read_ahead));
    if (!d || index >= d->count) return std::nullopt;
    if (index < d->entries.size()) return d->entries[index];
    const auto bytes = fetch(*pe.read, pe.resources + offset + 16 + 8 * index, 8);
    if (!bytes) return std::nullopt;
    return DirEntry{*u32(*bytes, 0), *u32(*bytes, 4)};
}

// The directories of the two icon types, from the root: their offsets.
struct IconTypes {
    std::optional<std::uint32_t> groups;
    std::optional<std::uint32_t> images;
};

IconTypes icon_types(const PeFile& pe) {
    IconTypes t;
    const auto root = directory(pe, 0, SIZE_MAX);
    if (!root) return t;
    for (const DirEntry& e : root->entries) {
        if ((e.name & name_bit) || !(e.target & subdirectory_bit)) continue;
        // The first entry of a type counts.
        if (e.name == rt_group_icon && !t.groups) t.groups = e.target & ~subdirectory_bit;
        if (e.name == rt_icon && !t.images) t.images = e.target & ~subdirectory_bit;
    }
    return t;
}

// The data of a resource's first language, at most `limit` bytes of it.
std::optional<std::vector<std::uint8_t>> resource_data(const PeFile& pe, const DirEntry& resource,
                                                       std::size_t limit) {
    if (!(resource.target & subdirectory_bit)) return std::nullopt;
    const auto first = directory_entry(pe, resource.target & ~subdirectory_bit, 0);
    if (!first || (first->target & subdirectory_bit)) return std::nullopt;
    const auto data = fetch(*pe.read, pe.resources + first->target, 8);
    if (!data) return std::nullopt;
    const std::uint32_t rva = *u32(*data, 0), size = *u32(*data, 4);
    const auto offset = pe.offset_of(rva, size);
    if (!offset) return std::nullopt;
    return fetch(*pe.read, *offset, size < limit ? size : limit);
}

// The most of an image that drawing at the wanted size can read: larger
// resources (big PNG images) are cut, which leaves their form visible.
std::size_t image_limit(IconWant want) {
    const std::size_t side = want.size > 0 ? static_cast<std::size_t>(want.size) : 0;
    return 40 + 4 * 256 + side * side * 4 + (side + 31) / 32 * 4 * side;
}

IconPick pe_icon(const PeFile& pe, int index, IconWant want) {
    const IconTypes types = icon_types(pe);
    if (!types.groups || !types.images) return {};
    const auto entry = directory_entry(pe, *types.groups, static_cast<std::size_t>(index));
    if (!entry) return {};
    // A group has at most 65535 images of 14 bytes.
    const auto group = resource_data(pe, *entry, 6 + 14 * 65535);
    if (!group) return {};
    const int id = pick_group_icon_id(*group, want);
    if (id < 0) return {};
    const auto images = directory(pe, *types.images, SIZE_MAX);
    if (!images) return {};
    for (const DirEntry& e : images->entries) {
        if ((e.name & name_bit) || e.name != static_cast<std::uint32_t>(id)) continue;
        auto image = resource_data(pe, e, image_limit(want));
        if (!image) return {};
        return {IconStatus::Found, std::move(*image)};
    }
    return {};
}

// An icon file: 6-byte header, 16-byte entries that give each image's size
// and offset in the file.
IconPick icon_file_icon(const ReadIconFile& read, int index, IconWant want) {
    if (index != 0) return {};
    const auto header = fetch(read, 0, 6);
    if (!header) return {};
    const std::size_t count = *u16(*header, 4);
    const auto list = fetch(read, 6, 16 * count);
    if (count == 0 || !list) return {};
    std::vector<IconEntry> found(count);
    for (std::size_t i = 0; i < count; ++i) {
        const IconBytes e = IconBytes(*list).subspan(16 * i, 16);
        found[i] = {static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(*u16(e, 6))};
    }
    const int chosen = pick_icon_entry(found, want);
    if (chosen < 0) return {};
    const IconBytes e = IconBytes(*list).subspan(16 * static_cast<std::size_t>(chosen), 16);
    const std::size_t size = *u32(e, 8), limit = image_limit(want);
    auto image = fetch(read, *u32(e, 12), size < limit ? size : limit);
    if (!image) return {};
    return {IconStatus::Found, std::move(*image)};
}

// ------------------------------------------------------------------ images

constexpr std::uint32_t bi_rgb = 0;
constexpr std::uint32_t bitmap_info_header_size = 40;

std::size_t row_bytes(int width, int bits) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// What drawing an image needs, checked before anything is drawn.
struct Image {
    int size = 0;                 // width and height (the image is square)
    int bits = 0;
    IconBytes colours;            // 4-byte entries, for 8 bits or fewer
    std::size_t colour_count = 0;
    IconBytes pixels;             // rows bottom-up
    IconBytes mask;               // rows bottom-up, 1 = the background stays
    bool alpha = false;
};

bool is_png(IconBytes image) {
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (image.size() < sizeof signature) return false;
    for (std::size_t i = 0; i < sizeof signature; ++i)
        if (image[i] != signature[i]) return false;
    return true;
}

std::uint32_t pixel_index(const Image& im, IconBytes row, int x) {
    switch (im.bits) {
    case 1: return (row[static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
    case 4: return (row[static_cast<std::size_t>(x) / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    default: return row[static_cast<std::size_t>(x)];
    }
}

// The image's colour at (x, row from the bottom), as 0x00RRGGBB, and its
// alpha for 32-bit images.
std::uint32_t colour_at(const Image& im, int x, int row_from_bottom, std::uint32_t* alpha) {
    const std::size_t stride = row_bytes(im.size, im.bits);
    const IconBytes row = im.pixels.subspan(stride * static_cast<std::size_t>(row_from_bottom),
                                            stride);
    if (im.bits <= 8) {
        const std::size_t c = 4 * pixel_index(im, row, x);
        return (std::uint32_t{im.colours[c + 2]} << 16) | (std::uint32_t{im.colours[c + 1]} << 8) |
               im.colours[c];
    }
    const std::size_t at = static_cast<std::size_t>(x) * (im.bits / 8);
    if (alpha) *alpha = im.bits == 32 ? row[at + 3] : 255;
    return (std::uint32_t{row[at + 2]} << 16) | (std::uint32_t{row[at + 1]} << 8) | row[at];
}

bool mask_at(const Image& im, int x, int row_from_bottom) {
    const std::size_t stride = row_bytes(im.size, 1);
    return (im.mask[stride * static_cast<std::size_t>(row_from_bottom) +
                    static_cast<std::size_t>(x) / 8] >>
            (7 - x % 8)) &
           1;
}

IconStatus check_image(IconBytes bytes, IconWant want, Image& im) {
    if (is_png(bytes)) return IconStatus::Unknown;
    const auto header_size = u32(bytes, 0);
    if (!header_size || *header_size != bitmap_info_header_size ||
        bytes.size() < bitmap_info_header_size)
        return IconStatus::Unknown;
    const auto width = static_cast<std::int32_t>(*u32(bytes, 4));
    const auto height = static_cast<std::int32_t>(*u32(bytes, 8));
    const auto planes = *u16(bytes, 12), bits = *u16(bytes, 14);
    const auto compression = *u32(bytes, 16), colours_used = *u32(bytes, 32);
    // Any other size is stretched by the platform, and a top-down or
    // compressed image is rare enough to leave to it.
    if (width != want.size || height != 2 * want.size || planes != 1 || compression != bi_rgb)
        return IconStatus::Unknown;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return IconStatus::Unknown;
    im.size = want.size;
    im.bits = static_cast<int>(bits);
    if (bits <= 8) {
        const std::size_t full = std::size_t{1} << bits;
        im.colour_count = colours_used ? colours_used : full;
        if (im.colour_count > full) return IconStatus::Unknown;
    } else if (colours_used != 0) {
        return IconStatus::Unknown;
    }
    std::size_t at = bitmap_info_header_size;
    const std::size_t pixel_bytes = row_bytes(im.size, im.bits) * static_cast<std::size_t>(im.size);
    const std::size_t mask_bytes = row_bytes(im.size, 1) * static_cast<std::size_t>(im.size);
    const auto colours = slice(bytes, at, 4 * im.colour_count);
    if (!colours) return IconStatus::Unknown;
    at += colours->size();
    const auto pixels = slice(bytes, at, pixel_bytes);
    if (!pixels) return IconStatus::Unknown;
    at += pixel_bytes;
    const auto mask = slice(bytes, at, mask_bytes);
    if (!mask) return IconStatus::Unknown;
    im.colours = *colours;
    im.pixels = *pixels;
    im.mask = *mask;
    for (int y = 0; y < im.size; ++y) {
        for (int x = 0; x < im.size; ++x) {
            if (im.bits <= 8) {
                const std::size_t stride = row_bytes(im.size, im.bits);
                const IconBytes row = im.pixels.subspan(stride * static_cast<std::size_t>(y), stride);
                // An index past the colours: left to the platform.
                if (pixel_index(im, row, x) >= im.colour_count) return IconStatus::Unknown;
            } else if (im.bits == 32) {
                std::uint32_t a = 0;
                colour_at(im, x, y, &a);
                if (a != 0) im.alpha = true;
            }
        }
    }
    return IconStatus::Found;
}

// The platform's blend of a 32-bit image: the colour premultiplied by its
// alpha, rounded, plus the background's share, rounded (measured over every
// colour, alpha and background value).
std::uint32_t blend(std::uint32_t colour, std::uint32_t alpha, std::uint32_t background) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = (colour >> shift) & 0xFF, d = (background >> shift) & 0xFF;
        std::uint32_t v = (c * alpha + 127) / 255 + (d * (255 - alpha) + 127) / 255;
        if (v > 255) v = 255;
        out |= v << shift;
    }
    return out;
}

}  // namespace

int pick_icon_entry(std::span<const IconEntry> entries, IconWant want) {
    auto dims = [](const IconEntry& e) {
        const bool both_zero = e.width == 0 && e.height == 0;
        return std::pair{both_zero ? 256 : e.width, both_zero ? 256 : e.height};
    };
    long best_total = -1;
    int best_dx = 0, best_dy = 0;
    for (const IconEntry& e : entries) {
        const auto [w, h] = dims(e);
        const int dx = std::abs(w - want.size), dy = std::abs(h - want.size);
        if (best_total < 0 || dx + dy < best_total) {
            best_total = dx + dy;
            best_dx = dx;
            best_dy = dy;
        }
    }
    int chosen = -1;
    long best_depth = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto [w, h] = dims(entries[i]);
        if (std::abs(w - want.size) != best_dx || std::abs(h - want.size) != best_dy) continue;
        const long d = std::labs(static_cast<long>(want.depth) - entries[i].bit_count);
        if (best_depth < 0 || d < best_depth) {
            best_depth = d;
            chosen = static_cast<int>(i);
        }
    }
    return chosen;
}

int pick_group_icon_id(IconBytes group, IconWant want) {
    const auto reserved = u16(group, 0), type = u16(group, 2), count = u16(group, 4);
    // Measured: a reserved word other than 0, a type 0 or no entries pick
    // nothing.
    if (!reserved || !type || !count || *reserved != 0 || *type == 0 || *count == 0) return -1;
    if (!slice(group, 6, 14 * static_cast<std::size_t>(*count))) return -1;
    std::vector<IconEntry> entries(*count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t e = 6 + 14 * i;
        entries[i] = {static_cast<int>(*u8(group, e)), static_cast<int>(*u8(group, e + 1)),
                      static_cast<int>(*u16(group, e + 6))};
    }
    const int chosen = pick_icon_entry(entries, want);
    return chosen < 0 ? -1 : static_cast<int>(*u16(group, 6 + 14 * static_cast<std::size_t>(chosen) + 12));
}

ReadIconFile read_from_memory(IconBytes file) {
    return [file](std::uint64_t offset, std::size_t size, std::uint8_t* out) -> std::size_t {
        if (offset >= file.size()) return 0;
        const std::size_t n = std::min<std::uint64_t>(size, file.size() - offset);
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset), n, out);
        return n;
    };
}

IconPick find_file_icon(const ReadIconFile& read, int index, IconWant want) {
    if (index < 0) return {};
    const Opened o = open_file(read);
    switch (o.kind) {
    case Kind::Pe: return pe_icon(o.pe, index, want);
    case Kind::IconFile: return icon_file_icon(read, index, want);
    case Kind::Other: return {IconStatus::Unknown, {}};
    case Kind::NoIcons: break;
    }
    return {};
}

IconStatus draw_icon_image(IconBytes bytes, IconWant want, std::uint32_t* pixels, int width,
                           int height, int x, int y) {
    Image im;
    const IconStatus checked = check_image(bytes, want, im);
    if (checked != IconStatus::Found) return checked;
    for (int row = 0; row < im.size; ++row) {
        const int py = y + row;
        if (py < 0 || py >= height) continue;
        const int from_bottom = im.size - 1 - row;
        for (int col = 0; col < im.size; ++col) {
            const int px = x + col;
            if (px < 0 || px >= width) continue;
            std::uint32_t& out = pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(px)];
            std::uint32_t alpha = 255;
            const std::uint32_t colour = colour_at(im, col, from_bottom, &alpha);
            // With alpha the mask plays no part (measured).
            if (im.alpha)
                out = blend(colour, alpha, out & 0xFFFFFF);
            else
                out = ((mask_at(im, col, from_bottom) ? out : 0) ^ colour) & 0xFFFFFF;
        }
    }
    return IconStatus::Found;
}

}  // namespace vimbrel
