// Small icon-holding files built in memory for the icon reader's tests: icon
// images, icon files and 32- or 64-bit programs with a resource section.
#pragma once

#include <cstdint>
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
            case 1: row[x / 8] |= static_cast<std::uint8_t>((p & 1) << (7 - x % 8)); break;
            case 4: row[x / 2] |= static_cast<std::uint8_t>((p & 0xF) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = static_cast<std::uint8_t>(p); break;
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
    return image(size, bits, colours,
                 [&](int, int) { return bits <= 8 ? 1u : colour; });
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

}  // namespace iconfix
