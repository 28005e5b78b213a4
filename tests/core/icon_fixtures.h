// Small icon-holding files built in memory for the icon reader's tests: icon
// images, icon files, 32- or 64-bit programs with a resource section and
// 16-bit programs with a resource table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace iconfix {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
inline void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline void set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Pixel (x, y), y counted from the top: a colour index for 8 bits or fewer,
// else 0xAARRGGBB.
using PixelAt = std::function<std::uint32_t(int x, int y)>;
// The AND mask bit of (x, y): true keeps the background.
using MaskAt = std::function<bool(int x, int y)>;

inline const MaskAt opaque = [](int, int) { return false; };

// A square icon image as icon files and resources hold it: the bitmap
// header (height doubled), the colours, the image rows and the mask rows,
// both bottom-up.
inline Bytes image(int size, int bits, const std::vector<std::uint32_t>& colours,
                   const PixelAt& pixel, const MaskAt& masked = opaque) {
    Bytes b;
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(size));
    put32(b, static_cast<std::uint32_t>(2 * size));
    put16(b, 1);
    put16(b, static_cast<std::uint32_t>(bits));
    put32(b, 0);  // BI_RGB
    put32(b, 0);
    put32(b, 0);
    put32(b, 0);
    put32(b, bits <= 8 ? static_cast<std::uint32_t>(colours.size()) : 0);
    put32(b, 0);
    for (std::uint32_t c : colours) put32(b, c & 0xFFFFFF);
    const std::size_t stride = (static_cast<std::size_t>(size) * bits + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < size; ++x) {
            const std::uint32_t p = pixel(x, y);
            switch (bits) {
            case 1:
                row[x / 8] |= static_cast<std::uint8_t>((p & 1) << (7 - x % 8));
                break;
            case 4:
                row[x / 2] |= static_cast<std::uint8_t>((p & 0xF) << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(p);
                break;
            default:
                for (int i = 0; i < bits / 8; ++i)
                    row[x * (bits / 8) + i] = static_cast<std::uint8_t>(p >> (8 * i));
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    const std::size_t mask_stride = (static_cast<std::size_t>(size) + 31) / 32 * 4;
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(mask_stride, 0);
        for (int x = 0; x < size; ++x)
            if (masked(x, y)) row[x / 8] |= static_cast<std::uint8_t>(1 << (7 - x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A 32 by 32 image of one colour index on a 16-colour palette whose entry
// `index` is `colour`: tells images apart by what they draw.
inline Bytes solid_image(std::uint32_t colour, int size = 32, int bits = 4) {
    std::vector<std::uint32_t> colours(bits <= 8 ? (1u << bits) : 0, 0);
    if (bits <= 8) colours[1] = colour;
    return image(size, bits, colours, [&](int, int) { return bits <= 8 ? 1u : colour; });
}

// How an image is described in a directory.
struct Entry {
    int width = 32;
    int height = 32;
    int bit_count = 4;
    Bytes image;
};

inline void put_entry_head(Bytes& b, const Entry& e) {
    b.push_back(static_cast<std::uint8_t>(e.width));
    b.push_back(static_cast<std::uint8_t>(e.height));
    b.push_back(e.bit_count == 4 ? 16 : 0);  // colour count
    b.push_back(0);
    put16(b, 1);  // planes
    put16(b, static_cast<std::uint32_t>(e.bit_count));
    put32(b, static_cast<std::uint32_t>(e.image.size()));
}

// An icon file (type 1) or a cursor file (type 2).
inline Bytes icon_file(const std::vector<Entry>& entries, std::uint32_t type = 1) {
    Bytes b;
    put16(b, 0);
    put16(b, type);
    put16(b, static_cast<std::uint32_t>(entries.size()));
    std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& e : entries) {
        put_entry_head(b, e);
        put32(b, at);
        at += static_cast<std::uint32_t>(e.image.size());
    }
    for (const Entry& e : entries) b.insert(b.end(), e.image.begin(), e.image.end());
    return b;
}

// One icon group of a program: named (name not empty) or numbered.
struct Group {
    std::string name;
    std::uint32_t id = 0;
    std::vector<Entry> images;
};

// A program with one section, ".rsrc", holding the groups in the order
// given (a real file stores named groups first, then numbers ascending)
// and their images as icons numbered from 1. `plus`: a 64-bit program.
inline Bytes pe_file(bool plus, const std::vector<Group>& groups) {
    constexpr std::uint32_t section_va = 0x1000, section_at = 0x200;
    std::size_t icon_count = 0;
    for (const Group& g : groups) icon_count += g.images.size();
    const std::size_t resources = icon_count + groups.size();

    // Offsets within the section.
    const std::uint32_t root = 0;
    const std::uint32_t icon_dir = root + 16 + 2 * 8;
    const std::uint32_t group_dir = icon_dir + 16 + 8 * static_cast<std::uint32_t>(icon_count);
    const std::uint32_t languages = group_dir + 16 + 8 * static_cast<std::uint32_t>(groups.size());
    const std::uint32_t data_entries = languages + 24 * static_cast<std::uint32_t>(resources);
    std::uint32_t names = data_entries + 16 * static_cast<std::uint32_t>(resources);
    std::uint32_t end = names;
    for (const Group& g : groups)
        if (!g.name.empty()) end += 2 + 2 * static_cast<std::uint32_t>(g.name.size());
    end = (end + 3) & ~3u;

    Bytes s(end, 0);
    auto dir = [&](std::uint32_t at, std::uint32_t named, std::uint32_t numbered) {
        s[at + 12] = static_cast<std::uint8_t>(named);
        s[at + 13] = static_cast<std::uint8_t>(named >> 8);
        s[at + 14] = static_cast<std::uint8_t>(numbered);
        s[at + 15] = static_cast<std::uint8_t>(numbered >> 8);
    };
    std::size_t resource = 0;
    // Each resource: a language directory with one entry and its data entry.
    auto add = [&](const Bytes& data) {
        const std::uint32_t lang = languages + 24 * static_cast<std::uint32_t>(resource);
        const std::uint32_t entry = data_entries + 16 * static_cast<std::uint32_t>(resource);
        dir(lang, 0, 1);
        set32(s, lang + 16, 0x409);
        set32(s, lang + 20, entry);
        const std::uint32_t data_at = static_cast<std::uint32_t>(s.size());
        s.insert(s.end(), data.begin(), data.end());
        while (s.size() % 4) s.push_back(0);
        set32(s, entry, section_va + data_at);
        set32(s, entry + 4, static_cast<std::uint32_t>(data.size()));
        ++resource;
        return lang;
    };

    dir(root, 0, 2);
    set32(s, root + 16, 3);
    set32(s, root + 20, 0x80000000u | icon_dir);
    set32(s, root + 24, 14);
    set32(s, root + 28, 0x80000000u | group_dir);

    std::uint32_t named = 0;
    for (const Group& g : groups) named += g.name.empty() ? 0 : 1;
    dir(icon_dir, 0, static_cast<std::uint32_t>(icon_count));
    dir(group_dir, named, static_cast<std::uint32_t>(groups.size()) - named);
    std::uint32_t next_icon = 1;
    for (std::size_t gi = 0; gi < groups.size(); ++gi) {
        const Group& g = groups[gi];
        Bytes dirdata;
        put16(dirdata, 0);
        put16(dirdata, 1);
        put16(dirdata, static_cast<std::uint32_t>(g.images.size()));
        for (const Entry& e : g.images) {
            put_entry_head(dirdata, e);
            put16(dirdata, next_icon);
            const std::uint32_t slot = icon_dir + 16 + 8 * (next_icon - 1);
            set32(s, slot, next_icon);
            set32(s, slot + 4, 0x80000000u | add(e.image));
            ++next_icon;
        }
        const std::uint32_t slot = group_dir + 16 + 8 * static_cast<std::uint32_t>(gi);
        if (g.name.empty()) {
            set32(s, slot, g.id);
        } else {
            set32(s, slot, 0x80000000u | names);
            s[names] = static_cast<std::uint8_t>(g.name.size());
            for (std::size_t i = 0; i < g.name.size(); ++i)
                s[names + 2 + 2 * i] = static_cast<std::uint8_t>(g.name[i]);
            names += 2 + 2 * static_cast<std::uint32_t>(g.name.size());
        }
        set32(s, slot + 4, 0x80000000u | add(dirdata));
    }
    while (s.size() % 0x200) s.push_back(0);

    Bytes f(section_at, 0);
    f[0] = 'M';
    f[1] = 'Z';
    set32(f, 0x3C, 0x40);
    Bytes h;
    put32(h, 0x00004550);
    put16(h, plus ? 0x8664 : 0x14C);
    put16(h, 1);  // sections
    put32(h, 0);
    put32(h, 0);
    put32(h, 0);
    const std::uint32_t optional_size = plus ? 240 : 224;
    put16(h, optional_size);
    put16(h, 0x2102);
    Bytes opt(optional_size, 0);
    opt[0] = 0x0B;
    opt[1] = plus ? 0x02 : 0x01;
    const std::size_t directories = plus ? 112 : 96;
    set32(opt, directories - 4, 16);
    set32(opt, directories + 16, section_va);
    set32(opt, directories + 20, static_cast<std::uint32_t>(s.size()));
    h.insert(h.end(), opt.begin(), opt.end());
    Bytes section(40, 0);
    const char name[] = ".rsrc";
    for (int i = 0; i < 5; ++i) section[i] = static_cast<std::uint8_t>(name[i]);
    set32(section, 8, static_cast<std::uint32_t>(s.size()));
    set32(section, 12, section_va);
    set32(section, 16, static_cast<std::uint32_t>(s.size()));
    set32(section, 20, section_at);
    h.insert(h.end(), section.begin(), section.end());
    std::copy(h.begin(), h.end(), f.begin() + 0x40);
    f.insert(f.end(), s.begin(), s.end());
    return f;
}

// A 16-bit program: MZ header, its new header at 0x40 and the resource
// table right behind that, at ne_table_at. The table holds, in this order,
// a named type "DATA" with one resource (which the reader must skip), the
// icon images (RT_ICON, numbered from 1 in group order) and the groups in
// the order given (a named group's id points at its name in the table).
// Resources lie behind the tables, each on a boundary of 1 << shift bytes,
// and the file ends on one.
constexpr std::size_t ne_table_at = 0x80;
// Where the type entries begin: after the alignment shift.
constexpr std::size_t ne_first_type_at = ne_table_at + 2;

inline Bytes ne_file(const std::vector<Group>& groups, unsigned shift = 4) {
    std::size_t icon_count = 0;
    for (const Group& g : groups) icon_count += g.images.size();
    const std::uint32_t unit = 1u << shift;

    // The table, with resource offsets and lengths filled in later.
    Bytes t;
    put16(t, shift);
    std::vector<std::size_t> data_slots;  // where each resource's offset goes
    std::vector<Bytes> data;
    auto resource = [&](std::uint32_t id, std::uint32_t flags, Bytes bytes) {
        data_slots.push_back(t.size());
        put16(t, 0);  // offset
        put16(t, 0);  // length
        put16(t, flags);
        put16(t, id);
        put32(t, 0);
        data.push_back(std::move(bytes));
    };
    std::vector<std::pair<std::size_t, std::string>> names;  // slot of an id, its name
    names.emplace_back(t.size(), "DATA");
    put16(t, 0);  // the type's name offset, set below
    put16(t, 1);
    put32(t, 0);
    resource(0x8001, 0x0C10, Bytes{'d', 'a', 't', 'a'});

    put16(t, 0x8003);
    put16(t, static_cast<std::uint32_t>(icon_count));
    put32(t, 0);
    std::uint32_t next_icon = 1;
    std::vector<Bytes> group_dirs;
    for (const Group& g : groups) {
        Bytes dir;
        put16(dir, 0);
        put16(dir, 1);
        put16(dir, static_cast<std::uint32_t>(g.images.size()));
        for (const Entry& e : g.images) {
            put_entry_head(dir, e);
            put16(dir, next_icon);
            resource(0x8000 | next_icon, 0x1010, e.image);
            ++next_icon;
        }
        group_dirs.push_back(std::move(dir));
    }
    put16(t, 0x800E);
    put16(t, static_cast<std::uint32_t>(groups.size()));
    put32(t, 0);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i].name.empty()) names.emplace_back(t.size() + 6, groups[i].name);
        resource(groups[i].name.empty() ? 0x8000 | groups[i].id : 0, 0x1C30, group_dirs[i]);
    }
    put16(t, 0);  // end of the types
    for (const auto& [slot, name] : names) {
        set16(t, slot, static_cast<std::uint32_t>(t.size()));
        t.push_back(static_cast<std::uint8_t>(name.size()));
        t.insert(t.end(), name.begin(), name.end());
    }
    t.push_back(0);  // end of the names

    // The resident names: the module's name, ordinal 0.
    Bytes resident;
    resident.push_back(4);
    for (char c : std::string("TEST")) resident.push_back(static_cast<std::uint8_t>(c));
    put16(resident, 0);
    resident.push_back(0);

    Bytes f(0x40, 0);
    f[0] = 'M';
    f[1] = 'Z';
    set32(f, 0x3C, 0x40);
    Bytes h(0x40, 0);
    h[0] = 'N';
    h[1] = 'E';
    h[2] = 5;  // linker version
    const std::uint32_t table_from_header = 0x40;
    const std::uint32_t names_from_header =
        table_from_header + static_cast<std::uint32_t>(t.size());
    const std::uint32_t after_names =
        names_from_header + static_cast<std::uint32_t>(resident.size());
    set16(h, 0x04, after_names);  // entry table (empty)
    set16(h, 0x24, table_from_header);
    set16(h, 0x26, names_from_header);
    set16(h, 0x28, after_names);  // module references (none)
    set16(h, 0x2A, after_names);  // imported names (none)
    set16(h, 0x32, shift);
    set16(h, 0x34, static_cast<std::uint32_t>(data.size()));
    h[0x36] = 2;             // Windows
    set16(h, 0x3E, 0x030A);  // Windows 3.10
    f.insert(f.end(), h.begin(), h.end());
    f.insert(f.end(), t.begin(), t.end());
    f.insert(f.end(), resident.begin(), resident.end());
    f.push_back(0);  // the empty entry table
    for (std::size_t i = 0; i < data.size(); ++i) {
        while (f.size() % unit) f.push_back(0);
        const std::size_t units = (data[i].size() + unit - 1) / unit;
        set16(f, ne_table_at + data_slots[i], static_cast<std::uint32_t>(f.size() / unit));
        set16(f, ne_table_at + data_slots[i] + 2, static_cast<std::uint32_t>(units));
        f.insert(f.end(), data[i].begin(), data[i].end());
    }
    while (f.size() % unit) f.push_back(0);
    return f;
}

// ------------------------------------------------------------ other forms

// The image with a larger header (108 or 124 bytes: the version 4 and 5
// headers), the fields past the first 40 bytes zero.
inline Bytes with_header_size(const Bytes& image, std::uint32_t size) {
    Bytes b = image;
    b.insert(b.begin() + 40, size - 40, 0);
    set32(b, 0, size);
    return b;
}

// The image with the old 12-byte core header and 3-byte colours.
inline Bytes with_core_header(const Bytes& image) {
    const std::uint32_t width = image[4] | image[5] << 8, height = image[8] | image[9] << 8;
    const std::uint32_t bits = image[14] | image[15] << 8;
    std::uint32_t colours = image[32] | image[33] << 8;
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    Bytes b;
    put32(b, 12);
    put16(b, width);
    put16(b, height);
    put16(b, 1);
    put16(b, bits);
    for (std::uint32_t i = 0; i < colours; ++i)
        b.insert(b.end(), image.begin() + 40 + 4 * i, image.begin() + 40 + 4 * i + 3);
    b.insert(b.end(), image.begin() + 40 + 4 * colours, image.end());
    return b;
}

// A 16- or 32-bit image with bit-field compression: after a 40-byte header
// its three masks follow it; the larger headers hold them.
inline Bytes with_bit_fields(const Bytes& image) {
    const std::uint32_t bits = image[14];
    const bool five = bits == 16;  // 5 bits a colour
    const std::uint32_t masks[3] = {five ? 0x7C00u : 0xFF0000u, five ? 0x03E0u : 0xFF00u,
                                    five ? 0x001Fu : 0xFFu};
    Bytes fields;
    for (std::uint32_t m : masks) put32(fields, m);
    Bytes b = image;
    set32(b, 16, 3);
    if (image[0] == 40)
        b.insert(b.begin() + 40, fields.begin(), fields.end());
    else
        std::copy(fields.begin(), fields.end(), b.begin() + 40);
    return b;
}

inline void put32_big(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

inline void put_png_chunk(Bytes& b, const char* type, const Bytes& data) {
    put32_big(b, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = b.size();
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    put32_big(b, crc32(b.data() + from, b.size() - from));
}

// A PNG image of width by height pixels, 8-bit RGBA, every pixel
// 0xAARRGGBB `pixel`, its picture data stored without compression.
inline Bytes png_image(std::uint32_t width, std::uint32_t height, std::uint32_t pixel) {
    Bytes raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (std::uint32_t x = 0; x < width; ++x) {
            raw.push_back(static_cast<std::uint8_t>(pixel >> 16));
            raw.push_back(static_cast<std::uint8_t>(pixel >> 8));
            raw.push_back(static_cast<std::uint8_t>(pixel));
            raw.push_back(static_cast<std::uint8_t>(pixel >> 24));
        }
    }
    Bytes z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size() || at == 0;) {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);  // a stored block, the last one marked
        put16(z, static_cast<std::uint32_t>(n));
        put16(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
        if (n == 0) break;
    }
    std::uint32_t a = 1, s2 = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        s2 = (s2 + a) % 65521;
    }
    put32_big(z, s2 << 16 | a);
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32_big(header, width);
    put32_big(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
    put_png_chunk(b, "IHDR", header);
    put_png_chunk(b, "IDAT", z);
    put_png_chunk(b, "IEND", {});
    return b;
}

inline std::uint32_t adler32(const Bytes& raw) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// A zlib stream of `raw` in one block of the fixed codes: runs of a byte
// as matches at distance 1, everything else as literals.
inline Bytes fixed_zlib(const Bytes& raw) {
    Bytes z = {0x78, 0x01};
    std::uint32_t buffer = 0;
    int count = 0;
    auto bits = [&](std::uint32_t v, int n) {  // least significant bit first
        buffer |= v << count;
        count += n;
        while (count >= 8) {
            z.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            count -= 8;
        }
    };
    auto code = [&](std::uint32_t c, int n) {  // Huffman codes go most significant bit first
        for (int i = n - 1; i >= 0; --i) bits((c >> i) & 1, 1);
    };
    auto symbol = [&](std::uint32_t s) {
        if (s < 144)
            code(0x30 + s, 8);
        else if (s < 256)
            code(0x190 + s - 144, 9);
        else if (s < 280)
            code(s - 256, 7);
        else
            code(0xC0 + s - 280, 8);
    };
    static constexpr std::uint16_t base[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr std::uint8_t extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    bits(1, 1);  // the last block
    bits(1, 2);  // fixed codes
    for (std::size_t i = 0; i < raw.size();) {
        std::size_t run = 0;
        while (i > 0 && i + run < raw.size() && raw[i + run] == raw[i - 1] && run < 258) ++run;
        if (run >= 3) {
            int k = 28;
            while (base[k] > run) --k;
            symbol(257 + static_cast<std::uint32_t>(k));
            bits(static_cast<std::uint32_t>(run - base[k]), extra[k]);
            code(0, 5);  // distance 1
            i += run;
        } else {
            symbol(raw[i++]);
        }
    }
    symbol(256);
    if (count) bits(0, 8 - count);
    put32_big(z, adler32(raw));
    return z;
}

// A zlib stream of `raw` in stored blocks of at most 65535 bytes.
inline Bytes stored_zlib(const Bytes& raw) {
    Bytes z = {0x78, 0x01};
    for (std::size_t at = 0; at < raw.size();) {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        put16(z, static_cast<std::uint32_t>(n));
        put16(z, static_cast<std::uint32_t>(~n & 0xFFFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                 raw.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    }
    put32_big(z, adler32(raw));
    return z;
}

// A PNG image of `picture` (0xAARRGGBB, which the form must be able to
// hold: grey for the grey types, at most 2^depth colours for a palette,
// alpha 255 or the key colour's 0 for the types without alpha) in the given
// colour type and depth, every row filtered with filter (row % 5), its
// picture data compressed or stored.
struct PngForm {
    int colour_type = 6;
    int depth = 8;
    bool interlaced = false;
    bool compressed = true;
    bool keyed = false;  // types 0 and 2: pixels of alpha 0 are the key colour 0x123456
};

inline Bytes png_of(int width, int height, const PixelAt& picture, PngForm f) {
    const int channels = f.colour_type == 2   ? 3
                         : f.colour_type == 4 ? 2
                         : f.colour_type == 6 ? 4
                                              : 1;
    std::vector<std::uint32_t> palette;
    auto index_of = [&](std::uint32_t c) {
        const auto at = std::find(palette.begin(), palette.end(), c);
        if (at != palette.end()) return static_cast<std::uint32_t>(at - palette.begin());
        palette.push_back(c);
        return static_cast<std::uint32_t>(palette.size() - 1);
    };
    const std::uint32_t key = 0x123456;
    // The samples of a pixel at the image's depth.
    auto samples = [&](std::uint32_t c) {
        std::uint32_t a = c >> 24, r = c >> 16 & 255, g = c >> 8 & 255, b = c & 255;
        if (f.keyed && a == 0) {
            r = key >> 16 & 255;
            g = key >> 8 & 255;
            b = key & 255;
        }
        auto at_depth = [&](std::uint32_t v) {
            return f.depth == 16 ? v * 257 : f.depth < 8 ? v >> (8 - f.depth) : v;
        };
        switch (f.colour_type) {
        case 0:
            return std::vector<std::uint32_t>{at_depth(r)};
        case 2:
            return std::vector<std::uint32_t>{at_depth(r), at_depth(g), at_depth(b)};
        case 3:
            return std::vector<std::uint32_t>{index_of(c)};
        case 4:
            return std::vector<std::uint32_t>{at_depth(r), at_depth(a)};
        default:
            return std::vector<std::uint32_t>{at_depth(r), at_depth(g), at_depth(b), at_depth(a)};
        }
    };
    const std::size_t bpp = std::max(1, channels * f.depth / 8);
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes =
        f.interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                     : std::vector<Pass>{{0, 0, 1, 1}};
    Bytes raw;
    for (const Pass& p : passes) {
        const int w = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
        const int rows = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
        if (!w || !rows) continue;
        const std::size_t n = (static_cast<std::size_t>(w) * channels * f.depth + 7) / 8;
        Bytes above(n, 0);
        for (int r = 0; r < rows; ++r) {
            Bytes row(n, 0);
            for (int k = 0; k < w; ++k) {
                const auto s = samples(picture(p.x0 + k * p.dx, p.y0 + r * p.dy));
                for (int c = 0; c < channels; ++c) {
                    const std::size_t i = static_cast<std::size_t>(k) * channels + c;
                    if (f.depth == 16) {
                        row[2 * i] = static_cast<std::uint8_t>(s[c] >> 8);
                        row[2 * i + 1] = static_cast<std::uint8_t>(s[c]);
                    } else if (f.depth == 8) {
                        row[i] = static_cast<std::uint8_t>(s[c]);
                    } else {
                        const std::size_t bit = i * f.depth;
                        row[bit / 8] |= static_cast<std::uint8_t>(s[c] << (8 - f.depth - bit % 8));
                    }
                }
            }
            const int filter = r % 5;
            raw.push_back(static_cast<std::uint8_t>(filter));
            for (std::size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0, up = r ? above[i] : 0;
                const int corner = i >= bpp && r ? above[i - bpp] : 0;
                int predicted = 0;
                if (filter == 1) predicted = left;
                if (filter == 2) predicted = up;
                if (filter == 3) predicted = (left + up) / 2;
                if (filter == 4) {
                    const int q = left + up - corner;
                    const int pa = std::abs(q - left), pb = std::abs(q - up),
                              pc = std::abs(q - corner);
                    predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
                }
                raw.push_back(static_cast<std::uint8_t>(row[i] - predicted));
            }
            above = row;
        }
    }
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32_big(header, static_cast<std::uint32_t>(width));
    put32_big(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(),
                  {static_cast<std::uint8_t>(f.depth), static_cast<std::uint8_t>(f.colour_type), 0,
                   0, static_cast<std::uint8_t>(f.interlaced)});
    put_png_chunk(b, "IHDR", header);
    if (f.colour_type == 3) {
        Bytes plte, trns;
        for (std::uint32_t c : palette) {
            plte.insert(plte.end(),
                        {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                         static_cast<std::uint8_t>(c)});
            trns.push_back(static_cast<std::uint8_t>(c >> 24));
        }
        put_png_chunk(b, "PLTE", plte);
        put_png_chunk(b, "tRNS", trns);
    }
    if (f.keyed) {
        // The key as 16-bit samples at the image's depth: grey takes the red.
        Bytes trns;
        for (int c = 0; c < (f.colour_type == 0 ? 1 : 3); ++c) {
            const std::uint32_t v = key >> (16 - 8 * c) & 255;
            const std::uint32_t at_depth = f.depth == 16 ? v * 257
                                           : f.depth < 8 ? v >> (8 - f.depth)
                                                         : v;
            trns.push_back(static_cast<std::uint8_t>(at_depth >> 8));
            trns.push_back(static_cast<std::uint8_t>(at_depth));
        }
        put_png_chunk(b, "tRNS", trns);
    }
    // The picture data in two chunks, as encoders split it.
    const Bytes z = f.compressed ? fixed_zlib(raw) : stored_zlib(raw);
    const std::size_t half = z.size() / 2;
    put_png_chunk(b, "IDAT", Bytes(z.begin(), z.begin() + static_cast<std::ptrdiff_t>(half)));
    put_png_chunk(b, "IDAT", Bytes(z.begin() + static_cast<std::ptrdiff_t>(half), z.end()));
    put_png_chunk(b, "IEND", {});
    return b;
}

// ------------------------------------------------------------ damaged files

// Files whose directories or tables point outside them: the platform's own
// readers crash on each. `found`: the reader still finds icon 0 whole (at
// 32 pixels and 32 bits), with `colour` drawn.
struct Damaged {
    const char* what;
    Bytes file;
    bool found = false;
    std::uint32_t colour = 0;
};

inline std::vector<Damaged> damaged_files() {
    const Bytes image = solid_image(0x00BB00);
    std::vector<Damaged> d;
    auto add = [&](const char* what, Bytes file, bool found = false) {
        d.push_back({what, std::move(file), found, 0x00BB00});
    };

    Bytes distant = icon_file({{32, 32, 4, image}});
    set32(distant, 6 + 12, 0x7FFFFFF0);
    add("icon file: its one image at 0x7FFFFFF0", distant);
    set16(distant, 4, 65535);
    add("icon file: the same, counting 65535 images", distant);
    Bytes big_first =
        icon_file({{48, 48, 4, solid_image(0x00BB00, 48)}, {16, 16, 4, solid_image(0x00BB00, 16)}});
    set32(big_first, 6 + 12, 0x10000000);
    add("icon file: a 48 by 48 image past the end before a good 16 by 16 one", big_first);

    const std::vector<Group> groups = {
        {"", 1, {{16, 16, 4, solid_image(0x00BB00, 16)}, {32, 32, 4, image}}},
        {"", 2, {{32, 32, 4, image}}}};
    constexpr std::size_t section_header_at = 0x40 + 24 + 224, section_at = 0x200;
    Bytes raw_far = pe_file(false, groups);
    set32(raw_far, section_header_at + 20, 0x7FFFFF00);
    add("program: its resource section's raw data past the end", raw_far);
    // The icon images' directory follows the root; the groups' directory
    // follows the three images' entries.
    Bytes counts = pe_file(false, groups);
    const std::size_t icon_dir = section_at + 32, group_dir = icon_dir + 16 + 8 * 3;
    set16(counts, icon_dir + 14, 65535);
    set16(counts, group_dir + 14, 65535);
    add("program: both icon type directories counting 65535 entries", counts);
    Bytes root_far = pe_file(false, groups);
    set32(root_far, section_at + 16 + 4, 0x80000000u | 0x7FFFFF00);
    set32(root_far, section_at + 16 + 12, 0x80000000u | 0x7FFFFF00);
    add("program: its root directory's offsets past the end", root_far);

    // In the 16-bit fixture the first type ("DATA") lies at ne_first_type_at
    // with one resource, the images' type after it, then the groups' type.
    const Bytes ne = ne_file(groups);
    const std::size_t icons_type = ne_first_type_at + 8 + 12, icons = icons_type + 8;
    const std::size_t groups_type = icons + 12 * 3, first_group = groups_type + 8;
    Bytes shift = ne;
    set16(shift, ne_table_at, 31);
    add("16-bit program: alignment shift 31", shift);
    Bytes icon_count = ne;
    set16(icon_count, icons_type + 2, 65535);
    add("16-bit program: its images' type counting 65535 resources", icon_count);
    Bytes first_count = ne;
    set16(first_count, ne_first_type_at + 2, 0x4000);
    add("16-bit program: its first type running past the table", first_count);
    Bytes icon_far = ne;
    for (std::size_t i = 0; i < 3; ++i) set16(icon_far, icons + 12 * i, 0xFFFF);
    add("16-bit program: its images past the end", icon_far);
    Bytes group_far = ne;
    for (std::size_t i = 0; i < 2; ++i) set16(group_far, first_group + 12 * i, 0xFFFF);
    add("16-bit program: its group directories past the end", group_far);
    Bytes group_dir_count = ne;
    {
        const Bytes& f = group_dir_count;
        const std::size_t at = static_cast<std::size_t>(f[first_group] | f[first_group + 1] << 8)
                               << 4;
        set16(group_dir_count, at + 4, 65535);
    }
    add("16-bit program: its first group counting 65535 images", group_dir_count);
    Bytes table_far = ne;
    set16(table_far, 0x40 + 0x24, 0xFFF0);
    set16(table_far, 0x40 + 0x26, 0xFFFF);
    add("16-bit program: its resource table past the end", table_far);
    // The lengths run past the end of the file: what there is is read.
    Bytes long_lengths = ne;
    for (std::size_t i = 0; i < 3; ++i) set16(long_lengths, icons + 12 * i + 2, 0xFFFF);
    add("16-bit program: its images' lengths past the end", long_lengths, true);
    return d;
}

}  // namespace iconfix
