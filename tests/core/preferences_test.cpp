// The preferences dialog's record: what it reads from [Preferences] with the
// dialog's own defaults, what OK writes and in which order, and the question
// asked before Pommick saves its settings.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "menu/dialogs/preferences.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using Changes = std::vector<std::string>;

using Fixture = testing_support::RecordedFile;

std::string preferences_file(const std::string& lines) { return "[Preferences]\r\n" + lines; }

// The writes of OK for these values of the keys, in the dialog's order.
Changes ok_writes(const std::vector<int>& values) {
    const char* keys[] = {
        "ConfirmAddIcon",   "ConfirmRemove",     "ConfirmSavePommick", "CaptionFullPathname",
        "ShowDescriptions", "SingleClickLaunch", "StickyMenus",        "Use3D",
        "StayForeground",   "IconBorders",       "SetDOSIcon"};
    Changes out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out.push_back("write [Preferences] " + std::string(keys[i]) + "=" +
                      std::to_string(values[i]));
    return out;
}

// A fresh file opens on the dialog's defaults (not those of the add
// confirmation or the menu window), and OK then writes every key.
TEST(Preferences, FreshFileShowsTheDialogsDefaultsAndOkWritesEveryKey) {
    Fixture f("");
    const Preferences r = read_preferences(f.p);
    EXPECT_FALSE(r.confirm_add_icon);
    EXPECT_TRUE(r.confirm_remove);
    EXPECT_TRUE(r.confirm_save_pommick);
    EXPECT_FALSE(r.caption_full_pathname);
    EXPECT_TRUE(r.show_caption_help);
    EXPECT_EQ(r.caption_help_delay, 5u);
    EXPECT_FALSE(r.single_click_launch);
    EXPECT_FALSE(r.sticky_menus);
    EXPECT_FALSE(r.use_3d);
    EXPECT_FALSE(r.stay_foreground);
    EXPECT_TRUE(r.icon_borders);
    EXPECT_FALSE(r.set_dos_icon);
    EXPECT_EQ(r.dos_icon_method, 1);

    EXPECT_EQ(write_preferences(f.p, r), Change::Made);
    EXPECT_EQ(f.p.changes, ok_writes({0, 1, 1, 0, 5, 0, 0, 0, 0, 1, 0}));
}

// Every key set against its default is read and written back as it was, in
// the dialog's order; nothing else of the file changes.
TEST(Preferences, StoredValuesRoundTripInTheDialogsOrder) {
    Fixture f("[Tools]\r\nExpand=1004\r\n" +
              preferences_file("ConfirmAddIcon=1\r\nConfirmRemove=0\r\nConfirmSavePommick=0\r\n"
                               "CaptionFullPathname=1\r\nShowDescriptions=12\r\n"
                               "SingleClickLaunch=1\r\nStickyMenus=1\r\nUse3D=1\r\n"
                               "StayForeground=1\r\nIconBorders=0\r\nSetDOSIcon=3\r\n"));
    const Preferences r = read_preferences(f.p);
    EXPECT_EQ(write_preferences(f.p, r), Change::Made);
    EXPECT_EQ(f.p.changes, ok_writes({1, 0, 0, 1, 12, 1, 1, 1, 1, 0, 3}));
    EXPECT_EQ(f.p.read_int("Tools", "Expand", 0), 1004);
}

TEST(Preferences, SetDosIconChecksTheBoxAndSelectsItsMethod) {
    const struct {
        const char* stored;
        bool checked;
        int method;  // 0: none selected
        int written;
    } cases[] = {
        {"0", false, 1, 0}, {"1", true, 1, 1},  {"2", true, 2, 2},
        {"3", true, 3, 3},  {"4", true, 0, 0},  // above 3: no method, OK stores 0
        {"99", true, 0, 0}, {"-1", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Fixture f(preferences_file("SetDOSIcon=" + std::string(c.stored) + "\r\n"));
        const Preferences r = read_preferences(f.p);
        EXPECT_EQ(r.set_dos_icon, c.checked);
        EXPECT_EQ(r.dos_icon_method, c.method);
        EXPECT_EQ(stored_set_dos_icon(r), c.written);
    }
    // A method picked after opening on none is stored; unchecked stores 0
    // whatever is selected.
    Preferences r;
    r.set_dos_icon = true;
    r.dos_icon_method = 2;
    EXPECT_EQ(stored_set_dos_icon(r), 2);
    r.set_dos_icon = false;
    EXPECT_EQ(stored_set_dos_icon(r), 0);
}

TEST(Preferences, CaptionHelpDelayAsReadAndAsStored) {
    const struct {
        const char* stored;
        bool checked;
        unsigned delay;
    } read_cases[] = {
        {"5", true, 5},
        {"0", false, 0},  // off: the field stays empty
        {"32767", true, 32767},
        {"-20", true, static_cast<unsigned>(-20)},  // shown unsigned, as the field takes it
    };
    for (const auto& c : read_cases) {
        SCOPED_TRACE(c.stored);
        Fixture f(preferences_file("ShowDescriptions=" + std::string(c.stored) + "\r\n"));
        const Preferences r = read_preferences(f.p);
        EXPECT_EQ(r.show_caption_help, c.checked);
        EXPECT_EQ(r.caption_help_delay, c.delay);
    }

    const struct {
        bool checked;
        unsigned delay;  // the field's number; 0 also for text that is no number
        int written;
    } write_cases[] = {
        {true, 5, 5},
        {true, 0, 0},
        {false, 12, 0},
        {true, 32767, 32767},
        {true, 32768, 32767},  // beyond the range: the largest delay
        {true, UINT_MAX, 32767},
    };
    for (const auto& c : write_cases) {
        SCOPED_TRACE(std::to_string(c.checked) + " " + std::to_string(c.delay));
        Preferences r;
        r.show_caption_help = c.checked;
        r.caption_help_delay = c.delay;
        Fixture f("");
        EXPECT_EQ(write_preferences(f.p, r), Change::Made);
        EXPECT_EQ(f.p.read_int("Preferences", "ShowDescriptions", -1), c.written);
    }
}

TEST(Preferences, DelayFieldReadAsAnUnsignedNumber) {
    const struct {
        const char* text;
        unsigned delay;
    } cases[] = {
        {"5", 5},
        {"", 0},
        {"abc", 0},
        {" 7", 7},
        {"+8", 8},
        {"12abc", 12},  // digits up to the first other character
        {"-5", 0},      // no unsigned number: not hours of delay
        {"4294967295", 4294967295u},
        {"4294967296", 0},  // beyond 32 bits
        {"99999999999999999999999", 0},
        {"0000000000000000000000000000000000000000000000000000000000000000000009", 9},
    };
    for (const auto& c : cases) EXPECT_EQ(delay_of_field(c.text), c.delay) << c.text;
}

// A write the file does not take ends OK's writes there and says so.
TEST(Preferences, StopsAtTheFirstFailedWrite) {
    Fixture f("");
    f.p.fail_change = 3;
    EXPECT_EQ(write_preferences(f.p, Preferences{}), Change::Failed);
    Changes want = ok_writes({0, 1, 1});
    want.back() += " (failed)";
    EXPECT_EQ(f.p.changes, want);
}

struct FakeUi : Ui {
    bool answer = true;
    std::vector<std::string> asked;
    void tell(const Message& m) override { asked.push_back(std::string("told ") + m.caption); }
    bool ask(const Message& m) override {
        asked.push_back(std::string(m.caption) + ": " + m.text);
        return answer;
    }
};

TEST(ConfirmSavePommick, AsksUnlessThePreferenceIsOff) {
    const std::string question =
        "Vimbrel confirmation: This action will require saving Pommick settings.  Do you want "
        "to continue?";
    const struct {
        const char* file;
        bool answer;
        bool want;
        bool asks;
    } cases[] = {
        {"", true, true, true},
        {"", false, false, true},
        {"[Preferences]\r\nConfirmSavePommick=1\r\n", false, false, true},
        {"[Preferences]\r\nConfirmSavePommick=2\r\n", true, true, true},
        {"[Preferences]\r\nConfirmSavePommick=0\r\n", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f(c.file);
        FakeUi ui;
        ui.answer = c.answer;
        EXPECT_EQ(confirm_save_pommick(f.p, ui), c.want);
        EXPECT_EQ(ui.asked, c.asks ? Changes{question} : Changes{});
        EXPECT_TRUE(f.p.changes.empty());
    }
}

}  // namespace
}  // namespace vimbrel
