// What the migrations write into the two settings files, in which order, and
// what they leave alone: an icon added to a menu, the desktop icons listed
// and copied, removal from the desktop, and a new menu with its icon.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/desktop_icons.h"
#include "migrate/main_choices.h"
#include "migrate/migrations.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::ScratchFile;
using Changes = std::vector<std::string>;

using Fixture = testing_support::RecordedFile;

// A menu "M" with the given order and count.
std::string menu(const std::string& order, int count) {
    // The count and the order are written as given and nothing ties them together, so a caller has
    // to pass a pair that agrees, such as "AC" with 2. The section holds no "Icon A" records; the
    // tests that use it need only the letters taken.
    return "[M]\r\nExpand=1004\r\nNumIcons=" + std::to_string(count) + "\r\nIcon Order=" + order +
           "\r\n";
}

// Both ends are included: letters('A', 'Y') gives 25 letters and letters('A', 'Z') gives 26, a
// full menu. A start past the end gives an empty string.
std::string letters(char from, char to) {
    std::string s;
    for (char c = from; c <= to; ++c) s += c;
    return s;
}

// An icon to add, the fields left out taking their defaults.
MigratedIcon mi(std::string caption, std::string program, std::string arguments = "",
                std::string working_dir = "", std::string icon_file = "", int icon_index = 0,
                bool run_minimized = false, bool accepts_dropped = true) {
    // The inner braces fill the part shared with a group item, and accepts_dropped stands outside
    // them. The order here must follow the struct's own: five strings lie side by side, and two of
    // them swapped would still compile.
    return {{std::move(caption), std::move(program), std::move(arguments), std::move(working_dir),
             std::move(icon_file), icon_index, run_minimized},
            accepts_dropped};
}

// Comparing the whole list of changes checks three things at once: what is written, in which
// order, and that no further key appears. A default value therefore shows up as a missing entry,
// not as a key with 0 or an empty text.
TEST(AddIconToMenu, WritesTheCountFirstAndOnlyTheKeysThatCarrySomething) {
    const struct {
        const char* what;
        // An empty text stands for a menu that has no section yet.
        std::string file;
        MigratedIcon icon;
        // An empty list also means that the icon is refused, and the loop below derives the
        // expected result from it.
        Changes changes;
    } cases[] = {
        {"every key",
         menu("A", 1),
         mi("Notepad", "C:\\W\\NOTEPAD.EXE", "README.TXT", "C:\\W", "C:\\W\\MORICONS.DLL", 3, true,
            false),
         {"write [M] NumIcons=2", "write [M] Icon Order=AB", "write [M] Icon B=C:\\W\\NOTEPAD.EXE",
          "write [M] Icon B Description=Notepad", "write [M] Icon B Arguments=README.TXT",
          "write [M] Icon B WorkingDir=C:\\W", "write [M] Icon B IconFile=C:\\W\\MORICONS.DLL",
          "write [M] Icon B IconIndex=3", "write [M] Icon B RunMin=1",
          "write [M] Icon B AcceptsDropped=0"}},
        // Index 0, no minimize, the icon file the program but for case, and
        // the source accepts files: no key beyond program and caption.
        {"nothing beyond program and caption",
         menu("", 0),
         mi("", "c:\\w\\calc.exe", "", "", "C:\\W\\CALC.EXE"),
         {"write [M] NumIcons=1", "write [M] Icon Order=A", "write [M] Icon A=c:\\w\\calc.exe",
          "write [M] Icon A Description="}},
        // No icon file: an empty key would hide the program's own picture.
        {"a free B between A and C, no icon file",
         menu("AC", 2),
         mi("X", "X.EXE"),
         {"write [M] NumIcons=3", "write [M] Icon Order=ACB", "write [M] Icon B=X.EXE",
          "write [M] Icon B Description=X"}},
        {"25 icons take one more",
         menu(letters('A', 'Y'), 25),
         mi("X", "X.EXE", "", "", "X.EXE"),
         {"write [M] NumIcons=26", "write [M] Icon Order=" + letters('A', 'Z'),
          "write [M] Icon Z=X.EXE", "write [M] Icon Z Description=X"}},
        {"a full menu: nothing written", menu(letters('A', 'Z'), 26), mi("X", "X.EXE"), {}},
        {"a menu not there yet",
         "",
         mi("X", "X.EXE", "", "", "X.EXE"),
         {"write [Q] NumIcons=1", "write [Q] Icon Order=A", "write [Q] Icon A=X.EXE",
          "write [Q] Icon A Description=X"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, so that neither the file nor the recorded changes carry
        // over from the case before.
        Fixture f(c.file);
        // menu() names its section M, so a case without a file asks for another name, and its
        // expected writes go to [Q].
        const std::string target = c.file.empty() ? "Q" : "M";
        const NewIcon added = add_icon_to_menu(f.p, target, c.icon);
        EXPECT_EQ(f.p.changes, c.changes) << c.what;
        EXPECT_EQ(added.change, c.changes.empty() ? Change::None : Change::Made) << c.what;
    }
}

// At 25 icons Z is the one free letter. The first add takes it and the second has to leave both
// the letter and the count as they are.
TEST(AddIconToMenu, TheOneThatFillsTheMenuStaysAndTheNextIsRefused) {
    Fixture f(menu(letters('A', 'Y'), 25));
    EXPECT_EQ(add_icon_to_menu(f.p, "M", mi("1", "ONE.EXE")).change, Change::Made);
    EXPECT_EQ(add_icon_to_menu(f.p, "M", mi("2", "TWO.EXE")).change, Change::None);
    // Read back from the file: had the refused add reused the last letter, TWO.EXE would stand
    // here.
    EXPECT_EQ(f.disk.read_text("M", "Icon Z", "", 254), "ONE.EXE");
    EXPECT_EQ(f.disk.read_int("M", "NumIcons", 0), 26);
    EXPECT_EQ(menu_room(f.disk, "M"), 0);
}

// One Migrate's walk writes what adding the icons one by one writes.
TEST(AddIconToMenu, AWalkWritesWhatSeparateAddsWrite) {
    // Three icons for two free letters, so that the walk also meets a menu that fills up on the
    // way. The arguments on the first make its writes differ in number from those of the second.
    const std::vector<MigratedIcon> icons = {mi("1", "ONE.EXE", "-a"), mi("2", "TWO.EXE"),
                                             mi("3", "THREE.EXE")};
    // A to W are 23 letters and Z makes 24, which leaves X and Y. With Z already last in the
    // order, a free letter cannot be found by counting on from the last one.
    Fixture one_by_one(menu(letters('A', 'W') + "Z", 24));
    // The result is dropped on purpose: this run only supplies the changes and the file that the
    // walk is measured against.
    for (const MigratedIcon& icon : icons) (void)add_icon_to_menu(one_by_one.p, "M", icon);
    Fixture walked(menu(letters('A', 'W') + "Z", 24));
    // One walk object serves all three adds and is changed by none of the code here. It starts
    // with its second member empty, so the first add has nothing to go on but the file.
    MenuWalk walk{"M", std::nullopt};
    std::vector<Change> got;
    for (const MigratedIcon& icon : icons)
        got.push_back(add_icon_to_menu(walked.p, walk, icon).change);
    // X and Y go to the first two icons; the third finds 26 and is refused without an error.
    EXPECT_EQ(got, (std::vector<Change>{Change::Made, Change::Made, Change::None}));
    // The changes show the same writes in the same order, and the file below shows that they also
    // leave the same bytes.
    EXPECT_EQ(walked.p.changes, one_by_one.p.changes);
    EXPECT_EQ(walked.file.read(), one_by_one.file.read());
}

// Writes are counted from 1: NumIcons is the first, Icon Order the second and Icon A the third.
TEST(AddIconToMenu, AWriteRefusedStopsThere) {
    Fixture f(menu("", 0));
    f.p.fail_change = 3;  // the program
    EXPECT_EQ(add_icon_to_menu(f.p, "M", mi("X", "X.EXE", "-a")).change, Change::Failed);
    // The refused write is recorded too, hence 3 and not 2. Nothing follows it: neither the
    // caption and the arguments nor a write that puts the count and the order back.
    EXPECT_EQ(f.p.changes.size(), 3u);
}

// The item is given no value about dropped files, so the conversion itself sets accepts_dropped.
// Added to a menu, such an icon gets no AcceptsDropped key.
TEST(GroupItemIcon, AcceptsDroppedFiles) {
    GroupItem item{"Cap", "P.EXE", "a b", "C:\\D", "I.ICO", 2, true};
    const MigratedIcon icon = icon_of_group_item(item);
    EXPECT_EQ(icon.caption, "Cap");
    EXPECT_EQ(icon.arguments, "a b");
    EXPECT_EQ(icon.icon_index, 2);
    EXPECT_TRUE(icon.run_minimized);
    EXPECT_TRUE(icon.accepts_dropped);
}

// The result stays between 0 and 26 whatever the file says: 40 would give -14 and becomes 0, and
// -5 would give 31 and becomes 26. A missing count is not the same as a count of 0, which gives
// the full 26.
TEST(MenuRoom, TwentySixLessTheCountWithinBounds) {
    const struct {
        const char* file;
        int room;
    } cases[] = {
        {"[M]\r\nNumIcons=3\r\n", 23},  {"[M]\r\nNumIcons=0\r\n", 26},
        {"[M]\r\nExpand=1003\r\n", 0},  // no count: no room
        {"[M]\r\nNumIcons=40\r\n", 0},  // a damaged count never shows a room below 0
        {"[M]\r\nNumIcons=-5\r\n", 26},
    };
    for (const auto& c : cases) {
        Fixture f(c.file);
        EXPECT_EQ(menu_room(f.disk, "M"), c.room) << c.file;
    }
}

TEST(FillMessage, NameAndNumberOnceEachOtherPercentsStand) {
    EXPECT_EQ(fill_message("Menu \"%s\" has room for %d icons.", "Tools", 23),
              "Menu \"Tools\" has room for 23 icons.");
    // The name put in is not searched for marks of its own, so a menu called "%d%s" appears as it
    // is spelled.
    EXPECT_EQ(fill_message("The Vimbrel menu \"%s\" is full.", "%d%s"),
              "The Vimbrel menu \"%d%s\" is full.");
    // Only the first %s is filled. The second, the unknown %x and the lone percent at the end pass
    // through unchanged.
    EXPECT_EQ(fill_message("%s %s %x %", "a"), "a %s %x %");
}

TEST(MenuNames, TheListsEntriesWithoutTheEmptyOnes) {
    // Menu 2 is empty and Menu 3 has no key at all. Both are skipped, and neither ends the
    // reading: NumMenus=4 still brings in Menu 4.
    Fixture f("[Vimbrel menu list]\r\nNumMenus=4\r\nMenu 1=Tools\r\nMenu 2=\r\nMenu 4=Games\r\n");
    EXPECT_EQ(read_menu_names(f.disk), (std::vector<std::string>{"Tools", "Games"}));
}

// ---- the main dialog's choices ----

// Without the DDEML client (DdeInitialize cannot be made to fail from
// outside the utility), only the Pommick desktop is left, and Migrate then
// opens its dialog.
TEST(MainChoices, WithoutDdeOnlyThePommickDesktopIsLeft) {
    // The argument tells whether DDE can be used; it decides both the choice checked at the start
    // and whether the Program Manager choices are enabled.
    const MainChoices with = start_choices(true), without = start_choices(false);
    EXPECT_EQ(with.checked, MainChoice::GroupIcons);
    EXPECT_TRUE(with.progman_enabled);
    EXPECT_EQ(without.checked, MainChoice::FromDesktop);
    EXPECT_FALSE(without.progman_enabled);
    // The state that start_choices(false) leaves, with only the desktop choice checked, handed on
    // to Migrate.
    EXPECT_EQ(migrate_choice(false, true, false), MainChoice::FromDesktop);
}

// The three arguments are the checked states of group icons, desktop and new menu, in that order.
// The first true one wins even if later ones are set too, and with none set there is no dialog to
// open.
TEST(MainChoices, MigrateOpensTheFirstCheckedInItsOrder) {
    EXPECT_EQ(migrate_choice(true, true, true), MainChoice::GroupIcons);
    EXPECT_EQ(migrate_choice(false, true, true), MainChoice::FromDesktop);
    EXPECT_EQ(migrate_choice(false, false, true), MainChoice::NewMenu);
    EXPECT_EQ(migrate_choice(false, false, false), MainChoice::None);
}

// ---- the desktop ----

const char* const seven_icons =
    "[General]\r\nNumIcons=7\r\n"
    "[Icon0]\r\nCaption=Zero\r\nExecutable=C:\\A\\ZERO.EXE\r\n"
    "[Icon1]\r\nCaption=One\r\nExecutable=C:\\A\\ONE.EXE\r\n"
    "[Icon2]\r\nCaption=Two\r\nExecutable=C:\\A\\TWO.EXE\r\n"
    "[Icon3]\r\nCaption=Menu\r\nExecutable=C:\\V\\VIMBREL.EXE\r\nArguments=%s \"Tools\"\r\n"
    "[Icon4]\r\nCaption=Bare\r\nExecutable=vimbrel.exe\r\n"
    "[Icon5]\r\nCaption=Five\r\nExecutable=C:\\A\\FIVE.EXE\r\n"
    "[Icon6]\r\nCaption=Six\r\nExecutable=C:\\A\\VIMBREL.EXE.BAK\r\nOwn=kept\r\n";

// Icon 3 names the menu program with a path and icon 4 without one and in small letters; both are
// left out. Icon 6 stays, since VIMBREL.EXE.BAK merely begins with that name.
TEST(DesktopList, LeavesOutTheIconsThatStartTheMenuProgram) {
    Fixture f(seven_icons);
    const std::vector<DesktopEntry> list = migratable_desktop_icons(f.disk);
    std::vector<int> numbers;
    for (const auto& e : list) numbers.push_back(e.number);
    // These are the numbers in the file, not positions in the list: the fourth entry is icon 5.
    // Reading or removing an icon needs the file's number.
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 5, 6}));
    // A tab parts the caption from the program.
    EXPECT_EQ(desktop_entry_text(list[1]), "One\tC:\\A\\ONE.EXE");
}

// A file that lies: a count past its records, a record without a program,
// a count that is no number or below zero.
TEST(DesktopList, OnlyIconsWithAProgram) {
    // A record counts by its program alone: one with only a caption is dropped, one with only a
    // program stays. The last two files do hold an Icon0 with a program, so the empty result comes
    // from the count and not from a lack of records.
    const struct {
        const char* what;
        const char* file;
        std::vector<int> numbers;
    } cases[] = {
        {"a count past the records",
         "[General]\r\nNumIcons=4\r\n[Icon1]\r\nCaption=One\r\nExecutable=ONE.EXE\r\n",
         {1}},
        {"a record with a caption only",
         "[General]\r\nNumIcons=2\r\n[Icon0]\r\nCaption=Zero\r\n"
         "[Icon1]\r\nExecutable=ONE.EXE\r\n",
         {1}},
        {"a count that is no number",
         "[General]\r\nNumIcons=two\r\n[Icon0]\r\nExecutable=A.EXE\r\n",
         {}},
        {"a count below zero", "[General]\r\nNumIcons=-3\r\n[Icon0]\r\nExecutable=A.EXE\r\n", {}},
    };
    for (const auto& c : cases) {
        Fixture f(c.file);
        std::vector<int> numbers;
        for (const auto& e : migratable_desktop_icons(f.disk)) numbers.push_back(e.number);
        EXPECT_EQ(numbers, c.numbers) << c.what;
    }
}

// The desktop's keys change names on the way: Directory becomes WorkingDir, IconFrom becomes
// IconFile, Iconized becomes RunMin. A missing AcceptFiles reads as 0 and is written as
// AcceptsDropped=0, unlike an icon from a group, which accepts files.
TEST(DesktopCopy, TheIconsOwnValuesAndItsAcceptFiles) {
    const struct {
        const char* what;
        // Only the body of [Icon0]; the loop puts the count and the section header in front of it.
        const char* keys;
        Changes changes;
    } cases[] = {
        {"every key, files accepted",
         "Caption=Ed\r\nExecutable=C:\\E\\ED.EXE\r\nArguments=-n\r\nDirectory=C:\\E\r\n"
         "IconFrom=C:\\E\\ED.ICO\r\nIconIndex=2\r\nIconized=1\r\nAcceptFiles=1\r\n",
         {"write [M] NumIcons=1", "write [M] Icon Order=A", "write [M] Icon A=C:\\E\\ED.EXE",
          "write [M] Icon A Description=Ed", "write [M] Icon A Arguments=-n",
          "write [M] Icon A WorkingDir=C:\\E", "write [M] Icon A IconFile=C:\\E\\ED.ICO",
          "write [M] Icon A IconIndex=2", "write [M] Icon A RunMin=1"}},
        {"AcceptFiles 0, IconFrom the program but for case",
         "Caption=Ed\r\nExecutable=C:\\E\\ED.EXE\r\nIconFrom=c:\\e\\ed.exe\r\nAcceptFiles=0\r\n",
         {"write [M] NumIcons=1", "write [M] Icon Order=A", "write [M] Icon A=C:\\E\\ED.EXE",
          "write [M] Icon A Description=Ed", "write [M] Icon A AcceptsDropped=0"}},
        {"no AcceptFiles",
         "Caption=Ed\r\nExecutable=ED.EXE\r\nIconFrom=ED.EXE\r\n",
         {"write [M] NumIcons=1", "write [M] Icon Order=A", "write [M] Icon A=ED.EXE",
          "write [M] Icon A Description=Ed", "write [M] Icon A AcceptsDropped=0"}},
    };
    for (const auto& c : cases) {
        ScratchFile desk(std::string("[General]\r\nNumIcons=1\r\n[Icon0]\r\n") + c.keys);
        FileProfile pommick(desk.path());
        // The menu starts empty, so the copied icon takes the letter A in each case.
        Fixture f(menu("", 0));
        EXPECT_EQ(add_icon_to_menu(f.p, "M", read_desktop_icon(pommick, 0)).change, Change::Made);
        EXPECT_EQ(f.p.changes, c.changes) << c.what;
    }
}

TEST(DesktopCopy, ACaptionIsReadAsTheMenuHoldsIt) {
    // The Executable key is needed although only captions are compared: without a program the icon
    // would not be listed, and taking the first entry below would reach into an empty vector.
    ScratchFile desk("[General]\r\nNumIcons=1\r\n[Icon0]\r\nCaption=" + std::string(60, 'c') +
                     "\r\nExecutable=E.EXE\r\n");
    FileProfile pommick(desk.path());
    // The copy is cut to 39 characters, while the list shown to the user keeps all 60.
    EXPECT_EQ(read_desktop_icon(pommick, 0).caption, std::string(39, 'c'));
    EXPECT_EQ(migratable_desktop_icons(pommick)[0].caption, std::string(60, 'c'));
}

// Removing the migrated icons from the last listed to the first, as the
// dialog walks its list: every icon still to come keeps its number.
TEST(DesktopRemovalWalk, SevenIconsLessTwoAndFive) {
    Fixture f(
        "[General]\r\nNumIcons=7\r\n"
        "[Icon0]\r\nCaption=c0\r\n[Icon1]\r\nCaption=c1\r\n[Icon2]\r\nCaption=c2\r\n"
        "[Icon3]\r\nCaption=c3\r\n[Icon4]\r\nCaption=c4\r\n[Icon5]\r\nCaption=c5\r\n"
        "[Icon6]\r\nCaption=c6\r\nOwn=kept\r\n");
    // The last icon fills each gap. Removing 5 moves c6 from 6 to 5, and removing 2 then moves it
    // on to 2. Going upwards could lose track of a chosen icon: with 2 and 6 chosen, removing 2
    // would already have moved 6 away.
    for (int k : {5, 2}) {
        EXPECT_EQ(remove_desktop_icon(f.p, k, DesktopRemoval::MigrateUtility), Change::Made);
    }
    EXPECT_EQ(f.disk.read_int("General", "NumIcons", 0), 5);
    const char* want[] = {"c0", "c1", "c6", "c3", "c4"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(f.disk.read_text("Icon" + std::to_string(k), "Caption", "", 254), want[k]) << k;
    // The whole section moves, including a key that the utility does not know.
    EXPECT_EQ(f.disk.read_text("Icon2", "Own", "", 254), "kept");
    // The sections given up are emptied as well, so no old record is left past the new count of 5.
    EXPECT_TRUE(f.disk.list_keys("Icon5").empty());
    EXPECT_TRUE(f.disk.list_keys("Icon6").empty());
}

// ---- a new menu ----

TEST(MigratedMenuName, RefusedWhenItsSectionHasAnOrigin) {
    // Neither fixed name depends on an origin: [Preferences] has none here, and the menu list has
    // no section at all. Both are refused by name, whatever their case.
    const std::string file =
        "[Preferences]\r\nUse3D=0\r\n[Tools]\r\nOriginX=5\r\n[Bare]\r\nExpand=1003\r\n"
        "[Odd]\r\nOriginX=32767\r\n";
    const struct {
        const char* name;
        MigratedMenuName answer;
    } cases[] = {
        {"Tools", MigratedMenuName::Exists},
        {"TOOLS", MigratedMenuName::Exists},
        {"Bare", MigratedMenuName::Free},  // a section without an origin
        {"New", MigratedMenuName::Free},
        {"Odd", MigratedMenuName::Free},  // the default itself stored reads as none
        {"My \"best\"", MigratedMenuName::Quote},
        {"preferences", MigratedMenuName::FixedSection},
        {"Vimbrel Menu List", MigratedMenuName::FixedSection},
    };
    for (const auto& c : cases) {
        Fixture f(file);
        EXPECT_EQ(check_migrated_menu_name(f.disk, c.name), c.answer) << c.name;
    }
}

// The list names the menu only after its own section is complete. With two menus listed the new
// one becomes Menu 3, and a negative origin is written as it is.
TEST(NewMenu, TheMenuThenItsEntryInTheList) {
    Fixture f("[Vimbrel menu list]\r\nNumMenus=2\r\nMenu 1=A\r\nMenu 2=B\r\n");
    EXPECT_EQ(write_new_menu(f.p, "Tools", 1005, 300, -20), Change::Made);
    EXPECT_EQ(f.p.changes,
              (Changes{"write [Tools] Expand=1005", "write [Tools] NumIcons=0",
                       "write [Tools] Icon Order=", "write [Tools] OriginX=300",
                       "write [Tools] OriginY=-20", "write [Vimbrel menu list] NumMenus=3",
                       "write [Vimbrel menu list] Menu 3=Tools"}));
}

TEST(NewMenu, TheDesktopIconInItsWriteOrder) {
    Fixture f("[General]\r\nNumIcons=2\r\n");
    // The %s stays in the arguments as plain text and the menu's name follows in quotes, which is
    // the reason a quote within a name would end it too early.
    const NewDesktopIcon icon =
        new_menu_desktop_icon("C:\\VB", "Tools", "C:\\VB\\VIMBREL.EXE", 1, 640, 480);
    EXPECT_EQ(icon.arguments, "%s \"Tools\"");
    // Numbers start at 0, so the old count of 2 is also the new icon's number. The count is
    // written last; until then the new section lies past the end and is not counted.
    EXPECT_EQ(append_desktop_icon(f.p, icon).number, 2);
    EXPECT_EQ(
        f.p.changes,
        (Changes{
            "write [Icon2] Caption=Menu from ProgMan group", "write [Icon2] Directory=C:\\VB",
            "write [Icon2] Executable=C:\\VB\\VIMBREL.EXE", "write [Icon2] Arguments=%s \"Tools\"",
            "write [Icon2] IconFrom=C:\\VB\\VIMBREL.EXE", "write [Icon2] IconIndex=1",
            "write [Icon2] XPos=640", "write [Icon2] YPos=480", "write [Icon2] Iconized=0",
            "write [Icon2] Locked=1", "write [Icon2] DirFromFile=1", "write [Icon2] ShowCaption=0",
            "write [Icon2] AcceptFiles=1", "write [Icon2] RunOnce=1", "write [Icon2] HideOnRun=0",
            "write [Icon2] DoubleClick=0", "write [Icon2] Pathname=1",
            "write [General] NumIcons=3"}));
}

// The desktop icon, then the menu at the icon's point; nothing when the
// desktop is full.
TEST(NewMenu, TheIconThenTheMenuAtItsPoint) {
    const NewDesktopIcon icon =
        new_menu_desktop_icon("C:\\VB", "Tools", "C:\\VB\\VIMBREL.EXE", 1, 640, 480);
    // The settings come first and the desktop second. Both write to one log, marked V and P, which
    // makes the order across the two files visible.
    testing_support::LoggedFiles f("", "[General]\r\nNumIcons=1\r\n");
    ASSERT_EQ(write_new_menu_and_icon(f.vimbrel, f.pommick, "Tools", 1004, icon), Change::Made);
    // 18 writes for the icon, its 17 keys and the count, then 7 for the menu, five in its section
    // and two in the list. The assertion also guards the indexing below.
    ASSERT_EQ(f.log.changes.size(), 25u);
    EXPECT_EQ(f.log.changes.front(), "P [Icon1] Caption=Menu from ProgMan group");
    EXPECT_EQ(f.log.changes[17], "P [General] NumIcons=2");
    EXPECT_EQ(f.log.changes[18], "V [Tools] Expand=1004");
    // The menu gets no point of its own; both coordinates come from the icon.
    EXPECT_EQ(f.vimbrel.read_int("Tools", "OriginX", 0), 640);
    EXPECT_EQ(f.vimbrel.read_int("Tools", "OriginY", 0), 480);
    EXPECT_EQ(f.log.changes.back(), "V [Vimbrel menu list] Menu 1=Tools");

    // A desktop with 4096 icons takes no more. As the icon comes first, its refusal also keeps the
    // menu from being written, and the result is None rather than Failed.
    testing_support::LoggedFiles full("", "[General]\r\nNumIcons=4096\r\n");
    EXPECT_EQ(write_new_menu_and_icon(full.vimbrel, full.pommick, "Tools", 1004, icon),
              Change::None);
    EXPECT_TRUE(full.log.changes.empty());
}

// Each write refused in turn, in each way: neither file keeps anything of
// the icon or the menu, but what a held file took before it was held. The
// settings hold a stale entry past the list's count, and nothing at all;
// the desktop holds a stale icon past its count or not. The stale icon's
// section, which the new icon's replaces, comes back with its keys in
// another order.
TEST(NewMenu, AFailedWriteOfTheIconOrTheMenuLeavesBothFilesAsTheyWere) {
    using testing_support::key_reads;
    using testing_support::LoggedFiles;
    using testing_support::Refusal;
    // Each text puts a different demand on the undoing. The empty one must become empty again,
    // with no section left behind. In the other the new menu is number 2, so its entry overwrites
    // "Menu 2=Stale", which has to return.
    const std::string settings[] = {
        "",
        "[Preferences]\r\nUse3D=0\r\n[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=A\r\n"
        "Menu 2=Stale\r\n[A]\r\nExpand=1003\r\nOriginX=5\r\n",
    };
    const std::string icons =
        "[General]\r\nNumIcons=2\r\nCtl3d=1\r\n[Icon0]\r\nExecutable=C:\\ED.EXE\r\n"
        "[Icon1]\r\nExecutable=C:\\VB\\VIMBREL.EXE\r\nArguments=%s \"A\"\r\n";
    const struct {
        std::string text;
        // False where [Icon2] already exists, the very section the new icon takes: its keys
        // return, but their order may differ.
        bool same_bytes;
    } desktops[] = {{icons, true}, {icons + "[Icon2]\r\nCaption=Stale\r\nWobble=own\r\n", false}};
    const NewDesktopIcon icon =
        new_menu_desktop_icon("C:\\VB", "Games", "C:\\ICONS\\CARDS.ICO", 3, 70, 90);
    for (const std::string& before : settings) {
        for (const auto& desktop : desktops) {
            // A run without a refusal counts the writes for this pair of files, so that the loop
            // below reaches each of them without a fixed number. The lambda uses EXPECT because a
            // gtest ASSERT returns without a value and would not compile here.
            const std::size_t writes = [&] {
                LoggedFiles f(before, desktop.text);
                EXPECT_EQ(write_new_menu_and_icon(f.vimbrel, f.pommick, "Games", 1003, icon),
                          Change::Made);
                return f.log.changes.size();
            }();
            for (const Refusal refusal : {Refusal::Alone, Refusal::Held, Refusal::Moment}) {
                // Counted from 1, as the log counts, up to and including the last write.
                for (std::size_t fail = 1; fail <= writes; ++fail) {
                    // All combinations share the same assertions, so a failure would not tell
                    // which one it came from without this trace.
                    SCOPED_TRACE(testing::Message()
                                 << (before.empty() ? "no settings" : "settings")
                                 << (desktop.same_bytes ? "" : ", a stale icon") << ", refusal "
                                 << static_cast<int>(refusal) << ", write " << fail);
                    LoggedFiles f(before, desktop.text);
                    f.log.fail = fail;
                    f.log.refusal = refusal;
                    EXPECT_EQ(write_new_menu_and_icon(f.vimbrel, f.pommick, "Games", 1003, icon),
                              Change::Failed);
                    // Undoing adds changes of its own after the refused one, so the log may be
                    // longer than fail. A shorter log would mean that the refusal never took place
                    // and the checks below prove nothing.
                    ASSERT_GE(f.log.changes.size(), fail);
                    // A file that is held after it took a change cannot be put back, so only the
                    // other cases are compared.
                    if (!f.log.held_after_a_change("V")) {
                        EXPECT_EQ(f.vimbrel_file.read(), before);
                    }
                    // This skips to the next write, so the check of the settings has to stand
                    // before it; the two files are judged separately.
                    if (f.log.held_after_a_change("P")) continue;
                    if (desktop.same_bytes) {
                        EXPECT_EQ(f.pommick_file.read(), desktop.text);
                    } else {
                        EXPECT_EQ(key_reads(f.pommick_file.read()), key_reads(desktop.text));
                    }
                }
            }
        }
    }
}

// Only the part after the last backslash is replaced. A path without a folder gives the bare
// program name, with no backslash put in front.
TEST(NewMenu, TheMenuProgramBesideTheUtility) {
    EXPECT_EQ(menu_program_beside("C:\\VB\\VLMIGRAT.EXE"), "C:\\VB\\VIMBREL.EXE");
    EXPECT_EQ(menu_program_beside("VLMIGRAT.EXE"), "VIMBREL.EXE");
}

}  // namespace
}  // namespace vimbrel
