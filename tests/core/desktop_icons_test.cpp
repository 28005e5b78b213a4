// The operations on the desktop settings file: which icons are menu icons,
// and what removing and appending an icon write, in which order, on sound
// and on damaged files.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/desktop_icons.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using Changes = std::vector<std::string>;
using Keys = std::vector<std::pair<std::string, std::string>>;

// A desktop file: "NumIcons" and the sections given by number (a number
// left out is a gap).
std::string desktop(int count, const std::map<int, Keys>& icons) {
    // SingleClick is a key that the icon operations have no business with; the removal test checks
    // that it survives next to NumIcons.
    std::string t = "[General]\r\nNumIcons=" + std::to_string(count) + "\r\nSingleClick=1\r\n";
    // The sections come out in ascending number and the keys in the order given. Tests that add
    // lines to the end of the text rely on the highest section being the last.
    for (const auto& [k, keys] : icons) {
        t += "[Icon" + std::to_string(k) + "]\r\n";
        for (const auto& [n, v] : keys) t += n + "=" + v + "\r\n";
    }
    return t;
}

using Fixture = testing_support::RecordedFile;

const std::string own = "C:\\PROGS\\VIMBREL.EXE";

TEST(MenuIconForm, PercentSBlankAndTheNameInQuotes) {
    EXPECT_EQ(menu_icon_arguments("Tools"), "%s \"Tools\"");
    EXPECT_EQ(menu_icon_arguments(""), "%s \"\"");
}

// A menu icon is recognised by its Arguments alone, compared whole and without regard to case, so
// one extra blank is enough to miss. Numbers from 0 up to the count are looked at: with a count of
// 1, Icon1 is not found, while with a count of 9 the search passes the missing Icon1 and Icon2 and
// finds Icon3. Without NumIcons there are no icons to search.
TEST(FindMenuIcon, TheWholeArgumentsWithoutRegardToCase) {
    const std::string name31(31, 'n');
    const struct {
        const char* what;
        std::string file;
        std::string name;
        std::optional<int> found;
    } cases[] = {
        {"exact", desktop(2, {{0, {{"Arguments", "-x"}}}, {1, {{"Arguments", "%s \"Tools\""}}}}),
         "Tools", 1},
        {"other case", desktop(1, {{0, {{"Arguments", "%S \"TOOLS\""}}}}), "tools", 0},
        {"an extra blank", desktop(1, {{0, {{"Arguments", "%s  \"Tools\""}}}}), "Tools",
         std::nullopt},
        {"a 31-character name", desktop(1, {{0, {{"Arguments", "%s \"" + name31 + "\""}}}}), name31,
         0},
        {"the first of two",
         desktop(2, {{0, {{"Arguments", "%s \"Tools\""}}}, {1, {{"Arguments", "%s \"Tools\""}}}}),
         "Tools", 0},
        {"beyond the count", desktop(1, {{1, {{"Arguments", "%s \"Tools\""}}}}), "Tools",
         std::nullopt},
        {"after a gap, the count too large",
         desktop(9, {{0, {{"Arguments", "x"}}}, {3, {{"Arguments", "%s \"Tools\""}}}}), "Tools", 3},
        {"no NumIcons", "[Icon0]\r\nArguments=%s \"Tools\"\r\n", "Tools", std::nullopt},
        {"no file", "", "Tools", std::nullopt},
        // Longer than a 254-character read: the whole value is compared.
        {"a 300-character value",
         desktop(1, {{0, {{"Arguments", "%s \"Tools\"" + std::string(290, 'x')}}}}), "Tools",
         std::nullopt},
    };
    for (const auto& c : cases) {
        Fixture f(c.file);
        EXPECT_EQ(find_menu_icon(f.p, c.name), c.found) << c.what;
        // A search is a pure read and must leave the file as it was.
        EXPECT_TRUE(f.p.changes.empty());
    }
}

// An icon qualifies when its Executable is the program's own full path, in whatever case, and its
// Arguments are missing, empty or exactly %s. Here %S does not match, unlike in find_menu_icon,
// where the case of the arguments plays no part.
TEST(FindUnconfiguredMenuIcon, OwnProgramWithoutArguments) {
    // 20 + 280 = 300 characters that begin with the right path, so a comparison of a shortened
    // value or of a prefix would be noticed.
    const std::string long_exe = own + std::string(280, 'x');
    const struct {
        const char* what;
        Keys keys;
        bool found;
    } cases[] = {
        {"empty arguments", {{"Executable", own}, {"Arguments", ""}}, true},
        {"no arguments", {{"Executable", own}}, true},
        {"%s", {{"Executable", own}, {"Arguments", "%s"}}, true},
        {"the path in other case", {{"Executable", "c:\\progs\\vimbrel.exe"}}, true},
        {"%S", {{"Executable", own}, {"Arguments", "%S"}}, false},
        // Kept with its blank only in quotes; a bare one is dropped by any reader.
        {"a blank before %s", {{"Executable", own}, {"Arguments", "\" %s\""}}, false},
        {"a menu icon", {{"Executable", own}, {"Arguments", "%s \"Tools\""}}, false},
        {"another program", {{"Executable", "C:\\PROGS\\OTHER.EXE"}}, false},
        {"only the file name", {{"Executable", "VIMBREL.EXE"}}, false},
        // Its first 254 characters are not the whole path.
        {"a 300-character executable", {{"Executable", long_exe}}, false},
    };
    for (const auto& c : cases) {
        // The candidate sits at number 1 behind another program's icon, so a hit on it cannot be
        // mistaken for a search that simply returns the first number.
        Fixture f(desktop(2, {{0, {{"Executable", "C:\\A.EXE"}}}, {1, c.keys}}));
        EXPECT_EQ(find_unconfigured_menu_icon(f.p, own),
                  c.found ? std::optional<int>(1) : std::nullopt)
            << c.what;
    }
    // Icon0 runs the right program but has arguments of its own and is passed over. Icon1 and
    // Icon2 both qualify, and the lower number wins.
    Fixture f(desktop(3, {{0, {{"Executable", own}, {"Arguments", "-x"}}},
                          {1, {{"Executable", own}}},
                          {2, {{"Executable", own}}}}));
    EXPECT_EQ(find_unconfigured_menu_icon(f.p, own), 1) << "the first is taken";
    EXPECT_EQ(find_unconfigured_menu_icon(f.p, ""), std::nullopt)
        << "an empty path matches every icon without a program";
}

// The part after the last backslash decides, without regard to case. A directory of that name does
// not count, nor does a longer name that merely ends in it, such as XVIMBREL.EXE.
TEST(MenuIconByExecutable, TheFileNameIsVimbrelExe) {
    const struct {
        const char* exe;
        bool menu;
    } cases[] = {{"C:\\PROGS\\VIMBREL.EXE", true}, {"vimbrel.exe", true},
                 {"D:\\x\\Vimbrel.Exe", true},     {"C:\\VIMBREL.EXE\\OTHER.EXE", false},
                 {"C:\\XVIMBREL.EXE", false},      {"", false},
                 {"C:\\VIMBREL.EXE ", true}};  // the reader drops the blank
    for (const auto& c : cases) {
        Fixture f(desktop(1, {{0, {{"Executable", c.exe}}}}));
        EXPECT_EQ(menu_icon_by_executable(f.p, 0), c.menu) << c.exe;
    }
    // The same rule applied to a path directly, without a settings file. A further extension after
    // .EXE makes it another file.
    EXPECT_TRUE(is_menu_program_path("A:\\B\\VIMBREL.exe"));
    EXPECT_FALSE(is_menu_program_path("VIMBREL.EXE.LNK"));
}

// A negative, empty or non-numeric count reads as 0, and a huge one is cut to max_desktop_icons.
// 4096 still comes through unchanged, though append_desktop_icon treats a desktop of that count as
// full.
TEST(DesktopIconCount, DamagedCountsAreBounded) {
    const struct {
        const char* value;
        int count;
    } cases[] = {{"3", 3},  {"-2", 0}, {"", 0}, {"4096", 4096}, {"2000000", max_desktop_icons},
                 {"abc", 0}};
    for (const auto& c : cases) {
        Fixture f(std::string("[General]\r\nNumIcons=") + c.value + "\r\n");
        EXPECT_EQ(desktop_icon_count(f.p), c.count) << c.value;
    }
}

// Every key of a section as a key read gives it.
Keys section_keys(Profile& p, int k) {
    Keys out;
    const std::string s = pommick_icon_section(k);
    // The default is a line break, which no value in a file of lines can hold, so a listed key
    // that reads as absent shows up instead of passing for an empty value. The length of 40000
    // keeps the long values in these tests from being cut.
    for (const std::string& n : p.list_keys(s)) out.push_back({n, p.read_text(s, n, "\n", 40000)});
    return out;
}

// The three icons have different keys, so a key left behind by a removed icon or lost on the way
// shows up in the comparison.
const Keys first = {{"Caption", "First"}, {"XPos", "10"}};
const Keys middle = {{"Caption", "Middle"}, {"Arguments", "%s \"Tools\""}};
// Wobble is not among the keys that append_desktop_icon writes. It shows that a move copies what
// the section lists and not a fixed set of keys.
const Keys last = {
    {"Caption", "Last"}, {"Executable", "C:\\L.EXE"}, {"XPos", "300"}, {"Wobble", "Pommick's own"}};

// Numbers must stay below the count, so the hole is filled by the last icon and the others keep
// their numbers. With three icons and number 1 removed, Icon1 is deleted, the keys of Icon2 are
// written to Icon1, the count becomes 2 and Icon2 is deleted. The two forms differ when the icon
// removed is itself the last: MenuProgram deletes its section before the count and again after it,
// MigrateUtility only after it.
TEST(RemoveDesktopIcon, WriteOrdersOfBothPrograms) {
    const struct {
        const char* what;
        int count;
        std::map<int, Keys> icons;
        int k;
        DesktopRemoval form;
        Changes changes;
        // The sections by number after the removal; a number left out must have no keys. With a
        // count of 5 and sections up to 2, the last number 4 has nothing to copy, so Icon1 becomes
        // a gap and Icon2 stays where it is.
        std::map<int, Keys> after;
    } cases[] = {
        {"the only icon",
         1,
         {{0, first}},
         0,
         DesktopRemoval::MenuProgram,
         {"delete [Icon0]", "write [General] NumIcons=0", "delete [Icon0]"},
         {}},
        {"the only icon, migrate utility",
         1,
         {{0, first}},
         0,
         DesktopRemoval::MigrateUtility,
         {"write [General] NumIcons=0", "delete [Icon0]"},
         {}},
        {"a middle icon: the last takes its number with every key",
         3,
         {{0, first}, {1, middle}, {2, last}},
         1,
         DesktopRemoval::MenuProgram,
         {"delete [Icon1]", "write [Icon1] Caption=Last", "write [Icon1] Executable=C:\\L.EXE",
          "write [Icon1] XPos=300", "write [Icon1] Wobble=Pommick's own",
          "write [General] NumIcons=2", "delete [Icon2]"},
         {{0, first}, {1, last}}},
        {"the first icon, migrate utility",
         3,
         {{0, first}, {1, middle}, {2, last}},
         0,
         DesktopRemoval::MigrateUtility,
         {"delete [Icon0]", "write [Icon0] Caption=Last", "write [Icon0] Executable=C:\\L.EXE",
          "write [Icon0] XPos=300", "write [Icon0] Wobble=Pommick's own",
          "write [General] NumIcons=2", "delete [Icon2]"},
         {{0, last}, {1, middle}}},
        {"the last icon",
         3,
         {{0, first}, {1, middle}, {2, last}},
         2,
         DesktopRemoval::MenuProgram,
         {"delete [Icon2]", "write [General] NumIcons=2", "delete [Icon2]"},
         {{0, first}, {1, middle}}},
        {"the last icon, migrate utility",
         3,
         {{0, first}, {1, middle}, {2, last}},
         2,
         DesktopRemoval::MigrateUtility,
         {"write [General] NumIcons=2", "delete [Icon2]"},
         {{0, first}, {1, middle}}},
        {"NumIcons larger than the sections: the last has none",
         5,
         {{0, first}, {1, middle}, {2, last}},
         1,
         DesktopRemoval::MenuProgram,
         {"delete [Icon1]", "write [General] NumIcons=4", "delete [Icon4]"},
         {{0, first}, {2, last}}},
        {"a gap below the icon",
         3,
         {{1, middle}, {2, last}},
         1,
         DesktopRemoval::MenuProgram,
         {"delete [Icon1]", "write [Icon1] Caption=Last", "write [Icon1] Executable=C:\\L.EXE",
          "write [Icon1] XPos=300", "write [Icon1] Wobble=Pommick's own",
          "write [General] NumIcons=2", "delete [Icon2]"},
         {{1, last}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(desktop(c.count, c.icons));
        EXPECT_EQ(remove_desktop_icon(f.p, c.k, c.form), Change::Made);
        EXPECT_EQ(f.p.changes, c.changes);
        // The loop runs to the old count, so it also covers the number that was given up, whose
        // section must be gone. It reads through disk to see what the file itself holds.
        for (int k = 0; k < c.count; ++k) {
            const auto want = c.after.find(k);
            EXPECT_EQ(section_keys(f.disk, k), want == c.after.end() ? Keys{} : want->second)
                << "Icon" << k;
        }
        // The write of NumIcons must leave the other keys of [General] alone.
        EXPECT_EQ(f.disk.read_int("General", "SingleClick", 0), 1);
    }
}

TEST(RemoveDesktopIcon, NotAnIconNumberWritesNothing) {
    // With a count of 3 the icons are 0 to 2. Number 3 has a section on file but lies behind the
    // count, so it is no icon and must not be removed.
    for (int k : {-1, 3, 4}) {
        Fixture f(desktop(3, {{0, first}, {1, middle}, {2, last}, {3, middle}}));
        EXPECT_EQ(remove_desktop_icon(f.p, k, DesktopRemoval::MenuProgram), Change::None) << k;
        EXPECT_TRUE(f.p.changes.empty()) << k;
    }
    Fixture f("[Icon0]\r\nCaption=x\r\n");  // no NumIcons: no icons
    EXPECT_EQ(remove_desktop_icon(f.p, 0, DesktopRemoval::MigrateUtility), Change::None);
}

TEST(RemoveDesktopIcon, EveryKeyAndEveryValueComesWhole) {
    // 2,000 bytes of key names and values of 300 characters: more than the
    // 1,024 bytes of names and the 254 (or 127) characters a reader of a
    // fixed buffer takes.
    Keys many;
    // Adds up the name lengths with one byte each for a separator. A name has 20 + 4 = 24
    // characters and so counts 25, which ends the loop after 80 keys; the numbers from 1000 up
    // keep the names equally long.
    std::size_t names = 0;
    for (int i = 0; names < 2000; ++i) {
        many.push_back({"PommicksOwnKeyNumber" + std::to_string(1000 + i), std::to_string(i)});
        names += many.back().first.size() + 1;
    }
    const std::string v300(300, 'v');
    many.push_back({"Caption", "Long " + v300});
    // The quotes protect the blanks at both ends and are dropped by a key read. The move therefore
    // has to write the value so that the blanks survive the next read as well.
    many.push_back({"Directory", "\"  quoted with blanks  \""});
    for (DesktopRemoval form : {DesktopRemoval::MenuProgram, DesktopRemoval::MigrateUtility}) {
        // Icon0 is the one removed, so Icon1 with its many keys is the last icon and moves to
        // number 0.
        std::string text = desktop(2, {{0, first}, {1, many}});
        // A line without a value reads as absent, and hides the later key of
        // its name; a name twice: the first counts.
        text += "Hidden\r\nHidden=later\r\nXPos=1\r\nxpos=2\r\n";
        // The added lines belong to [Icon1], the last section of the text.
        Fixture f(text);
        ASSERT_EQ(remove_desktop_icon(f.p, 0, form), Change::Made);
        Keys want = many;
        want.back().second = "  quoted with blanks  ";  // as a key read gives it
        // Of XPos and xpos the first spelling and its value remain, and the later one is not
        // carried over as a second key.
        want.push_back({"XPos", "1"});
        EXPECT_EQ(section_keys(f.disk, 0), want);
        // Hidden was absent to a reader before the move and must stay so; copying its later line
        // would bring a value to life.
        EXPECT_EQ(f.disk.read_text("Icon0", "Hidden", "absent", 254), "absent");
        EXPECT_EQ(f.disk.read_text("Icon0", "Directory", "", 254), "  quoted with blanks  ");
        EXPECT_TRUE(f.disk.list_keys("Icon1").empty());
        EXPECT_EQ(f.disk.read_int("General", "NumIcons", 0), 1);
    }
}

TEST(RemoveDesktopIcon, AFailedWriteLosesNoOtherIcon) {
    // The file stops taking writes at each change in turn: the operation
    // reports it, and every icon but the one removed is still whole in the
    // file, within the count that the file holds.
    const std::map<int, Keys> icons = {{0, first}, {1, middle}, {2, last}};
    // A run without a failure gives the number of changes to try: one delete, four keys of the
    // last icon, the count and the final delete make 7.
    Fixture whole(desktop(3, icons));
    ASSERT_EQ(remove_desktop_icon(whole.p, 0, DesktopRemoval::MenuProgram), Change::Made);
    for (std::size_t fail = 1; fail <= whole.p.changes.size(); ++fail) {
        SCOPED_TRACE("change " + std::to_string(fail) + " fails");
        Fixture f(desktop(3, icons));
        f.p.fail_change = fail;
        EXPECT_EQ(remove_desktop_icon(f.p, 0, DesktopRemoval::MenuProgram), Change::Failed);
        // The count is read back from the file, since a reader afterwards sees just the icons
        // below it.
        const int n = f.disk.read_int("General", "NumIcons", 0);
        for (const Keys* kept : {&middle, &last}) {
            bool found = false;
            // An icon may be found at any number below the count but has to be complete. If the
            // third change fails, Icon0 holds part of the last icon, but the count is still 3 and
            // Icon2 is whole. If the seventh fails, the count is 2 and the copy at Icon0 is whole.
            // Deleting Icon2 before the count was written would break this.
            for (int k = 0; k < n; ++k) found = found || section_keys(f.disk, k) == *kept;
            EXPECT_TRUE(found) << (*kept)[0].second;
        }
    }
}

TEST(AppendDesktopIcon, TheKeysInTheirOrderThenTheCount) {
    // The values follow the first eight expected keys, from Caption to YPos. The nine keys after
    // them, from Iconized to Pathname, are not given here and yet must be written.
    const NewDesktopIcon icon{"Menu from ProgMan group",
                              "C:\\VBL",
                              "C:\\VBL\\VIMBREL.EXE",
                              "%s \"Games\"",
                              "C:\\ICONS\\GAMES.ICO",
                              2,
                              640,
                              -12};
    // The old count of 3 is the new icon's number. NumIcons comes last, so an icon that is only
    // partly written still lies outside the count.
    const Changes order = {"write [Icon3] Caption=Menu from ProgMan group",
                           "write [Icon3] Directory=C:\\VBL",
                           "write [Icon3] Executable=C:\\VBL\\VIMBREL.EXE",
                           "write [Icon3] Arguments=%s \"Games\"",
                           "write [Icon3] IconFrom=C:\\ICONS\\GAMES.ICO",
                           "write [Icon3] IconIndex=2",
                           "write [Icon3] XPos=640",
                           "write [Icon3] YPos=-12",
                           "write [Icon3] Iconized=0",
                           "write [Icon3] Locked=1",
                           "write [Icon3] DirFromFile=1",
                           "write [Icon3] ShowCaption=0",
                           "write [Icon3] AcceptFiles=1",
                           "write [Icon3] RunOnce=1",
                           "write [Icon3] HideOnRun=0",
                           "write [Icon3] DoubleClick=0",
                           "write [Icon3] Pathname=1",
                           "write [General] NumIcons=4"};
    Fixture f(desktop(3, {{0, first}, {1, middle}, {2, last}}));
    const AppendedIcon got = append_desktop_icon(f.p, icon);
    EXPECT_EQ(got.change, Change::Made);
    EXPECT_EQ(got.number, 3);
    EXPECT_EQ(f.p.changes, order);
    // The arguments written are in the form that find_menu_icon looks for, so a menu just added is
    // found by its name, here in other case.
    EXPECT_EQ(find_menu_icon(f.disk, "games"), 3);
    EXPECT_EQ(section_keys(f.disk, 2), last);

    // Without a file the icon is number 0.
    Fixture empty("");
    // A missing file reads as a count of 0, and the first append creates the count along with the
    // icon.
    EXPECT_EQ(append_desktop_icon(empty.p, icon).number, 0);
    EXPECT_EQ(empty.disk.read_int("General", "NumIcons", 0), 1);

    // A 300-character directory is written whole.
    Fixture longer(desktop(0, {}));
    NewDesktopIcon l = icon;
    l.directory = "C:\\" + std::string(300, 'd');
    ASSERT_EQ(append_desktop_icon(longer.p, l).change, Change::Made);
    // Read with a limit of 1000, so a cut in the written value would not be hidden by the read.
    EXPECT_EQ(longer.disk.read_text("Icon0", "Directory", "", 1000), l.directory);
}

// A count lower than the sections on file: the new icon takes the place of
// the section behind the count whole, with none of its old keys.
TEST(AppendDesktopIcon, ASectionBehindTheCountIsReplacedWhole) {
    // The count of 1 makes 1 the new number, where an old section still lies.
    Fixture f(
        "[General]\r\nNumIcons=1\r\n[Icon0]\r\nCaption=A\r\n"
        "[Icon1]\r\nCaption=Old\r\nArguments=old\r\nHotKey=5\r\n");
    NewDesktopIcon icon;
    icon.caption = "New";
    icon.arguments = "%s \"New\"";
    ASSERT_EQ(append_desktop_icon(f.p, icon).change, Change::Made);
    // The delete has to come before the keys: a write replaces just the key it names, so HotKey=5
    // would otherwise live on in the new icon.
    EXPECT_EQ(f.p.changes.front(), "delete [Icon1]");
    EXPECT_EQ(f.disk.read_text("Icon1", "HotKey", "none", 100), "none");
    EXPECT_EQ(f.disk.read_text("Icon1", "Caption", "", 100), "New");
    EXPECT_EQ(f.disk.read_text("Icon0", "Caption", "", 100), "A");
    EXPECT_EQ(f.disk.read_int("General", "NumIcons", 0), 2);
}

TEST(AppendDesktopIcon, AFullDesktopAndAFailedWrite) {
    // A desktop at the limit and one with a count far above it are both refused before the first
    // write, which gives None and not Failed.
    for (const char* count : {"4096", "99999"}) {
        Fixture f(std::string("[General]\r\nNumIcons=") + count + "\r\n");
        EXPECT_EQ(append_desktop_icon(f.p, {}).change, Change::None) << count;
        EXPECT_TRUE(f.p.changes.empty());
    }
    // A write that fails before the count: the count still ends before the
    // half-written icon.
    Fixture f(desktop(1, {{0, first}}));
    // The fifth change is one of the icon's own keys, well before the count.
    f.p.fail_change = 5;
    EXPECT_EQ(append_desktop_icon(f.p, {}).change, Change::Failed);
    // The recorder lists the refused change too, so a size of 5 means that nothing more was tried
    // after it.
    EXPECT_EQ(f.p.changes.size(), 5u);
    EXPECT_EQ(f.disk.read_int("General", "NumIcons", 0), 1);
}

}  // namespace
}  // namespace vimbrel
