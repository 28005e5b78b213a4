// Dropped files added to a menu: how the list is taken apart, and what is
// written, in which order, for each kind of file and menu.

#include "menu/add_files.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::RecordingProfile;
using testing_support::ScratchFile;
using Lines = std::vector<std::string>;

// Blanks and tabs outside quotes end a name, and a run of them yields no empty names. A quote only
// switches whether blanks separate, and is itself dropped. A backslash in front of a quote does
// not escape it: C:\"My Docs"\a.txt still opens a quoted stretch and comes out as C:\My
// Docs\a.txt.
TEST(SplitFileList, BlanksSeparateAndQuotesHoldBlanks) {
    const struct {
        const char* list;
        Lines names;
    } cases[] = {
        {"", {}},
        {" ", {}},
        {" A.TXT  B.TXT ", {"A.TXT", "B.TXT"}},
        {"A.TXT\tB.TXT", {"A.TXT", "B.TXT"}},
        {"\"C:\\My Docs\\a.txt\" ", {"C:\\My Docs\\a.txt"}},
        {"\"C:\\A B\\a.txt\" D:\\b.txt \"C:\\X Y\\c.txt\"",
         {"C:\\A B\\a.txt", "D:\\b.txt", "C:\\X Y\\c.txt"}},
        // Quotes inside a name hold blanks as well and are dropped.
        {"C:\\\"My Docs\"\\a.txt", {"C:\\My Docs\\a.txt"}},
        // A name ends at a blank after its closing quote, not at the quote.
        {"\"a b\"c d", {"a bc", "d"}},
        // A quote left open runs to the end.
        {"A.TXT \"C:\\My Docs\\b.txt ", {"A.TXT", "C:\\My Docs\\b.txt "}},
        // Empty quotes are no name.
        {"\"\" A.TXT \"\"", {"A.TXT"}},
        {"\"\"\"\"", {}},
    };
    // The checks are EXPECT, so one failing list does not hide the others; the trace names the
    // list that failed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(split_file_list(c.list), c.names);
    }
}

// Answers the questions as told and logs what was asked and told.
struct FakeUi : Ui {
    bool answer = true;
    // Messages and questions share one log, told apart by their prefix, so a test also pins their
    // order among each other. Only the text is kept; the caption is not compared.
    Lines log;
    void tell(const Message& m) override { log.push_back(std::string("told ") + m.text); }
    bool ask(const Message& m) override {
        // Logged before the answer is returned, so a declined question leaves its entry too.
        log.push_back(std::string("asked ") + m.text);
        return answer;
    }
};

constexpr char own[] = "C:\\VIMBREL\\VIMBREL.EXE";
constexpr char notepad[] = "C:\\WINDOWS\\NOTEPAD.EXE";

// The icon-source rule as the system would answer for these files; other
// files show their own icon.
IconChoice test_rule(const std::string& path, int index) {
    // Keys must match the path exactly, case included. The entry with a blank in its name has no
    // quotes, so it is found only if the quotes were stripped from the list before the rule is
    // asked.
    static const std::map<std::string, IconChoice> answers = {
        {"D:\\DOCS\\A.TXT", {false, notepad, 0}},
        {"D:\\DOCS\\B.TXT", {false, notepad, 0}},
        {"D:\\GAMES\\OLD.COM", {false, own, own_icon_dos}},
        {"D:\\NOICON.EXE", {false, own, own_icon_program}},
        {"C:\\My Docs\\a b.zzq", {false, own, own_icon_document}},
    };
    const auto it = answers.find(path);
    // An unlisted path shows its own icon and gets back the index it was asked about. Such an icon
    // is expected to have no IconFile, IconIndex or AcceptsDropped keys.
    return it == answers.end() ? IconChoice{true, {}, index} : it->second;
}

// Turns the question off for cases about something else. With the key absent the question is
// asked, as the cases without this text expect.
const std::string no_confirm = "[Preferences]\r\nConfirmAddIcon=0\r\n";

// Order and count are passed separately so that a case can make them disagree, as menu_of("ABC",
// 1) does. The [Tools] section comes last, so a line appended to the result still belongs to it.
std::string menu_of(const std::string& order, int count) {
    return no_confirm + "[Tools]\r\nExpand=1004\r\nNumIcons=" + std::to_string(count) +
           "\r\nIcon Order=" + order + "\r\n";
}

// An icon is known by one letter, which limits a menu to 26. The first 25 leave just Z free, room
// for one more file.
const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const std::string asked_add = "asked Is it OK to add icons to your menu?";
const std::string told_full = "told This menu is now full.  No more icons can be added to it.";
const std::string told_long =
    "told A file name has more than 254 characters.  That file cannot be added to the menu.";

// The three keys of an icon that shows another file's icon.
Lines other_icon(char c, const std::string& file, int index) {
    // Keys look like "Icon B IconFile", the letter's own key with a suffix. The sequence of the
    // three matters, because the recorded changes are compared in order.
    const std::string k = std::string("write [Tools] Icon ") + c;
    return {k + " IconFile=" + file, k + " IconIndex=" + std::to_string(index),
            k + " AcceptsDropped=0"};
}

// Flattens the parts into one list, so a case can mix literal lines with the result of other_icon.
Lines join(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Each file is expected to write the order first, then the count, then the path, and last the
// three icon keys if it shows another file's icon. The new letter is the first free one but goes
// to the end of the order: "AC" becomes "ACB". The count is the length of the new order, whatever
// the old count said.
TEST(AddFilesToMenu, WritesEachFileInTheOrderOfTheKeys) {
    const std::string long_name = "D:\\" + std::string(251, 'x') + ".TXT";  // 258 characters
    const std::string longest = "D:\\" + std::string(247, 'z') + ".TXT";    // 254: it fits
    std::string many_long;  // fifteen names, each one character too long
    // Each name is 3 + 1 + 247 + 4 = 255 characters, against a limit of 254. The leading blank
    // separates it from the one before. A case that uses this text twice has the 30 names its
    // message counts.
    for (int i = 0; i < 15; ++i)
        many_long += " D:\\" + std::to_string(i % 10) + std::string(247, 'y') + ".TXT";
    const struct Case {
        const char* what;
        // The starting contents of the settings file, not its path.
        std::string file;
        std::string list;
        bool answer;
        Lines changes;
        // Everything expected in the log, told messages as well as questions.
        Lines asked;
    } cases[] = {
        {"two documents with an application",
         menu_of("", 0),
         " D:\\DOCS\\A.TXT D:\\DOCS\\B.TXT",
         true,
         join({{"write [Tools] Icon Order=A", "write [Tools] NumIcons=1",
                "write [Tools] Icon A=D:\\DOCS\\A.TXT"},
               other_icon('A', notepad, 0),
               {"write [Tools] Icon Order=AB", "write [Tools] NumIcons=2",
                "write [Tools] Icon B=D:\\DOCS\\B.TXT"},
               other_icon('B', notepad, 0)}),
         {}},
        {"a program with its own icon: three keys",
         menu_of("AC", 2),
         "D:\\APPS\\CALC.EXE",
         true,
         {"write [Tools] Icon Order=ACB", "write [Tools] NumIcons=3",
          "write [Tools] Icon B=D:\\APPS\\CALC.EXE"},
         {}},
        {"a DOS program and a program without icons",
         menu_of("A", 1),
         "D:\\GAMES\\OLD.COM D:\\NOICON.EXE",
         true,
         join({{"write [Tools] Icon Order=AB", "write [Tools] NumIcons=2",
                "write [Tools] Icon B=D:\\GAMES\\OLD.COM"},
               other_icon('B', own, own_icon_dos),
               {"write [Tools] Icon Order=ABC", "write [Tools] NumIcons=3",
                "write [Tools] Icon C=D:\\NOICON.EXE"},
               other_icon('C', own, own_icon_program)}),
         {}},
        {"a path with blanks in quotes",
         menu_of("", 0),
         "\"C:\\My Docs\\a b.zzq\" ",
         true,
         join({{"write [Tools] Icon Order=A", "write [Tools] NumIcons=1",
                "write [Tools] Icon A=C:\\My Docs\\a b.zzq"},
               other_icon('A', own, own_icon_document)}),
         {}},
        {"a menu without a section gets only icon keys",
         no_confirm,
         "D:\\APPS\\CALC.EXE",
         true,
         {"write [Tools] Icon Order=A", "write [Tools] NumIcons=1",
          "write [Tools] Icon A=D:\\APPS\\CALC.EXE"},
         {}},
        {"25 icons and three files: one added, one warning",
         menu_of(letters.substr(0, 25), 25),
         "D:\\A.EXE D:\\B.EXE D:\\C.EXE",
         true,
         {"write [Tools] Icon Order=" + letters, "write [Tools] NumIcons=26",
          "write [Tools] Icon Z=D:\\A.EXE"},
         {told_full}},
        {"a full menu: nothing written", menu_of(letters, 26), "D:\\A.EXE", true, {}, {told_full}},
        // The order says which letters hold icons; a count written back by
        // a menu open meanwhile must not cut it.
        {"a count below the order is mended",
         menu_of("ABC", 1),
         "D:\\A.EXE",
         true,
         {"write [Tools] Icon Order=ABCD", "write [Tools] NumIcons=4",
          "write [Tools] Icon D=D:\\A.EXE"},
         {}},
        {"a count above the order is mended",
         menu_of("AB", 7),
         "D:\\A.EXE",
         true,
         {"write [Tools] Icon Order=ABC", "write [Tools] NumIcons=3",
          "write [Tools] Icon C=D:\\A.EXE"},
         {}},
        {"blanks only: nothing to add", menu_of("", 0), " ", true, {}, {}},
        {"a name the file cannot hold is left out",
         menu_of("", 0),
         long_name + " D:\\A.EXE",
         true,
         {"write [Tools] Icon Order=A", "write [Tools] NumIcons=1",
          "write [Tools] Icon A=D:\\A.EXE"},
         {told_long}},
        // However many are too long, one message for the list, before
        // anything is written.
        {"thirty names the file cannot hold among two it can",
         menu_of("", 0),
         many_long + " " + longest + " " + many_long + " D:\\B.EXE",
         true,
         {"write [Tools] Icon Order=A", "write [Tools] NumIcons=1",
          "write [Tools] Icon A=" + longest, "write [Tools] Icon Order=AB",
          "write [Tools] NumIcons=2", "write [Tools] Icon B=D:\\B.EXE"},
         {"told 30 file names have more than 254 characters.  Those files cannot be added to "
          "the menu."}},
        {"two names too long and a full menu",
         menu_of(letters, 26),
         long_name + " D:\\A.EXE " + long_name,
         true,
         {},
         {"told 2 file names have more than 254 characters.  Those files cannot be added to "
          "the menu.",
          told_full}},
        {"the confirmation asked and accepted",
         "[Tools]\r\nNumIcons=0\r\n",
         "D:\\A.EXE",
         true,
         {"write [Tools] Icon Order=A", "write [Tools] NumIcons=1",
          "write [Tools] Icon A=D:\\A.EXE"},
         {asked_add}},
        {"the confirmation declined",
         "[Preferences]\r\nConfirmAddIcon=1\r\n",
         "D:\\A.EXE",
         false,
         {},
         {asked_add}},
        // Asked before the list is looked at, as for any list.
        {"the confirmation asked for blanks only", "", " ", true, {}, {asked_add}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file for each case, so nothing written by one case reaches the next. Each of these
        // objects is built on the one before it, so keep the declarations in this order.
        ScratchFile file(c.file);
        FileProfile disk(file.path());
        RecordingProfile p(disk);
        FakeUi ui;
        ui.answer = c.answer;
        const AddedFiles got = add_files_to_menu(p, ui, "Tools", c.list, test_rule);
        // Comparing the whole list also catches an extra write, a repeated one or one out of
        // order.
        EXPECT_EQ(p.changes, c.changes);
        EXPECT_EQ(ui.log, c.asked);
        // Declined, full and empty cases must report None: a change is reported only when
        // something was written.
        EXPECT_EQ(got.change, c.changes.empty() ? Change::None : Change::Made);
    }
}

// The letter enters the order before its path is stored, so a refused path write would leave a
// letter with no icon. The order and count must then return to their old values.
TEST(AddFilesToMenu, AFailedWriteLeavesNoLetterWithoutItsIcon) {
    ScratchFile file(menu_of("A", 1) + "Icon A=D:\\OLD.EXE\r\n");
    FileProfile disk(file.path());
    RecordingProfile p(disk);
    // Changes count from 1: the order "AB" is the first, the count 2 the second, the path the
    // third.
    p.fail_change = 3;  // "Icon B"
    FakeUi ui;
    const AddedFiles got = add_files_to_menu(p, ui, "Tools", "D:\\A.EXE D:\\B.EXE", test_rule);
    EXPECT_EQ(got.change, Change::Failed);
    // The second file is not added either: the first refused write ends the whole list, with a
    // single message.
    EXPECT_EQ(got.added, 0);
    EXPECT_EQ(ui.log, Lines{"told Unable to write VIMBREL.INI.  Not every file has been added to "
                            "the menu."});
    // Read through a new profile, to check what is in the file itself and not what the first one
    // may hold.
    FileProfile after(file.path());
    EXPECT_EQ(after.read_text("Tools", "Icon Order", "", 254), "A");
    // The default of -1 tells a missing key from a stored count.
    EXPECT_EQ(after.read_int("Tools", "NumIcons", -1), 1);
    EXPECT_EQ(after.read_text("Tools", "Icon A", "", 254), "D:\\OLD.EXE");
    // No key of the failed icon remains, and the rewritten keys keep their places in the section.
    EXPECT_EQ(after.list_keys("Tools"), (Lines{"Expand", "NumIcons", "Icon Order", "Icon A"}));
}

}  // namespace
}  // namespace vimbrel
