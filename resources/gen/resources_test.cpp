// The committed resource pictures are exactly what the generator makes, and
// the cell backgrounds follow their drawing rules at the telling points.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The tests hold the committed pictures against three measures: a fresh run of the generator, a
// table of expected pixels, and the header fields of the icon and cursor formats. The comparison
// needs the generator as a program it can start; the other two tests read just the committed
// files. The name sets tie the tests together, since they say which files a run must make and
// which ones the icon test opens. The files are decoded here by byte offset, through small
// little-endian readers, so the checks do not lean on the generator's own idea of the formats.
const fs::path kCommitted = VIMBREL_RESOURCES_DIR;

const std::set<std::string> kPictures = {
    "cell_normal.bmp",
    "cell_selection.bmp",
    "cell_drag_source.bmp",
    "cell_drop_target.bmp",
    "about.ico",
    "main.ico",
    "config.ico",
    "document.ico",
    "program.ico",
    "dos.ico",
    "drag_move.cur",
    "drag_delete.cur",
};

// The migrate utility's pictures, made by the generator's "vlmigrat" mode.
const fs::path kMigrateCommitted = VLMIGRAT_RESOURCES_DIR;
const std::set<std::string> kMigratePictures = {"arrow.ico", "migrate.ico", "picker.cur"};

// A file that cannot be opened gives an empty vector and no error, so callers check for emptiness
// or a least size before they trust the bytes.
Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: bytes 28 00 (hex) give 40. The use of at() turns an offset past the end into an
// exception, which fails the test instead of reading stray memory.
unsigned u16(const Bytes& b, std::size_t at) { return b.at(at) | b.at(at + 1) << 8; }
// The upper half is unsigned before it is shifted, so a set top bit cannot overflow a signed int.
std::uint32_t u32(const Bytes& b, std::size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

// Runs the generator (with `mode` after the directory, if any) and compares
// what it makes with the committed files.
void expect_generator_reproduces(const fs::path& committed, const std::set<std::string>& pictures,
                                 const std::string& mode) {
    // mkdtemp writes the unique name over the six X's in place, so the pattern has to be a
    // writable string, and it holds the directory's real name afterwards.
    std::string pattern = (fs::temp_directory_path() / "vimbrel-resources-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    // Both paths are quoted so that blanks in them survive the shell. The mode is not, so an empty
    // one adds no argument at all.
    const std::string command =
        std::string("\"") + MAKE_RESOURCES_EXE + "\" \"" + dir.string() + "\" " + mode;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    // Comparing whole sets of names catches a picture the generator no longer makes as well as a
    // new one that the list here does not know.
    std::set<std::string> made;
    for (const auto& entry : fs::directory_iterator(dir))
        made.insert(entry.path().filename().string());
    EXPECT_EQ(made, pictures);
    for (const std::string& name : pictures) {
        const Bytes bytes = read_file(committed / name);
        // Without this check a picture missing on both sides would pass, because two unreadable
        // files both read as empty and compare equal.
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_TRUE(read_file(dir / name) == bytes)
            << name << " differs from the generator's output: run the regenerate_resources target";
    }
    // The EXPECT checks above do not leave the function, so the directory is removed after a
    // mismatch too.
    fs::remove_all(dir);
}

TEST(Resources, GeneratorReproducesTheCommittedFiles) {
    expect_generator_reproduces(kCommitted, kPictures, "");
    expect_generator_reproduces(kMigrateCommitted, kMigratePictures, "vlmigrat");
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kWhite{255, 255, 255}, kDarkGrey{128, 128, 128}, kLightGrey{192, 192, 192},
    kYellow{255, 255, 0}, kOlive{128, 128, 0}, kGreen{0, 255, 0}, kCyan{0, 255, 255},
    kDarkGreen{0, 128, 0};

// Pixel (x, y), y counted from the top, of a 40 by 40 uncompressed 24-bit
// bottom-up bitmap file.
Rgb pixel(const Bytes& bmp, int x, int y) {
    // A row takes 40 * 3 = 120 bytes, already a multiple of four, so there is no padding to count.
    // The bottom row comes first: (0, 0) lies 39 * 120 = 4680 bytes into the pixels, (39, 39) at
    // 117. The start of the pixels is read from the file header at byte 10.
    const std::size_t at = u32(bmp, 10) + static_cast<std::size_t>((39 - y) * 120 + x * 3);
    // Bitmap files store blue, green, red, hence the reversed order.
    return {bmp.at(at + 2), bmp.at(at + 1), bmp.at(at)};
}

TEST(Resources, CellBackgroundsFollowTheirRules) {
    struct Case {
        const char* file;
        int x, y;
        Rgb want;
        const char* what;
    };
    // The points sit on both sides of each change of colour. The outer edge is at 0 and 39, the
    // strip at 1 to 2 and 37 to 38, the well's edge at 3 and 36, and its face from 4 to 35, which
    // leaves 32 pixels for an icon. On the drop target's light edges the sum of x and y decides:
    // (36, 36) gives 72, even and white, (35, 36) gives 71, odd and yellow.
    const Case cases[] = {
        {"cell_normal.bmp", 0, 0, kWhite, "outer top-left corner"},
        {"cell_normal.bmp", 20, 0, kWhite, "outer top edge"},
        {"cell_normal.bmp", 0, 20, kWhite, "outer left edge"},
        {"cell_normal.bmp", 38, 0, kWhite, "outer top edge, last light pixel"},
        {"cell_normal.bmp", 39, 0, kDarkGrey, "outer top-right corner belongs to the right side"},
        {"cell_normal.bmp", 0, 39, kDarkGrey, "outer bottom-left corner belongs to the bottom"},
        {"cell_normal.bmp", 39, 39, kDarkGrey, "outer bottom-right corner"},
        {"cell_normal.bmp", 20, 39, kDarkGrey, "outer bottom edge"},
        {"cell_normal.bmp", 39, 20, kDarkGrey, "outer right edge"},
        {"cell_normal.bmp", 1, 1, kLightGrey, "strip"},
        {"cell_normal.bmp", 2, 20, kLightGrey, "strip next to the well"},
        {"cell_normal.bmp", 37, 37, kLightGrey, "strip, bottom right"},
        {"cell_normal.bmp", 3, 3, kDarkGrey, "well top-left corner"},
        {"cell_normal.bmp", 20, 3, kDarkGrey, "well top side"},
        {"cell_normal.bmp", 3, 20, kDarkGrey, "well left side"},
        {"cell_normal.bmp", 35, 3, kDarkGrey, "well top side, last dark pixel"},
        {"cell_normal.bmp", 36, 3, kWhite, "well top-right corner belongs to the right side"},
        {"cell_normal.bmp", 3, 36, kWhite, "well bottom-left corner belongs to the bottom"},
        {"cell_normal.bmp", 36, 36, kWhite, "well bottom-right corner"},
        {"cell_normal.bmp", 20, 36, kWhite, "well bottom side"},
        {"cell_normal.bmp", 36, 20, kWhite, "well right side"},
        {"cell_normal.bmp", 4, 4, kLightGrey, "well face, first icon pixel"},
        {"cell_normal.bmp", 35, 35, kLightGrey, "well face, last icon pixel"},

        {"cell_selection.bmp", 0, 0, kYellow, "yellow for white"},
        {"cell_selection.bmp", 36, 36, kYellow, "yellow for white on the well"},
        {"cell_selection.bmp", 39, 39, kOlive, "olive for dark grey"},
        {"cell_selection.bmp", 3, 3, kOlive, "olive for dark grey on the well"},
        {"cell_selection.bmp", 1, 1, kLightGrey, "strip stays light grey"},
        {"cell_selection.bmp", 20, 20, kLightGrey, "face stays light grey"},

        {"cell_drag_source.bmp", 0, 0, kCyan, "cyan for white"},
        {"cell_drag_source.bmp", 36, 20, kCyan, "cyan for white on the well"},
        {"cell_drag_source.bmp", 39, 0, kDarkGreen, "dark green for dark grey"},
        {"cell_drag_source.bmp", 20, 3, kDarkGreen, "dark green for dark grey on the well"},
        {"cell_drag_source.bmp", 1, 1, kGreen, "strip, outer ring"},
        {"cell_drag_source.bmp", 2, 20, kGreen, "strip, inner ring"},
        {"cell_drag_source.bmp", 38, 38, kGreen, "strip, bottom right"},
        {"cell_drag_source.bmp", 20, 20, kLightGrey, "well face stays light grey"},

        {"cell_drop_target.bmp", 0, 0, kWhite, "outer top edge alternates: even"},
        {"cell_drop_target.bmp", 1, 0, kYellow, "outer top edge alternates: odd"},
        {"cell_drop_target.bmp", 2, 0, kWhite, "outer top edge alternates: even again"},
        {"cell_drop_target.bmp", 0, 1, kYellow, "outer left edge alternates"},
        {"cell_drop_target.bmp", 36, 36, kWhite, "well corner alternates: even"},
        {"cell_drop_target.bmp", 35, 36, kYellow, "well bottom alternates"},
        {"cell_drop_target.bmp", 36, 35, kYellow, "well right side alternates"},
        {"cell_drop_target.bmp", 39, 39, kOlive, "olive for dark grey"},
        {"cell_drop_target.bmp", 3, 3, kOlive, "olive for dark grey on the well"},
        {"cell_drop_target.bmp", 1, 1, kYellow, "strip"},
        {"cell_drop_target.bmp", 37, 20, kYellow, "strip, right"},
        {"cell_drop_target.bmp", 20, 20, kLightGrey, "well face stays light grey"},
    };
    // The name is a std::string so that the comparison with a case's file compares text and not
    // pointers.
    for (const std::string file : {"cell_normal.bmp", "cell_selection.bmp", "cell_drag_source.bmp",
                                   "cell_drop_target.bmp"}) {
        const Bytes bmp = read_file(kCommitted / file);
        // 14 bytes of file header, 40 of bitmap header and 40 rows of 120 bytes. It must be an
        // ASSERT, as the unchecked bmp[0] and bmp[1] follow.
        ASSERT_GE(bmp.size(), 54u + 4800u) << file;
        ASSERT_TRUE(bmp[0] == 'B' && bmp[1] == 'M') << file;
        EXPECT_EQ(u32(bmp, 18), 40u) << file << " width";
        // A positive height means that rows run bottom-up, which pixel() relies on.
        EXPECT_EQ(u32(bmp, 22), 40u) << file << " height, bottom-up";
        EXPECT_EQ(u16(bmp, 28), 24u) << file << " bits per pixel";
        EXPECT_EQ(u32(bmp, 30), 0u) << file << " uncompressed";
        for (const Case& c : cases) {
            if (file != c.file) continue;
            const Rgb got = pixel(bmp, c.x, c.y);
            EXPECT_TRUE(got == c.want) << file << " (" << c.x << "," << c.y << ") " << c.what
                                       << ": got " << got.r << "," << got.g << "," << got.b;
        }
    }
}

// Icons and cursors hold one 32 by 32 image each, of the colour depth the
// program's users (and Windows 3.1 tools) expect; a cursor's hot spot lies
// on its drawn shape.
TEST(Resources, IconsAndCursorsAreWellFormed) {
    std::vector<fs::path> files;
    for (const std::string& name : kPictures) files.push_back(kCommitted / name);
    for (const std::string& name : kMigratePictures) files.push_back(kMigrateCommitted / name);
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        const bool icon = name.ends_with(".ico"), cursor = name.ends_with(".cur");
        // The bitmaps in kPictures are passed over here.
        if (!icon && !cursor) continue;
        SCOPED_TRACE(name);
        const Bytes f = read_file(path);
        // A 6-byte directory header, one 16-byte entry and a 40-byte bitmap header are the least
        // that the fixed offsets below need.
        ASSERT_GE(f.size(), 22u + 40u);
        EXPECT_EQ(u16(f, 0), 0u);
        EXPECT_EQ(u16(f, 2), icon ? 1u : 2u);
        ASSERT_EQ(u16(f, 4), 1u);
        EXPECT_EQ(f[6], 32);
        EXPECT_EQ(f[7], 32);
        const std::uint32_t size = u32(f, 14), offset = u32(f, 18);
        // The one image must end exactly where the file ends, with no bytes left over.
        ASSERT_EQ(offset + size, f.size());
        const unsigned bits = u16(f, offset + 14);
        EXPECT_EQ(u32(f, offset + 4), 32u);
        // The format counts the colour rows and the mask rows together, so the height is twice 32.
        EXPECT_EQ(u32(f, offset + 8), 64u) << "image and mask";
        EXPECT_EQ(bits, icon ? 4u : 1u);
        // Header, palette of four bytes a colour, pixels, then a mask of 32 rows of 4 bytes. An
        // icon makes 40 + 64 + 512 + 128 = 744, a cursor 40 + 8 + 128 + 128 = 304.
        EXPECT_EQ(size, 40u + (4u << bits) + 32u * 32u * bits / 8u + 128u);
        if (cursor) {
            // In a cursor's entry these two fields hold the hot spot, where an icon's hold planes
            // and bit count.
            const unsigned hx = u16(f, 10), hy = u16(f, 12);
            ASSERT_TRUE(hx < 32 && hy < 32);
            // AND mask rows are bottom-up, 4 bytes each; 0 is a drawn pixel.
            const std::size_t mask = offset + 40 + 8 + 128 + (31 - hy) * 4 + hx / 8;
            // The leftmost pixel is the highest bit. For a hot spot at 15,14 the byte is number 1
            // of mask row 31 - 14 = 17, and the bit is 0x80 >> 7 = 0x01.
            EXPECT_EQ(f.at(mask) & (0x80 >> (hx % 8)), 0) << "hot spot on a clear pixel";
        }
    }
}

}  // namespace
