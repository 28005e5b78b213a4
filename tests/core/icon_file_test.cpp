/*
 * Checks the path an icon takes from the bytes of a file to pixels: found by number in an icon
 * file, a 16-bit program or a PE program, picked by size and depth, judged fit or unfit for the
 * platform, then drawn, clipped and stretched. The files and images are built in memory by the
 * fixtures, and their colours say which image came out, so a wrong pick shows up as a wrong
 * picture. Most tests walk a table whose text is put in the trace; the larger tables come from
 * functions, and find_cases serves two tests. The PNG tests rest on the bitmap tests, since a PNG
 * image is compared with a bitmap of the same picture. The zlib inflater is tested by itself
 * before them.
 */
#include "common/icon_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/inflate.h"
#include "tests/core/icon_fixtures.h"

namespace vimbrel {
namespace {

using iconfix::Bytes;
using iconfix::Entry;
using iconfix::Group;

// Size first, then the screen's bits per pixel: 32 by 32 at 32 bits. The cases for a 256-colour
// screen use {32, 8} instead.
constexpr IconWant want32{32, 32};

// ------------------------------------------------------------ image choice

struct PickCase {
    // Goes into the trace, so that a failure names its row of the table.
    const char* what;
    std::vector<IconEntry> entries;
    IconWant want;
    // Index into entries, or -1 when there is nothing to pick from. An index, unlike a copy of the
    // entry, tells equal images apart, as the case with three equal ones needs.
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

// Each row pins one rule of the choice. Size weighs before depth: with 48 by 48 at 32 bits against
// 24 by 24 at 4 bits the distances are 16 and 8, so the second wins despite its 4 bits. Depth
// decides only between images equally near in size, and the first entry wins when both are equal.
TEST(IconFile, PicksTheImageThePlatformPicks) {
    for (const PickCase& c : pick_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pick_icon_entry(c.entries, c.want), c.chosen);
    }
}

// The count written in the header and the number of entries that follow are separate parameters,
// so that a directory can claim more than it holds. Entry 0 is 16 by 16 and the later ones are 32
// by 32, with the ids 70, 71 and so on.
Bytes group_dir(std::uint32_t reserved, std::uint32_t type, std::uint32_t count,
                std::size_t entries_present) {
    Bytes b;
    iconfix::put16(b, reserved);
    iconfix::put16(b, type);
    iconfix::put16(b, count);
    for (std::size_t i = 0; i < entries_present; ++i) {
        iconfix::put_entry_head(b, {i == 0 ? 16 : 32, i == 0 ? 16 : 32, 32, {}});
        // The id closes the entry as a 16-bit word. With two entries and a wish for 32 by 32 the
        // pick is entry 1, so 71 is the answer of an accepted directory.
        iconfix::put16(b, static_cast<std::uint32_t>(70 + i));
    }
    return b;
}

// A refused directory gives -1 as its id. Three entries counted with two held give -1 although
// entry 1 would fit: a directory cut short is refused as a whole and not read as far as it goes.
// The last row has 5 bytes, one less than the three header words need.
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
    // The defaults make the 32 by 32 image of 4 bits that want32 picks out of the groups below.
    return iconfix::solid_image(colour, size, bits);
}

// Both images are 4 bits deep, so for want32 the size decides and the 32 by 32 one is taken. It
// carries the group's own colour, while the small one is 0x111111 in every group: a pick of the
// wrong size can't pass for a pick from the right group. An empty name means the group goes by its
// number.
Group group(std::string name, std::uint32_t id, std::uint32_t colour) {
    return {std::move(name), id, {{16, 16, 4, marked(0x111111, 16)}, {32, 32, 4, marked(colour)}}};
}

// Named groups first, then numbers ascending, as a linker stores them.
const std::vector<Group> program_groups = {group("MAINICON", 0, 0xAA0000), group("", 1, 0x00BB00),
                                           group("", 5, 0x0000CC)};
// A 16-bit resource table keeps its own order.
const std::vector<Group> ne_groups = {group("", 5, 0x0000CC), group("MAINICON", 0, 0xAA0000),
                                      group("", 1, 0x00BB00)};

// A file that can't be opened gives no bytes and no error, so a caller has to check for an empty
// result before it trusts what the later steps say.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One question to the finder: icon number `index`, counted from 0, of the file whose bytes are
// `file`, at want32. `image` is left empty where nothing is to be found and is not compared then.
struct FindCase {
    const char* what;
    Bytes file;
    int index;
    IconStatus status;
    Bytes image;  // Found: the image expected
};

// Built anew at each call, since many rows are made by patching a whole file. The rows are used
// for finding alone and for finding together with counting, so a new row is covered by both tests.
std::vector<FindCase> find_cases() {
    // Three sizes of equal depth in three colours. The middle one is the exact size for want32, so
    // 0x020202 shows that the finder chose by size and took neither the first nor the last.
    // However many images an icon file has, it counts as one icon, which is why index 1 finds
    // nothing.
    const Bytes ico = iconfix::icon_file({{16, 16, 4, marked(0x010101, 16)},
                                          {32, 32, 4, marked(0x020202)},
                                          {48, 48, 4, marked(0x030303, 48)}});
    // The offset is a sum: the new header at 0x40, 24 bytes of signature and file header, 96 bytes
    // of the PE32 optional header before its data directories, and 16 for the two directories of 8
    // bytes before the resource one. That is byte 200. The 96 holds only for the 32-bit form; in
    // PE32+ the directories begin at 112.
    Bytes no_resources = iconfix::pe_file(false, {});
    // The resource directory entry emptied: the program has no resources.
    no_resources[0x40 + 24 + 96 + 16] = 0;
    // Second byte of the directory's address, which is stored low byte first. Clearing two bytes
    // empties the address as long as it lies below 65536.
    no_resources[0x40 + 24 + 96 + 17] = 0;
    // Other new headers: the same bytes behind another signature.
    Bytes le = iconfix::ne_file(ne_groups), lx = le, garbage = le;
    // The signature at 0x40 is the letters N and E. These patches turn it into LE and LX, and the
    // third copy gets a first byte that belongs to no known header. All else stays a good 16-bit
    // program with icons, so only the signature can be the reason for finding nothing.
    le[0x41] = 'E';
    le[0x40] = 'L';
    lx[0x40] = 'L';
    lx[0x41] = 'X';
    garbage[0x40] = 0xF3;
    // In the 16-bit header the word at 0x24 is the offset of the resource table and the word at
    // 0x26 that of the resident names behind it. Making the two equal leaves the table no room,
    // which is how such a program says that it has no resources.
    Bytes ne_no_table = iconfix::ne_file(ne_groups);
    // The resource table no longer comes before the resident names.
    ne_no_table[0x40 + 0x26] = ne_no_table[0x40 + 0x24];
    // The high byte of the same word; both bytes have to be copied for the offsets to be equal.
    ne_no_table[0x40 + 0x27] = ne_no_table[0x40 + 0x25];
    // The rows that don't depend on the kind of program. Those that find nothing expect None
    // throughout, whether the file is foreign, empty or merely without icons; callers get no
    // separate status for a file that isn't understood.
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
    // Both PE forms hold the same groups, so the same three answers are expected: index 0 is the
    // named group, 1 and 2 are the groups numbered 1 and 5. The index counts places in the
    // directory and is not the group's number.
    for (bool plus : {false, true}) {
        const Bytes pe = iconfix::pe_file(plus, program_groups);
        const char* const names[] = {"named group first", "then number 1", "then number 5"};
        const std::uint32_t colours[] = {0xAA0000, 0x00BB00, 0x0000CC};
        for (int i = 0; i < 3; ++i)
            cases.push_back({names[i], pe, i, IconStatus::Found, marked(colours[i])});
        // Three groups take the indexes 0 to 2, so 3 is the first one past the end.
        cases.push_back({"past the last group", pe, 3, IconStatus::None, {}});
    }
    // A 16-bit program counts its groups in table order, whatever their
    // names or numbers; its images are padded to whole alignment units.
    for (unsigned shift : {0u, 4u, 9u}) {
        // The shift gives the alignment unit as a power of two: 1, 16 and 512 bytes. File
        // positions and lengths in a 16-bit resource table are counted in these units.
        const Bytes ne = iconfix::ne_file(ne_groups, shift);
        const char* const names[] = {"16-bit: first group in the table", "16-bit: the named one",
                                     "16-bit: the last one"};
        // The colours of ne_groups in the order of the table: number 5, the named group, number 1.
        // Sorting them as a PE program does would give another order, and the test would fail.
        const std::uint32_t colours[] = {0x0000CC, 0xAA0000, 0x00BB00};
        for (int i = 0; i < 3; ++i) {
            Bytes image = marked(colours[i]);
            // Rounds the size up to a whole unit with zero bytes, because the table's length can't
            // express less than a unit. An image of 744 bytes stays 744 at shift 0, becomes 752 at
            // shift 4 and 1024 at shift 9.
            image.resize((image.size() + (1u << shift) - 1) >> shift << shift, 0);
            cases.push_back({names[i], ne, i, IconStatus::Found, image});
        }
        cases.push_back({"16-bit: past the last group", ne, 3, IconStatus::None, {}});
    }
    // The group points at an icon the program does not hold.
    Bytes dangling = iconfix::pe_file(false, {group("", 1, 0x123456)});
    // Looks for the group's entry by its content: width and height 32 in the first two bytes and
    // image id 2 in the word at 12. The entry is 14 bytes long, hence the bound, which keeps i +
    // 13 inside the file. The id becomes 9, which no image in the program has, while the group
    // itself stays readable.
    for (std::size_t i = 0; i + 14 <= dangling.size(); ++i)
        if (dangling[i] == 32 && dangling[i + 1] == 32 && dangling[i + 12] == 2 &&
            dangling[i + 13] == 0)
            dangling[i + 12] = 9;
    // The group exists and its entry can be picked, yet the answer is None: the finder reports an
    // icon only when it also has the image's bytes.
    cases.push_back({"group naming a missing image", dangling, 0, IconStatus::None, {}});
    // A PNG image stands in the group: the platform decodes it.
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
    // These 12 bytes end in the length of the first chunk and hold no picture. They are still
    // Found, since finding returns the bytes as stored; whether they make an image is settled
    // later, by platform_may_read_image and draw_icon_image.
    cases.push_back({"PNG image found as it is", iconfix::icon_file({{32, 32, 32, png}}), 0,
                     IconStatus::Found, png});
    return cases;
}

// The image is compared byte for byte, including the padding of the 16-bit rows, and only where
// one is expected.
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

// A preview's one look at a file (its icon count and the icon shown) gives
// what the count and the find give apart, and where the icon is found, from
// no more reads than the find alone makes: the count shares its reads.
TEST(IconFile, OneLookGivesTheCountAndTheIconOfOnePass) {
    // Three sources of files: the rows of the find test, the damaged files of the fixtures, and a
    // PE32+ program cut at every seventh byte. What matters here is that the two ways agree, so no
    // expected answer is stored beside the files.
    std::vector<std::pair<std::string, Bytes>> files;
    for (const FindCase& c : find_cases()) files.emplace_back(c.what, c.file);
    for (const iconfix::Damaged& d : iconfix::damaged_files()) files.emplace_back(d.what, d.file);
    const Bytes whole = iconfix::pe_file(true, program_groups);
    for (std::size_t cut = 0; cut < whole.size(); cut += 7)
        files.emplace_back("program cut at " + std::to_string(cut),
                           Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
    for (const auto& [what, file] : files) {
        SCOPED_TRACE(what);
        const IconFileCount count = count_file_icons(read_from_memory(file));
        // From one below the first icon to 3, which is past the last group of program_groups. The
        // container and the count have to come out the same for each index, also for those that
        // name no icon.
        for (int index = -1; index <= 3; ++index) {
            SCOPED_TRACE(index);
            int look_reads = 0, find_reads = 0;
            const ReadIconFile memory = read_from_memory(file);
            // Wraps the reader in one that counts its calls in n and passes them on unchanged.
            // Both lambdas hold references, to memory and to the counter, so the wrapped reader
            // may not outlive this round of the loop.
            auto counted = [&memory](int& n) -> ReadIconFile {
                return [&memory, &n](std::uint64_t at, std::size_t size, std::uint8_t* out) {
                    ++n;
                    return memory(at, size, out);
                };
            };
            const IconLook look = look_at_file_icon(counted(look_reads), index, want32);
            const IconPick find = find_file_icon(counted(find_reads), index, want32);
            EXPECT_EQ(look.count.container, count.container);
            EXPECT_EQ(look.count.count, count.count);
            // Inside the count, the look has to match the find in status and in bytes, also when a
            // damaged group gives no image. Outside it, the look has to say None.
            if (index >= 0 && index < count.count) {
                EXPECT_EQ(look.pick.status, find.status);
                EXPECT_EQ(look.pick.image, find.image);
                // A found icon's reads hold the count's; a damaged file may
                // take one read more for its count.
                if (find.status == IconStatus::Found) {
                    // Fails if the look begins to walk the file once for the count and again for
                    // the icon: the results would stay equal, but the number of reads would grow.
                    EXPECT_LE(look_reads, find_reads);
                }
            } else {
                EXPECT_EQ(look.pick.status, IconStatus::None);
            }
        }
    }
}

// Runs real files from the source tree through finding and drawing, so it needs VIMBREL_SOURCE_DIR
// to be defined by the build and the tree to be there when the test runs.
TEST(IconFile, TheProgramsOwnIconFilesAreRead) {
    for (const char* name : {"about", "main", "config", "document", "program", "dos"}) {
        SCOPED_TRACE(name);
        const Bytes file =
            read_file(std::string(VIMBREL_SOURCE_DIR) + "/resources/vimbrel/" + name + ".ico");
        // Stops here for a missing or misspelt file, which read_file returns as no bytes;
        // otherwise it would look like a failure of the finder.
        ASSERT_FALSE(file.empty());
        const IconPick pick = find_file_icon(read_from_memory(file), 0, want32);
        ASSERT_EQ(pick.status, IconStatus::Found);
        // A picture of 40 by 40 with the icon drawn at (4, 4). The icon covers rows and columns 4
        // to 35 and leaves a frame 4 pixels wide.
        std::vector<std::uint32_t> pixels(40 * 40, 0xC0C0C0);
        EXPECT_EQ(draw_icon_image(pick.image, want32, pixels.data(), 40, 40, 4, 4),
                  IconStatus::Found);
        // The frame around the image is untouched.
        for (int i = 0; i < 40; ++i) {
            // Row 0 here and row 39 below, at 40 pixels a row.
            EXPECT_EQ(pixels[i], 0xC0C0C0u);
            EXPECT_EQ(pixels[39 * 40 + i], 0xC0C0C0u);
        }
    }
}

// Every cut and many damaged bytes of a program: never a read outside the
// file (the sanitizers watch), and a cut file gives no image or the whole
// right one.
TEST(IconFile, DamagedFilesGiveNoImageAndNoFault) {
    // One file of each container, with the index at which its green image lies: place 1 in the PE
    // program, the single icon of the icon file, place 2 in the 16-bit program. As all three lead
    // to the same image, one `right` serves for them all.
    const struct {
        Bytes whole;
        int index;
    } files[] = {{iconfix::pe_file(true, program_groups), 1},
                 {iconfix::icon_file({{32, 32, 4, marked(0x00BB00)}}), 0},
                 {iconfix::ne_file(ne_groups), 2}};
    const Bytes right = marked(0x00BB00);
    for (const auto& [whole, index] : files) {
        // Every length from nothing to one byte short of the whole. A cut behind the wanted image
        // may still find it, so both answers are allowed, but an image must then be complete.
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
        // A fixed seed and a simple generator in place of a random source: each run damages the
        // same bytes, so a fault can be repeated. The 32-bit arithmetic wraps on purpose, which is
        // defined for unsigned numbers.
        std::uint32_t seed = 12345;
        for (int round = 0; round < 1000; ++round) {
            Bytes damaged = whole;
            for (int i = 0; i < 4; ++i) {
                seed = seed * 1103515245 + 12345;
                // The place comes from the bits above the lowest 8 and the new value from the top
                // 8 bits of the same number. Two of the four hits may fall on the same byte.
                damaged[(seed >> 8) % damaged.size()] = static_cast<std::uint8_t>(seed >> 24);
            }
            // Tries the first three icons, whatever index the file is listed with, because the
            // damage may have moved or uncovered others.
            for (int index = 0; index < 3; ++index) {
                const IconPick pick = find_file_icon(read_from_memory(damaged), index, want32);
                std::vector<std::uint32_t> pixels(40 * 40, 0);
                // There is no expected answer for damaged bytes. An image that is still found goes
                // through the drawing and the check as well, so that they too meet bad headers,
                // and their results are dropped.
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
    // The damaged files that are still readable hold this image, and `found` says which ones they
    // are.
    const Bytes right = marked(0x00BB00);
    for (const iconfix::Damaged& d : iconfix::damaged_files()) {
        SCOPED_TRACE(d.what);
        const IconPick pick = find_file_icon(read_from_memory(d.file), 0, want32);
        // An assertion that ends the test, since the lines below read the image.
        ASSERT_EQ(pick.status, d.found ? IconStatus::Found : IconStatus::None);
        if (d.found) {
            // Compares only the first bytes, as many as `right` has, so bytes behind the image
            // don't count.
            EXPECT_TRUE(std::equal(right.begin(), right.end(), pick.image.begin()));
            EXPECT_TRUE(platform_may_read_image(pick.image));
            std::vector<std::uint32_t> pixels(32 * 32, 0);
            EXPECT_EQ(draw_icon_image(pick.image, want32, pixels.data(), 32, 32, 0, 0),
                      IconStatus::Found);
            // The icon is drawn at (0, 0), so the first pixel of the picture is the image's top
            // left one.
            EXPECT_EQ(pixels[0], d.colour);
        }
        // The other sizes, depths and icons of the same file.
        for (IconWant want : {IconWant{16, 32}, IconWant{48, 8}, IconWant{32, 16}})
            for (int index = 0; index < 3; ++index) {
                // With other wishes the pick may land on another image or on none, so no answer is
                // checked. An image that is found is still handed to the check, which has to cope
                // with whatever it holds.
                const IconPick other = find_file_icon(read_from_memory(d.file), index, want);
                if (other.status == IconStatus::Found) platform_may_read_image(other.image);
            }
    }
}

// ------------------------------------------------------------ the platform's share

struct TakeCase {
    // One image and whether it may be handed to the platform's own reader.
    const char* what;
    Bytes image;
    bool may;
};

// Builds the accepted images first and derives refused ones from them, then adds images with one
// field changed. Since each bad image differs from a good one in one respect, the label names the
// reason for the refusal.
std::vector<TakeCase> take_cases() {
    using iconfix::image;
    // The bases for the changes below: 32 by 32 with 4 bits and a colour table, with 32 bits and
    // none, and a PNG image.
    const Bytes four = marked(0x102030);
    const Bytes rgba = marked(0x80102030, 32, 32);
    const Bytes png = iconfix::png_image(32, 32, 0x80FF0000);
    // Carries no answer of its own, because each of these yields an accepted row and, with one
    // exception, a refused one.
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
        {"PNG of 194 by 313", iconfix::png_image(194, 313, 0xFF00FF00)},
    };
    std::vector<TakeCase> cases;
    for (const Good& g : good) {
        cases.push_back({g.what, g.image, true});
        // Every image the platform may take is refused one byte short.
        Bytes cut = g.image;
        // One byte is enough: a bitmap then lacks the end of its mask, and a PNG image the end of
        // its last chunk.
        cut.pop_back();
        // The image with 100 extra bytes is left out, as it is still whole with 99 of them. The
        // comparison goes through std::string because two char pointers would be compared by
        // address and not by text.
        if (g.what != std::string("trailing bytes")) cases.push_back({g.what, cut, false});
    }
    // Writes v low byte first, as bitmap headers store their numbers, into a copy of the image.
    // The places used are those of the 40-byte header: its size at 0, width at 4, height at 8,
    // planes at 12, bits per pixel at 14, compression at 16 and colour count at 32. Planes and
    // bits are words, hence the width of 2 there.
    auto changed = [](Bytes b, std::size_t at, std::uint32_t v, int width = 4) {
        for (int i = 0; i < width; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        return b;
    };
    // The PNG header's fields lie behind the signature, the chunk's length
    // and its type: width at 16, height at 20, then depth, colour type,
    // compression, filter and interlace.
    auto png_changed = [&](std::size_t at, std::uint8_t v) {
        // Sets a single byte. PNG stores its numbers high byte first, so the low byte of the width
        // is at 16 + 3 and that of the height at 20 + 3.
        Bytes b = png;
        b[at] = v;
        return b;
    };
    Bytes png_no_end = png;
    // The end chunk holds no data: 4 bytes of length, 4 of type and 4 of check make the 12 that
    // are cut off.
    png_no_end.resize(png.size() - 12);
    Bytes png_no_header = png;
    // Changes the first letter of the first chunk's type, so the chunk is no longer IHDR although
    // its fields are intact.
    png_no_header[12] = 'J';
    // The height in an icon's bitmap header counts the rows of the colours and of the mask
    // together, so 32 rows are stored as 64. Hence 63 is refused as odd and -64 stands for rows
    // stored top-down, while 1026 would mean 513 rows. The colour counts are tested from the other
    // side: 17 is more than 4 bits can index.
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
        {"PNG 1025 high",
         [&] {
             Bytes b = png;
             // The bytes 22 and 23 are the low half of the height: 4 * 256 + 1 = 1025.
             b[22] = 4;
             b[23] = 1;
             return b;
         }(),
         false},
        {"PNG of 1024 by 1024: more pixels than an icon's",
         [&] {
             Bytes b = png;
             // Width and height both become 4 * 256 + 0 = 1024. The side alone is not the reason
             // for the refusal here, the number of pixels is.
             b[18] = b[22] = 4;
             b[19] = b[23] = 0;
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
             // Behind the 8 bytes of the signature and the 25 of the header chunk the next chunk
             // starts at 33, with the highest byte of its length. At 0x7F it claims about two
             // thousand million bytes, which also tests that adding the length to a position
             // doesn't overflow.
             b[33] = 0x7F;
             return b;
         }(),
         false},
    };
    cases.insert(cases.end(), bad.begin(), bad.end());
    return cases;
}

// The size of the image goes into the message because the whole image and the one cut by a byte
// share their label.
TEST(IconFile, PlatformIsGivenOnlyWholeImages) {
    for (const TakeCase& c : take_cases()) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform_may_read_image(c.image), c.may) << c.image.size() << " bytes";
    }
}

// ------------------------------------------------------------ drawing

constexpr std::uint32_t grey = 0xC0C0C0;

// `expected` lists only the pixels that tell something; the rest of the picture is not compared.
struct DrawCase {
    const char* what;
    Bytes image;
    std::uint32_t background;
    std::vector<std::pair<std::pair<int, int>, std::uint32_t>> expected;  // (x, y) -> pixel
};

// Where an image has no alpha, a pixel is made as the platform does it: the background is kept
// where the mask is set and cleared where it isn't, and the colour is then XORed in. So a masked
// black pixel leaves the background, and a masked white one inverts it.
std::vector<DrawCase> draw_cases() {
    // Columns 0 and 2 are white, and the mask is set from column 1 on. Column 0 is plain white,
    // column 1 leaves the grey, and column 2 gives 0xC0C0C0 XOR 0xFFFFFF = 0x3F3F3F.
    const std::vector<std::uint32_t> black_white = {0x000000, 0xFFFFFF};
    // 1 bit: white opaque, transparent, and inverted (mask 1, colour white).
    const Bytes mono = iconfix::image(
        32, 1, black_white, [](int x, int) { return x == 0 || x == 2 ? 1u : 0u; },
        [](int x, int) { return x >= 1; });
    std::vector<std::uint32_t> sixteen(16, 0);
    // Two entries with different colours, used in turn from left to right. Were the nibbles of a
    // byte read in the wrong order, 0x123456 and 0xABCDEF would change places.
    sixteen[5] = 0x123456;
    sixteen[10] = 0xABCDEF;
    // 4 bits: the high nibble is the left pixel.
    const Bytes four = iconfix::image(32, 4, sixteen, [](int x, int) { return x % 2 ? 10u : 5u; });
    std::vector<std::uint32_t> many(256, 0);
    // An index above 127, so a reader that takes the byte as signed goes wrong. Its only pixel
    // lies at (3, 30); with the rows upside down it would appear at (3, 1).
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
            // The mask is set for column 0 only, where the opaque red must still appear in full:
            // drawn with the mask it would be red XORed with the background. The colours are not
            // multiplied by their alpha in advance, as column 1 shows, where white with alpha 0
            // adds nothing.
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
    // Onto white, the half white pixel gives 128 + (255 * 127 + 127) / 255 = 128 + 127 = 255, so
    // rounding the two parts separately loses no brightness here. Onto black only the first part
    // remains: 128 is 0x80, and for the nearly clear pixel 1. In the image without alpha, the
    // masked column 1 gives 0xC0 XOR 0x10 = 0xD0.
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

// The pixel (x, y) is at y * 32 + x, counted from the top row of the picture, whatever the order
// of the rows in the file.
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

// At (-28, 5) the icon reaches over the left and the bottom edge of a 10 by 10 picture. Its
// columns 28 to 31 land on 0 to 3 and its rows 0 to 4 on 5 to 9.
TEST(IconFile, DrawingIsClippedToThePicture) {
    const Bytes image = marked(0x445566);
    std::vector<std::uint32_t> pixels(10 * 10 + 10, 0);  // 10 guard pixels after the picture
    ASSERT_EQ(draw_icon_image(image, want32, pixels.data(), 10, 10, -28, 5), IconStatus::Found);
    // The three pixels mark the corner of the visible part: (3, 5) is the last column drawn, (4,
    // 5) is right of the icon and (0, 4) above it. A write past the last row would show up in the
    // guard pixels.
    EXPECT_EQ(pixels[5 * 10 + 3], 0x445566u);
    EXPECT_EQ(pixels[5 * 10 + 4], 0u);
    EXPECT_EQ(pixels[4 * 10 + 0], 0u);
    for (int i = 100; i < 110; ++i) EXPECT_EQ(pixels[i], 0u);
}

// An image the reader does not draw leaves the picture as it was.
void expect_left_undrawn(const Bytes& image) {
    // The status has to be Unknown and not None: there is an image, but its form is left to the
    // platform. Comparing the whole picture also catches a reader that gives up halfway, after it
    // has drawn some rows.
    std::vector<std::uint32_t> pixels(32 * 32, grey);
    EXPECT_EQ(draw_icon_image(image, want32, pixels.data(), 32, 32, 0, 0), IconStatus::Unknown);
    EXPECT_EQ(pixels, std::vector<std::uint32_t>(32 * 32, grey));
}

// This is about drawing only. Some of these forms, 16 bits for one, are accepted by
// platform_may_read_image when whole, so "not drawn here" and "not for the platform" are two
// separate answers.
TEST(IconFile, FormsLeftToThePlatformDrawNothing) {
    Bytes top_down = marked(1);
    // The height field, 64 for 32 rows of colours and 32 of mask, made negative: rows stored
    // top-down.
    iconfix::set32(top_down, 8, static_cast<std::uint32_t>(-64));
    Bytes bitfields = marked(1, 32, 32);
    iconfix::set32(bitfields, 16, 3);
    Bytes core_header = marked(1);
    // Only the size field changes, to that of the 12-byte core header; the bytes behind it stay as
    // they were. The same holds for the 124 of the version 5 header below.
    iconfix::set32(core_header, 0, 12);
    Bytes v5_header = marked(1);
    iconfix::set32(v5_header, 0, 124);
    Bytes two_planes = marked(1);
    two_planes[12] = 2;
    // The colour table has the entries 0 and 1, and every pixel asks for 2. The fault lies in the
    // pixels and not in the header, so the reader has to notice it before it has changed the
    // picture.
    Bytes short_palette = iconfix::image(32, 4, {0, 0x102030}, [](int, int) { return 2u; });
    Bytes truncated = marked(1);
    truncated.resize(truncated.size() - 1);
    Bytes palette_with_24 = marked(0x10, 32, 24);
    // Says that two colours stand before the pixels. With 24 bits there is normally no table, and
    // a reader that ignored the count would take its pixels from the wrong place.
    iconfix::set32(palette_with_24, 32, 2);
    const struct {
        const char* what;
        Bytes image;
    } cases[] = {
        {"PNG", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0}},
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
        expect_left_undrawn(c.image);
    }
}

// ------------------------------------------------------------ stretching

// The platform's runs, measured under Wine at an icon size of 32: which
// sources each of the first destination pixels takes.
TEST(IconFile, StretchesAsThePlatformStretches) {
    // A run is the range of source pixels that make one destination pixel, with `to` one past the
    // last. At 48 the first pixel takes the sources 0 and 1 and the second only 2. When a small
    // image is enlarged, neighbouring pixels repeat a run, as {0, 1} twice at 16.
    const struct {
        int source;
        std::vector<StretchRun> first;
    } cases[] = {
        {48, {{0, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 8}}},
        {76, {{0, 2}, {2, 5}, {5, 7}, {7, 10}, {10, 12}}},
        {40, {{0, 1}, {1, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}}},
        {33, {{0, 1}, {1, 2}, {14, 15}, {15, 17}, {17, 18}}},
        {313, {{0, 10}, {10, 20}, {20, 29}, {29, 39}}},
        {194, {{0, 6}, {6, 12}, {12, 18}}},
        {31, {{0, 1}, {1, 2}, {14, 15}, {15, 16}, {15, 16}}},
        {20, {{0, 1}, {0, 1}, {1, 2}, {2, 3}, {2, 3}, {3, 4}}},
        {16, {{0, 1}, {0, 1}, {1, 2}, {1, 2}}},
        {32, {{0, 1}, {1, 2}, {2, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // One run for each destination pixel, whatever the size of the source.
        const std::vector<StretchRun> runs = stretch_runs(c.source, 32);
        ASSERT_EQ(runs.size(), 32u);
        // The 33 and 31 cases list runs 0, 1 and 14 to 16.
        const std::size_t skip = c.source == 33 || c.source == 31 ? 12 : 0;
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            // Maps the place in the list to the destination pixel. For 33 and 31 the third item
            // belongs to pixel 2 + 12 = 14, since their uneven step shows only near the middle.
            const std::size_t d = i < 2 ? i : i + skip;
            EXPECT_EQ(runs[d].from, c.first[i].from) << "pixel " << d;
            EXPECT_EQ(runs[d].to, c.first[i].to) << "pixel " << d;
        }
        // Every source is used, in order, and a shrink uses each once.
        EXPECT_EQ(runs.front().from, 0);
        // Together with the start at 0 this fixes both ends. In a shrink each run also begins
        // where the one before it ended, so no source is left out or taken twice.
        EXPECT_EQ(runs.back().to, c.source);
        for (std::size_t d = 1; d < runs.size(); ++d)
            EXPECT_EQ(runs[d].from, c.source > 32 ? runs[d - 1].to : runs[d].from);
    }
}

TEST(IconFile, StretchedImagesAndTheirMasksAreAnded) {
    // 64 by 64 to 32: each pixel is the AND of a 2 by 2 square, the mask
    // too (the background stays only where all four keep it).
    const Bytes image = iconfix::image(
        64, 24, {}, [](int x, int y) { return 0xF0F0F0u >> (x % 2) >> 2 * (y % 2); },
        [](int x, int y) { return x < 2 || (x < 4 && y == 0); });
    // The expected values follow from the squares. The four pixels of a square are 0xF0F0F0
    // shifted right by 0, 1, 2 and 3, and their AND is 0x101010. The first square is masked in
    // full, so the grey is kept and XORed: 0xD0D0D0. The second is masked in its upper row only,
    // so its mask ANDs to 0 and the pixel is opaque.
    std::vector<std::uint32_t> pixels(32 * 32, grey);
    ASSERT_EQ(draw_icon_image(image, want32, pixels.data(), 32, 32, 0, 0), IconStatus::Found);
    const std::uint32_t anded = 0xF0F0F0u & (0xF0F0F0u >> 1) & (0xF0F0F0u >> 2) & (0xF0F0F0u >> 3);
    EXPECT_EQ(pixels[0], grey ^ anded);  // all four masked
    EXPECT_EQ(pixels[1], anded);         // two of four masked
    EXPECT_EQ(pixels[5 * 32 + 5], anded);
}

// ------------------------------------------------------------ PNG images

// Inflated against a stream made elsewhere with dynamic codes (zlib's
// level 9): 600 bytes of a skewed alphabet, then 0 to 255.
Bytes dynamic_data() {
    // Sixteen characters, picked by four bits of the generator: 'a' has 7 of the 16 places and 'd'
    // one, an uneven spread that gives codes of different lengths. The 0 byte is one of them, so
    // the array can't be handled as a C string.
    static const char alphabet[] = "aaaaaaabbbbccd\0\xFF";
    Bytes data;
    std::uint32_t x = 1;
    for (int i = 0; i < 600; ++i) {
        // Has to give the same bytes as when dynamic_stream was made. Any change to the generator,
        // the alphabet or the two lengths needs a new stream.
        x = x * 1103515245u + 12345u;
        data.push_back(static_cast<std::uint8_t>(alphabet[(x >> 16) % 16]));
    }
    // Every byte value once, so that rare ones need codes too. The whole is 600 + 256 = 856 bytes.
    for (int i = 0; i < 256; ++i) data.push_back(static_cast<std::uint8_t>(i));
    return data;
}

// Takes two digits for a byte; a single digit left at the end is dropped. Anything that isn't a
// hex digit at the start of a pair makes std::stoi throw, which fails the test.
Bytes from_hex(const std::string& hex) {
    Bytes b;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        b.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return b;
}

// The compressed form of dynamic_data, in hex. The two belong together and can only be changed
// together.
const std::string dynamic_stream =
    "78da3d5103145d3b10dcdab66ddbb66d06b56d1bffd7b66ddbb66ddb46bab379ed3de79e24bb83cd449132c628a394"
    "75"
    "bc6ae51429e5b4569a3fc32b7a4a1b14198b3a60c410e700d6d672837164b425c760651cce20592fa12cb3d1d182e3"
    "2e"
    "4421c97429328ea7b0ac8b230b5890ac65092227fa5e00c8bf54d1f0568e880598a6b14adfc00e77d3fa1f4ca60f98"
    "a3"
    "4fe8b109d832069cc4c008d83919de0740ceca9da08020a4e14760247098405c9d787923ef06aaf55338838ef105e5"
    "af"
    "a6a14a32b809702c05d4396a8203610cf677d8212c270fa77d14c4e1c15ef231783d6d656fe52014654846f1776553"
    "89"
    "868178844040fca6fce30a3e37f255408d9f0b669c00eabc27c1389153123e18142468b0e02142860a1d266cb8f011"
    "22"
    "468a1c256ab4e83162c68a1d276ebcf80912264a9c2469b2e42952a64a9d266dbaf4193266ca9c256bb6ec3972e6ca"
    "9d"
    "276fbefc050a162a5ca468b1e2254a962a5da66cb9f2152a56aa5ca56ab5ea356ad6aa5da76ebdfa0d1a366a8cf49a"
    "34"
    "6dd6bc45cb56addbb46dd7be43c74e9dbb74edd6bd47cf5ebdfbf4edd77fc0c04183870c1d367cc4c851a3fffb7fcc"
    "d8"
    "71e3274c9c3479cad469d367cc9c357bcedc79f3172c5cb478c9d265cb57ac5cb57acdda75eb376cdcb479cbd66ddb"
    "77"
    "ecdcb57bcfde7dfb0f1c3c74f8c8d163c74f9c3c75faccd973e72f5cbc74f9cad56bd76fdcbc75fbcedd7bf71f3c7c"
    "f4"
    "f8c9d367cf5fbc7cf5facddb77ef3f7cfcf4f9cbd76fdf7ffcfcf5dbfd0131086e80";

TEST(Inflate, DecodesEveryKindOfBlockAndFailsOnAnyCut) {
    const Bytes data = dynamic_data();
    const Bytes dynamic = from_hex(dynamic_stream);
    // Mostly one value, with another put in at every 97th place: long repeats for the matches,
    // broken often enough that they can't run through to the end.
    Bytes runs(3000, 7);
    for (std::size_t i = 0; i < runs.size(); i += 97) runs[i] = static_cast<std::uint8_t>(i);
    // More than the 65535 bytes that one stored block can hold, so the stream needs at least two
    // and the inflater has to go on from one to the next.
    Bytes big(70000);
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
    const struct {
        const char* what;
        Bytes stream;
        Bytes data;
    } cases[] = {
        {"dynamic codes", dynamic, data},
        {"fixed codes with matches", iconfix::fixed_zlib(runs), runs},
        {"stored blocks", iconfix::stored_zlib(big), big},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The output has to be exactly as long as the data; the inflater takes the length from it
        // and doesn't grow it.
        Bytes out(c.data.size());
        ASSERT_TRUE(inflate_zlib(c.stream, out));
        EXPECT_EQ(out, c.data);
        // Expecting one byte more or less fails, as does every cut and a
        // wrong check sum.
        Bytes shorter(c.data.size() - 1), longer(c.data.size() + 1);
        // Too small must fail without writing past the end, and too large must fail too, since a
        // caller would otherwise take the unfilled tail for data.
        EXPECT_FALSE(inflate_zlib(c.stream, shorter));
        EXPECT_FALSE(inflate_zlib(c.stream, longer));
        // (Some 300 cuts and damages spread over each stream.)
        const std::size_t step = c.stream.size() / 300 + 1;
        // For a stream of 70000 bytes the step is 70000 / 300 + 1 = 234. Streams shorter than 300
        // bytes have the step 1 and are tried at every place.
        Bytes bad_sum = c.stream;
        // A zlib stream ends in the check sum of its data, so flipping a bit of the last byte
        // leaves the data right and only the sum wrong.
        bad_sum.back() ^= 1;
        EXPECT_FALSE(inflate_zlib(bad_sum, out));
        for (std::size_t n = 0; n < c.stream.size(); n += step)
            ASSERT_FALSE(inflate_zlib(std::span(c.stream).first(n), out)) << n << " bytes";
        // Damage anywhere gives an answer, never a fault.
        for (std::size_t at = 0; at < c.stream.size(); at += step) {
            Bytes damaged = c.stream;
            damaged[at] ^= 0x5A;
            // The result is dropped, as the test is that the call comes back. `out` keeps its
            // right size, so only the stream is bad.
            inflate_zlib(damaged, out);
        }
    }
}

TEST(Inflate, RefusesBadHeadersAndBlocks) {
    // Ten bytes of 1 that inflate into an output of ten, so a refusal below can't come from the
    // length.
    const Bytes good = iconfix::fixed_zlib(Bytes(10, 1));
    Bytes out(10);
    auto with = [&](std::size_t at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    // The first two bytes, read as one number with the high byte first, must be a multiple of 31:
    // 0x7801 is 31 * 991. The header with the preset dictionary, 0x78BB, is 31 * 997 and passes
    // that check, so it is refused for the dictionary itself. In the stored block the length 10
    // should be followed by its inverse 0xFFF5, low byte first, and the second byte is F0 instead
    // of FF.
    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"nothing", {}},
        {"method 7", with(0, 0x77)},
        {"a 64 KB window", with(0, 0x88)},
        {"a bad header check", with(1, 0x02)},
        {"a preset dictionary", {0x78, 0xBB, 0, 0, 0, 0, 0x01, 0x00, 0xFF, 0xFF}},
        {"block type 3", {0x78, 0x01, 0x07}},
        {"a stored length whose inverse is wrong",
         {0x78, 0x01, 0x01, 10, 0, 0xF5, 0xF0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"a distance before the start", {0x78, 0x01, 0x03, 0x02, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(inflate_zlib(c.stream, out));
    }
}

// A picture for each form, within what the form holds.
std::uint32_t colours_at(int x, int y) {
    // An opaque gradient: red follows x, green follows y and blue both, so a swap of channels,
    // rows or columns changes the picture. At (1, 1) it is 0xFF080700. The values wrap at 256,
    // which the 48-pixel pictures reach.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 8 & 255) << 16 |
           static_cast<std::uint32_t>(y * 7 & 255) << 8 |
           static_cast<std::uint32_t>((x ^ y) * 5 & 255);
}
std::uint32_t with_alpha(int x, int y) {
    // The same colours with an alpha that changes from pixel to pixel: 8 + 3 = 11 at (1, 1), so
    // 0x0B080700.
    return (colours_at(x, y) & 0xFFFFFF) | static_cast<std::uint32_t>((x * 8 + y * 3) & 255) << 24;
}
iconfix::PixelAt grey_levels(int depth) {
    return [depth](int x, int y) {
        // A form holds only so many greys, and the picture has to stay within them to be stored
        // without loss. At 2 bits there are 4 levels with a step of 255 / 3 = 85: 0, 85, 170 and
        // 255. 16 bits use 256 levels as well, because the picture it is compared with has only 8
        // bits a channel.
        const std::uint32_t levels = depth >= 8 ? 256 : 1u << depth;
        const std::uint32_t v =
            static_cast<std::uint32_t>(x + 3 * y) % levels * (255 / (levels - 1));
        return 0xFF000000u | v * 0x010101u;
    };
}

// A form begins with the PNG colour type and the bit depth; then come whether it is interlaced,
// whether the data is compressed or only stored, and whether one colour is the key for
// transparent.
struct PngCase {
    const char* what;
    iconfix::PngForm form;
    iconfix::PixelAt picture;
};

std::vector<PngCase> png_cases() {
    // The pixels on every third diagonal have the key colour and alpha 0. No opaque pixel may have
    // that colour, as the file would make it transparent too. None does: the red of colours_at is
    // a multiple of 8, and 0x12 is 18.
    const iconfix::PixelAt keyed = [](int x, int y) {
        return (x + y) % 3 ? colours_at(x, y) : 0x00123456u;
    };
    // The same in grey: the greys are multiples of 8, so the key 0x12 is not among them.
    const iconfix::PixelAt grey_keyed = [](int x, int y) {
        return (x + y) % 3 ? 0xFF000000u | static_cast<std::uint32_t>(x * 8 & 255) * 0x010101u
                           : 0x00121212u;
    };
    // Four colours, as many as 2 bits can index, so one picture serves for the palettes of 2, 4
    // and 8 bits. They include half and full transparency, which a palette image has to take from
    // its separate list of alphas.
    const iconfix::PixelAt few = [](int x, int y) {
        static const std::uint32_t four[] = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000};
        return four[(x / 3 + y) % 4];
    };
    // Alpha follows the rows and grey the columns, so a mix-up of the two bytes of a pixel turns
    // the picture on its side.
    const iconfix::PixelAt grey_alpha = [](int x, int y) {
        return static_cast<std::uint32_t>(y * 8 & 255) << 24 |
               static_cast<std::uint32_t>(x * 8 & 255) * 0x010101u;
    };
    std::vector<PngCase> cases = {
        {"RGBA, 8 bits", {6, 8}, with_alpha},
        {"RGBA, 16 bits", {6, 16}, with_alpha},
        {"RGBA, stored", {6, 8, false, false}, with_alpha},
        {"RGBA, interlaced", {6, 8, true}, with_alpha},
        {"RGB, 8 bits", {2, 8}, colours_at},
        {"RGB, 16 bits, interlaced", {2, 16, true}, colours_at},
        {"RGB with a key colour", {2, 8, false, true, true}, keyed},
        {"RGB, 16 bits, with a key colour", {2, 16, false, true, true}, keyed},
        {"grey and alpha, 8 bits", {4, 8}, grey_alpha},
        {"grey and alpha, 16 bits", {4, 16}, grey_alpha},
        {"grey with a key", {0, 8, false, true, true}, grey_keyed},
        {"palette, 8 bits", {3, 8}, few},
        {"palette, 4 bits", {3, 4}, few},
        {"palette, 2 bits, interlaced", {3, 2, true}, few},
        {"palette, 1 bit",
         {3, 1},
         [](int x, int y) { return (x + y) % 2 ? 0xFF00FF00u : 0x40000000u; }},
    };
    // Colour type 0 at each depth it allows, with a picture made for that depth.
    for (int depth : {1, 2, 4, 8, 16})
        cases.push_back({depth == 1   ? "grey, 1 bit"
                         : depth == 2 ? "grey, 2 bits"
                         : depth == 4 ? "grey, 4 bits"
                         : depth == 8 ? "grey, 8 bits"
                                      : "grey, 16 bits",
                         {0, depth},
                         grey_levels(depth)});
    return cases;
}

// A PNG image draws as a 32-bit bitmap of the same picture, blended (the
// bitmap path is held to the platform's drawing), at the icon size and
// stretched from other sizes.
TEST(IconFile, PngImagesDrawAsTheSamePictureInABitmap) {
    // 32 is drawn as it is, 20 is enlarged, 48 and 33 are shrunk. Sizes such as 33 and 20 also
    // leave rows that don't fill their last byte at 1 or 2 bits a pixel.
    for (const PngCase& c : png_cases())
        for (int size : {32, 20, 48, 33}) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << size << " by " << size);
            // Both images come from the same picture function, one packed in the form under test
            // and the other as plain 32-bit pixels.
            const Bytes png = iconfix::png_of(size, size, c.picture, c.form);
            // Opaque everywhere is still alpha to the platform: blended,
            // the alpha stretched with the colour.
            const Bytes bitmap = iconfix::image(size, 32, {}, c.picture);
            ASSERT_TRUE(platform_may_read_image(png));
            for (std::uint32_t background : {grey, 0x000000u, 0xFFFFFFu}) {
                // Each picture starts from the same background. Three backgrounds are used because
                // a wrong alpha can go unseen where the colour and the background are alike.
                std::vector<std::uint32_t> ours(40 * 40, background), theirs = ours;
                ASSERT_EQ(draw_icon_image(png, want32, ours.data(), 40, 40, 4, 4),
                          IconStatus::Found);
                ASSERT_EQ(draw_icon_image(bitmap, want32, theirs.data(), 40, 40, 4, 4),
                          IconStatus::Found);
                // Compares all 1600 pixels, and so the frame around the icon as well.
                ASSERT_EQ(ours, theirs) << std::hex << background;
            }
        }
}

// Damaged PNG images draw nothing and are left to the platform, whose
// reader is given them only when their chunks are whole.
TEST(IconFile, DamagedPngImagesDrawNothing) {
    // Colour type 6 at 8 bits, four bytes a pixel: the size of the data follows directly from
    // width and height, so a change to either in the header no longer fits the data.
    const iconfix::PngForm rgba{6, 8};
    const Bytes good = iconfix::png_of(32, 32, with_alpha, rgba);
    // The header chunk's fields: width at 16, height at 20, depth 24,
    // colour type 25, interlace 28; the first picture chunk's data at 41
    // (none of the fixture's images has a palette).
    auto changed = [](Bytes b, std::size_t at, std::uint8_t v) {
        // Changes one byte and leaves the chunk's check as it was.
        b[at] = v;
        return b;
    };
    auto replace_chunk = [](const Bytes& png, const char* type, const Bytes& data) {
        // The image with its chunk of `type` swapped for `data`.
        Bytes out(png.begin(), png.begin() + 8);
        // Walks the chunks behind the 8-byte signature. Each is 4 bytes of length, high byte
        // first, 4 of type, the data and 4 of check, so 12 + n bytes in all. The others are copied
        // as they are, and a type that occurs more than once is replaced at each place.
        for (std::size_t at = 8; at + 12 <= png.size();) {
            const std::size_t n = static_cast<std::size_t>(png[at]) << 24 | png[at + 1] << 16 |
                                  png[at + 2] << 8 | png[at + 3];
            const std::string t(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                png.begin() + static_cast<std::ptrdiff_t>(at + 8));
            if (t == type)
                iconfix::put_png_chunk(out, type, data);
            else
                out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at),
                           png.begin() + static_cast<std::ptrdiff_t>(at + 12 + n));
            at += 12 + n;
        }
        return out;
    };
    // Two colours in turn. The pixels use the indexes 0 and 1, so a palette cut to one colour
    // leaves half of them without an entry.
    const Bytes palette = iconfix::png_of(
        32, 32, [](int x, int) { return x % 2 ? 0xFF0000FFu : 0xFF00FF00u; }, {3, 8});
    // The rows fall into two groups. Where `whole` is true the chunks are in order and the fault
    // lies in what they hold, which shows only when the picture is unpacked. Where it is false,
    // the chunk lengths or the fields of the header already give the fault away.
    const struct {
        const char* what;
        Bytes image;
        bool whole;  // the platform may still be given it
    } cases[] = {
        {"one row more than the data holds", changed(good, 23, 33), true},
        {"one row fewer than the data holds", changed(good, 23, 31), true},
        {"one column more", changed(good, 19, 33), true},
        {"a picture chunk cut short",
         replace_chunk(good, "IDAT", Bytes(good.begin() + 41, good.begin() + 60)), true},
        {"no picture data", replace_chunk(good, "IDAT", {}), true},
        // The last byte before the second picture chunk's check and the end
        // chunk: the platform makes no icon of it.
        {"a wrong zlib check sum",
         changed(good, good.size() - 17, static_cast<std::uint8_t>(good[good.size() - 17] ^ 1)),
         true},
        {"a zlib header of another method", changed(good, 41, 0x79), true},
        {"filter type 5 on the first row",
         [&] {
             const iconfix::PixelAt p = with_alpha;
             Bytes raw;
             for (int y = 0; y < 4; ++y) {
                 // Each row starts with its filter type. PNG defines 0 to 4, so 5 on the first row
                 // is unknown, while the other rows are unfiltered.
                 raw.push_back(y == 0 ? 5 : 0);
                 for (int x = 0; x < 16; ++x) raw.push_back(static_cast<std::uint8_t>(p(x, y)));
             }
             // The raw data is 4 rows of 1 + 4 * 4 = 17 bytes, as a picture of 4 by 4 needs. With
             // the length right, the filter type is the only thing left to refuse.
             Bytes b = iconfix::png_of(4, 4, with_alpha, rgba);
             return replace_chunk(b, "IDAT", iconfix::fixed_zlib(raw));
         }(),
         true},
        {"an index past the palette", replace_chunk(palette, "PLTE", {0, 0, 255}), true},
        {"a palette of 257 colours", replace_chunk(palette, "PLTE", Bytes(3 * 257, 9)), true},
        {"a palette of 2 bytes", replace_chunk(palette, "PLTE", {1, 2}), true},
        {"more alphas than colours", replace_chunk(palette, "tRNS", Bytes(3, 0x80)), true},
        {"every pixel transparent",
         iconfix::png_of(
             32, 32, [](int, int) { return 0x00FFFFFFu; }, rgba),
         true},
        {"a chunk length past the end", changed(good, 33, 0x7F), false},
        {"no end chunk", Bytes(good.begin(), good.end() - 12), false},
        {"width 0", changed(changed(good, 18, 0), 19, 0), false},
        {"1025 wide", changed(changed(good, 18, 4), 19, 1), false},
        {"768 by 768: too many pixels", changed(changed(changed(good, 18, 3), 22, 3), 19, 0),
         false},
        {"2 gigapixels wide", changed(good, 16, 0x7F), false},
        {"colour type 6 at 4 bits", changed(good, 24, 4), false},
        {"colour type 1", changed(good, 25, 1), false},
        {"interlace method 2", changed(good, 28, 2), false},
        {"the signature alone", Bytes(good.begin(), good.begin() + 8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture has to stay as it was in both groups; only the answer to whether the
        // platform may have the image differs.
        expect_left_undrawn(c.image);
        EXPECT_EQ(platform_may_read_image(c.image), c.whole);
    }
}

}  // namespace
}  // namespace vimbrel
