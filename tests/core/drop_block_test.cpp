/*
 * Builds memory blocks holding a fixed header and a list of file names, and checks what
 * read_drop_block makes of them. The helpers write the header and the names separately and join
 * them with +, so a case can shift, cut or mislabel one part and leave the other intact. Each
 * block then goes through read(), which hands the parser a heap copy. A well-formed block must
 * give back its point, flags and names, and a damaged one must give no value at all.
 */
#include "common/drop_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vimbrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first whatever the host's byte order: 0x01020304 is appended as 04 03 02 01.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Five 32-bit fields, 20 bytes. The first is the offset of the names from the start of the block,
// not a count. Negative coordinates are stored as two's complement, so -5 is written as FB FF FF
// FF and must come back as -5.
Bytes header(std::uint32_t files, int x, int y, std::uint32_t nc, std::uint32_t wide) {
    Bytes b;
    put32(b, files);
    put32(b, static_cast<std::uint32_t>(x));
    put32(b, static_cast<std::uint32_t>(y));
    put32(b, nc);
    put32(b, wide);
    return b;
}

// Each name and its NUL; `end` adds the empty name that closes the list.
Bytes ansi(const std::vector<std::string>& names, bool end = true) {
    Bytes b;
    for (const std::string& n : names) {
        b.insert(b.end(), n.begin(), n.end());
        b.push_back(0);
    }
    // With no names this NUL is the whole list, one byte long, which still counts as a valid empty
    // list.
    if (end) b.push_back(0);
    return b;
}

// The counterpart of ansi() in 16-bit units, low byte first, so both each name's NUL and the
// closing empty name take two bytes.
Bytes wide(const std::vector<std::u16string>& names, bool end = true) {
    Bytes b;
    auto unit = [&](char16_t u) {
        b.push_back(static_cast<std::uint8_t>(u));
        b.push_back(static_cast<std::uint8_t>(u >> 8));
    };
    for (const std::u16string& n : names) {
        for (char16_t u : n) unit(u);
        unit(0);
    }
    if (end) unit(0);
    return b;
}

// The left operand is taken by value, so lists such as two_ansi stay unchanged and can be joined
// into several cases.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Read from a copy of exactly its size, so that the sanitizer sees any read
// past the end.
std::optional<DropBlock> read(const Bytes& b) {
    // For an empty block this is a zero-length array: the pointer is not null, but no byte behind
    // it may be read.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[b.size()]);
    std::copy(b.begin(), b.end(), copy.get());
    // The copy is freed on return, so the result has to own its names rather than point into the
    // block.
    return read_drop_block(copy.get(), b.size());
}

TEST(DropBlock, Layouts) {
    constexpr std::uint32_t h = drop_header_size;
    const Bytes two_ansi = ansi({"C:\\A.TXT", "C:\\My Files\\B.TXT"});
    // U+00C4 is stored as C4 00, so a zero byte inside a unit must not end a wide name; only a
    // whole zero unit does.
    const Bytes two_wide = wide({u"C:\\A.TXT", u"C:\\\u00c4\u4e2d.TXT"});
    // Refused cases leave the expected fields empty, as they are not compared. In the last case
    // "AB" becomes 41 42 00 00, which read as wide is one unit and its NUL, with no closing empty
    // name.
    const struct {
        const char* name;
        Bytes block;
        bool ok;
        DropPoint point;
        bool non_client;
        bool wide;
        std::vector<std::string> names;
        std::vector<std::u16string> wide_names;
    } cases[] = {
        {"ANSI names in drop order",
         header(h, 15, 25, 0, 0) + two_ansi,
         true,
         {15, 25},
         false,
         false,
         {"C:\\A.TXT", "C:\\My Files\\B.TXT"},
         {}},
        {"wide names, point outside the client area",
         header(h, -5, -70000, 1, 1) + two_wide,
         true,
         {-5, -70000},
         true,
         true,
         {},
         {u"C:\\A.TXT", u"C:\\\u00c4\u4e2d.TXT"}},
        {"any non-zero wide flag",
         header(h, 1, 2, 0, 2) + wide({u"X"}),
         true,
         {1, 2},
         false,
         true,
         {},
         {u"X"}},
        {"names further on, bytes after the list ignored",
         header(h + 3, 0, 0, 0, 0) + Bytes{7, 7, 7} + ansi({"C:\\A"}) + Bytes{'Z', 'Z'},
         true,
         {},
         false,
         false,
         {"C:\\A"},
         {}},
        {"empty list", header(h, 4, 4, 0, 0) + ansi({}), true, {4, 4}, false, false, {}, {}},
        {"empty wide list", header(h, 4, 4, 0, 1) + wide({}), true, {4, 4}, false, true, {}, {}},

        {"nothing", {}, false, {}, false, false, {}, {}},
        {"shorter than the header", Bytes(h - 1, 0), false, {}, false, false, {}, {}},
        {"header only", header(h, 0, 0, 0, 0), false, {}, false, false, {}, {}},
        {"names at offset 0", header(0, 0, 0, 0, 0) + two_ansi, false, {}, false, false, {}, {}},
        {"names inside the header",
         header(h - 1, 0, 0, 0, 0) + two_ansi,
         false,
         {},
         false,
         false,
         {},
         {}},
        {"names past the end",
         header(h + 100, 0, 0, 0, 0) + two_ansi,
         false,
         {},
         false,
         false,
         {},
         {}},
        {"huge offset", header(0xFFFFFFFF, 0, 0, 0, 0) + two_ansi, false, {}, false, false, {}, {}},
        {"no empty name at the end",
         header(h, 0, 0, 0, 0) + ansi({"C:\\A", "C:\\B"}, false),
         false,
         {},
         false,
         false,
         {},
         {}},
        {"a name without its NUL",
         header(h, 0, 0, 0, 0) + Bytes{'C', ':'},
         false,
         {},
         false,
         false,
         {},
         {}},
        {"wide list without its end",
         header(h, 0, 0, 0, 1) + wide({u"C:\\A"}, false),
         false,
         {},
         false,
         false,
         {},
         {}},
        {"wide end cut to one byte",
         header(h, 0, 0, 0, 1) + wide({u"C:\\A"}, false) + Bytes{0},
         false,
         {},
         false,
         false,
         {},
         {}},
        {"ANSI list read as wide",
         header(h, 0, 0, 0, 1) + ansi({"AB"}),
         false,
         {},
         false,
         false,
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DropBlock> b = read(c.block);
        // Fatal on a mismatch, so the checks below never read from an empty optional. A block
        // refused as expected has nothing more to compare.
        ASSERT_EQ(b.has_value(), c.ok);
        if (!b) continue;
        EXPECT_EQ(b->point, c.point);
        EXPECT_EQ(b->non_client, c.non_client);
        EXPECT_EQ(b->wide, c.wide);
        EXPECT_EQ(b->names, c.names);
        EXPECT_EQ(b->wide_names, c.wide_names);
    }
    // A null pointer is refused even when the size given with it is large enough for a header.
    EXPECT_FALSE(read_drop_block(nullptr, 100));
}

TEST(DropBlock, LargeBlocks) {
    // One name of a megabyte, as long as the block allows.
    const std::string long_name(1 << 20, 'a');
    const std::optional<DropBlock> one =
        read(header(drop_header_size, 0, 0, 0, 0) + ansi({long_name}));
    ASSERT_TRUE(one);
    ASSERT_EQ(one->names.size(), 1u);
    EXPECT_EQ(one->names[0].size(), long_name.size());

    // The same without its final NUL runs into the end and is no drop.
    Bytes cut = header(drop_header_size, 0, 0, 0, 1) + wide({std::u16string(1 << 19, u'b')});
    // Two bytes are one wide unit. The name's own NUL stays and the empty name that closes the
    // list is gone.
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(read(cut));
}

}  // namespace
}  // namespace vimbrel
