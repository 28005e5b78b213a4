// The desktop record of our Pommick: what it reads from POMMICK.INI, what a
// save writes back (every key of every icon, gaps closed), and what a press
// on an icon starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/profile_file.h"
#include "peers/pommick/desktop.h"
#include "tests/core/profile_fixtures.h"

namespace pommick {
namespace {

using vimbrel::FileProfile;
using vimbrel::testing_support::RecordingProfile;
using vimbrel::testing_support::ScratchFile;

// The save tests put INI text into a scratch file, read it into a Desktop and save that record,
// either straight to the file or through a RecordingProfile that logs each change in order. They
// then compare the log, the file's text or a second read. The tests of starting and captions touch
// no file: they hand literal values to the functions. key_names drops the values, so that one
// comparison covers which keys were read and in what order.
std::vector<std::string> key_names(const DesktopIcon& icon) {
    std::vector<std::string> out;
    for (const auto& [k, v] : icon.keys) out.push_back(k);
    return out;
}

TEST(PommickDesktop, SaveOfAnUnchangedDesktopWritesOnlyTheCountAndKeepsTheFile) {
    const std::string text =
        "[General]\r\nNumIcons=2\r\nSingleClick=1\r\n"
        "[Icon0]\r\nCaption=Tools\r\nExecutable=C:\\V\\VIMBREL.EXE\r\nArguments=%s \"Tools\"\r\n"
        "Wobble=own key\r\nQuoted=\" padded \"\r\nnoequals\r\nnoequals=hidden\r\n"
        "caption=second of a name\r\n"
        "[Icon1]\r\nExecutable=C:\\B.EXE\r\nXPos=10\r\nYPos=20\r\n";
    ScratchFile f(text);
    FileProfile file(f.path());
    Desktop d = read_desktop(file);
    ASSERT_EQ(d.icons.size(), 2u);
    // Eight lines under [Icon0] give five keys. The bare noequals line is no key and also hides
    // the noequals=hidden after it, and names match without regard to case, so the later caption
    // is a duplicate of Caption and the first one stands.
    EXPECT_EQ(key_names(d.icons[0]),
              (std::vector<std::string>{"Caption", "Executable", "Arguments", "Wobble", "Quoted"}));
    // The enclosing quotes are taken off, but the blanks inside them stay part of the value.
    EXPECT_EQ(icon_text(d.icons[0], "QUOTED"), " padded ");
    EXPECT_EQ(icon_text(d.icons[0], "noequals", "def"), "def");
    EXPECT_EQ(icon_int(d.icons[1], "xpos", 0), 10);

    RecordingProfile rec(file);
    ASSERT_TRUE(save_desktop(rec, d));
    // The count is written even when it is the same. FileProfile then finds the value already
    // there, so the text stays identical, including the lines that never became keys.
    EXPECT_EQ(rec.changes, (std::vector<std::string>{"write [General] NumIcons=2"}));
    EXPECT_EQ(f.read(), text);
}

TEST(PommickDesktop, SaveWritesAMovedPositionAndKeepsEveryOtherKey) {
    ScratchFile f(
        "[General]\r\nNumIcons=1\r\n[Icon0]\r\nExecutable=C:\\A.EXE\r\nXPos=1\r\n"
        "YPos=2\r\nZany=keep me\r\n");
    FileProfile file(f.path());
    Desktop d = read_desktop(file);
    ASSERT_EQ(d.icons.size(), 1u);
    set_icon_int(d.icons[0], "XPos", 300);
    set_icon_int(d.icons[0], "YPos", -40);
    RecordingProfile rec(file);
    ASSERT_TRUE(save_desktop(rec, d));
    // Only keys whose value changed are written, so Executable and Zany are missing from the log.
    // The count follows the icons' own keys.
    EXPECT_EQ(rec.changes,
              (std::vector<std::string>{"write [Icon0] XPos=300", "write [Icon0] YPos=-40",
                                        "write [General] NumIcons=1"}));
    EXPECT_EQ(file.read_text("Icon0", "Zany", "", 100), "keep me");
}

TEST(PommickDesktop, GapsAndACountLargerThanTheSectionsCloseUpWithoutLosingAnIcon) {
    // A count of 6 covers Icon0 to Icon5. Sections exist for 0, 2 and 3 of these, which makes
    // three icons, while Icon9 lies outside.
    ScratchFile f(
        "[General]\r\nNumIcons=6\r\n"
        "[Icon0]\r\nExecutable=C:\\A.EXE\r\n"
        "[Icon2]\r\nExecutable=C:\\C.EXE\r\nOwn=c\r\n"
        "[Icon3]\r\nExecutable=C:\\D.EXE\r\nOwn=d\r\n"
        "[Icon9]\r\nExecutable=C:\\BEYOND.EXE\r\n");
    FileProfile file(f.path());
    Desktop d = read_desktop(file);
    ASSERT_EQ(d.icons.size(), 3u);
    RecordingProfile rec(file);
    ASSERT_TRUE(save_desktop(rec, d));
    // Each icon is in its new section before its old one goes.
    EXPECT_EQ(rec.changes,
              (std::vector<std::string>{"delete [Icon1]", "write [Icon1] Executable=C:\\C.EXE",
                                        "write [Icon1] Own=c", "delete [Icon2]",
                                        "write [Icon2] Executable=C:\\D.EXE", "write [Icon2] Own=d",
                                        "write [General] NumIcons=3", "delete [Icon3]"}));
    const Desktop again = read_desktop(file);
    ASSERT_EQ(again.icons.size(), 3u);
    EXPECT_EQ(icon_text(again.icons[1], "Own"), "c");
    EXPECT_EQ(icon_text(again.icons[2], "Own"), "d");
    EXPECT_EQ(file.list_keys("Icon3"), std::vector<std::string>{});
    // Not one of the desktop's sections by the count: left as it was.
    EXPECT_EQ(file.read_text("Icon9", "Executable", "", 100), "C:\\BEYOND.EXE");
}

TEST(PommickDesktop, LongKeyListsLongValuesAndAHugeCountRoundTrip) {
    std::string icon = "[Icon0]\r\nExecutable=C:\\A.EXE\r\n";
    for (int i = 0; i < 100; ++i)
        icon += "KeyNameNumber" + std::to_string(1000 + i) + "=v" + std::to_string(i) + "\r\n";
    const std::string long_value(300, 'x');
    icon += "Arguments=" + long_value + "\r\nIconFrom=C:\\" + long_value + "\r\n";
    // The count is the largest 32-bit signed int, so the one section present has to decide the
    // number of icons.
    ScratchFile f("[General]\r\nNumIcons=2147483647\r\n" + icon);
    FileProfile file(f.path());
    Desktop d = read_desktop(file);
    ASSERT_EQ(d.icons.size(), 1u);
    // Executable, the 100 numbered keys, Arguments and IconFrom make 103; a key list cut short
    // would show here.
    EXPECT_EQ(d.icons[0].keys.size(), 103u);
    EXPECT_EQ(icon_text(d.icons[0], "Arguments"), long_value);
    ASSERT_TRUE(save_desktop(file, d));
    EXPECT_EQ(f.read(), "[General]\r\nNumIcons=1\r\n" + icon);
}

TEST(PommickDesktop, NoFileIsAnEmptyDesktopThatSavesACountOfNought) {
    // With false the folder exists but the file does not, so the save has to create it.
    ScratchFile f("", false);
    FileProfile file(f.path());
    Desktop d = read_desktop(file);
    EXPECT_TRUE(d.icons.empty());
    ASSERT_TRUE(save_desktop(file, d));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(file.read_int("General", "NumIcons", -1), 0);
}

TEST(PommickDesktop, AFailedWriteFailsTheSave) {
    ScratchFile f("[General]\r\nNumIcons=1\r\n[Icon0]\r\nExecutable=C:\\A.EXE\r\n");
    FileProfile file(f.path());
    Desktop d = read_desktop(file);
    set_icon_int(d.icons[0], "XPos", 5);
    RecordingProfile rec(file);
    rec.fail_change = 1;
    EXPECT_FALSE(save_desktop(rec, d));
    // The save stops at the refused write: no count follows it in the log.
    EXPECT_EQ(rec.changes, std::vector<std::string>{"write [Icon0] XPos=5 (failed)"});
}

struct StartCase {
    const char* what;
    Keys keys;
    std::string dropped;
    std::string command_line;
    std::string directory;
    bool minimized;
};

// The command line is the quoted program, a blank, then the arguments with each %s replaced. With
// nothing dropped, "%s \"Tools\"" leaves two blanks, one from the join and one that followed the
// placeholder. Arguments that end up empty add no blank, and without an Arguments key the dropped
// files are left out. In %%s the first percent sign stays, giving %F. The Directory key wins over
// the program's own folder.
TEST(PommickDesktop, StartRequestsPutTheDroppedFilesInPlaceOfThePlaceholder) {
    const std::vector<StartCase> cases = {
        {"menu icon, nothing dropped",
         {{"Executable", "C:\\V\\VIMBREL.EXE"}, {"Arguments", "%s \"Tools\""}},
         "",
         "\"C:\\V\\VIMBREL.EXE\"  \"Tools\"",
         "C:\\V",
         false},
        {"menu icon, two files",
         {{"Executable", "C:\\V\\VIMBREL.EXE"}, {"Arguments", "%s \"Tools\""}},
         "C:\\A.TXT C:\\B.TXT",
         "\"C:\\V\\VIMBREL.EXE\" C:\\A.TXT C:\\B.TXT \"Tools\"",
         "C:\\V",
         false},
        {"no arguments: no blank",
         {{"Executable", "C:\\A.EXE"}, {"Directory", "D:\\WORK"}, {"Iconized", "1"}},
         "C:\\X",
         "\"C:\\A.EXE\"",
         "D:\\WORK",
         true},
        {"only %s is the placeholder, every one of it",
         {{"Executable", "A.EXE"}, {"Arguments", "%S %d %%s %s%"}},
         "F",
         "\"A.EXE\" %S %d %F F%",
         "",
         false},
        {"placeholder alone, nothing dropped",
         {{"Executable", "C:\\A.EXE"}, {"Arguments", "%s"}},
         "",
         "\"C:\\A.EXE\"",
         "C:\\",
         false},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        const DesktopIcon icon{c.keys, 0};
        const StartRequest r = start_request(icon, c.dropped);
        EXPECT_EQ(r.command_line, c.command_line);
        EXPECT_EQ(r.directory, c.directory);
        EXPECT_EQ(r.minimized, c.minimized);
    }
    EXPECT_EQ(dropped_list({"C:\\A", "C:\\B"}), "C:\\A C:\\B");
    EXPECT_EQ(dropped_list({}), "");
    // Only a path with a blank in it gets quotes, so that it stays one argument.
    EXPECT_EQ(dropped_list({"C:\\My files\\A.TXT", "C:\\B"}), "\"C:\\My files\\A.TXT\" C:\\B");
}

TEST(PommickDesktop, CaptionIsTheCaptionKeyOrTheProgramsFileName) {
    EXPECT_EQ(icon_caption({{{"Caption", "Tools"}, {"Executable", "C:\\A.EXE"}}, 0}), "Tools");
    // An empty Caption counts as a missing one.
    EXPECT_EQ(icon_caption({{{"Caption", ""}, {"Executable", "C:\\V\\A.EXE"}}, 0}), "A.EXE");
    EXPECT_EQ(icon_caption({{}, 0}), "");
    EXPECT_EQ(directory_of("C:A.EXE"), "C:");
    // A root keeps its backslash, whereas C:\V\VIMBREL.EXE gives C:\V without one.
    EXPECT_EQ(directory_of("\\A.EXE"), "\\");
}

// The text is cut at the first carriage return, line feed or NUL, and blanks and tabs are trimmed
// from the ends; inner blanks stay. In an INI file a line break ends the value, so an uncut
// NumIcons=0 would stand as a line of its own.
TEST(PommickDesktop, ATypedCaptionIsKeptUpToItsLineBreakWithoutBlanksAtItsEnds) {
    const struct {
        std::string typed, kept;
    } cases[] = {
        {"Games", "Games"},
        {"  Two  words\t", "Two  words"},
        {"Games\r\nNumIcons=0", "Games"},
        {"Tools\nmore", "Tools"},
        {std::string("Cut\0here", 8), "Cut"},
        {" \t ", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(caption_from_field(c.typed), c.kept) << c.typed;
}

}  // namespace
}  // namespace pommick
