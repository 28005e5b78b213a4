/*
 * Pins the byte layout of two kinds of answer block: a text block of fixed size, and an icon block
 * made of an 18-byte header, the mask, the colour bits and two zero bytes. icon_block_layout works
 * out sizes and offsets from the method, the icon and the screen, and icon_answer_block builds the
 * bytes to match, copying no more than the icon holds. The arithmetic is therefore checked first
 * on icons without any bits, then the built blocks on icons that have them. The last two tests
 * cover row strides and the repacking of rows from one stride to another.
 */
#include "menu/answer_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vimbrel {
namespace {

// Reads the low byte first. at() throws past the end, so a block that is too short fails the test
// instead of being read out of range.
std::uint16_t get16(const Bytes& b, std::size_t at) {
    return static_cast<std::uint16_t>(b.at(at) | b.at(at + 1) << 8);
}
// The high word is widened before the shift, because a 16-bit value would be promoted to signed
// int and could overflow there.
std::uint32_t get32(const Bytes& b, std::size_t at) {
    return get16(b, at) | static_cast<std::uint32_t>(get16(b, at + 2)) << 16;
}

// The byte counts are given apart from the dimensions, so a case can hold fewer bits than its size
// calls for, or none. The two fill values differ from each other and from zero, which makes the
// mask, the colour bits and the closing zeros easy to tell apart.
IconBits icon(int w, int h, int planes, int bpp, std::size_t mask_bytes, std::size_t colour_bytes) {
    IconBits i;
    i.width = w;
    i.height = h;
    i.planes = planes;
    i.bits_per_pixel = bpp;
    i.mask.assign(mask_bytes, 0xAA);
    i.colour.assign(colour_bytes, 0x11);
    return i;
}

TEST(TextAnswerBlock, HoldsHeaderAndTextCutTo128Characters) {
    const std::string long_text(200, 'x');
    const std::string exact(128, 'y');
    struct Case {
        std::string text;
        std::string stored;
    } cases[] = {
        {"", ""},
        {"C:\\TOOLS", "C:\\TOOLS"},
        {exact, exact},
        {long_text, long_text.substr(0, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        Bytes b = text_answer_block(c.text);
        // The size does not depend on the text: 4 header bytes, 128 characters and a closing zero.
        // With 128 characters stored, they fill bytes 4 to 131 and byte 132 is still zero.
        ASSERT_EQ(b.size(), 133u);
        EXPECT_EQ(get16(b, 0), 0);  // flags: no response, release or ack request
        EXPECT_EQ(get16(b, 2), 1);  // CF_TEXT
        EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 4 + c.stored.size()), c.stored);
        for (std::size_t i = 4 + c.stored.size(); i < b.size(); ++i) ASSERT_EQ(b[i], 0) << i;
    }
}

struct LayoutCase {
    const char* what;
    int method;
    IconBits icon;
    ScreenFormat screen;
    IconBlockLayout want;
};

// Methods 2 and 3 get this format too, yet their cases expect the icon's own depth, so a layout
// that wrongly took the screen's 32 bits would show.
const ScreenFormat screen32{32, 32, 1, 32};

TEST(IconAnswerBlock, LayoutFollowsTheMethod) {
    // The data size is (bits per pixel + 1) x width x height / 8, the extra bit being the mask. At
    // 32x32 and 4 bpp that is 5 x 1024 / 8 = 640, with the colour bits at 18 + 128 = 146. Method 2
    // keeps only 16 bits of the product before dividing: 135168 becomes 4096, which gives 512.
    // Method 3 does not wrap, but its header still stores 70000 as 4464.
    const LayoutCase cases[] = {
        {"own header, 32x32 at 4 bpp",
         2,
         icon(32, 32, 1, 4, 0, 0),
         screen32,
         {32, 32, 1, 4, 18, 146, 640}},
        {"screen format, 32x32 screen at 32 bpp",
         1,
         icon(32, 32, 1, 4, 0, 0),
         screen32,
         {32, 32, 1, 32, 18, 146, 4224}},
        {"screen format: size of the screen, colour offset from the icon's own size",
         1,
         icon(16, 16, 1, 4, 0, 0),
         ScreenFormat{32, 32, 1, 8},
         {32, 32, 1, 8, 18, 50, 1152}},
        {"16-bit arithmetic wraps: 33 x 64 x 64 = 135168",
         2,
         icon(64, 64, 1, 32, 0, 0),
         screen32,
         {64, 64, 1, 32, 18, 530, 512}},
        {"16-bit arithmetic wraps to nothing",
         2,
         icon(256, 256, 1, 1, 0, 0),
         screen32,
         {256, 256, 1, 1, 18, 18, 0}},
        {"bitmap, 32x32 at 4 bits: one plane whatever the icon says",
         3,
         icon(32, 32, 3, 4, 0, 0),
         screen32,
         {32, 32, 1, 4, 18, 146, 640}},
        {"bitmap counts in 32 bits",
         3,
         icon(256, 256, 1, 1, 0, 0),
         screen32,
         {256, 256, 1, 1, 18, 8210, 16384}},
        {"bitmap header keeps the low words of the size",
         3,
         icon(70000, 2, 1, 1, 0, 0),
         screen32,
         {4464, 2, 1, 1, 18, 18 + 17500, 35000}},
        {"no method", 0, icon(32, 32, 1, 4, 0, 0), screen32, {}},
        {"unknown method", 4, icon(32, 32, 1, 4, 0, 0), screen32, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IconBlockLayout l = icon_block_layout(c.method, c.icon, c.screen);
        EXPECT_EQ(l.width, c.want.width);
        EXPECT_EQ(l.height, c.want.height);
        EXPECT_EQ(l.planes, c.want.planes);
        EXPECT_EQ(l.bits_per_pixel, c.want.bits_per_pixel);
        EXPECT_EQ(l.mask_offset, c.want.mask_offset);
        EXPECT_EQ(l.colour_offset, c.want.colour_offset);
        EXPECT_EQ(l.data_size, c.want.data_size);
    }
}

TEST(IconAnswerBlock, HeaderThenMaskThenColourBits) {
    // 32x32 at 4 bpp: 128 mask bytes and 512 colour bytes, n = 640.
    IconBits i = icon(32, 32, 1, 4, 128, 512);
    i.mask[0] = 0x01;
    i.colour.back() = 0x7F;
    // The 660 bytes are 18 of header, 640 of data and 2 zeros. The marked first mask byte and last
    // colour byte show that neither end of the data is shifted or lost.
    Bytes b = icon_answer_block(2, i, screen32);
    ASSERT_EQ(b.size(), 660u);
    EXPECT_EQ(get16(b, 0), 0);
    EXPECT_EQ(get16(b, 2), 0);
    EXPECT_EQ(get16(b, 4), 32);
    EXPECT_EQ(get16(b, 6), 32);
    EXPECT_EQ(b[8], 1);
    EXPECT_EQ(b[9], 4);
    EXPECT_EQ(get32(b, 10), 18u);
    EXPECT_EQ(get32(b, 14), 146u);
    EXPECT_EQ(b[18], 0x01);
    EXPECT_EQ(b[145], 0xAA);  // last mask byte
    EXPECT_EQ(b[146], 0x11);  // first colour byte
    EXPECT_EQ(b[657], 0x7F);  // last colour byte
    EXPECT_EQ(b[658], 0);
    EXPECT_EQ(b[659], 0);
}

TEST(IconAnswerBlock, CopiesNoMoreThanTheIconHolds) {
    struct Case {
        const char* what;
        int method;
        IconBits icon;
        ScreenFormat screen;
        std::size_t size;
    } cases[] = {
        // The screen's icon size asks for 1152 bytes; a 16x16 icon has 32 + 128.
        {"method counts more than present: cut short", 1, icon(16, 16, 1, 4, 32, 128),
         ScreenFormat{32, 32, 1, 8}, 20 + 160},
        {"mask only present", 2, icon(32, 32, 1, 4, 128, 0), screen32, 20 + 128},
        {"wrapped count copies less than present", 2, icon(64, 64, 1, 32, 512, 16384), screen32,
         20 + 512},
        {"wrapped to nothing: header only", 2, icon(256, 256, 1, 1, 8192, 8192), screen32, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = icon_answer_block(c.method, c.icon, c.screen);
        // The block has 20 bytes plus the smaller of the layout's data size and the bytes present.
        // The mask is copied first, so a wrapped count of 512 takes the whole 64x64 mask and no
        // colour bits.
        ASSERT_EQ(b.size(), c.size);
        IconBlockLayout l = icon_block_layout(c.method, c.icon, c.screen);
        // The header keeps the offset from the layout even when the data was cut short and no
        // colour bits follow.
        EXPECT_EQ(get32(b, 14), l.colour_offset);
        EXPECT_EQ(b[b.size() - 1], 0);
        EXPECT_EQ(b[b.size() - 2], 0);
    }
}

// An unknown method, a width or height not above zero, or an icon without any bits gives an empty
// result. That differs from a count wrapped to nothing, which still yields a 20-byte block.
TEST(IconAnswerBlock, NoBlockWithoutMethodOrImage) {
    EXPECT_TRUE(icon_answer_block(0, icon(32, 32, 1, 4, 128, 512), screen32).empty());
    EXPECT_TRUE(icon_answer_block(4, icon(32, 32, 1, 4, 128, 512), screen32).empty());
    EXPECT_TRUE(icon_answer_block(2, icon(0, 32, 1, 4, 128, 512), screen32).empty());
    EXPECT_TRUE(icon_answer_block(2, icon(32, -32, 1, 4, 128, 512), screen32).empty());
    EXPECT_TRUE(icon_answer_block(1, icon(32, 32, 1, 4, 0, 0), screen32).empty());
}

TEST(RowStrides, DeviceRowsOnWordsBitmapRowsOnDoubleWords) {
    struct Case {
        // Three pixels at 24 bits take 9 bytes, which round up to 10 on words and 12 on double
        // words.
        int width, bpp;
        std::size_t word, dword;
    } cases[] = {
        {32, 1, 4, 4},   {16, 1, 2, 4},      {1, 1, 2, 4}, {32, 4, 16, 16},
        {3, 24, 10, 12}, {32, 32, 128, 128}, {0, 4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.bpp);
        EXPECT_EQ(word_row_bytes(c.width, c.bpp), c.word);
        EXPECT_EQ(dword_row_bytes(c.width, c.bpp), c.dword);
    }
}

TEST(RepackRows, ChangesStrideAndOrderWithoutReadingPastTheSource) {
    const Bytes three_rows = {1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0};
    // Source stride, row count, new stride and whether to reverse the rows follow the source.
    // Going from 4 to 2 drops the two padding bytes of each row; going from 2 to 4 below adds
    // zeros.
    EXPECT_EQ(repack_rows(three_rows, 4, 3, 2, true), (Bytes{5, 6, 3, 4, 1, 2}));
    EXPECT_EQ(repack_rows(three_rows, 4, 3, 2, false), (Bytes{1, 2, 3, 4, 5, 6}));
    const Bytes narrow = {1, 2, 3, 4};
    EXPECT_EQ(repack_rows(narrow, 2, 2, 4, false), (Bytes{1, 2, 0, 0, 3, 4, 0, 0}));
    // Rows the source does not hold come out as zeros; a row cut off is cut.
    const Bytes short_source = {1, 2, 3};
    EXPECT_EQ(repack_rows(short_source, 2, 3, 2, false), (Bytes{1, 2, 3, 0, 0, 0}));
}

}  // namespace
}  // namespace vimbrel
