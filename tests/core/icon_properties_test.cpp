// The icon properties dialog's record: what it reads when it opens, and
// what OK and Delete Icon write, in which order.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menu/dialogs/icon_properties.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using Changes = std::vector<std::string>;

using Fixture = testing_support::RecordedFile;

// This is a std::string rather than a character array so that the expected change lines below can
// be joined to it with +. Being at namespace scope, it can also be used in the case lambdas
// without a capture.
const std::string own_path = "C:\\VIMBREL\\VIMBREL.EXE";

// The system as OK sees it: batch files show the program's DOS icon, and
// files named NOICON give no icon at any index; others give three.
IconChecks checks() {
    IconChecks c;
    // The batch test compares exact case, so only paths spelled with an upper-case .BAT take the
    // DOS icon, number 5 of own_path. Any other path keeps the index it was asked for, with the
    // file left empty.
    c.source_rule = [](const std::string& path, int index) {
        if (path.ends_with(".BAT")) return IconChoice{false, own_path, 5};
        return IconChoice{true, {}, index};
    };
    // Indexes 0 to 5 pass, which lets the DOS icon at index 5 of own_path count as present. Index
    // 6, a negative index or a NOICON name does not.
    c.gives_icon = [](const std::string& file, int index) {
        return file.find("NOICON") == std::string::npos && index >= 0 && index < 6;
    };
    return c;
}

// Menu "Tools" with icons A and B; B has every key.
const std::string tools =
    "[Tools]\r\nExpand=1003\r\nNumIcons=2\r\nIcon Order=AB\r\n"
    "Icon A=C:\\APPS\\EDIT.EXE\r\n"
    "Icon B=D:\\GAMES\\SOL.EXE\r\nIcon B Description=Cards\r\nIcon B Arguments=-fast\r\n"
    "Icon B WorkingDir=D:\\SAVE\r\nIcon B IconFile=D:\\ICONS\\CARDS.ICO\r\n"
    "Icon B IconIndex=2\r\nIcon B RunMin=1\r\nIcon B AcceptsDropped=0\r\n";

TEST(ReadIconProperties, EveryFieldOrItsDefault) {
    Fixture f(tools);
    // Icon B stores every key, and each value differs from the default it would get without the
    // key, so a key that was skipped on reading would show here.
    const IconProperties b = read_icon_properties(f.p, "Tools", 'B');
    EXPECT_EQ(b.letter, 'B');
    EXPECT_EQ(b.program, "D:\\GAMES\\SOL.EXE");
    EXPECT_EQ(b.caption, "Cards");
    EXPECT_EQ(b.arguments, "-fast");
    EXPECT_EQ(b.working_dir, "D:\\SAVE");
    EXPECT_EQ(b.icon_file, "D:\\ICONS\\CARDS.ICO");
    EXPECT_EQ(b.icon_index, 2);
    EXPECT_TRUE(b.run_minimized);
    EXPECT_FALSE(b.accepts_dropped);

    // Icon A stores only its program, so the other fields are derived. From C:\APPS\EDIT.EXE come
    // the caption EDIT.EXE, the folder C:\APPS and the program itself as icon file, at index 0.
    const IconProperties a = read_icon_properties(f.p, "Tools", 'A');
    EXPECT_EQ(a.program, "C:\\APPS\\EDIT.EXE");
    EXPECT_EQ(a.caption, "EDIT.EXE");
    EXPECT_EQ(a.arguments, "");
    EXPECT_EQ(a.working_dir, "C:\\APPS");
    EXPECT_EQ(a.icon_file, "C:\\APPS\\EDIT.EXE");
    EXPECT_EQ(a.icon_index, 0);
    EXPECT_FALSE(a.run_minimized);
    EXPECT_TRUE(a.accepts_dropped);

    // Letter 0 asks for the record of an icon that does not exist yet, and saving later takes that
    // same 0 as the sign to add one.
    const IconProperties fresh = read_icon_properties(f.p, "Tools", 0);
    EXPECT_EQ(fresh.letter, 0);
    // The joined text is empty only if all five strings are, so one comparison covers them.
    EXPECT_EQ(fresh.program + fresh.caption + fresh.arguments + fresh.working_dir + fresh.icon_file,
              "");
    EXPECT_FALSE(fresh.accepts_dropped);  // a new icon starts with the box off
    // Opening the dialog must leave the file alone; even the defaults worked out for A are not
    // written back.
    EXPECT_TRUE(f.p.changes.empty());
}

TEST(ReadIconProperties, CaptionWithTheFullPathPreference) {
    // Only the caption default depends on this preference: the same icon A that reads as EDIT.EXE
    // without it now shows its whole path.
    Fixture f("[Preferences]\r\nCaptionFullPathname=1\r\n" + tools);
    EXPECT_EQ(read_icon_properties(f.p, "Tools", 'A').caption, "C:\\APPS\\EDIT.EXE");
}

TEST(ReadCellProperties, TheCellsSlotLetterOrNone) {
    // Cell 1 stands next to the Config icon: the order's first letter. The
    // count holds one icon more than the order.
    Fixture f(
        "[Tools]\r\nNumIcons=3\r\nIcon Order=BA\r\nIcon A=C:\\A.EXE\r\n"
        "Icon B=C:\\B.EXE\r\n");
    // With the order BA, cell 1 is B and cell 2 is A, so the order decides and not the alphabet.
    // Cell 3 lies within NumIcons=3 but has no letter in the order, so it gives no record, just as
    // cells 0 and -1 do.
    const struct {
        int cell;
        char letter;  // 0: no record
        const char* program;
    } cases[] = {{1, 'B', "C:\\B.EXE"}, {2, 'A', "C:\\A.EXE"}, {0, 0, ""}, {3, 0, ""}, {-1, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const std::optional<IconProperties> r = read_cell_properties(f.p, "Tools", c.cell);
        // This has to be an ASSERT: a missing record where one is expected must end the test
        // before r is dereferenced below.
        ASSERT_EQ(r.has_value(), c.letter != 0);
        if (!r) continue;
        EXPECT_EQ(r->menu, "Tools");
        EXPECT_EQ(r->letter, c.letter);
        EXPECT_EQ(r->program, c.program);
    }
    EXPECT_TRUE(f.p.changes.empty());
}

TEST(SaveIconProperties, ExistingIconWritesEveryKeyInOrder) {
    Fixture f(tools);
    // The record is saved just as it was read, so the list below is the full set of writes for an
    // unedited icon. Keys are written even when their values have not changed, and the order and
    // count keys are not touched.
    IconProperties r = read_icon_properties(f.p, "Tools", 'B');
    int count = 2;
    ASSERT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Saved);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(f.p.changes,
              (Changes{"write [Tools] Icon B=D:\\GAMES\\SOL.EXE",
                       "write [Tools] Icon B Description=Cards",
                       "write [Tools] Icon B IconFile=D:\\ICONS\\CARDS.ICO",
                       "write [Tools] Icon B WorkingDir=D:\\SAVE",
                       "write [Tools] Icon B Arguments=-fast", "write [Tools] Icon B IconIndex=2",
                       "write [Tools] Icon B RunMin=1", "write [Tools] Icon B AcceptsDropped=0"}));
}

// Each case edits icon B of `tools` and names the changes that differ from
// writing B back as it was.
TEST(SaveIconProperties, ValuesThatAreTheDefaultAreDeleted) {
    // Each edit is a lambda without captures, which is what lets it convert to a plain function
    // pointer. The changes are compared as a whole list, so an extra, missing or reordered write
    // fails the case.
    const struct {
        const char* name;
        void (*edit)(IconProperties&);
        Changes changes;
    } cases[] = {
        {"caption changed only in case",
         [](IconProperties& r) { r.caption = "sol.exe"; },
         {"write [Tools] Icon B=D:\\GAMES\\SOL.EXE", "delete [Tools] Icon B Description",
          "write [Tools] Icon B IconFile=D:\\ICONS\\CARDS.ICO",
          "write [Tools] Icon B WorkingDir=D:\\SAVE", "write [Tools] Icon B Arguments=-fast",
          "write [Tools] Icon B IconIndex=2", "write [Tools] Icon B RunMin=1",
          "write [Tools] Icon B AcceptsDropped=0"}},
        {"every field back to its default",
         [](IconProperties& r) {
             // An empty caption counts as the default, just like one equal to the program's file
             // name, so its key is deleted rather than stored empty.
             r.caption = "";
             // Paths are compared with their defaults without regard to case: this one equals the
             // program D:\GAMES\SOL.EXE, and the folder on the next line equals D:\GAMES. Both
             // keys are therefore deleted.
             r.icon_file = "d:\\games\\sol.exe";
             r.working_dir = "D:\\Games";
             r.arguments = "";
             r.icon_index = 0;
             r.run_minimized = false;
             // The default here is true, the opposite of run_minimized, so it is the ticked box
             // that deletes its key.
             r.accepts_dropped = true;
         },
         {"write [Tools] Icon B=D:\\GAMES\\SOL.EXE", "delete [Tools] Icon B Description",
          "delete [Tools] Icon B IconFile", "delete [Tools] Icon B WorkingDir",
          "delete [Tools] Icon B Arguments", "delete [Tools] Icon B IconIndex",
          "delete [Tools] Icon B RunMin", "delete [Tools] Icon B AcceptsDropped"}},
        {"program emptied: stored empty, the rest as before",
         [](IconProperties& r) { r.program = ""; },
         {"write [Tools] Icon B=", "write [Tools] Icon B Description=Cards",
          "write [Tools] Icon B IconFile=D:\\ICONS\\CARDS.ICO",
          "write [Tools] Icon B WorkingDir=D:\\SAVE", "write [Tools] Icon B Arguments=-fast",
          "write [Tools] Icon B IconIndex=2", "write [Tools] Icon B RunMin=1",
          "write [Tools] Icon B AcceptsDropped=0"}},
        {"an icon file that gives no icon is not stored",
         [](IconProperties& r) {
             // The stub gives no icon for this name, so the key is deleted and the next reading
             // falls back to the program's own file. Index 0 is the default and goes as well.
             r.icon_file = "D:\\NOICON.TXT";
             r.icon_index = 0;
         },
         {"write [Tools] Icon B=D:\\GAMES\\SOL.EXE", "write [Tools] Icon B Description=Cards",
          "delete [Tools] Icon B IconFile", "write [Tools] Icon B WorkingDir=D:\\SAVE",
          "write [Tools] Icon B Arguments=-fast", "delete [Tools] Icon B IconIndex",
          "write [Tools] Icon B RunMin=1", "write [Tools] Icon B AcceptsDropped=0"}},
        {"a batch file chosen as the program: the program's own DOS icon",
         [](IconProperties& r) {
             r.program = "D:\\RUN.BAT";
             r.caption = "RUN.BAT";
             r.working_dir = "D:\\";
             r.icon_file = own_path;  // as Program filename... puts it
             r.icon_index = 5;
             r.accepts_dropped = true;
         },
         {"write [Tools] Icon B=D:\\RUN.BAT", "delete [Tools] Icon B Description",
          "write [Tools] Icon B IconFile=" + own_path, "delete [Tools] Icon B WorkingDir",
          "write [Tools] Icon B Arguments=-fast", "write [Tools] Icon B IconIndex=5",
          "write [Tools] Icon B RunMin=1", "delete [Tools] Icon B AcceptsDropped"}},
        {"icon file emptied: the icon-source rule chooses it again",
         [](IconProperties& r) {
             r.program = "D:\\RUN.BAT";
             // With no icon file given, the source rule is asked about the .BAT program and
             // answers own_path with index 5. Both are stored, although the record held an empty
             // name and index 0. The caption Cards and the folder D:\SAVE no longer come from the
             // program but are not defaults, so they stay.
             r.icon_file = "";
             r.icon_index = 0;
         },
         {"write [Tools] Icon B=D:\\RUN.BAT", "write [Tools] Icon B Description=Cards",
          "write [Tools] Icon B IconFile=" + own_path, "write [Tools] Icon B WorkingDir=D:\\SAVE",
          "write [Tools] Icon B Arguments=-fast", "write [Tools] Icon B IconIndex=5",
          "write [Tools] Icon B RunMin=1", "write [Tools] Icon B AcceptsDropped=0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new file and an empty change list, since the save before it has
        // altered both.
        Fixture f(tools);
        IconProperties r = read_icon_properties(f.p, "Tools", 'B');
        c.edit(r);
        int count = 2;
        ASSERT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Saved);
        EXPECT_EQ(f.p.changes, c.changes);
    }
}

TEST(SaveIconProperties, NewIconWithOnlyAProgram) {
    Fixture f(tools);
    IconProperties r = read_icon_properties(f.p, "Tools", 0);
    r.program = "C:\\APPS\\CALC.EXE";
    int count = 2;
    ASSERT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Saved);
    // The save writes the new letter back into the record: A and B are taken, so C is the first
    // one free.
    EXPECT_EQ(r.letter, 'C');
    EXPECT_EQ(count, 3);
    // The order and the count are written before the icon's own keys. AcceptsDropped=0 is written
    // out because a new icon starts with the box off, while a missing key reads as on.
    EXPECT_EQ(
        f.p.changes,
        (Changes{"write [Tools] Icon Order=ABC", "write [Tools] NumIcons=3",
                 "write [Tools] Icon C=C:\\APPS\\CALC.EXE", "delete [Tools] Icon C Description",
                 "delete [Tools] Icon C IconFile", "delete [Tools] Icon C WorkingDir",
                 "delete [Tools] Icon C Arguments", "delete [Tools] Icon C IconIndex",
                 "delete [Tools] Icon C RunMin", "write [Tools] Icon C AcceptsDropped=0"}));
}

TEST(SaveIconProperties, NewIconGoesAfterTheCountTheOpenMenuKeeps) {
    // The order is cut to the kept count before the new letter is added: ABD with 2 kept becomes
    // AB, then ABC. The letter is still chosen against the whole stored order, which is why a
    // count of -1 keeps nothing and yet gives C, not A.
    const struct {
        const char* order;
        int kept;
        const char* written;
        int count;
    } cases[] = {
        {"ABD", 3, "ABDC", 4},
        {"ABD", 2, "ABC", 3},   // D came from elsewhere after the menu opened
        {"ABD", 9, "ABDC", 4},  // a count past the order: the order's count
        {"ABD", -1, "C", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        Fixture f(std::string("[Tools]\r\nIcon Order=") + c.order + "\r\n");
        IconProperties r = read_icon_properties(f.p, "Tools", 0);
        r.program = "CALC.EXE";
        int count = c.kept;
        ASSERT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Saved);
        // The two lines after this index into the list, so a shorter one must stop the test here.
        ASSERT_GE(f.p.changes.size(), 2u);
        EXPECT_EQ(f.p.changes[0], std::string("write [Tools] Icon Order=") + c.written);
        EXPECT_EQ(f.p.changes[1], "write [Tools] NumIcons=" + std::to_string(c.count));
        EXPECT_EQ(count, c.count);
    }
}

TEST(SaveIconProperties, NewIconErrorsWriteNothing) {
    {
        Fixture f(tools);
        IconProperties r = read_icon_properties(f.p, "Tools", 0);
        // A caption alone is not enough for a new icon; the program is the one field it must have.
        r.caption = "No program";
        int count = 2;
        EXPECT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::NeedsProgram);
        EXPECT_EQ(count, 2);
        // The letter stays 0, so a later OK with a program filled in is still treated as adding a
        // new icon.
        EXPECT_EQ(r.letter, 0);
        EXPECT_TRUE(f.p.changes.empty());
    }
    {
        // All 26 letters are in the order, so none is left to name another icon. The refusal comes
        // before any write, and the count stays at 26.
        Fixture f("[Tools]\r\nNumIcons=26\r\nIcon Order=ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
        IconProperties r = read_icon_properties(f.p, "Tools", 0);
        r.program = "C:\\APPS\\CALC.EXE";
        int count = 26;
        EXPECT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::MenuFull);
        EXPECT_EQ(count, 26);
        EXPECT_TRUE(f.p.changes.empty());
    }
}

// A write the file refuses stops OK there; a second OK does not add the
// icon a second time.
TEST(SaveIconProperties, AFailedWriteStopsAndTheRetryKeepsTheLetter) {
    Fixture f(tools);
    IconProperties r = read_icon_properties(f.p, "Tools", 0);
    r.program = "C:\\APPS\\CALC.EXE";
    int count = 2;
    // The third change is the first key of the icon itself; the order and the count before it have
    // already been taken by the file.
    f.p.fail_change = 3;
    EXPECT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Failed);
    EXPECT_EQ(f.p.changes, (Changes{"write [Tools] Icon Order=ABC", "write [Tools] NumIcons=3",
                                    "write [Tools] Icon C=C:\\APPS\\CALC.EXE (failed)"}));
    // The letter and count are updated although the save failed, because the file already lists
    // the icon. Were the letter still 0, the next save would add another icon under D.
    EXPECT_EQ(r.letter, 'C');
    EXPECT_EQ(count, 3);

    f.p.changes.clear();
    f.p.fail_change = 0;
    ASSERT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Saved);
    // The retry begins at the icon's own keys: with a letter set, the record is treated as an
    // existing icon, so the order and count are not written again.
    EXPECT_EQ(f.p.changes.front(), "write [Tools] Icon C=C:\\APPS\\CALC.EXE");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), "ABC");
}

TEST(SaveIconProperties, FieldsAtAndPastTheLimit) {
    const std::string at_limit(254, 'a');
    // At 257 characters this is three too long, and the tail "cut" is exactly what must be missing
    // after saving.
    const std::string past_limit = std::string(254, 'b') + "cut";
    Fixture f(tools);
    IconProperties r = read_icon_properties(f.p, "Tools", 'A');
    r.arguments = at_limit;
    r.caption = past_limit;
    int count = 2;
    ASSERT_EQ(save_icon_properties(f.p, r, count, checks()), SaveResult::Saved);
    EXPECT_EQ(f.p.read_text("Tools", "Icon A Arguments", "", 254), at_limit);
    EXPECT_EQ(f.p.read_text("Tools", "Icon A Description", "", 254), std::string(254, 'b'));
    // What the next opening reads back.
    const IconProperties again = read_icon_properties(f.p, "Tools", 'A');
    EXPECT_EQ(again.arguments, at_limit);
    EXPECT_EQ(again.caption, std::string(254, 'b'));
}

// Stands in for the user: it gives the answer set beforehand and counts the questions, so a test
// can tell a refusal from a question never asked.
struct FakeUi : Ui {
    bool answer = true;
    int asked = 0;
    void tell(const Message&) override {}
    bool ask(const Message& m) override {
        ++asked;
        // STREQ compares the characters, not the pointers. It must be an EXPECT, because a
        // googletest ASSERT returns without a value and cannot be used in a function that returns
        // bool.
        EXPECT_STREQ(m.text, "Is it OK to remove this icon from your menu?");
        return answer;
    }
};

TEST(DeleteIcon, ConfirmedRemovesTheRecordDeclinedWritesNothing) {
    {
        Fixture f(tools);
        FakeUi ui;
        int count = 2;
        // The letter leaves the order first, then all eight keys are deleted, and the count is
        // written last. Icon A stores only its program, yet the other seven deletions are still
        // made.
        EXPECT_EQ(delete_icon(f.p, ui, read_icon_properties(f.p, "Tools", 'A'), count),
                  Change::Made);
        EXPECT_EQ(ui.asked, 1);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(f.p.changes,
                  (Changes{"write [Tools] Icon Order=B", "delete [Tools] Icon A",
                           "delete [Tools] Icon A Description", "delete [Tools] Icon A Arguments",
                           "delete [Tools] Icon A WorkingDir", "delete [Tools] Icon A IconFile",
                           "delete [Tools] Icon A IconIndex", "delete [Tools] Icon A RunMin",
                           "delete [Tools] Icon A AcceptsDropped", "write [Tools] NumIcons=1"}));
    }
    {
        Fixture f(tools);
        FakeUi ui;
        ui.answer = false;
        int count = 2;
        EXPECT_EQ(delete_icon(f.p, ui, read_icon_properties(f.p, "Tools", 'B'), count),
                  Change::None);
        EXPECT_EQ(count, 2);
        EXPECT_TRUE(f.p.changes.empty());
    }
    {
        // With the confirmation turned off the icon goes without a question; the tests above,
        // which lack this key, show that asking is the default.
        Fixture f("[Preferences]\r\nConfirmRemove=0\r\n" + tools);
        FakeUi ui;
        int count = 2;
        EXPECT_EQ(delete_icon(f.p, ui, read_icon_properties(f.p, "Tools", 'B'), count),
                  Change::Made);
        EXPECT_EQ(ui.asked, 0);
        EXPECT_EQ(count, 1);
    }
}

TEST(PrevNext, BoundedByTheIconFile) {
    // An index of 5 with last icon 2 steps back to 4 but does not move forward, and it is not
    // pulled down to 2 either. With last at -1, next stays at 0 instead of following it below
    // zero.
    const struct {
        int index, last, prev, next;
    } cases[] = {
        {0, 2, 0, 1}, {1, 2, 0, 2},
        {2, 2, 1, 2}, {0, -1, 0, 0},  // a file that gives no icon: both stay at 0
        {0, 0, 0, 0}, {5, 2, 4, 5},   // a stored index past the file's icons
    };
    for (const auto& c : cases) {
        EXPECT_EQ(previous_icon_index(c.index), c.prev) << c.index << "/" << c.last;
        EXPECT_EQ(next_icon_index(c.index, c.last), c.next) << c.index << "/" << c.last;
    }
}

}  // namespace
}  // namespace vimbrel
