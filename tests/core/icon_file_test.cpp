#include "common/icon_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/core/icon_fixtures.h"

namespace vimbrel {
namespace {

using iconfix::Bytes;
using iconfix::Entry;
using iconfix::Group;

constexpr IconWant want32{32, 32};

// ------------------------------------------------------------ image choice

struct PickCase {
    const char* what;
    std::vector<IconEntry> entries;
    IconWant want;
    int chosen;
};

// The answers of the platform's own choice, measured under Wine.
const PickCase pick_cases[] = {
    {"a library's usual group: 32 by 32 at the screen's 32 bits",
     {{16, 16, 4},
      {16, 16, 8},
      {16, 16, 32},
      {32, 32, 4},
      {32, 32, 8},
      {32, 32, 32},
      {48, 48, 32},
      {0, 0, 32}},
     want32,
     5},
    {"the same order reversed",
     {{0, 0, 32}, {48, 48, 32}, {32, 32, 32}, {32, 32, 8}, {32, 32, 4}},
     want32,
     2},
    {"equal images: the first", {{32, 32, 1}, {32, 32, 1}, {32, 32, 1}}, want32, 0},
    {"24 bits is nearer 32 than 8 is", {{32, 32, 8}, {32, 32, 24}}, want32, 1},
    {"a 256-colour screen takes the 8-bit image",
     {{32, 32, 4}, {32, 32, 8}, {32, 32, 32}},
     {32, 8},
     1},
    {"bit count 0 (old icon files) counts as 0", {{32, 32, 0}, {32, 32, 4}}, want32, 1},
    {"no 32: 16 and 48 are as near; the first", {{48, 48, 32}, {16, 16, 32}}, want32, 0},
    {"nearest size before depth", {{48, 48, 32}, {24, 24, 4}}, want32, 1},
    {"0 by 0 means 256", {{0, 0, 32}, {64, 64, 4}}, want32, 1},
    {"a zero height alone is 0", {{33, 0, 16}, {64, 64, 0}}, want32, 0},
    {"width and height differences both count", {{32, 40, 4}, {36, 36, 4}}, want32, 0},
    {"none", {}, want32, -1},
};

TEST(IconFile, PicksTheImageThePlatformPicks) {
    for (const PickCase& c : pick_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_icon_entry(c.entries, c.want), c.chosen);
    }
}

Bytes group_dir(std::uint32_t reserved, std::uint32_t type, std::uint32_t count,
                std::size_t entries_present) {
    Bytes b;
    iconfix::put16(b, reserved);
    iconfix::put16(b, type);
    iconfix::put16(b, count);
    for (std::size_t i = 0; i < entries_present; ++i) {
        iconfix::put_entry_head(b, {i == 0 ? 16 : 32, i == 0 ? 16 : 32, 32, {}});
        iconfix::put16(b, static_cast<std::uint32_t>(70 + i));
    }
    return b;
}

TEST(IconFile, GroupDirectoryHeaderAsThePlatformReadsIt) {
    const struct {
        const char* what;
        Bytes group;
        int id;
    } cases[] = {
        {"icon group", group_dir(0, 1, 2, 2), 71},
        {"type 2 is read too", group_dir(0, 2, 2, 2), 71},
        {"type 0 picks nothing", group_dir(0, 0, 2, 2), -1},
        {"reserved word set picks nothing", group_dir(1, 1, 2, 2), -1},
        {"no entries", group_dir(0, 1, 0, 0), -1},
        {"more entries counted than held", group_dir(0, 1, 3, 2), -1},
        {"cut inside the header", Bytes{0, 0, 1}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_group_icon_id(c.group, want32), c.id);
    }
}

// ------------------------------------------------------------ finding icons

// Images told apart by their colour.
Bytes marked(std::uint32_t colour, int size = 32, int bits = 4) {
    return iconfix::solid_image(colour, size, bits);
}

Group group(std::string name, std::uint32_t id, std::uint32_t colour) {
    return {std::move(name), id, {{16, 16, 4, marked(0x111111, 16)}, {32, 32, 4, marked(colour)}}};
}

// Named groups first, then numbers ascending, as a linker stores them.
const std::vector<Group> program_groups = {group("MAINICON", 0, 0xAA0000), group("", 1, 0x00BB00),
                                           group("", 5, 0x0000CC)};
// A 16-bit resource table keeps its own order.
const std::vector<Group> ne_groups = {group("", 5, 0x0000CC), group("MAINICON", 0, 0xAA0000),
                                      group("", 1, 0x00BB00)};

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct FindCase {
    const char* what;
    Bytes file;
    int index;
    IconStatus status;
    Bytes image;  // Found: the image expected
};

std::vector<FindCase> find_cases() {
    const Bytes ico = iconfix::icon_file({{16, 16, 4, marked(0x010101, 16)},
                                          {32, 32, 4, marked(0x020202)},
                                          {48, 48, 4, marked(0x030303, 48)}});
    Bytes no_resources = iconfix::pe_file(false, {});
    // The resource directory entry emptied: the program has no resources.
    no_resources[0x40 + 24 + 96 + 16] = 0;
    no_resources[0x40 + 24 + 96 + 17] = 0;
    // Other new headers: the same bytes behind another signature.
    Bytes le = iconfix::ne_file(ne_groups), lx = le, garbage = le;
    le[0x41] = 'E';
    le[0x40] = 'L';
    lx[0x40] = 'L';
    lx[0x41] = 'X';
    garbage[0x40] = 0xF3;
    Bytes ne_no_table = iconfix::ne_file(ne_groups);
    // The resource table no longer comes before the resident names.
    ne_no_table[0x40 + 0x26] = ne_no_table[0x40 + 0x24];
    ne_no_table[0x40 + 0x27] = ne_no_table[0x40 + 0x25];
    std::vector<FindCase> cases = {
        {"icon file: its one icon", ico, 0, IconStatus::Found, marked(0x020202)},
        {"icon file: no second icon", ico, 1, IconStatus::None, {}},
        {"cursor file", iconfix::icon_file({{32, 32, 4, marked(1)}}, 2), 0, IconStatus::None, {}},
        {"icon file without images", iconfix::icon_file({}), 0, IconStatus::None, {}},
        {"text file", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}, 0, IconStatus::None, {}},
        {"empty file", Bytes{}, 0, IconStatus::None, {}},
        {"DOS program without a header after its stub",
         Bytes{'M', 'Z', 0x90, 0, 1, 2, 3},
         0,
         IconStatus::None,
         {}},
        {"LE program", le, 0, IconStatus::None, {}},
        {"LX program", lx, 0, IconStatus::None, {}},
        {"MZ file with some other header", garbage, 0, IconStatus::None, {}},
        {"16-bit program whose resource table is empty", ne_no_table, 0, IconStatus::None, {}},
        {"program without resources", no_resources, 0, IconStatus::None, {}},
        {"program without icons", iconfix::pe_file(false, {}), 0, IconStatus::None, {}},
        {"negative index", ico, -1, IconStatus::None, {}},
    };
    for (bool plus : {false, true}) {
        const Bytes pe = iconfix::pe_file(plus, program_groups);
        const char* const names[] = {"named group first", "then number 1", "then number 5"};
        const std::uint32_t colours[] = {0xAA0000, 0x00BB00, 0x0000CC};
        for (int i = 0; i < 3; ++i)
            cases.push_back({names[i], pe, i, IconStatus::Found, marked(colours[i])});
        cases.push_back({"past the last group", pe, 3, IconStatus::None, {}});
    }
    // A 16-bit program counts its groups in table order, whatever their
    // names or numbers; its images are padded to whole alignment units.
    for (unsigned shift : {0u, 4u, 9u}) {
        const Bytes ne = iconfix::ne_file(ne_groups, shift);
        const char* const names[] = {"16-bit: first group in the table", "16-bit: the named one",
                                     "16-bit: the last one"};
        const std::uint32_t colours[] = {0x0000CC, 0xAA0000, 0x00BB00};
        for (int i = 0; i < 3; ++i) {
            Bytes image = marked(colours[i]);
            image.resize((image.size() + (1u << shift) - 1) >> shift << shift, 0);
            cases.push_back({names[i], ne, i, IconStatus::Found, image});
        }
        cases.push_back({"16-bit: past the last group", ne, 3, IconStatus::None, {}});
    }
    // The group points at an icon the program does not hold.
    Bytes dangling = iconfix::pe_file(false, {group("", 1, 0x123456)});
    for (std::size_t i = 0; i + 14 <= dangling.size(); ++i)
        if (dangling[i] == 32 && dangling[i + 1] == 32 && dangling[i + 12] == 2 &&
            dangling[i + 13] == 0)
            dangling[i + 12] = 9;
    cases.push_back({"group naming a missing image", dangling, 0, IconStatus::None, {}});
    // A PNG image stands in the group: the platform decodes it.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    cases.push_back({"PNG image found as it is", iconfix::icon_file({{32, 32, 32, png}}), 0,
                     IconStatus::Found, png});
    return cases;
}

TEST(IconFile, FindsIconNumberIOfAFile) {
    for (const FindCase& c : find_cases()) {
        SCOPED_TRACE(c.what);
        const IconPick pick = find_file_icon(read_from_memory(c.file), c.index, want32);
        EXPECT_EQ(pick.status, c.status);
        if (c.status == IconStatus::Found) {
            EXPECT_EQ(pick.image, c.image);
        }
    }
}

TEST(IconFile, TheProgramsOwnIconFilesAreRead) {
    for (const char* name : {"about", "main", "config", "document", "program", "dos"}) {
        SCOPED_TRACE(name);
        const Bytes file =
            read_file(std::string(VIMBREL_SOURCE_DIR) + "/resources/vimbrel/" + name + ".ico");
        ASSERT_FALSE(file.empty());
        const IconPick pick = find_file_icon(read_from_memory(file), 0, want32);
        ASSERT_EQ(pick.status, IconStatus::Found);
        std::vector<std::uint32_t> pixels(40 * 40, 0xC0C0C0);
        EXPECT_EQ(draw_icon_image(pick.image, want32, pixels.data(), 40, 40, 4, 4),
                  IconStatus::Found);
        // The frame around the image is untouched.
        for (int i = 0; i < 40; ++i) {
            EXPECT_EQ(pixels[i], 0xC0C0C0u);
            EXPECT_EQ(pixels[39 * 40 + i], 0xC0C0C0u);
        }
    }
}

// Every cut and many damaged bytes of a program: never a read outside the
// file (the sanitizers watch), and a cut file gives no image or the whole
// right one.
TEST(IconFile, DamagedFilesGiveNoImageAndNoFault) {
    const struct {
        Bytes whole;
        int index;
    } files[] = {{iconfix::pe_file(true, program_groups), 1},
                 {iconfix::icon_file({{32, 32, 4, marked(0x00BB00)}}), 0},
                 {iconfix::ne_file(ne_groups), 2}};
    const Bytes right = marked(0x00BB00);
    for (const auto& [whole, index] : files) {
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            const IconPick pick = find_file_icon(read_from_memory(part), index, want32);
            if (pick.status == IconStatus::Found) {
                // A 16-bit program's image may carry its padding.
                ASSERT_GE(pick.image.size(), right.size()) << "cut at " << cut;
                EXPECT_TRUE(std::equal(right.begin(), right.end(), pick.image.begin()))
                    << "cut at " << cut;
            } else {
                EXPECT_EQ(pick.status, IconStatus::None) << "cut at " << cut;
            }
        }
        std::uint32_t seed = 12345;
        for (int round = 0; round < 1000; ++round) {
            Bytes damaged = whole;
            for (int i = 0; i < 4; ++i) {
                seed = seed * 1103515245 + 12345;
                damaged[(seed >> 8) % damaged.size()] = static_cast<std::uint8_t>(seed >> 24);
            }
            for (int index = 0; index < 3; ++index) {
                const IconPick pick = find_file_icon(read_from_memory(damaged), index, want32);
                std::vector<std::uint32_t> pixels(40 * 40, 0);
                if (pick.status == IconStatus::Found) {
                    draw_icon_image(pick.image, want32, pixels.data(), 40, 40, 4, 4);
                    platform_may_read_image(pick.image);
                }
            }
        }
    }
}

// Files whose tables point outside them: no image (the sanitizers watch
// every read), or, where the reader still finds the image whole, an image
// that draws and that the platform may be given.
TEST(IconFile, FilesThatCrashThePlatformsReadersGiveNoImage) {
    const Bytes right = marked(0x00BB00);
    for (const iconfix::Damaged& d : iconfix::damaged_files()) {
        SCOPED_TRACE(d.what);
        const IconPick pick = find_file_icon(read_from_memory(d.file), 0, want32);
        ASSERT_EQ(pick.status, d.found ? IconStatus::Found : IconStatus::None);
        if (d.found) {
            EXPECT_TRUE(std::equal(right.begin(), right.end(), pick.image.begin()));
            EXPECT_TRUE(platform_may_read_image(pick.image));
            std::vector<std::uint32_t> pixels(32 * 32, 0);
            EXPECT_EQ(draw_icon_image(pick.image, want32, pixels.data(), 32, 32, 0, 0),
                      IconStatus::Found);
            EXPECT_EQ(pixels[0], d.colour);
        }
        // The other sizes, depths and icons of the same file.
        for (IconWant want : {IconWant{16, 32}, IconWant{48, 8}, IconWant{32, 16}})
            for (int index = 0; index < 3; ++index) {
                const IconPick other = find_file_icon(read_from_memory(d.file), index, want);
                if (other.status == IconStatus::Found) platform_may_read_image(other.image);
            }
    }
}

// ------------------------------------------------------------ the platform's share

struct TakeCase {
    const char* what;
    Bytes image;
    bool may;
};

std::vector<TakeCase> take_cases() {
    using iconfix::image;
    const Bytes four = marked(0x102030);
    const Bytes rgba = marked(0x80102030, 32, 32);
    const Bytes png = iconfix::png_image(32, 32, 0x80FF0000);
    struct Good {
        const char* what;
        Bytes image;
    };
    const std::vector<Good> good = {
        {"1 bit", image(32, 1, {0, 0xFFFFFF}, [](int x, int) { return x & 1u; })},
        {"4 bits", four},
        {"4 bits, 7 colours",
         image(32, 4, std::vector<std::uint32_t>(7, 0x10), [](int, int) { return 6u; })},
        {"8 bits", marked(0x102030, 32, 8)},
        {"16 bits", image(32, 16, {}, [](int, int) { return 0x7FFFu; })},
        {"24 bits", marked(0x102030, 32, 24)},
        {"32 bits", rgba},
        {"16 by 16", marked(1, 16)},
        {"48 by 48, 32 bits", marked(0x80102030, 48, 32)},
        {"256 by 256, 32 bits", marked(0x80102030, 256, 32)},
        {"1 by 1", image(1, 4, std::vector<std::uint32_t>(16, 0), [](int, int) { return 0u; })},
        {"core header", iconfix::with_core_header(four)},
        {"core header, 24 bits", iconfix::with_core_header(marked(0x102030, 32, 24))},
        {"version 4 header", iconfix::with_header_size(four, 108)},
        {"version 5 header", iconfix::with_header_size(rgba, 124)},
        {"bit fields after the header", iconfix::with_bit_fields(rgba)},
        {"bit fields, 16 bits",
         iconfix::with_bit_fields(image(32, 16, {}, [](int, int) { return 0x1234u; }))},
        {"bit fields in a version 5 header",
         iconfix::with_bit_fields(iconfix::with_header_size(rgba, 124))},
        {"trailing bytes",
         [&] {
             Bytes b = four;
             b.resize(b.size() + 100, 0xEE);
             return b;
         }()},
        {"PNG", png},
        {"PNG of 256 by 256", iconfix::png_image(256, 256, 0xFF00FF00)},
    };
    std::vector<TakeCase> cases;
    for (const Good& g : good) {
        cases.push_back({g.what, g.image, true});
        // Every image the platform may take is refused one byte short.
        Bytes cut = g.image;
        cut.pop_back();
        if (g.what != std::string("trailing bytes")) cases.push_back({g.what, cut, false});
    }
    auto changed = [](Bytes b, std::size_t at, std::uint32_t v, int width = 4) {
        for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    // The PNG header's fields lie behind the signature, the chunk's length
    // and its type: width at 16, height at 20, then depth, colour type,
    // compression, filter and interlace.
    auto png_changed = [&](std::size_t at, std::uint8_t v) {
        Bytes b = png;
        b[at] = v;
        return b;
    };
    Bytes png_no_end = png;
    png_no_end.resize(png.size() - 12);
    Bytes png_no_header = png;
    png_no_header[12] = 'J';
    const std::vector<TakeCase> bad = {
        {"nothing", {}, false},
        {"a few bytes", {40, 0, 0}, false},
        {"header size 64", changed(four, 0, 64), false},
        {"header size past the bytes", changed(Bytes(four.begin(), four.begin() + 60), 0, 108),
         false},
        {"width 0", changed(four, 4, 0), false},
        {"width 257", changed(marked(1, 256, 32), 4, 257), false},
        {"negative width", changed(four, 4, static_cast<std::uint32_t>(-32)), false},
        {"height 0", changed(four, 8, 0), false},
        {"odd height", changed(four, 8, 63), false},
        {"top-down rows", changed(four, 8, static_cast<std::uint32_t>(-64)), false},
        {"height 1026", changed(four, 8, 1026), false},
        {"two planes", changed(four, 12, 2, 2), false},
        {"2 bits", changed(four, 14, 2, 2), false},
        {"64 bits", changed(four, 14, 64, 2), false},
        {"run-length compression", changed(marked(1, 32, 8), 16, 1), false},
        {"bit fields with 24 bits", changed(marked(1, 32, 24), 16, 3), false},
        {"bit fields without room for the masks", changed(rgba, 16, 3), false},
        {"17 colours for 4 bits", changed(four, 32, 17), false},
        {"colours for 24 bits", changed(marked(1, 32, 24), 32, 2), false},
        {"core header with 32 bits", changed(iconfix::with_core_header(four), 10, 32, 2), false},
        {"huge colour count", changed(four, 32, 0xFFFFFFFF), false},
        {"PNG signature alone", Bytes(png.begin(), png.begin() + 8), false},
        {"PNG without its end chunk", png_no_end, false},
        {"PNG whose first chunk is no header", png_no_header, false},
        {"PNG of width 0", png_changed(16 + 3, 0), false},
        {"PNG 257 high",
         [&] {
             Bytes b = png;
             b[22] = 1;
             b[23] = 1;
             return b;
         }(),
         false},
        {"PNG, 8-bit RGBA with depth 4", png_changed(24, 4), false},
        {"PNG, colour type 5", png_changed(25, 5), false},
        {"PNG, compression 1", png_changed(26, 1), false},
        {"PNG, interlace 2", png_changed(28, 2), false},
        {"PNG, a chunk length past the bytes",
         [&] {
             Bytes b = png;
             b[33] = 0x7F;
             return b;
         }(),
         false},
    };
    cases.insert(cases.end(), bad.begin(), bad.end());
    return cases;
}

TEST(IconFile, PlatformIsGivenOnlyWholeImages) {
    for (const TakeCase& c : take_cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform_may_read_image(c.image), c.may) << c.image.size() << " bytes";
    }
}

// ------------------------------------------------------------ drawing

constexpr std::uint32_t grey = 0xC0C0C0;

struct DrawCase {
    const char* what;
    Bytes image;
    std::uint32_t background;
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> expected;  // (x, y) -> pixel
};

std::vector<DrawCase> draw_cases() {
    const std::vector<std::uint32_t> black_white = {0x000000, 0xFFFFFF};
    // 1 bit: white opaque, transparent, and inverted (mask 1, colour white).
    const Bytes mono = iconfix::image(
        32, 1, black_white, [](int x, int) { return x == 0 || x == 2 ? 1u : 0u; },
        [](int x, int) { return x >= 1; });
    std::vector<std::uint32_t> sixteen(16, 0);
    sixteen[5] = 0x123456;
    sixteen[10] = 0xABCDEF;
    // 4 bits: the high nibble is the left pixel.
    const Bytes four = iconfix::image(32, 4, sixteen, [](int x, int) { return x % 2 ? 10u : 5u; });
    std::vector<std::uint32_t> many(256, 0);
    many[200] = 0x00FF7F;
    const Bytes eight = iconfix::image(
        32, 8, many, [](int x, int y) { return x == 3 && y == 30 ? 200u : 0u; },
        [](int x, int y) { return !(x == 3 && y == 30); });
    // Rows bottom-up in the file: y counted from the top here.
    const Bytes rgb =
        iconfix::image(32, 24, {}, [](int, int y) { return y == 0 ? 0x0000FFu : 0x00FF00u; });
    // 32 bits without any alpha: mask and XOR like the others.
    const Bytes no_alpha = iconfix::image(
        32, 32, {}, [](int, int) { return 0x00101010u; }, [](int x, int) { return x == 1; });
    // One pixel with alpha makes the whole image blended; the mask is not
    // used then.
    const Bytes alpha = iconfix::image(
        32, 32, {},
        [](int x, int) {
            switch (x) {
            case 0:
                return 0xFFFF0000u;  // opaque red
            case 1:
                return 0x00FFFFFFu;  // alpha 0: the background stays
            case 2:
                return 0x80FFFFFFu;  // half white
            case 3:
                return 0x01FEFEFEu;  // nearly clear
            default:
                return 0x00000000u;
            }
        },
        [](int x, int) { return x == 0; });
    return {
        {"1 bit", mono, grey, {{{0, 0}, 0xFFFFFF}, {{1, 0}, grey}, {{2, 5}, 0x3F3F3F}}},
        {"4 bits", four, grey, {{{0, 0}, 0x123456}, {{1, 0}, 0xABCDEF}, {{31, 31}, 0xABCDEF}}},
        {"8 bits", eight, 0x808080, {{{3, 30}, 0x00FF7F}, {{4, 30}, 0x808080}}},
        {"24 bits, rows bottom-up", rgb, grey, {{{5, 0}, 0x0000FF}, {{5, 1}, 0x00FF00}}},
        {"32 bits without alpha", no_alpha, grey, {{{0, 0}, 0x101010}, {{1, 0}, 0xD0D0D0}}},
        // (255*128+127)/255 + (192*127+127)/255 = 128 + 96 = 224, and
        // (254*1+127)/255 + (192*254+127)/255 = 1 + 191 = 192.
        {"32 bits with alpha",
         alpha,
         grey,
         {{{0, 0}, 0xFF0000},
          {{1, 0}, grey},
          {{2, 0}, 0xE0E0E0},
          {{3, 0}, 0xC0C0C0},
          {{4, 0}, grey}}},
        {"blend onto white", alpha, 0xFFFFFF, {{{2, 0}, 0xFFFFFF}, {{3, 0}, 0xFFFFFF}}},
        {"blend onto black", alpha, 0x000000, {{{2, 0}, 0x808080}, {{3, 0}, 0x010101}}},
    };
}

TEST(IconFile, DrawsAsThePlatformsDrawIcon) {
    for (const DrawCase& c : draw_cases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pixels(32 * 32, c.background);
        ASSERT_EQ(draw_icon_image(c.image, want32, pixels.data(), 32, 32, 0, 0), IconStatus::Found);
        for (const auto& [at, colour] : c.expected)
            EXPECT_EQ(pixels[at.second * 32 + at.first], colour)
                << "at (" << at.first << "," << at.second << ")";
    }
}

TEST(IconFile, DrawingIsClippedToThePicture) {
    const Bytes image = marked(0x445566);
    std::vector<std::uint32_t> pixels(10 * 10 + 10, 0);  // 10 guard pixels after the picture
    ASSERT_EQ(draw_icon_image(image, want32, pixels.data(), 10, 10, -28, 5), IconStatus::Found);
    EXPECT_EQ(pixels[5 * 10 + 3], 0x445566u);
    EXPECT_EQ(pixels[5 * 10 + 4], 0u);
    EXPECT_EQ(pixels[4 * 10 + 0], 0u);
    for (int i = 100; i < 110; ++i) EXPECT_EQ(pixels[i], 0u);
}

TEST(IconFile, FormsLeftToThePlatformDrawNothing) {
    Bytes top_down = marked(1);
    iconfix::set32(top_down, 8, static_cast<std::uint32_t>(-64));
    Bytes bitfields = marked(1, 32, 32);
    iconfix::set32(bitfields, 16, 3);
    Bytes core_header = marked(1);
    iconfix::set32(core_header, 0, 12);
    Bytes v5_header = marked(1);
    iconfix::set32(v5_header, 0, 124);
    Bytes two_planes = marked(1);
    two_planes[12] = 2;
    Bytes short_palette = iconfix::image(32, 4, {0, 0x102030}, [](int, int) { return 2u; });
    Bytes truncated = marked(1);
    truncated.resize(truncated.size() - 1);
    Bytes palette_with_24 = marked(0x10, 32, 24);
    iconfix::set32(palette_with_24, 32, 2);
    const struct {
        const char* what;
        Bytes image;
    } cases[] = {
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}},
        {"16 by 16: the platform stretches it", marked(1, 16)},
        {"48 by 48", marked(1, 48)},
        {"16 bits", iconfix::image(32, 16, {}, [](int, int) { return 0x7FFFu; })},
        {"top-down rows", top_down},
        {"bit fields", bitfields},
        {"old core header", core_header},
        {"version 5 header", v5_header},
        {"two planes", two_planes},
        {"an index past the colours", short_palette},
        {"image bits cut short", truncated},
        {"colours before 24-bit pixels", palette_with_24},
        {"a few bytes", {40, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> pixels(32 * 32, grey);
        EXPECT_EQ(draw_icon_image(c.image, want32, pixels.data(), 32, 32, 0, 0),
                  IconStatus::Unknown);
        EXPECT_EQ(pixels, std::vector<std::uint32_t>(32 * 32, grey));
    }
}

}  // namespace
}  // namespace vimbrel
