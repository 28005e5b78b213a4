#include "common/dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vimbrel {
namespace {

// Writes a template the way the resource compiler lays it out.
struct Writer {
    std::vector<unsigned char> bytes;
    void word(std::uint16_t w) {
        bytes.push_back(static_cast<unsigned char>(w & 0xFF));
        bytes.push_back(static_cast<unsigned char>(w >> 8));
    }
    void dword(std::uint32_t d) {
        word(static_cast<std::uint16_t>(d & 0xFFFF));
        word(static_cast<std::uint16_t>(d >> 16));
    }
    void string(const std::u16string& s) {
        for (char16_t c : s) word(c);
        word(0);
    }
    void number(std::uint16_t n) {
        word(0xFFFF);
        word(n);
    }
    void align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    void item(std::uint32_t style, std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy,
              std::uint16_t id) {
        align();
        dword(style);
        dword(0);
        for (std::int16_t v : {x, y, cx, cy}) word(static_cast<std::uint16_t>(v));
        word(id);
    }
};

constexpr std::uint32_t ds_setfont = 0x40;

// A dialog "Icon" in MS Sans Serif 8 with a label, a button, an edit field of
// a class named by string, and an icon with creation data.
std::vector<unsigned char> sample() {
    Writer w;
    w.dword(0x80C80000u | ds_setfont);
    w.dword(0);
    w.word(4);
    for (std::int16_t v : {45, 35, 261, 153}) w.word(static_cast<std::uint16_t>(v));
    w.word(0);  // no menu
    w.word(0);  // the dialog class
    w.string(u"Icon");
    w.word(8);
    w.string(u"MS Sans Serif");
    w.item(0x50020000, 6, 8, 50, 8, 101);
    w.number(0x0082);
    w.string(u"&Program:");
    w.word(0);
    w.item(0x50010001, 200, 6, 50, 14, 1);
    w.number(0x0080);
    w.string(u"OK");
    w.word(0);
    w.item(0x50810080, 60, 6, 130, 12, 102);
    w.string(u"Edit");
    w.string(u"");
    w.word(0);
    w.item(0x50000003, 6, 100, 20, 20, 103);
    w.number(0x0082);
    w.number(7);
    w.word(4);  // four bytes of creation data
    w.dword(0xDEADBEEF);
    return w.bytes;
}

TEST(DialogTemplate, ReadsTheDialogAndEveryItemInOrder) {
    const std::vector<unsigned char> b = sample();
    const auto t = parse_dialog_template(b.data(), b.size());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->style, 0x80C80000u | ds_setfont);
    EXPECT_EQ(t->cx, 261);
    EXPECT_EQ(t->cy, 153);
    ASSERT_EQ(t->items.size(), 4u);

    const TemplateItem& label = t->items[0];
    EXPECT_EQ(label.style, 0x50020000u);
    EXPECT_EQ(label.x, 6);
    EXPECT_EQ(label.y, 8);
    EXPECT_EQ(label.cx, 50);
    EXPECT_EQ(label.cy, 8);
    EXPECT_EQ(label.id, 101);
    EXPECT_TRUE(is_template_class(label.window_class, template_static_class, "Static"));
    EXPECT_EQ(label.title.text, u"&Program:");

    EXPECT_TRUE(is_template_class(t->items[1].window_class, template_button_class, "Button"));
    EXPECT_EQ(t->items[1].title.text, u"OK");
    EXPECT_EQ(t->items[1].x, 200);

    EXPECT_FALSE(t->items[2].window_class.is_number);
    EXPECT_EQ(t->items[2].window_class.text, u"Edit");
    EXPECT_TRUE(t->items[2].title.text.empty());

    // The item after creation data is read from its own start.
    EXPECT_TRUE(t->items[3].title.is_number);
    EXPECT_EQ(t->items[3].title.number, 7);
    EXPECT_EQ(t->items[3].y, 100);
}

TEST(DialogTemplate, RefusesWhatItCannotReadWhole) {
    const std::vector<unsigned char> b = sample();
    // Cut anywhere, the template is refused, and nothing past the cut is read
    // (each cut is a buffer of its own size, so the sanitizer sees a read).
    for (std::size_t n = 0; n < b.size(); ++n) {
        const std::vector<unsigned char> cut(b.begin(), b.begin() + static_cast<long>(n));
        EXPECT_FALSE(parse_dialog_template(cut.data(), cut.size())) << "cut at " << n;
    }
    EXPECT_FALSE(parse_dialog_template(nullptr, 0));

    // An extended template is not this reader's.
    Writer ex;
    ex.word(1);
    ex.word(0xFFFF);
    for (int i = 0; i < 20; ++i) ex.word(0);
    EXPECT_FALSE(parse_dialog_template(ex.bytes.data(), ex.bytes.size()));
}

TEST(DialogTemplate, ClassesByNumberOrByName) {
    struct Case {
        TemplateName name;
        bool is_static;
    };
    const Case cases[] = {
        {{true, 0x0082, {}}, true},    {{true, 0x0080, {}}, false},
        {{false, 0, u"Static"}, true}, {{false, 0, u"STATIC"}, true},
        {{false, 0, u"Statics"}, false}, {{false, 0, u"Stati"}, false},
        {{false, 0, u""}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_template_class(c.name, template_static_class, "Static"), c.is_static)
            << std::string(c.name.text.begin(), c.name.text.end()) << " " << c.name.number;
}

}  // namespace
}  // namespace vimbrel
