#include "common/icon_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "common/png_image.h"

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

// Up to `size` bytes at `offset` of a file: fewer where the file ends. The
// buffer grows as the bytes arrive, so that a damaged size costs no more
// than the file holds; most images come in the first read.
std::vector<std::uint8_t> fetch_up_to(const ReadIconFile& read, std::uint64_t offset,
                                      std::size_t size) {
    constexpr std::size_t first_read = 64 * 1024;
    std::vector<std::uint8_t> bytes;
    std::size_t done = 0;
    while (done < size) {
        const std::size_t part = std::min(size - done, std::max(done, first_read));
        bytes.resize(done + part);
        const std::size_t got = read(offset + done, part, bytes.data() + done);
        done += std::min(got, part);
        if (got != part) break;
    }
    bytes.resize(done);
    return bytes;
}

// Exactly `size` bytes at `offset` of a file, or nothing.
std::optional<std::vector<std::uint8_t>> fetch(const ReadIconFile& read, std::uint64_t offset,
                                               std::size_t size) {
    std::vector<std::uint8_t> bytes = fetch_up_to(read, offset, size);
    if (bytes.size() != size) return std::nullopt;
    return bytes;
}

// The most of one image that is read: a bitmap the platform may be given
// (256 by 256 pixels at 32 bits with its mask) takes about 265 KB, and so
// does a PNG image of that size stored without compression. Larger images
// are cut, and a cut image is handed on to nobody.
constexpr std::size_t max_image_bytes = 1024 * 1024;
// A group has at most 65535 images of 14 bytes.
constexpr std::size_t max_group_bytes = 6 + 14 * 65535;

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

// The resource table of a 16-bit program or library, as it lies in the
// file: an alignment shift, then type entries (type id with the 0x8000 bit
// for numbers, resource count, 4 reserved bytes), each followed by its
// resources' 12-byte entries (offset and length in alignment units, flags,
// id with the 0x8000 bit for numbers, 4 bytes for the loader), ended by a
// type id of 0.
struct NeFile {
    const ReadIconFile* read = nullptr;
    std::vector<std::uint8_t> table;  // up to the resident-name table that follows it
};

enum class Kind { Pe, Ne, IconFile, NoIcons };

struct Opened {
    Kind kind = Kind::NoIcons;
    bool container = false;  // an icon file, or a 16-, 32- or 64-bit program or library
    PeFile pe;
    NeFile ne;
};

constexpr std::uint32_t mz = 0x5A4D, pe_signature = 0x00004550, ne_signature = 0x454E;
// Where a 16-bit header keeps the offsets (from itself) of its resource
// table and of the resident-name table.
constexpr std::size_t ne_resource_table_at = 0x24, ne_resident_names_at = 0x26;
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
        if (u16(head, 2) == 1u) {
            o.kind = Kind::IconFile;
            o.container = true;
        }
        return o;
    }
    if (*first != mz) return o;
    // Measured: an MZ file too short for the header after its DOS stub
    // holds no icons, and neither does one whose header is neither a 32- or
    // 64-bit one nor a 16-bit one.
    const auto header_at = u32(head, 0x3C);
    if (!header_at) return o;
    std::uint8_t pe_bytes[pe_headers_size];
    const std::size_t pe_got = read(*header_at, sizeof pe_bytes, pe_bytes);
    const IconBytes pe(pe_bytes, pe_got < sizeof pe_bytes ? pe_got : sizeof pe_bytes);
    if (u16(pe, 0) == ne_signature) {
        const auto table_at = u16(pe, ne_resource_table_at);
        const auto names_at = u16(pe, ne_resident_names_at);
        // Measured: a resource table that does not come before the
        // resident names counts as none.
        o.container = true;
        if (!table_at || !names_at || *table_at >= *names_at) return o;
        o.ne.read = &read;
        o.ne.table =
            fetch_up_to(read, std::uint64_t{*header_at} + *table_at, *names_at - *table_at);
        o.kind = Kind::Ne;
        return o;
    }
    const auto signature = u32(pe, 0);
    if (!signature || *signature != pe_signature) return o;
    o.container = true;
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

std::optional<DirEntry> directory_entry(const PeFile& pe, std::uint32_t offset, std::size_t index) {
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

// The icon of a group entry (of the groups' directory), in the image the
// caller wants.
IconPick pe_group_icon(const PeFile& pe, const IconTypes& types, const DirEntry& entry,
                       IconWant want) {
    const auto group = resource_data(pe, entry, max_group_bytes);
    if (!group) return {};
    const int id = pick_group_icon_id(*group, want);
    if (id < 0) return {};
    const auto images = directory(pe, *types.images, SIZE_MAX);
    if (!images) return {};
    for (const DirEntry& e : images->entries) {
        if ((e.name & name_bit) || e.name != static_cast<std::uint32_t>(id)) continue;
        auto image = resource_data(pe, e, max_image_bytes);
        if (!image || image->empty()) return {};
        return {IconStatus::Found, std::move(*image)};
    }
    return {};
}

IconPick pe_icon(const PeFile& pe, int index, IconWant want) {
    const IconTypes types = icon_types(pe);
    if (!types.groups || !types.images) return {};
    const auto entry = directory_entry(pe, *types.groups, static_cast<std::size_t>(index));
    if (!entry) return {};
    return pe_group_icon(pe, types, *entry, want);
}

// An icon file: 6-byte header, 16-byte entries that give each image's size
// and offset in the file. The header as read: the count reads it too.
IconPick icon_file_icon(const ReadIconFile& read, IconBytes header, int index, IconWant want) {
    if (index != 0 || header.size() < 6) return {};
    const std::size_t count = *u16(header, 4);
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
    const std::size_t size = *u32(e, 8);
    auto image = fetch(read, *u32(e, 12), std::min(size, max_image_bytes));
    if (!image || image->empty()) return {};
    return {IconStatus::Found, std::move(*image)};
}

// Resource types and the number bit of a 16-bit resource table.
constexpr std::uint32_t ne_number_bit = 0x8000;
constexpr std::uint32_t ne_rt_icon = ne_number_bit | rt_icon;
constexpr std::uint32_t ne_rt_group_icon = ne_number_bit | rt_group_icon;
constexpr std::size_t ne_type_size = 8, ne_resource_size = 12;

// The resource entries of one type: where they lie in the table and how many.
struct NeType {
    std::size_t at = 0;
    std::size_t count = 0;
};

// The bytes of the resource whose entry lies at `entry` of the table, at
// most `limit`: its length counts whole alignment units, so the last
// resource may run past the end of the file.
std::vector<std::uint8_t> ne_resource(const NeFile& ne, std::uint32_t shift, std::size_t entry,
                                      std::size_t limit) {
    const IconBytes t(ne.table);
    const std::uint64_t offset = std::uint64_t{*u16(t, entry)} << shift;
    const std::uint64_t length = std::uint64_t{*u16(t, entry + 2)} << shift;
    return fetch_up_to(*ne.read, offset,
                       static_cast<std::size_t>(std::min<std::uint64_t>(length, limit)));
}

IconPick ne_icon(const NeFile& ne, int index, IconWant want) {
    const IconBytes t(ne.table);
    const auto shift = u16(t, 0);
    // A shift this large puts every resource beyond any file.
    if (!shift || *shift >= 32) return {};
    std::optional<NeType> groups, images;
    // The type list ends at a type of 0, or where the table ends.
    for (std::size_t at = 2;;) {
        const auto type = u16(t, at), count = u16(t, at + 2);
        if (!type || *type == 0 || !count) break;
        const std::size_t entries = at + ne_type_size;
        if (!slice(t, entries, ne_resource_size * *count)) break;
        // The first entry of a type counts.
        if (*type == ne_rt_group_icon && !groups) groups = NeType{entries, *count};
        if (*type == ne_rt_icon && !images) images = NeType{entries, *count};
        at = entries + ne_resource_size * *count;
    }
    if (!groups || !images || static_cast<std::size_t>(index) >= groups->count) return {};
    const auto group =
        ne_resource(ne, *shift, groups->at + ne_resource_size * static_cast<std::size_t>(index),
                    max_group_bytes);
    const int id = pick_group_icon_id(group, want);
    if (id < 0) return {};
    for (std::size_t i = 0; i < images->count; ++i) {
        const std::size_t entry = images->at + ne_resource_size * i;
        if (*u16(t, entry + 6) != (static_cast<std::uint32_t>(id) | ne_number_bit)) continue;
        auto image = ne_resource(ne, *shift, entry, max_image_bytes);
        if (image.empty()) return {};
        return {IconStatus::Found, std::move(image)};
    }
    return {};
}

// ------------------------------------------------------------------ images

constexpr std::uint32_t bi_rgb = 0;
constexpr std::uint32_t bitmap_info_header_size = 40;

std::size_t row_bytes(int width, int bits) {
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

// Icons are at most 256 pixels wide and high; the platform is given no
// bitmap larger.
constexpr std::uint32_t max_icon_side = 256;

constexpr std::uint32_t bi_bitfields = 3;
constexpr std::uint32_t bitmap_core_header_size = 12;

// How many bytes a bitmap icon image takes as the platform lays it out:
// the header, the three colour masks of bit fields after a plain 40-byte
// header (the larger headers hold them), the colour table (3-byte entries
// after the old core header, 4-byte ones after the others), the image rows
// and the mask rows, each on 32-bit boundaries, the height halved between
// them. Nothing for a form the platform is not given.
std::optional<std::size_t> bitmap_image_size(IconBytes b) {
    const auto header_size = u32(b, 0);
    if (!header_size || b.size() < *header_size) return std::nullopt;
    std::int64_t width = 0, height = 0;
    std::uint32_t planes = 0, bits = 0, compression = bi_rgb, colours_used = 0;
    std::size_t colour_entry = 4;
    if (*header_size == bitmap_core_header_size) {
        width = *u16(b, 4);
        height = *u16(b, 6);
        planes = *u16(b, 8);
        bits = *u16(b, 10);
        colour_entry = 3;
        // The core header knows no 16- or 32-bit images.
        if (bits == 16 || bits == 32) return std::nullopt;
    } else if (*header_size == bitmap_info_header_size || *header_size == 108 ||
               *header_size == 124) {
        width = static_cast<std::int32_t>(*u32(b, 4));
        height = static_cast<std::int32_t>(*u32(b, 8));
        planes = *u16(b, 12);
        bits = *u16(b, 14);
        compression = *u32(b, 16);
        colours_used = *u32(b, 32);
    } else {
        return std::nullopt;
    }
    // Top-down rows (a negative height) and odd heights are no icon's.
    if (width < 1 || width > max_icon_side || height < 2 || height > 2 * max_icon_side ||
        height % 2 != 0 || planes != 1)
        return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    std::size_t size = *header_size;
    if (compression == bi_bitfields) {
        if (bits != 16 && bits != 32) return std::nullopt;
        if (*header_size == bitmap_info_header_size) size += 3 * 4;
    } else if (compression != bi_rgb) {
        return std::nullopt;
    }
    if (bits <= 8) {
        const std::uint32_t full = 1u << bits;
        if (colours_used > full) return std::nullopt;
        size += colour_entry * (colours_used ? colours_used : full);
    } else if (colours_used != 0) {
        return std::nullopt;
    }
    const int w = static_cast<int>(width), rows = static_cast<int>(height / 2);
    size +=
        (row_bytes(w, static_cast<int>(bits)) + row_bytes(w, 1)) * static_cast<std::size_t>(rows);
    return size;
}

// An image as the platform holds it once made: its pixels at their own
// size, before they are stretched to the icon size.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // rows top-down, 0xAARRGGBB
    std::vector<std::uint8_t> keep;   // per pixel, 1 = the background stays (the mask)
    bool alpha = false;               // drawn by blending: the mask plays no part
};

// A bitmap with the plain 40-byte header, bottom-up, uncompressed, at 1,
// 4, 8, 24 or 32 bits, every part of it within the bytes. Other headers
// and forms are left to the platform (Wine 8 refuses the larger headers).
IconStatus bitmap_picture(IconBytes bytes, Picture& p) {
    const auto header_size = u32(bytes, 0);
    if (!header_size || *header_size != bitmap_info_header_size ||
        bytes.size() < bitmap_info_header_size)
        return IconStatus::Unknown;
    const auto width = static_cast<std::int32_t>(*u32(bytes, 4));
    const auto height = static_cast<std::int32_t>(*u32(bytes, 8));
    const auto planes = *u16(bytes, 12), bits = *u16(bytes, 14);
    const auto compression = *u32(bytes, 16), colours_used = *u32(bytes, 32);
    if (width < 1 || width > static_cast<std::int32_t>(max_icon_side) || height < 2 ||
        height > static_cast<std::int32_t>(2 * max_icon_side) || height % 2 != 0 || planes != 1 ||
        compression != bi_rgb)
        return IconStatus::Unknown;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return IconStatus::Unknown;
    const int w = width, h = height / 2, b = bits;
    std::size_t colour_count = 0;
    if (b <= 8) {
        const std::size_t full = std::size_t{1} << b;
        colour_count = colours_used ? colours_used : full;
        if (colour_count > full) return IconStatus::Unknown;
    } else if (colours_used != 0) {
        return IconStatus::Unknown;
    }
    const std::size_t stride = row_bytes(w, b), mask_stride = row_bytes(w, 1);
    const auto colours = slice(bytes, bitmap_info_header_size, 4 * colour_count);
    if (!colours) return IconStatus::Unknown;
    const std::size_t pixels_at = bitmap_info_header_size + colours->size();
    const auto pixels = slice(bytes, pixels_at, stride * static_cast<std::size_t>(h));
    if (!pixels) return IconStatus::Unknown;
    const auto mask =
        slice(bytes, pixels_at + pixels->size(), mask_stride * static_cast<std::size_t>(h));
    if (!mask) return IconStatus::Unknown;
    p.width = w;
    p.height = h;
    p.argb.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    p.keep.resize(p.argb.size());
    for (int y = 0; y < h; ++y) {
        const std::size_t from_bottom = static_cast<std::size_t>(h - 1 - y);
        const IconBytes row = pixels->subspan(stride * from_bottom, stride);
        const IconBytes mask_row = mask->subspan(mask_stride * from_bottom, mask_stride);
        std::uint32_t* out =
            p.argb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        std::uint8_t* keep =
            p.keep.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            keep[x] = (mask_row[ux / 8] >> (7 - x % 8)) & 1;
            if (b <= 8) {
                std::uint32_t index = 0;
                if (b == 1)
                    index = (row[ux / 8] >> (7 - x % 8)) & 1;
                else if (b == 4)
                    index = (row[ux / 2] >> (x % 2 ? 0 : 4)) & 0xF;
                else
                    index = row[ux];
                // An index past the colours: left to the platform.
                if (index >= colour_count) return IconStatus::Unknown;
                const IconBytes c = colours->subspan(4 * index, 4);
                out[x] = std::uint32_t{c[2]} << 16 | std::uint32_t{c[1]} << 8 | c[0];
                continue;
            }
            const std::size_t at = ux * static_cast<std::size_t>(b / 8);
            const std::uint32_t a = b == 32 ? row[at + 3] : 0;
            if (a != 0) p.alpha = true;
            out[x] = a << 24 | std::uint32_t{row[at + 2]} << 16 | std::uint32_t{row[at + 1]} << 8 |
                     row[at];
        }
    }
    return IconStatus::Found;
}

// A PNG image: always blended. One whose every pixel is transparent is
// left to the platform, as is a damaged one.
IconStatus png_picture(IconBytes bytes, Picture& p) {
    auto png = decode_png(bytes);
    if (!png) return IconStatus::Unknown;
    p.width = static_cast<int>(png->header.width);
    p.height = static_cast<int>(png->header.height);
    p.argb = std::move(png->argb);
    p.alpha = std::any_of(p.argb.begin(), p.argb.end(), [](std::uint32_t v) { return v >> 24; });
    return p.alpha ? IconStatus::Found : IconStatus::Unknown;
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

std::vector<StretchRun> stretch_runs(int source, int dest) {
    std::vector<StretchRun> runs(static_cast<std::size_t>(dest));
    const std::int64_t s = source, d = dest;
    if (source > dest) {
        const std::int64_t half = (d - 1) / 2;
        // The first source of destination k: the least s with s * d + half
        // >= k * s_total.
        auto first = [&](std::int64_t k) {
            const std::int64_t need = k * s - half;
            return need <= 0 ? std::int64_t{0} : (need + d - 1) / d;
        };
        for (std::int64_t k = 0; k < d; ++k)
            runs[static_cast<std::size_t>(k)] = {static_cast<int>(first(k)),
                                                 static_cast<int>(k + 1 < d ? first(k + 1) : s)};
    } else {
        const std::int64_t half = (s - 1) / 2;
        for (std::int64_t k = 0; k < d; ++k) {
            const auto from = static_cast<int>((k * s + half) / d);
            runs[static_cast<std::size_t>(k)] = {from, from + 1};
        }
    }
    return runs;
}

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
    return chosen < 0
               ? -1
               : static_cast<int>(*u16(group, 6 + 14 * static_cast<std::size_t>(chosen) + 12));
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
    case Kind::Pe:
        return pe_icon(o.pe, index, want);
    case Kind::Ne:
        return ne_icon(o.ne, index, want);
    case Kind::IconFile: {
        const auto header = fetch(read, 0, 6);
        if (!header) return {};
        return icon_file_icon(read, *header, index, want);
    }
    case Kind::NoIcons:
        break;
    }
    return {};
}

IconLook look_at_file_icon(const ReadIconFile& read, int index, IconWant want) {
    IconLook look;
    const Opened o = open_file(read);
    IconFileCount& c = look.count;
    c.container = o.container;
    switch (o.kind) {
    case Kind::Pe: {
        const IconTypes types = icon_types(o.pe);
        if (!types.groups || !types.images) break;
        // The groups' directory once, with the entry of the index when it
        // comes in the same read.
        const std::size_t wanted = static_cast<std::size_t>(index);
        auto groups =
            directory(o.pe, *types.groups, index < 0 ? 0 : std::min(wanted + 1, entries_read_ahead));
        // A file cut within the entries still counts what its header says;
        // the icon is not there to find.
        if (!groups && index >= 0) {
            groups = directory(o.pe, *types.groups, 0);
            index = -1;
        }
        if (!groups) break;
        c.count = static_cast<int>(std::min<std::size_t>(groups->count, INT_MAX));
        if (index < 0 || wanted >= groups->count) break;
        std::optional<DirEntry> entry;
        if (wanted < groups->entries.size()) {
            entry = groups->entries[wanted];
        } else {
            const auto bytes = fetch(*o.pe.read, o.pe.resources + *types.groups + 16 + 8 * wanted, 8);
            if (bytes) entry = DirEntry{*u32(*bytes, 0), *u32(*bytes, 4)};
        }
        if (entry) look.pick = pe_group_icon(o.pe, types, *entry, want);
        break;
    }
    case Kind::Ne: {
        const IconBytes t(o.ne.table);
        const auto shift = u16(t, 0);
        if (!shift || *shift >= 32) break;
        std::optional<std::size_t> groups;
        bool images = false;
        for (std::size_t at = 2;;) {
            const auto type = u16(t, at), count = u16(t, at + 2);
            if (!type || *type == 0 || !count) break;
            const std::size_t entries = at + ne_type_size;
            if (!slice(t, entries, ne_resource_size * *count)) break;
            if (*type == ne_rt_group_icon && !groups) groups = *count;
            if (*type == ne_rt_icon) images = true;
            at = entries + ne_resource_size * *count;
        }
        if (groups && images) c.count = static_cast<int>(*groups);
        // The table is in memory already: the icon needs only its own reads.
        if (index >= 0 && index < c.count) look.pick = ne_icon(o.ne, index, want);
        break;
    }
    case Kind::IconFile: {
        const auto header = fetch(read, 0, 6);
        if (header && *u16(*header, 4) > 0) c.count = 1;
        if (header && index >= 0 && index < c.count)
            look.pick = icon_file_icon(read, *header, index, want);
        break;
    }
    case Kind::NoIcons:
        break;
    }
    return look;
}

IconFileCount count_file_icons(const ReadIconFile& read) {
    // No index: the count alone.
    return look_at_file_icon(read, -1, IconWant{}).count;
}

bool platform_may_read_image(IconBytes image) {
    if (is_png(image)) return png_header(image).has_value();
    const auto size = bitmap_image_size(image);
    return size && *size <= image.size();
}

IconStatus draw_icon_image(IconBytes bytes, IconWant want, std::uint32_t* pixels, int width,
                           int height, int x, int y) {
    if (want.size < 1 || want.size > static_cast<int>(max_icon_side)) return IconStatus::Unknown;
    Picture p;
    const IconStatus made = is_png(bytes) ? png_picture(bytes, p) : bitmap_picture(bytes, p);
    if (made != IconStatus::Found) return made;
    const std::vector<StretchRun> columns = stretch_runs(p.width, want.size);
    const std::vector<StretchRun> rows = stretch_runs(p.height, want.size);
    const auto w = static_cast<std::size_t>(p.width);
    for (int row = 0; row < want.size; ++row) {
        const int py = y + row;
        if (py < 0 || py >= height) continue;
        const StretchRun r = rows[static_cast<std::size_t>(row)];
        for (int col = 0; col < want.size; ++col) {
            const int px = x + col;
            if (px < 0 || px >= width) continue;
            const StretchRun c = columns[static_cast<std::size_t>(col)];
            // The sources that shrink into this pixel, ANDed.
            std::uint32_t colour = 0xFFFFFFFFu;
            std::uint8_t keep = 1;
            for (int sy = r.from; sy < r.to; ++sy)
                for (int sx = c.from; sx < c.to; ++sx) {
                    const std::size_t at =
                        static_cast<std::size_t>(sy) * w + static_cast<std::size_t>(sx);
                    colour &= p.argb[at];
                    if (!p.keep.empty()) keep &= p.keep[at];
                }
            std::uint32_t& out =
                pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(px)];
            // With alpha the mask plays no part (measured).
            if (p.alpha)
                out = blend(colour & 0xFFFFFF, colour >> 24, out & 0xFFFFFF);
            else
                out = ((keep ? out : 0) ^ colour) & 0xFFFFFF;
        }
    }
    return IconStatus::Found;
}

}  // namespace vimbrel
