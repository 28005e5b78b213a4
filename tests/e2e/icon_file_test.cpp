// The icon reader of the menu program held to the platform: for the same
// bytes it must pick the image the platform picks and draw exactly the
// pixels DrawIcon draws, for made-up icons of every form it reads and for
// every icon of the programs and libraries Wine installs.
#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "common/icon_file.h"
#include "tests/core/icon_fixtures.h"
#include "tests/winlib/winlib.h"

namespace {

using vimbrel::IconStatus;
using vimbrel::IconWant;
using Pixels = std::vector<std::uint32_t>;

// The answer depends on the machine: the width of a system icon and the colour depth of the
// screen. LookupIconIdFromDirectoryEx and DrawIcon take no depth or size of their own from the
// caller in the same way, so a test that compares with the screen's choice has to ask the reader
// for these values.
IconWant screen_want() {
    HDC screen = GetDC(nullptr);
    // Colour depth is the product of both values, since a device may spread its bits over planes:
    // 32 bits in 1 plane give 32, 1 bit in 4 planes gives 4.
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return {GetSystemMetrics(SM_CXICON), depth};
}

// A square picture of 32-bit pixels (0x00RRGGBB, rows top-down) that GDI
// can draw into.
class Picture {
public:
    explicit Picture(int side) : dib_(side, side) {}
    HDC dc() const { return dib_.dc(); }
    // Copies as many pixels as p holds, with no check against the bitmap, so p must not be larger
    // than side * side.
    void fill(const Pixels& p) { std::copy(p.begin(), p.end(), dib_.bits()); }
    Pixels pixels() const {
        // GDI may hold drawing calls back in a batch; reading the bits directly before this flush
        // could return the picture from before the icon was drawn.
        GdiFlush();
        const std::uint32_t* bits = dib_.bits();
        Pixels p(bits, bits + static_cast<std::size_t>(dib_.width()) * dib_.height());
        // GDI gives the top byte of a 32-bit pixel no colour meaning and may leave anything there,
        // so it is cleared before comparing. The reader's own pixels are compared as they come,
        // which means it must leave that byte zero.
        for (auto& v : p) v &= 0xFFFFFF;
        return p;
    }

private:
    winlib::Dib dib_;
};

// Backgrounds that show what a blend or an XOR does: the cell's face grey,
// and a pattern with every channel value.
Pixels face(int side) { return Pixels(static_cast<std::size_t>(side) * side, 0xC0C0C0); }
// The three channels change at different rates, so a swapped channel or a shifted row shows up. At
// x = 10, y = 3 red is 83, green is 54 and blue is 30, giving 0x53361E.
Pixels pattern(int side) {
    Pixels p(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            p[y * side + x] = static_cast<std::uint32_t>((x * 8 + y) & 0xFF) << 16 |
                              static_cast<std::uint32_t>((y * 8 + x * 3) & 0xFF) << 8 |
                              static_cast<std::uint32_t>((x * y) & 0xFF);
    return p;
}

// A 32-pixel icon fits with a border of 4 on each side (4 + 32 + 4 = 40), and the border shows
// stray writes. A 48-pixel icon would reach 52, so drawing one also tests clipping at the right
// and bottom edges.
constexpr int side = 40;  // a cell, the image 4 pixels in
constexpr int inset = 4;

// DrawIcon stretches to the system icon size, so an icon passed here should be made at
// screen_want().size if its pixels are to be compared one to one. The icon still belongs to the
// caller.
Pixels platform_draws(HICON icon, const Pixels& background) {
    Picture pic(side);
    pic.fill(background);
    DrawIcon(pic.dc(), inset, inset, icon);
    return pic.pixels();
}

// Draws on a copy, so one background can serve the reader and the platform in turn. The pixels
// mean something only when *status is Found; callers check it before comparing.
Pixels reader_draws(vimbrel::IconBytes image, IconWant want, const Pixels& background,
                    IconStatus* status) {
    Pixels p = background;
    *status = vimbrel::draw_icon_image(image, want, p.data(), side, side, inset, inset);
    return p;
}

// GetTempPathA returns a path that ends in a backslash, so the name is appended without a
// separator.
std::string temp_path(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

// The string is built from a range, not from a C string, so the zero bytes that fill icon data are
// kept.
bool write_bytes(const std::string& path, const iconfix::Bytes& b) {
    return winlib::write_file(path, std::string(b.begin(), b.end()));
}

// A file that cannot be read gives an empty vector, the same as an empty file, and the reader is
// expected to find no icon in that.
std::vector<std::uint8_t> read_bytes(const std::string& path) {
    const auto text = winlib::read_file(path);
    return text ? std::vector<std::uint8_t>(text->begin(), text->end())
                : std::vector<std::uint8_t>{};
}

// ---------------------------------------------------------------- choice

TEST(IconFileOnThePlatform, PicksTheImageLookupIconIdPicks) {
    const IconWant want = screen_want();
    // 31 and 33 lie one pixel on either side of 32, so with a 32-pixel system icon near misses
    // from below and from above compete with each other and with an exact match.
    const int sizes[] = {0, 16, 24, 31, 32, 33, 48, 64};
    const int bits[] = {0, 1, 4, 8, 16, 24, 32, 40};
    std::uint32_t seed = 4711;
    // A linear congruential generator with a fixed seed: a failing round comes back the same on
    // the next run. Unsigned arithmetic wraps by definition, and the upper 16 bits are used
    // because the low bits of such a generator repeat after short periods.
    auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 16; };
    for (int round = 0; round < 5000; ++round) {
        const std::size_t n = 1 + next() % 6;
        iconfix::Bytes group;
        // The six-byte head of an icon group: a reserved zero, type 1 for icons (2 would be
        // cursors) and the number of entries that follow, here 1 to 6.
        iconfix::put16(group, 0);
        iconfix::put16(group, 1);
        iconfix::put16(group, static_cast<std::uint32_t>(n));
        for (std::size_t i = 0; i < n; ++i) {
            const int w = sizes[next() % 8];
            // An odd number makes the entry square; otherwise the height is drawn separately, so
            // width and height can disagree and both have to count in the choice.
            const int h = next() % 2 ? w : sizes[next() % 8];
            iconfix::put_entry_head(group, {w, h, bits[next() % 8], iconfix::Bytes(100)});
            // In a group resource an entry ends in a 16-bit resource id, where an icon file has an
            // offset. The ids start at 1 because LookupIconIdFromDirectoryEx returns 0 for
            // failure.
            iconfix::put16(group, static_cast<std::uint32_t>(i + 1));
        }
        const int platform =
            LookupIconIdFromDirectoryEx(group.data(), TRUE, want.size, want.size, LR_DEFAULTCOLOR);
        ASSERT_EQ(vimbrel::pick_group_icon_id(group, want), platform) << "round " << round;
    }
}

// ---------------------------------------------------------------- drawing

// Every colour and alpha over every background value: a 256 by 256 image
// whose column is the colour and whose row is the alpha.
TEST(IconFileOnThePlatform, BlendsAsThePlatformBlends) {
    constexpr int n = 256;
    // Green runs against red, and blue steps by 37, which is odd, so x * 37 & 255 takes each of
    // the 256 values once. At x = 10, y = 128 the pixel is 0x800AF572: alpha 128, red 10, green
    // 245, blue 114.
    const iconfix::Bytes image = iconfix::image(n, 32, {}, [](int x, int y) {
        return static_cast<std::uint32_t>(y) << 24 | static_cast<std::uint32_t>(x) << 16 |
               static_cast<std::uint32_t>(255 - x) << 8 | static_cast<std::uint32_t>(x * 37 & 255);
    });
    // The icon is made at the image's own 256 by 256, so no stretching gets between the blend and
    // the comparison. The const_cast only satisfies the function's signature, and 0x00030000 is
    // the format version the call expects.
    HICON icon =
        CreateIconFromResourceEx(const_cast<BYTE*>(image.data()), static_cast<DWORD>(image.size()),
                                 TRUE, 0x00030000, n, n, LR_DEFAULTCOLOR);
    ASSERT_TRUE(icon);
    Picture pic(n);
    for (std::uint32_t d = 0; d < 256; ++d) {
        // Each channel of the background takes all 256 values as d runs, each in another order; d
        // = 1 gives 0x015BFE. Together with the image this covers every mix of colour, alpha and
        // background in each channel.
        const Pixels background(n * n, d << 16 | (d ^ 0x5A) << 8 | (255 - d));
        pic.fill(background);
        // DrawIconEx is told the size outright; DrawIcon would shrink this icon to the system icon
        // size.
        DrawIconEx(pic.dc(), 0, 0, icon, n, n, 0, nullptr, DI_NORMAL);
        Pixels ours = background;
        ASSERT_EQ(vimbrel::draw_icon_image(image, {n, 32}, ours.data(), n, n, 0, 0),
                  IconStatus::Found);
        ASSERT_EQ(ours, pic.pixels()) << "background " << d;
    }
    DestroyIcon(icon);
}

// `what` names the form in the trace of a failure; `image` is the bare image resource, without a
// directory in front of it.
struct Made {
    const char* what;
    iconfix::Bytes image;
};

std::vector<Made> made_images() {
    // The ring covers the top three rows, the left three columns and every seventh diagonal, so
    // mask bits vary within a byte and from row to row; a mask read upside down or in the wrong
    // bit order changes the result.
    auto masked_ring = [](int x, int y) { return x < 3 || y < 3 || (x + y) % 7 == 0; };
    // Gives palette indices below count for the images of 8 bits and fewer. With 16 colours the
    // pixel at x = 3, y = 2 is 21 % 16 = 5.
    auto spread = [](std::uint32_t count) {
        return [count](int x, int y) { return static_cast<std::uint32_t>(x * 5 + y * 3) % count; };
    };
    std::vector<std::uint32_t> c16(16), c256(256);
    // The largest product, for i = 15, is 0xE2D3C1 and stays within 24 bits.
    for (std::uint32_t i = 0; i < 16; ++i) c16[i] = i * 0x0F1F2F;
    // Here the product outgrows 24 bits for the last two entries, so it is masked: i = 255 gives
    // 0x10201FB, cut to 0x0201FB. The top byte of a palette entry stays zero.
    for (std::uint32_t i = 0; i < 256; ++i) c256[i] = (i * 0x010305) & 0xFFFFFF;
    // The two black and white palettes differ only in order, so a reader that took index 0 for
    // black without looking at the palette would pass the first and fail the second.
    return {
        {"1 bit black and white",
         iconfix::image(32, 1, {0x000000, 0xFFFFFF}, spread(2), masked_ring)},
        {"1 bit white and black",
         iconfix::image(32, 1, {0xFFFFFF, 0x000000}, spread(2), masked_ring)},
        {"1 bit in colour", iconfix::image(32, 1, {0x336699, 0xCC9933}, spread(2), masked_ring)},
        {"4 bits", iconfix::image(32, 4, c16, spread(16), masked_ring)},
        {"4 bits, 7 colours",
         iconfix::image(32, 4, std::vector<std::uint32_t>(c16.begin(), c16.begin() + 7), spread(7),
                        masked_ring)},
        {"8 bits", iconfix::image(32, 8, c256, spread(256), masked_ring)},
        {"24 bits", iconfix::image(
                        32, 24, {},
                        [](int x, int y) {
                            return static_cast<std::uint32_t>(x * 8) << 16 |
                                   static_cast<std::uint32_t>(y * 8) << 8 | 0x40u;
                        },
                        masked_ring)},
        {"32 bits, no alpha", iconfix::image(
                                  32, 32, {},
                                  [](int x, int y) {
                                      // The top byte is zero everywhere. Such an image has no
                                      // alpha channel in use, and its mask decides what is seen;
                                      // taking the zeros as alpha would make the whole icon
                                      // vanish.
                                      return static_cast<std::uint32_t>(x * 8) << 8 |
                                             static_cast<std::uint32_t>(y * 8);
                                  },
                                  masked_ring)},
        {"32 bits, alpha", iconfix::image(
                               32, 32, {},
                               [](int x, int y) {
                                   // Alpha grows with the column and slightly with the row: x = 4,
                                   // y = 10 gives 0x2A508040. Near the bottom right corner the sum
                                   // passes 255 and the shift drops the excess, so 279 at x = 31,
                                   // y = 31 becomes alpha 23.
                                   return static_cast<std::uint32_t>(x * 8 + y) << 24 |
                                          static_cast<std::uint32_t>(y * 8) << 16 | 0x8040u;
                               },
                               masked_ring)},
        {"32 bits, one pixel of alpha", iconfix::image(
                                            32, 32, {},
                                            [](int x, int y) {
                                                // One pixel with alpha 1 is enough to make the image
                                                // count as one with alpha, which then applies to all
                                                // the others too. At (9, 9) it lies outside the
                                                // masked ring.
                                                return (x == 9 && y == 9 ? 0x01000000u : 0u) |
                                                       static_cast<std::uint32_t>(x * 8) << 8;
                                            },
                                            masked_ring)},
    };
}

TEST(IconFileOnThePlatform, MadeUpImagesDrawAsDrawIcon) {
    const IconWant want = screen_want();
    const std::string ico = temp_path("vimbrel-icon-test.ico");
    for (const Made& m : made_images()) {
        SCOPED_TRACE(m.what);
        // Made at the system icon size, because platform_draws uses DrawIcon. With 32-pixel system
        // icons the image is not stretched at all.
        HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(m.image.data()),
                                              static_cast<DWORD>(m.image.size()), TRUE, 0x00030000,
                                              want.size, want.size, LR_DEFAULTCOLOR);
        ASSERT_TRUE(icon);
        // And the same image as an icon file, through the shell and through
        // the reader.
        ASSERT_TRUE(write_bytes(ico, iconfix::icon_file({{32, 32, 4, m.image}})));
        HICON extracted = ExtractIconA(GetModuleHandleA(nullptr), ico.c_str(), 0);
        ASSERT_TRUE(extracted);
        const auto file = read_bytes(ico);
        const vimbrel::IconPick pick =
            vimbrel::find_file_icon(vimbrel::read_from_memory(file), 0, want);
        ASSERT_EQ(pick.status, IconStatus::Found);
        // The plain face shows masked and blended edges simply; the pattern also catches a blend
        // or XOR that happens to come out right on grey.
        for (const Pixels& background : {face(side), pattern(side)}) {
            IconStatus status;
            const Pixels ours = reader_draws(pick.image, want, background, &status);
            ASSERT_EQ(status, IconStatus::Found);
            // The same pixels are held to both icons, so a difference in only one of them points
            // at the direct path or at the shell's.
            EXPECT_EQ(ours, platform_draws(icon, background));
            EXPECT_EQ(ours, platform_draws(extracted, background));
        }
        DestroyIcon(icon);
        DestroyIcon(extracted);
    }
    DeleteFileA(ico.c_str());
}

// Images of other sizes than the icon's, and PNG images of every colour
// type, made into icons of several sizes: the platform stretches them when
// it makes the icon, and the reader must draw what DrawIconEx then draws.
TEST(IconFileOnThePlatform, StretchedAndPngImagesDrawAsThePlatformDraws) {
    // Alpha varies along with the colours, and the masks keep each channel within a byte for
    // images up to 256 wide. At x = 20, y = 10 the pixel is 0xBEA04696.
    auto picture = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 8 + y * 3) & 255) << 24 |
               static_cast<std::uint32_t>(x * 8 & 255) << 16 |
               static_cast<std::uint32_t>(y * 7 & 255) << 8 |
               static_cast<std::uint32_t>((x ^ y) * 5 & 255);
    };
    auto opaque = [&](int x, int y) { return 0xFF000000u | picture(x, y); };
    // Only the levels 0, 85, 170 and 255 occur, which 2 bits of grey can hold exactly, so storing
    // the picture at that depth loses nothing.
    auto grey = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>((x + 3 * y) % 4 * 85) * 0x010101u;
    };
    // Four entries, among them a half transparent and a fully transparent one, so that a palette
    // image needs its alpha values as well as its colours.
    auto few = [](int x, int y) {
        static const std::uint32_t four[] = {0xFF102030, 0x80FFFFFF, 0x00000000, 0xFFFF0000};
        return four[(x / 3 + y) % 4];
    };
    // Pixels whose x + y is divisible by 3 get one fixed colour with alpha 0, the others are
    // opaque: the picture a key colour can express, as it makes a single colour transparent.
    auto keyed = [&](int x, int y) { return (x + y) % 3 ? opaque(x, y) : 0x00123456u; };
    auto ring = [](int x, int y) { return x < 3 || y < 3 || (x + y) % 7 == 0; };
    auto index = [](std::uint32_t n) {
        return [n](int x, int y) { return static_cast<std::uint32_t>(x * 5 + y * 3) % n; };
    };
    std::vector<std::uint32_t> c16(16), c256(256);
    for (std::uint32_t i = 0; i < 16; ++i) c16[i] = i * 0x0F1F2F;
    for (std::uint32_t i = 0; i < 256; ++i) c256[i] = (i * 0x010305) & 0xFFFFFF;
    struct Case {
        std::string what;
        iconfix::Bytes image;
        // False by default, so the bitmap cases below are compared with the platform without
        // saying so.
        bool wine_differs = false;
    };
    std::vector<Case> cases;
    // 32 is left out because the test before covers it. 31 and 33 give the smallest stretch in
    // each direction for a 32-pixel icon, 100 a ratio that is not whole.
    for (int n : {16, 20, 31, 33, 48, 64, 100}) {
        const std::string at = " at " + std::to_string(n);
        cases.push_back({"1 bit" + at, iconfix::image(n, 1, {0x000000, 0xFFFFFF}, index(2), ring)});
        cases.push_back({"4 bits" + at, iconfix::image(n, 4, c16, index(16), ring)});
        cases.push_back({"8 bits" + at, iconfix::image(n, 8, c256, index(256), ring)});
        cases.push_back({"24 bits" + at, iconfix::image(n, 24, {}, opaque, ring)});
        cases.push_back({"32 bits" + at, iconfix::image(n, 32, {}, picture, ring)});
        cases.push_back({"32 bits, one pixel of alpha" + at,
                         iconfix::image(
                             n, 32, {},
                             [](int x, int y) {
                                 // Shrinking a large image can drop this one pixel, so the result
                                 // shows whether alpha is looked for in the image as stored or
                                 // only after stretching.
                                 return (x == 1 && y == 0 ? 0x01000000u : 0u) |
                                        static_cast<std::uint32_t>(x * 8 & 255) << 8;
                             },
                             ring)});
    }
    // Wine 8 makes RGB images (colour type 2) with red and blue swapped,
    // ignores their key colour and stretches them otherwise, and makes
    // coloured pixels of a grey image of fewer than 8 bits whose rows end
    // inside a byte (2 bits, 37 wide); the reader draws the colours the
    // image holds. It makes no icon of 16-bit RGB or RGBA images at all.
    auto wine_differs = [](const iconfix::PngForm& f, int width) {
        // With 2-bit grey, 37 pixels take 74 bits, which leaves 2 over, so that width is exempt;
        // 20, 32, 48 and 256 fill whole bytes and are compared.
        return f.colour_type == 2 || (f.colour_type == 0 && f.depth < 8 && width * f.depth % 8);
    };
    const struct {
        const char* what;
        iconfix::PngForm form;
        iconfix::PixelAt picture;
    } pngs[] = {
        {"PNG RGBA", {6, 8}, picture},
        {"PNG RGBA, 16 bits, interlaced", {6, 16, true}, picture},
        {"PNG RGB", {2, 8}, opaque},
        {"PNG RGB, a key colour", {2, 8, false, true, true}, keyed},
        {"PNG RGB, 16 bits", {2, 16}, opaque},
        {"PNG grey, 2 bits", {0, 2}, grey},
        {"PNG grey, 16 bits", {0, 16}, grey},
        {"PNG grey and alpha",
         {4, 8},
         [](int x, int y) {
             return static_cast<std::uint32_t>(y * 8 & 255) << 24 |
                    static_cast<std::uint32_t>(x * 8 & 255) * 0x010101u;
         }},
        {"PNG palette, 4 bits", {3, 4}, few},
        {"PNG palette, 1 bit, interlaced",
         {3, 1, true},
         [](int x, int y) { return (x + y) % 2 ? 0xFF00FF00u : 0x40000000u; }},
    };
    // The sizes are the icon size itself, larger and smaller squares, and 37 by 53, which is not
    // square and so needs its own scale in each direction.
    for (const auto& p : pngs)
        for (auto [w, h] : {std::pair{32, 32}, {48, 48}, {20, 20}, {37, 53}, {256, 256}})
            cases.push_back(
                {std::string(p.what) + " at " + std::to_string(w) + "x" + std::to_string(h),
                 iconfix::png_of(w, h, p.picture, p.form), wine_differs(p.form, w)});
    int checked = 0;
    for (const Case& c : cases)
        for (int size : {32, 16, 48}) {
            SCOPED_TRACE(c.what + ", icon size " + std::to_string(size));
            HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(c.image.data()),
                                                  static_cast<DWORD>(c.image.size()), TRUE,
                                                  0x00030000, size, size, LR_DEFAULTCOLOR);
            // There is nothing to compare with here, but the reader must still report that it drew
            // the image. Its pixels are not checked in these cases.
            if (!icon || c.wine_differs) {
                if (!icon)
                    std::printf("%s, icon size %d: the platform makes no icon\n", c.what.c_str(),
                                size);
                Pixels ours = face(side);
                EXPECT_EQ(vimbrel::draw_icon_image(c.image, {size, 32}, ours.data(), side, side,
                                                   inset, inset),
                          IconStatus::Found);
                if (icon) DestroyIcon(icon);
                continue;
            }
            for (const Pixels& background : {face(side), pattern(side)}) {
                Picture pic(side);
                pic.fill(background);
                // Width and height 0 without DI_DEFAULTSIZE mean the icon's own size, so the 16
                // and 48 pixel icons are not stretched a second time. The 48-pixel one runs over
                // the edge of the picture.
                DrawIconEx(pic.dc(), inset, inset, icon, 0, 0, 0, nullptr, DI_NORMAL);
                Pixels ours = background;
                ASSERT_EQ(vimbrel::draw_icon_image(c.image, {size, 32}, ours.data(), side, side,
                                                   inset, inset),
                          IconStatus::Found);
                const Pixels theirs = pic.pixels();
                // The first difference is turned back into a place in the picture: index 165 is
                // column 165 % 40 = 5, row 165 / 40 = 4, which is pixel (1, 0) of the icon. The
                // message is built only on a mismatch, when the iterators do not point at the end.
                const auto at = std::mismatch(ours.begin(), ours.end(), theirs.begin());
                EXPECT_TRUE(at.first == ours.end())
                    << "first at (" << (at.first - ours.begin()) % side << ","
                    << (at.first - ours.begin()) / side << "): ours " << std::hex << *at.first
                    << ", the platform's " << *at.second << ", background "
                    << background[static_cast<std::size_t>(at.first - ours.begin())];
            }
            DestroyIcon(icon);
            ++checked;
        }
    std::printf("%d images and icon sizes drawn as the platform draws them\n", checked);
}

TEST(IconFileOnThePlatform, FilesWithoutSuchAnIconGiveNone) {
    const IconWant want = screen_want();
    const iconfix::Bytes image = iconfix::solid_image(0x123456);
    const struct {
        const char* what;
        iconfix::Bytes file;
        UINT index;
    } cases[] = {
        {"second icon of an icon file", iconfix::icon_file({{32, 32, 4, image}}), 1},
        {"cursor file", iconfix::icon_file({{32, 32, 4, image}}, 2), 0},
        {"text file", {'t', 'e', 'x', 't', '\r', '\n'}, 0},
        {"empty file", {}, 0},
        {"DOS program", {'M', 'Z', 0x90, 0, 3, 0, 0, 0}, 0},
        {"program without icons", iconfix::pe_file(true, {}), 0},
        {"past the last group", iconfix::pe_file(false, {{"", 1, {{32, 32, 4, image}}}}), 1},
    };
    const std::string path = temp_path("vimbrel-icon-test.bin");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_bytes(path, c.file));
        HICON icon = ExtractIconA(GetModuleHandleA(nullptr), path.c_str(), c.index);
        EXPECT_EQ(icon, nullptr);
        // ExtractIcon can answer 1 for a file that is no program, library or icon file. That is
        // not a handle, so it must not reach DestroyIcon even when the expectation above has
        // failed.
        if (icon && icon != reinterpret_cast<HICON>(1)) DestroyIcon(icon);
        // The answer has to be None, a definite no, and not Unknown, which stands for an image the
        // reader leaves to the platform.
        EXPECT_EQ(vimbrel::find_file_icon(vimbrel::read_from_memory(c.file),
                                          static_cast<int>(c.index), want)
                      .status,
                  IconStatus::None);
    }
    DeleteFileA(path.c_str());
}

// 16-bit programs: the shell numbers their groups in table order and picks
// the same image of each; an LE or LX program, or a resource table that
// does not come before the resident names, holds no icon for it.
TEST(IconFileOnThePlatform, SixteenBitProgramsAsExtractIconReadsThem) {
    const IconWant want = screen_want();
    // Each group holds images of several sizes and depths, told apart by
    // colour, so that the image picked shows.
    auto group = [](std::string name, std::uint32_t id, std::uint32_t base) {
        // The colour names both group and image: 0x200003 on the screen means the group ZEBRA and
        // its third image, 32 by 32 at 8 bits. A wrong choice can be read off the failing pixels.
        return iconfix::Group{std::move(name),
                              id,
                              {{16, 16, 4, iconfix::solid_image(base + 1, 16)},
                               {32, 32, 4, iconfix::solid_image(base + 2)},
                               {32, 32, 8, iconfix::solid_image(base + 3, 32, 8)},
                               {32, 32, 24, iconfix::solid_image(base + 4, 32, 24)},
                               {48, 48, 8, iconfix::solid_image(base + 5, 48, 8)}}};
    };
    // The ids do not ascend and the names are not in alphabetical order, so numbering the groups
    // by id or by name instead of by table position would give other icons.
    const std::vector<iconfix::Group> groups = {group("", 7, 0x100000), group("ZEBRA", 0, 0x200000),
                                                group("", 2, 0x300000),
                                                group("APPLE", 0, 0x400000)};
    const std::string path = temp_path("vimbrel-icon-test.exe");
    // An NE resource table stores offsets and lengths in units of 1 << shift, so these shifts mean
    // units of 1, 16 and 512 bytes.
    for (unsigned shift : {0u, 4u, 9u}) {
        SCOPED_TRACE(testing::Message() << "alignment shift " << shift);
        const iconfix::Bytes file = iconfix::ne_file(groups, shift);
        ASSERT_TRUE(write_bytes(path, file));
        // Runs one step past the last group on purpose: there both sides must report no icon.
        for (UINT index = 0; index <= groups.size(); ++index) {
            SCOPED_TRACE(testing::Message() << "icon " << index);
            HICON icon = ExtractIconA(GetModuleHandleA(nullptr), path.c_str(), index);
            const vimbrel::IconPick pick = vimbrel::find_file_icon(vimbrel::read_from_memory(file),
                                                                   static_cast<int>(index), want);
            if (index == groups.size()) {
                EXPECT_EQ(icon, nullptr);
                EXPECT_EQ(pick.status, IconStatus::None);
                break;
            }
            ASSERT_TRUE(icon);
            ASSERT_EQ(pick.status, IconStatus::Found);
            IconStatus status;
            const Pixels ours = reader_draws(pick.image, want, face(side), &status);
            ASSERT_EQ(status, IconStatus::Found);
            EXPECT_EQ(ours, platform_draws(icon, face(side)));
            DestroyIcon(icon);
        }
    }
    // All three start as copies of the same valid file and are then patched, so the changed bytes
    // alone account for the missing icon. The new header begins at 0x40.
    iconfix::Bytes le = iconfix::ne_file(groups), lx = le, no_table = le;
    // Only the first letter of the signature changes here, and NE becomes LE; for LX both letters
    // are written.
    le[0x40] = 'L';
    lx[0x40] = 'L';
    lx[0x41] = 'X';
    // Offset 0x24 of the NE header locates the resource table and 0x26 the resident names. Copying
    // both bytes of the first over the second makes the two equal, so the resource table no longer
    // lies before the names.
    no_table[0x40 + 0x26] = no_table[0x40 + 0x24];
    no_table[0x40 + 0x27] = no_table[0x40 + 0x25];
    const struct {
        const char* what;
        iconfix::Bytes file;
    } none[] = {
        {"LE program", le}, {"LX program", lx}, {"resource table not before the names", no_table}};
    for (const auto& c : none) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(write_bytes(path, c.file));
        HICON icon = ExtractIconA(GetModuleHandleA(nullptr), path.c_str(), 0);
        EXPECT_EQ(icon, nullptr);
        if (icon && icon != reinterpret_cast<HICON>(1)) DestroyIcon(icon);
        EXPECT_EQ(vimbrel::find_file_icon(vimbrel::read_from_memory(c.file), 0, want).status,
                  IconStatus::None);
    }
    DeleteFileA(path.c_str());
}

// Images the platform may be given (those the reader does not draw, and
// the rest for a screen of fewer colours): an icon the
// platform makes of one (at the system icon size) shows what it holds. The
// platform may still refuse a form (Wine 8 refuses the version 4 and 5
// headers); the cell then stays bare.
TEST(IconFileOnThePlatform, ImagesThePlatformMayReadDrawWhatTheyHold) {
    const IconWant want = screen_want();
    // Both solid images show the same green, so the check on the middle pixel below fits each form
    // made from them.
    const iconfix::Bytes four = iconfix::solid_image(0x00BB00);
    const iconfix::Bytes rgba = iconfix::solid_image(0xFF00BB00, 32, 32);
    const struct {
        const char* what;
        iconfix::Bytes image;
    } cases[] = {
        {"16 by 16", iconfix::solid_image(0x00BB00, 16)},
        {"48 by 48", iconfix::solid_image(0xFF00BB00, 48, 32)},
        {"16 bits", iconfix::image(32, 16, {}, [](int, int) { return 0x02E0u; })},
        {"core header", iconfix::with_core_header(four)},
        {"version 4 header", iconfix::with_header_size(four, 108)},
        {"version 5 header", iconfix::with_header_size(rgba, 124)},
        {"bit fields", iconfix::with_bit_fields(rgba)},
        {"bit fields in a version 5 header",
         iconfix::with_bit_fields(iconfix::with_header_size(rgba, 124))},
        {"PNG", iconfix::png_image(32, 32, 0xFF00BB00)},
        {"PNG of 256 by 256", iconfix::png_image(256, 256, 0xFF00BB00)},
        {"PNG of 194 by 313", iconfix::png_image(194, 313, 0xFF00BB00)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked before the platform is asked, so the reader's opinion is tested even for forms
        // the platform then refuses.
        ASSERT_TRUE(vimbrel::platform_may_read_image(c.image));
        HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(c.image.data()),
                                              static_cast<DWORD>(c.image.size()), TRUE, 0x00030000,
                                              want.size, want.size, 0);
        // A refusal is printed, not counted as a failure, because which forms are accepted depends
        // on the platform.
        if (!icon) {
            std::printf("%s: no icon made (error %lu)\n", c.what, GetLastError());
            continue;
        }
        // The middle of the image is green (16 bits: as near as 5 bits get).
        const Pixels drawn = platform_draws(icon, face(side));
        // With 32-pixel icons the middle is at 4 + 16 = 20 in both directions, which is index 20 *
        // 40 + 20 = 820.
        const std::uint32_t middle = drawn[(inset + want.size / 2) * side + inset + want.size / 2];
        EXPECT_EQ(middle & 0xFF00FF, 0u) << std::hex << middle;
        // The limit lies below 0xBB to leave room for rounding: in 16-bit form the green is
        // 0x02E0, level 23 of 31, which widens to 0xB8 or 0xBD depending on the method.
        EXPECT_GE((middle >> 8) & 0xFF, 0xB0u) << std::hex << middle;
        DestroyIcon(icon);
    }
}

// The programs and libraries of the Wine installation, every icon of each:
// what the reader draws is what the shell's icon draws, and where the shell
// finds no icon the reader finds none either. Among them are PNG images and
// bitmaps of other sizes (winecfg.exe's icon 1, a 194 by 313 PNG picture;
// 76 by 48 bitmaps of comdlg32.dll).
TEST(IconFileOnThePlatform, EveryInstalledIconDrawsAsExtractIcon) {
    const IconWant want = screen_want();
    const std::string windows = winlib::windows_dir();
    std::vector<std::string> files;
    // Within this loop `pattern` is a file mask and hides the function of that name; further down
    // the name means the function again.
    for (const std::string& dir : {windows, windows + "\\system32"})
        for (const char* pattern : {"\\*.exe", "\\*.dll", "\\*.cpl"}) {
            WIN32_FIND_DATAA found;
            HANDLE h = FindFirstFileA((dir + pattern).c_str(), &found);
            if (h == INVALID_HANDLE_VALUE) continue;
            // FindFirstFileA has already delivered one file, so it is stored before the next is
            // asked for.
            do files.push_back(dir + "\\" + found.cFileName);
            while (FindNextFileA(h, &found));
            FindClose(h);
        }
    int drawn = 0, left_to_platform = 0;
    for (const std::string& f : files) {
        const auto bytes = read_bytes(f);
        // The loop has no upper limit; it ends at the first index for which the shell has no icon,
        // and the reader must find none at that same index.
        for (int index = 0;; ++index) {
            SCOPED_TRACE(f + " icon " + std::to_string(index));
            HICON icon =
                ExtractIconA(GetModuleHandleA(nullptr), f.c_str(), static_cast<UINT>(index));
            const vimbrel::IconPick pick =
                vimbrel::find_file_icon(vimbrel::read_from_memory(bytes), index, want);
            if (!icon || icon == reinterpret_cast<HICON>(1)) {
                EXPECT_EQ(pick.status, IconStatus::None);
                break;
            }
            ASSERT_NE(pick.status, IconStatus::None);
            // An image can be left to the platform at two points: when it is looked up, or later
            // when it is drawn. Either way the icon counts once and no pixels are compared.
            bool left = pick.status == IconStatus::Unknown;
            for (const Pixels& background : {face(side), pattern(side)}) {
                if (left) break;
                IconStatus status;
                const Pixels ours = reader_draws(pick.image, want, background, &status);
                if (status == IconStatus::Unknown) {
                    left = true;
                    break;
                }
                ASSERT_EQ(status, IconStatus::Found);
                ASSERT_EQ(ours, platform_draws(icon, background));
            }
            DestroyIcon(icon);
            // The conditional yields the counter itself, so exactly one of the two goes up for
            // each icon.
            ++(left ? left_to_platform : drawn);
        }
    }
    std::printf("%zu files: %d icons drawn by the reader, %d left to the platform\n", files.size(),
                drawn, left_to_platform);
    // Guards against an empty success: if the search found no files or the icons ended too early,
    // the loops above would pass without comparing much.
    EXPECT_GT(drawn, 200);
    EXPECT_EQ(left_to_platform, 0);
}

}  // namespace
