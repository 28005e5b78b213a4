// The shared operations on the menu settings file: what they write, and in
// which order, on sound and on damaged files.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/menu_settings.h"
#include "common/section_view.h"
#include "common/settings_names.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::RecordingProfile;
using testing_support::ScratchFile;
using Changes = std::vector<std::string>;

using Fixture = testing_support::RecordedFile;

// Order and count are given separately so that a test can make them disagree. The text ends with a
// line break, so callers can append more keys and they still fall into [Tools]. Expand is there as
// a key that the icon operations must leave alone.
std::string menu_with(const std::string& order, int count) {
    return "[Tools]\r\nExpand=1004\r\nNumIcons=" + std::to_string(count) +
           "\r\nIcon Order=" + order + "\r\n";
}

// With all 26 letters in use there is no slot left for another icon.
const std::string all_letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

TEST(WriteIntKey, SignedSixteenBitDecimal) {
    // Values outside the signed 16-bit range stop at its nearest end. Merely keeping the low 16
    // bits would turn 32768 into -32768; here it becomes 32767.
    const struct {
        int value;
        const char* text;
    } cases[] = {{1003, "1003"},     {-20, "-20"},       {0, "0"},
                 {32767, "32767"},   {-32768, "-32768"}, {32768, "32767"},
                 {-32769, "-32768"}, {INT_MAX, "32767"}, {INT_MIN, "-32768"}};
    for (const auto& c : cases) {
        Fixture f("");
        EXPECT_TRUE(write_int_key(f.p, "Tools", "OriginX", c.value));
        EXPECT_EQ(f.p.changes, Changes{"write [Tools] OriginX=" + std::string(c.text)}) << c.value;
        // The default 1 is none of the expected values, so a key that was not written cannot pass
        // for a written one.
        EXPECT_EQ(f.p.read_int("Tools", "OriginX", 1), std::stoi(c.text));
    }
}

// The order is read as capitals, with other characters dropped and only the first of a repeated
// letter kept. The free slot is the lowest letter not in that result, even when it comes before
// all used ones, as A does for BCD.
TEST(IconOrder, LettersAsTheOperationsSeeThem) {
    const struct {
        const char* text;
        const char* order;
        std::optional<char> free;
    } cases[] = {
        {"", "", 'A'},
        {"ABDE", "ABDE", 'C'},
        {"BCD", "BCD", 'A'},
        {"ab", "AB", 'C'},  // the keys of "Icon a" are those of "Icon A"
        {"A1B2 C-", "ABC", 'D'},
        {"ABAB", "AB", 'C'},
        {"aA", "A", 'B'},
        {"ZYXWVUTSRQPONMLKJIHGFEDCBA", "ZYXWVUTSRQPONMLKJIHGFEDCBA", std::nullopt},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::nullopt},
        {"abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalize_icon_order(c.text), c.order) << c.text;
        // Gets the raw text, not the normalized one, so first_free_slot has to apply the same
        // reading itself. For "ab", A and B count as used and the answer is C.
        EXPECT_EQ(first_free_slot(c.text), c.free) << c.text;
    }
}

// Cells count from 1 here because cell 0 is the Config icon, which has no letter. Cells below 1 or
// past the end of the order give no letter.
TEST(CellSlotLetter, TheKthLetterOfTheOrder) {
    const struct {
        const char* order;
        int cell;
        std::optional<char> letter;
    } cases[] = {
        {"ABDE", 1, 'A'},          {"ABDE", 4, 'E'},           {"ABDE", 0, std::nullopt},
        {"ABDE", 5, std::nullopt}, {"ABDE", -1, std::nullopt}, {"", 1, std::nullopt},
        {"ab1b", 2, 'B'},  // as the operations read it: capitals, each once
        {"ab1b", 3, std::nullopt}, {"\"CA\"", 1, 'C'},  // a quoted value, as a reader unquotes it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.order) + " cell " + std::to_string(c.cell));
        ScratchFile file(std::string("[Tools]\r\nIcon Order=") + c.order + "\r\n");
        FileProfile p(file.path());
        EXPECT_EQ(cell_slot_letter(p, "Tools", c.cell), c.letter);
        // The overload that works on a section already read must agree with the one that goes to
        // the file.
        EXPECT_EQ(cell_slot_letter(SectionView(p.read_section("Tools")), c.cell), c.letter);
    }
}

TEST(IconKey, NamesOfTheRecordInDeleteOrder) {
    std::vector<std::string> names;
    // icon_fields fixes the order in which remove_icon_record deletes the keys, so reordering it
    // changes that sequence too.
    for (IconField field : icon_fields) names.push_back(icon_key('B', field));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Icon B", "Icon B Description", "Icon B Arguments",
                                        "Icon B WorkingDir", "Icon B IconFile", "Icon B IconIndex",
                                        "Icon B RunMin", "Icon B AcceptsDropped"}));
}

TEST(AddIconAtEnd, EachProgramWritesItsOwnOrder) {
    // Both orders leave the same file behind when all writes succeed. They differ in what is on
    // disk if the second write fails, or if the file is read between the two.
    const struct {
        IconWriteOrder order;
        Changes changes;
    } cases[] = {
        {IconWriteOrder::OrderFirst,
         {"write [Tools] Icon Order=ABDEC", "write [Tools] NumIcons=5"}},
        {IconWriteOrder::CountFirst,
         {"write [Tools] NumIcons=5", "write [Tools] Icon Order=ABDEC"}},
    };
    for (const auto& c : cases) {
        Fixture f(menu_with("ABDE", 4));
        const NewIcon got = add_icon_at_end(f.p, "Tools", c.order);
        ASSERT_EQ(got.change, Change::Made);
        // C is the lowest unused letter in ABDE, but the icon goes to the end. Letters name
        // records and say nothing about position.
        EXPECT_EQ(got.letter, 'C');
        EXPECT_EQ(got.count, 5);
        EXPECT_EQ(f.p.changes, c.changes);
    }
}

TEST(AddIconAtEnd, AFullMenuTakesNothing) {
    Fixture f(menu_with(all_letters, 26));
    EXPECT_EQ(add_icon_at_end(f.p, "Tools", IconWriteOrder::OrderFirst).change, Change::None);
    // insert_icon needs a free letter as well, so it is refused in the same way.
    EXPECT_EQ(insert_icon(f.p, "Tools", 0).change, Change::None);
    // The check for a free letter comes before the first write, so a refusal leaves the file as it
    // was.
    EXPECT_TRUE(f.p.changes.empty());
}

TEST(AddIconAtEnd, DamagedOrderAndCountAreMended) {
    // The new count comes from the repaired order and not from the old NumIcons. AB with a count
    // of 7 gains C and becomes 3, not 8; ab1b is read as AB and also ends at 3.
    const struct {
        std::string file;
        const char* order;
        int count;
    } cases[] = {
        {menu_with("AB", 7), "ABC", 3},    // a count above the order
        {menu_with("ABC", 1), "ABCD", 4},  // below it: no icon drops out
        {menu_with("ab1b", 4), "ABC", 3},  // lower case, a digit, a letter twice
        {menu_with("AB", -5), "ABC", 3},
        {"[Tools]\r\nExpand=1004\r\n", "A", 1},  // first-run setup writes no order
    };
    for (const auto& c : cases) {
        Fixture f(c.file);
        ASSERT_EQ(add_icon_at_end(f.p, "Tools", IconWriteOrder::OrderFirst).change, Change::Made);
        // The defaults, an empty text and 0, match none of the expected values, so a missing key
        // fails the test.
        EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), c.order) << c.file;
        EXPECT_EQ(f.p.read_int("Tools", "NumIcons", 0), c.count) << c.file;
    }
}

TEST(InsertIcon, TheLetterGoesToItsPlaceAndOnlyTheOrderIsWritten) {
    // The position counts from 0 within the order: 1 puts D between A and B. A negative position
    // means the front, and one past the end means the end.
    const struct {
        int position;
        const char* order;
    } cases[] = {{0, "DABC"}, {1, "ADBC"}, {3, "ABCD"}, {-5, "DABC"}, {99, "ABCD"}};
    for (const auto& c : cases) {
        Fixture f(menu_with("ABC", 3));
        const NewIcon got = insert_icon(f.p, "Tools", c.position);
        ASSERT_EQ(got.change, Change::Made);
        EXPECT_EQ(got.letter, 'D');
        // The returned count already includes the new icon, while NumIcons in the file still says
        // 3. Writing it is left to the caller.
        EXPECT_EQ(got.count, 4);
        EXPECT_EQ(f.p.changes, Changes{"write [Tools] Icon Order=" + std::string(c.order)})
            << c.position;
    }
}

TEST(MoveIcon, OnlyTheOrderIsWritten) {
    // The target is the place after the icon has been taken out. Moving 1 to 3 in ABCD leaves ACD,
    // and B then goes in at index 3, which gives ACDB. Targets out of range go to the nearest end.
    const struct {
        int from, to;
        const char* order;
    } cases[] = {{0, 2, "BCAD"}, {3, 0, "DABC"}, {1, 3, "ACDB"}, {2, 99, "ABDC"}, {2, -1, "CABD"}};
    for (const auto& c : cases) {
        Fixture f(menu_with("ABCD", 4));
        EXPECT_EQ(move_icon(f.p, "Tools", c.from, c.to), Change::Made);
        EXPECT_EQ(f.p.changes, Changes{"write [Tools] Icon Order=" + std::string(c.order)})
            << c.from << "->" << c.to;
    }
    // A source out of range is refused, not moved to the nearest end as a target is, and moving an
    // icon onto itself writes nothing. The first element names the type that the braced ones after
    // it take.
    for (auto [from, to] : {std::pair{4, 0}, {-1, 0}, {2, 2}}) {
        Fixture f(menu_with("ABCD", 4));
        EXPECT_EQ(move_icon(f.p, "Tools", from, to), Change::None);
        EXPECT_TRUE(f.p.changes.empty());
    }
}

TEST(RemoveIconRecord, OrderThenTheEightKeysThenTheCount) {
    // Only three of the eight keys of record B exist. All eight deletions are still made, and
    // deleting an absent key does not count as a failure.
    Fixture f(menu_with("ABDE", 4) +
              "Icon B=C:\\B.EXE\r\nIcon B Description=Bee\r\nIcon B RunMin=1\r\n");
    const RemovedIcon got = remove_icon_record(f.p, "Tools", 'B');
    EXPECT_EQ(got.change, Change::Made);
    EXPECT_EQ(got.count, 3);
    // The letter leaves the order first, so if a later step fails the menu no longer shows a
    // half-deleted icon. The count is written last.
    EXPECT_EQ(f.p.changes,
              (Changes{"write [Tools] Icon Order=ADE", "delete [Tools] Icon B",
                       "delete [Tools] Icon B Description", "delete [Tools] Icon B Arguments",
                       "delete [Tools] Icon B WorkingDir", "delete [Tools] Icon B IconFile",
                       "delete [Tools] Icon B IconIndex", "delete [Tools] Icon B RunMin",
                       "delete [Tools] Icon B AcceptsDropped", "write [Tools] NumIcons=3"}));
    // Keys that do not belong to the record stay, in their old places.
    EXPECT_EQ(f.disk.list_keys("Tools"),
              (std::vector<std::string>{"Expand", "NumIcons", "Icon Order"}));
    // The freed letter is handed out again, at the end.
    const NewIcon next = add_icon_at_end(f.p, "Tools", IconWriteOrder::OrderFirst);
    ASSERT_EQ(next.change, Change::Made);
    // With B gone, the lowest free letter in ADE is B again. No value of the old record may remain
    // by then, or the new icon would inherit it.
    EXPECT_EQ(next.letter, 'B');
    EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), "ADEB");
}

TEST(RemoveIconRecord, LettersOutsideTheOrder) {
    {  // lower case names the same record
        Fixture f(menu_with("ABC", 3) + "Icon B=x\r\n");
        EXPECT_EQ(remove_icon_record(f.p, "Tools", 'b').count, 2);
        EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), "AC");
        // The default "gone" sets a deleted key apart from one that is present but empty.
        EXPECT_EQ(f.p.read_text("Tools", "Icon B", "gone", 254), "gone");
    }
    {  // not in the order: its keys go, the count follows the order
        // The count of 5 is wrong on purpose. The order AC does not change, and NumIcons is set to
        // its two letters instead of being lowered to 4.
        Fixture f(menu_with("AC", 5) + "Icon B=x\r\n");
        EXPECT_EQ(remove_icon_record(f.p, "Tools", 'B').count, 2);
        EXPECT_EQ(f.p.read_int("Tools", "NumIcons", 0), 2);
        EXPECT_EQ(f.p.read_text("Tools", "Icon B", "gone", 254), "gone");
    }
    {  // not a slot letter: nothing at all
        Fixture f(menu_with("AC", 2));
        const RemovedIcon got = remove_icon_record(f.p, "Tools", '1');
        EXPECT_EQ(got.change, Change::None);
        // Nothing was done, yet the count is still filled in, so a caller can use it without
        // looking at change first.
        EXPECT_EQ(got.count, 2);
        EXPECT_TRUE(f.p.changes.empty());
    }
}

// Records both kinds of message in one list, marking those from tell. A function that informs
// where it should ask therefore fails the comparison.
struct FakeUi : Ui {
    bool answer = true;
    std::vector<std::string> asked;
    void tell(const Message& m) override { asked.push_back(std::string("told ") + m.caption); }
    bool ask(const Message& m) override {
        asked.push_back(std::string(m.caption) + ": " + m.text);
        return answer;
    }
};

TEST(ConfirmRemove, AsksUnlessThePreferenceIsOff) {
    const std::string question =
        "Vimbrel confirmation: Is it OK to remove this icon from your menu?";
    // answer is what the fake user replies and want is what confirm_remove must return. In the
    // case with the preference off the reply would be no and the result is still yes, which proves
    // that nobody was asked.
    const struct {
        const char* file;
        bool answer;
        bool want;
        bool asks;
    } cases[] = {
        {"", true, true, true},
        {"", false, false, true},
        {"[Preferences]\r\nConfirmRemove=1\r\n", false, false, true},
        {"[Preferences]\r\nConfirmRemove=0\r\n", false, true, false},
        {"[Preferences]\r\nConfirmRemove=\r\n", false, false, true},  // empty: the default
    };
    for (const auto& c : cases) {
        ScratchFile file(c.file);
        FileProfile p(file.path());
        FakeUi ui;
        ui.answer = c.answer;
        EXPECT_EQ(confirm_remove(p, ui), c.want) << c.file;
        EXPECT_EQ(ui.asked,
                  c.asks ? std::vector<std::string>{question} : std::vector<std::string>{})
            << c.file;
    }
}

TEST(CaptionOfIcon, DescriptionOrTheProgramsName) {
    // A Description key wins even when it is empty. Without one, the caption is the file name from
    // program, or from the Icon A key if program is empty. CaptionFullPathname=1 keeps the whole
    // path, and a path that ends in a backslash gives an empty caption.
    const struct {
        std::string keys;
        const char* program;
        const char* want;
    } cases[] = {
        {"Icon A=D:\\DIR\\APP.EXE\r\n", "", "APP.EXE"},
        {"Icon A=D:\\DIR\\APP.EXE\r\n", "E:\\OTHER.EXE", "OTHER.EXE"},
        {"Icon A=APP.EXE\r\n", "", "APP.EXE"},
        {"Icon A=D:\\DIR\\APP.EXE\r\nIcon A Description=My app\r\n", "", "My app"},
        {"Icon A=D:\\DIR\\APP.EXE\r\nIcon A Description=\r\n", "", ""},
        {"", "", ""},
        {"Icon A=D:\\DIR\\\r\n", "", ""},
        {"[Preferences]\r\nCaptionFullPathname=1\r\n[Tools]\r\nIcon A=D:\\DIR\\APP.EXE\r\n", "",
         "D:\\DIR\\APP.EXE"},
        {"Icon A=D:\\" + std::string(300, 'x') + "\r\n", "", nullptr},
    };
    for (const auto& c : cases) {
        // A case that starts with a section header supplies its own sections; the others are
        // placed under [Tools].
        ScratchFile file(c.keys.starts_with("[") ? c.keys : "[Tools]\r\n" + c.keys);
        FileProfile p(file.path());
        const std::string got = caption_of_icon(p, "Tools", 'A', c.program);
        // A null want marks the overlong path. Of its 303 characters 254 are read, and taking off
        // the three of the drive leaves 251.
        if (c.want)
            EXPECT_EQ(got, c.want) << c.keys;
        else
            EXPECT_EQ(got, std::string(251, 'x')) << "the path is read into 254 characters";
        // The launch's one read of both sections gives the same caption.
        SectionsProfile once({"Preferences", "Tools"},
                             {p.read_section("Preferences"), p.read_section("Tools")});
        EXPECT_EQ(caption_of_icon(once, "Tools", 'A', c.program), got) << c.keys;
    }
}

// What one read of a few sections answers: the held sections as the file
// does (names without regard to case or the blanks around them), nothing
// of the others, and no change.
TEST(SectionsProfile, AnswersFromItsOneReadAndChangesNothing) {
    // The line without an equals sign shows whether list_keys and read_section treat odd lines as
    // the file's own reader does. [Games] exists but is not handed over below.
    const std::string text =
        "[Preferences]\r\nSingleClickLaunch=0\r\n[Tools]\r\nNumIcons=2\r\nIcon Order=BA\r\n"
        "Icon A=C:\\A.EXE\r\nIcon B=C:\\B.EXE\r\nbare\r\n[Games]\r\nNumIcons=1\r\n";
    ScratchFile file(text);
    FileProfile p(file.path());
    // The two lists belong together by position: the first name goes with the first text. The
    // blanks and lower case in the second name are part of the test.
    SectionsProfile once({"Preferences", " tools "},
                         {p.read_section("Preferences"), p.read_section("Tools")});
    EXPECT_EQ(cell_slot_letter(once, "Tools", 1), cell_slot_letter(p, "Tools", 1));
    EXPECT_EQ(cell_slot_letter(once, "TOOLS", 2), 'A');
    // The default is 1, so the 0 must come from the text that was read.
    EXPECT_EQ(once.read_int("preferences", single_click_launch_key, 1), 0);
    EXPECT_EQ(once.read_text("Tools", "Icon B", "", 254), "C:\\B.EXE");
    EXPECT_EQ(once.list_keys("Tools"), p.list_keys("Tools"));
    EXPECT_EQ(once.read_section("Tools"), p.read_section("Tools"));
    // Not read: as if absent.
    EXPECT_EQ(once.read_int("Games", icon_count_key, -1), -1);
    EXPECT_EQ(once.read_text("Games", icon_count_key, "none", 254), "none");
    EXPECT_TRUE(once.read_section("Games").empty());
    // Changes are refused with false and not silently dropped, so an operation that writes through
    // this object can report a failure.
    EXPECT_FALSE(once.write_text("Tools", "NumIcons", "3"));
    EXPECT_FALSE(once.delete_key("Tools", "NumIcons"));
    EXPECT_FALSE(once.delete_section("Tools"));
    EXPECT_EQ(file.read(), text);
}

TEST(DirectoryOfPath, CutAtTheLastBackslash) {
    const struct {
        const char* path;
        const char* dir;
    } cases[] = {{"D:\\FILE.EXE", "D:\\"},
                 {"D:\\DIR\\FILE.EXE", "D:\\DIR"},
                 {"FILE.EXE", ""},
                 {"D:\\DIR\\SUB\\FILE.EXE", "D:\\DIR\\SUB"},
                 {"", ""},
                 {"\\FILE.EXE", ""},
                 {"D:FILE.EXE", ""},
                 {"D:\\DIR\\", "D:\\DIR"},
                 {"\\\\SERVER\\SHARE\\A.EXE", "\\\\SERVER\\SHARE"}};
    for (const auto& c : cases) EXPECT_EQ(directory_of_path(c.path), c.dir) << c.path;
}

TEST(SettingsValue, WhatA255ByteReaderGetsBackWhole) {
    // Only the first line is kept, so a value cannot add a key of its own. Plain text is cut at
    // 254 characters. A quoted value survives whole up to 253 characters, quotes included: 251
    // letters and two quotes fit, and with 252 letters the closing quote is lost. Trailing blanks
    // are dropped.
    const struct {
        std::string value;
        std::string stored;
    } cases[] = {
        {"C:\\APP.EXE", "C:\\APP.EXE"},
        {std::string(300, 'x'), std::string(254, 'x')},
        {"first line\r\nKey=injected", "first line"},
        {"\"" + std::string(251, 'q') + "\"", "\"" + std::string(251, 'q') + "\""},
        {"\"" + std::string(252, 'q') + "\"",
         "\"" + std::string(252, 'q')},  // one too long to keep whole
        {"\"" + std::string(260, 'q') + "\"", "\"" + std::string(253, 'q')},
        {"\"" + std::string(251, 'q') + "\" ", "\"" + std::string(251, 'q') + "\""},
        {std::string(253, 'b') + " ", std::string(253, 'b')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings_value(c.value), c.stored);
        ScratchFile file;
        FileProfile p(file.path());
        EXPECT_TRUE(write_settings_value(p, "Tools", "Icon A Arguments", c.value));
        // A reader strips a pair of enclosing quotes, so getting a quoted value back with its
        // quotes shows that write_settings_value stores it in a form that survives reading.
        EXPECT_EQ(p.read_text("Tools", "Icon A Arguments", "", settings_value_limit), c.stored);
    }
}

TEST(MenuList, AddingCountsAndNamesTheEntry) {
    // The new entry takes the number after the old count: 2 becomes 3 and the name goes to Menu 3.
    // A negative count is read as 0, names are cut to 31 characters, and a count of 32767 or more
    // leaves no room, so nothing is written.
    const struct {
        const char* list;
        std::string name;
        Changes changes;
    } cases[] = {
        {"",
         "Tools",
         {"write [Vimbrel menu list] NumMenus=1", "write [Vimbrel menu list] Menu 1=Tools"}},
        {"NumMenus=2\r\nMenu 1=A\r\nMenu 2=B\r\n",
         "Games",
         {"write [Vimbrel menu list] NumMenus=3", "write [Vimbrel menu list] Menu 3=Games"}},
        {"NumMenus=-5\r\n",
         "Tools",
         {"write [Vimbrel menu list] NumMenus=1", "write [Vimbrel menu list] Menu 1=Tools"}},
        {"",
         std::string(40, 'n'),
         {"write [Vimbrel menu list] NumMenus=1",
          "write [Vimbrel menu list] Menu 1=" + std::string(31, 'n')}},
        {"NumMenus=32767\r\n", "Tools", {}},
        {"NumMenus=99999\r\n", "Tools", {}},
    };
    for (const auto& c : cases) {
        Fixture f(std::string("[Vimbrel menu list]\r\n") + c.list);
        // An empty list of changes stands for a refused addition.
        EXPECT_EQ(add_menu_to_list(f.p, c.name), c.changes.empty() ? Change::None : Change::Made)
            << c.list;
        EXPECT_EQ(f.p.changes, c.changes) << c.list;
    }
}

TEST(MenuList, RemovingMovesTheLastEntryIntoTheHole) {
    const std::string three = "NumMenus=3\r\nMenu 1=Tools\r\nMenu 2=Games\r\nMenu 3=Work\r\n";
    // The last entry is copied into the hole, then the count is lowered, then the old last entry
    // is deleted. Removing Tools therefore puts Work before Games. The last entry itself needs no
    // copy. Names are compared without regard to case. A missing count still has Menu 1 looked at,
    // while a negative one has none.
    const struct {
        std::string list;
        const char* name;
        Changes changes;
    } cases[] = {
        {three,
         "Games",
         {"write [Vimbrel menu list] Menu 2=Work", "write [Vimbrel menu list] NumMenus=2",
          "delete [Vimbrel menu list] Menu 3"}},
        {three,
         "WORK",
         {"write [Vimbrel menu list] NumMenus=2", "delete [Vimbrel menu list] Menu 3"}},
        {three,
         "tools",
         {"write [Vimbrel menu list] Menu 1=Work", "write [Vimbrel menu list] NumMenus=2",
          "delete [Vimbrel menu list] Menu 3"}},
        {three, "Other", {}},
        {three, "", {}},
        {"Menu 1=Tools\r\n",
         "Tools",  // no count: one entry is looked at
         {"write [Vimbrel menu list] NumMenus=0", "delete [Vimbrel menu list] Menu 1"}},
        {"NumMenus=-2\r\nMenu 1=Tools\r\n", "Tools", {}},
        {"NumMenus=2\r\nMenu 1=Tools\r\n",
         "Tools",  // a missing last entry
         {"write [Vimbrel menu list] Menu 1=", "write [Vimbrel menu list] NumMenus=1",
          "delete [Vimbrel menu list] Menu 2"}},
    };
    for (const auto& c : cases) {
        Fixture f("[Vimbrel menu list]\r\n" + c.list);
        EXPECT_EQ(remove_menu_from_list(f.p, c.name),
                  c.changes.empty() ? Change::None : Change::Made)
            << c.name;
        EXPECT_EQ(f.p.changes, c.changes) << c.name;
    }
}

// A removal that the file refused part way and that is then tried again
// keeps every other menu on the list.
TEST(MenuList, ARemovalTriedAgainAfterAFailedWriteKeepsTheOtherMenus) {
    const std::string list =
        "[Vimbrel menu list]\r\nNumMenus=3\r\nMenu 1=Tools\r\nMenu 2=Games\r\nMenu 3=Work\r\n";
    // Removing Tools takes three changes: copy, count and delete. If the count fails, Work is
    // listed twice and Tools is already gone, so the retry finds nothing to remove. If the delete
    // fails, only an entry beyond the count is left over.
    for (std::size_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE("change " + std::to_string(n) + " fails");
        Fixture f(list);
        f.p.fail_change = n;
        ASSERT_EQ(remove_menu_from_list(f.p, "Tools"), Change::Failed);
        // Zero stands for no failure, so the second attempt can write freely.
        f.p.fail_change = 0;
        (void)remove_menu_from_list(f.p, "Tools");
        // A set, because a menu listed twice after a broken removal is accepted here; a lost one
        // is not.
        std::set<std::string> listed;
        const int count = f.p.read_int("Vimbrel menu list", "NumMenus", 0);
        for (int i = 1; i <= count; ++i)
            listed.insert(f.p.read_text("Vimbrel menu list", "Menu " + std::to_string(i), "", 32));
        EXPECT_EQ(listed, (std::set<std::string>{"Games", "Work"}));
    }
}

TEST(MenuList, ANameLongerThanTheReadersBufferIsFoundByItsFirst31) {
    Fixture f("");
    ASSERT_EQ(add_menu_to_list(f.p, std::string(40, 'm')), Change::Made);
    // Both names are cut to the same 31 characters before they are compared, so 35 letters find
    // the entry made from 40.
    EXPECT_EQ(remove_menu_from_list(f.p, std::string(35, 'm')), Change::Made);
    // The default of 9 makes sure that the 0 was really written.
    EXPECT_EQ(f.p.read_int("Vimbrel menu list", "NumMenus", 9), 0);
}

// Each operation stops at the first change that the file does not take and
// says so: for every n, the n-th of its changes fails, and none is tried
// after it.
TEST(FailedWrite, StopsTheOperationThere) {
    const std::string list =
        "[Vimbrel menu list]\r\nNumMenus=3\r\nMenu 1=Tools\r\nMenu 2=Games\r\nMenu 3=Work\r\n";
    // The lambdas capture nothing, so they convert to plain function pointers and the table can
    // hold them.
    const struct {
        const char* what;
        std::string file;
        Change (*run)(Profile&);
    } cases[] = {
        {"add, order first", menu_with("AB", 2),
         [](Profile& p) { return add_icon_at_end(p, "Tools", IconWriteOrder::OrderFirst).change; }},
        {"add, count first", menu_with("AB", 2),
         [](Profile& p) { return add_icon_at_end(p, "Tools", IconWriteOrder::CountFirst).change; }},
        {"insert", menu_with("AB", 2),
         [](Profile& p) { return insert_icon(p, "Tools", 0).change; }},
        {"move", menu_with("AB", 2), [](Profile& p) { return move_icon(p, "Tools", 0, 1); }},
        {"remove icon", menu_with("ABDE", 4) + "Icon B=C:\\B.EXE\r\n",
         [](Profile& p) { return remove_icon_record(p, "Tools", 'B').change; }},
        {"add menu", list, [](Profile& p) { return add_menu_to_list(p, "New"); }},
        {"remove menu", list, [](Profile& p) { return remove_menu_from_list(p, "Tools"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A run without failures supplies the full list of changes. Its length tells how many
        // failure points there are to try, so an operation that gains a write is covered without
        // touching the test.
        Fixture whole(c.file);
        ASSERT_EQ(c.run(whole.p), Change::Made);
        const Changes all = whole.p.changes;
        for (std::size_t n = 1; n <= all.size(); ++n) {
            SCOPED_TRACE("change " + std::to_string(n) + " fails");
            Fixture f(c.file);
            f.p.fail_change = n;
            EXPECT_EQ(c.run(f.p), Change::Failed);
            // The first n changes are expected, with the n-th marked as failed. One more entry
            // would mean that the operation went on after the failure.
            Changes want(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
            want.back() += " (failed)";
            EXPECT_EQ(f.p.changes, want);
        }
    }
}

TEST(FailedWrite, TheIconsLeftAreThoseTheFileHolds) {
    // With the order write failing, three icons are left. When change 2, the first deletion,
    // fails, the order is already AC, so the answer is 2. Change 10 is the count itself, after one
    // order write and eight deletions.
    for (const auto& [n, count] : {std::pair{1u, 3}, {2u, 2}, {10u, 2}}) {
        Fixture f(menu_with("ABC", 3));
        f.p.fail_change = n;
        const RemovedIcon got = remove_icon_record(f.p, "Tools", 'B');
        EXPECT_EQ(got.change, Change::Failed) << n;
        EXPECT_EQ(got.count, count) << n;
        // The reported count must agree with the order in the file, even when NumIcons could not
        // be brought up to date.
        EXPECT_EQ(static_cast<int>(read_icon_order(f.p, "Tools").size()), count) << n;
    }
}

TEST(FailedWrite, AFileThatCannotBeWrittenFailsTheFirstWrite) {
    // A folder where the settings file should be: it can be neither read
    // nor replaced.
    ScratchFile file("", false);
    // The directory takes the path that the profile will try to use as a file.
    std::filesystem::create_directory(file.path());
    FileProfile disk(file.path());
    RecordingProfile p(disk);
    EXPECT_EQ(add_icon_at_end(p, "Tools", IconWriteOrder::OrderFirst).change, Change::Failed);
    // The attempt is recorded without the failed mark, because here the disk refuses and not
    // fail_change. The count is never tried.
    EXPECT_EQ(p.changes, Changes{"write [Tools] Icon Order=A"});
    EXPECT_FALSE(write_int_key(p, "Tools", "OriginX", 5));
    // The failed writes must not have replaced the folder with a file.
    EXPECT_TRUE(std::filesystem::is_directory(file.path()));
}

}  // namespace
}  // namespace vimbrel
