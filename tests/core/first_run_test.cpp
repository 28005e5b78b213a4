// What a new menu made by first-run setup writes into both settings files,
// in which order, and which names it refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/first_run.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using Changes = std::vector<std::string>;
using testing_support::Refusal;
using Fixture = testing_support::LoggedFiles;

// Equals the Executable of [Icon1] in the desktop text, and is the value expected in IconFrom when
// the default icon is chosen.
const std::string own = "C:\\VBL\\VIMBREL.EXE";

// Two desktop icons; the second is the unconfigured one at (300, 200).
const std::string desktop =
    "[General]\r\nNumIcons=2\r\nSingleClick=1\r\nCtl3d=1\r\nIconBorders=0\r\n"
    "[Icon0]\r\nExecutable=C:\\APPS\\EDIT.EXE\r\n"
    "[Icon1]\r\nExecutable=C:\\VBL\\VIMBREL.EXE\r\nArguments=%s\r\nXPos=300\r\nYPos=200\r\n";

// The icon file and index are filled in even for the default icon. The expected writes then name
// the program itself and index 1, so a write that used CARDS.ICO or 2 regardless of the flag would
// show up.
SetupRecord games(bool default_icon) {
    SetupRecord r;
    r.menu_name = "Games";
    r.expand_id = 1005;
    r.default_icon = default_icon;
    r.icon_file = "C:\\ICONS\\CARDS.ICO";
    r.icon_index = 2;
    return r;
}

// The expected log for the new menu "Games" on [Icon1]. V marks a write to the Vimbrel settings
// and P one to the Pommick settings, followed by section, key and value. The two icon keys come in
// opposite order for the two kinds of icon, and that order is part of what is checked.
Changes write_order(bool default_icon) {
    const Changes image =
        default_icon ? Changes{"P [Icon1] IconFrom=C:\\VBL\\VIMBREL.EXE", "P [Icon1] IconIndex=1"}
                     : Changes{"P [Icon1] IconIndex=2", "P [Icon1] IconFrom=C:\\ICONS\\CARDS.ICO"};
    // The values follow from the starting files: NumMenus=2 becomes 3 and the name goes under Menu
    // 3, while Arguments keeps its %s and gains the quoted name.
    Changes all = {"V [Games] Expand=1005", "V [Games] NumIcons=0",
                   "V [Vimbrel menu list] NumMenus=3", "V [Vimbrel menu list] Menu 3=Games",
                   "P [Icon1] Arguments=%s \"Games\""};
    all.insert(all.end(), image.begin(), image.end());
    // OriginX and OriginY repeat the icon's XPos=300 and YPos=200, so the menu opens where its
    // icon stands. The three preferences come last and are written only where absent.
    for (const char* c : {"V [Games] OriginX=300", "V [Games] OriginY=200", "P [Icon1] Locked=1",
                          "P [Icon1] RunOnce=1", "P [Icon1] HideOnRun=0", "P [Icon1] PathName=1",
                          "P [Icon1] AcceptFiles=1", "V [Preferences] SingleClickLaunch=1",
                          "V [Preferences] Use3D=1", "V [Preferences] IconBorders=0"})
        all.push_back(c);
    // 5 entries, 2 for the icon and 10 more make 17 with either icon; the failure test relies on
    // this count.
    return all;
}

TEST(NewMenu, WritesBothFilesInTheirOrderWithEitherIcon) {
    for (const bool default_icon : {true, false}) {
        SCOPED_TRACE(default_icon ? "the default icon" : "an icon from a file");
        Fixture f("[Vimbrel menu list]\r\nNumMenus=2\r\nMenu 1=A\r\nMenu 2=B\r\n", desktop);
        // The 1 selects the section [Icon1].
        ASSERT_EQ(write_new_menu(f.vimbrel, f.pommick, games(default_icon), 1, own), Change::Made);
        EXPECT_EQ(f.log.changes, write_order(default_icon));
        // The "-" is the read's default, so getting it back means the key does not exist.
        EXPECT_EQ(f.pommick.read_text("Icon0", "Arguments", "-", 254), "-") << "another icon";
        EXPECT_EQ(f.vimbrel.read_text("Games", "Icon Order", "-", 254), "-");
    }
}

TEST(NewMenu, IsListedFirstWhenTheListHasNoCount) {
    // With no settings at all the count reads as 0, so the new menu becomes number 1.
    Fixture f("", desktop);
    ASSERT_EQ(write_new_menu(f.vimbrel, f.pommick, games(true), 1, own), Change::Made);
    EXPECT_EQ(f.vimbrel.read_int("Vimbrel menu list", "NumMenus", 0), 1);
    EXPECT_EQ(f.vimbrel.read_text("Vimbrel menu list", "Menu 1", "", 31), "Games");
}

TEST(NewMenu, TakesOverOnlyTheAbsentPreferences) {
    const struct {
        const char* what;
        std::string preferences;
        std::string general;
        int single_click, use_3d, borders;
        int written;
    } cases[] = {
        {"all absent: Pommick's", "", "SingleClick=1\r\nCtl3d=1\r\nIconBorders=0\r\n", 1, 1, 0, 3},
        {"all absent, Pommick's absent too: the defaults", "", "", 0, 0, 1, 3},
        {"all present: kept", "SingleClickLaunch=0\r\nUse3D=0\r\nIconBorders=1\r\n",
         "SingleClick=1\r\nCtl3d=1\r\nIconBorders=0\r\n", 0, 0, 1, 0},
        {"one present", "Use3D=0\r\n", "SingleClick=1\r\nCtl3d=1\r\nIconBorders=0\r\n", 1, 0, 0, 2},
        // Only -73 itself counts as absent: it is the read's default.
        {"present as -73: taken as absent", "Use3D=-73\r\n", "Ctl3d=1\r\n", 0, 1, 1, 3},
    };
    // The desktop here has a single icon, hence index 0 in the call.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f("[Preferences]\r\n" + c.preferences,
                  "[General]\r\nNumIcons=1\r\n" + c.general +
                      "[Icon0]\r\nExecutable=C:\\VBL\\VIMBREL.EXE\r\n");
        ASSERT_EQ(write_new_menu(f.vimbrel, f.pommick, games(true), 0, own), Change::Made);
        // The default of -1 differs from both 0 and 1, so a preference that was never written
        // cannot pass as one written as 0.
        EXPECT_EQ(f.vimbrel.read_int("Preferences", "SingleClickLaunch", -1), c.single_click);
        EXPECT_EQ(f.vimbrel.read_int("Preferences", "Use3D", -1), c.use_3d);
        EXPECT_EQ(f.vimbrel.read_int("Preferences", "IconBorders", -1), c.borders);
        int seeds = 0;
        // Counts the log entries that begin with the preferences section. The values alone would
        // not show whether a preference already present was written again: with only Use3D=0
        // present, exactly 2 writes are expected.
        for (const std::string& change : f.log.changes)
            seeds += change.rfind("V [Preferences]", 0) == 0;
        EXPECT_EQ(seeds, c.written);
    }
}

// Each write refused in turn, in each way: nothing of the new menu stays in
// either file, but what a held file took before it was held. The settings
// hold keys the new menu writes over (the count, a stale entry past it, a
// seed read as absent, the icon's own options), and none at all.
TEST(NewMenu, AWriteThatFailsLeavesBothFilesAsTheyWere) {
    const std::string settings[] = {
        "",
        "[Preferences]\r\nUse3D=-73\r\n[Vimbrel menu list]\r\nNumMenus=2\r\nMenu 1=A\r\n"
        "Menu 2=B\r\nMenu 3=Stale\r\n[Tools]\r\nExpand=1003\r\n",
    };
    // Desktop ends inside [Icon1], so these keys join that section. IconIndex and Locked are
    // overwritten by the new menu and must get their old values back; Wobble is not among its
    // writes and must survive.
    const std::string icons = desktop + "IconIndex=7\r\nLocked=0\r\nWobble=own\r\n";
    // Both starting settings lead to the full 17 writes, since Use3D=-73 is taken as absent and
    // seeded too.
    const std::size_t writes = write_order(true).size();
    for (const std::string& before : settings) {
        for (const Refusal refusal : {Refusal::Alone, Refusal::Held, Refusal::Moment}) {
            // Counted from 1, so every write from the first to the last is the refused one once.
            for (std::size_t fail = 1; fail <= writes; ++fail) {
                SCOPED_TRACE(testing::Message()
                             << (before.empty() ? "no settings" : "settings") << ", refusal "
                             << static_cast<int>(refusal) << ", write " << fail);
                // A new pair of files for each round, as the one before may have left a file held
                // or partly written.
                Fixture f(before, icons);
                f.log.fail = fail;
                f.log.refusal = refusal;
                EXPECT_EQ(write_new_menu(f.vimbrel, f.pommick, games(true), 1, own),
                          Change::Failed);
                // A shorter log would mean that the run ended before it reached the write meant to
                // be refused.
                ASSERT_GE(f.log.changes.size(), fail);
                // The files are judged separately: one that was held after taking a change is
                // exempt, while the other must still match its starting text byte for byte.
                if (!f.log.held_after_a_change("V")) {
                    EXPECT_EQ(f.vimbrel_file.read(), before);
                }
                if (!f.log.held_after_a_change("P")) {
                    EXPECT_EQ(f.pommick_file.read(), icons);
                }
            }
        }
    }
}

TEST(NewMenuName, RefusedForTheFirstProblemInOrder) {
    // Sections that differ in one respect each. An OriginX makes a section a menu even when the
    // list does not name it, as with "Origin only". A section with other keys but no OriginX is
    // merely in use, and OriginX=32767 counts as having none. A section without keys leaves its
    // name free.
    const std::string file =
        "[Preferences]\r\nUse3D=1\r\n[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=Tools\r\n"
        "[Tools]\r\nExpand=1003\r\nOriginX=10\r\n"
        "[Origin only]\r\nOriginX=-5\r\n"
        "[Unplaced]\r\nExpand=1003\r\n"
        "[At the default]\r\nOriginX=32767\r\n"
        "[Empty section]\r\n";
    // Names match sections whatever their case, so "tOOLS" meets [Tools]. A name of 31 characters
    // is still accepted.
    const struct {
        std::string name;
        NameProblem problem;
    } cases[] = {
        {"", NameProblem::Empty},
        {"Tools", NameProblem::MenuExists},
        {"tOOLS", NameProblem::MenuExists},
        {"Origin only", NameProblem::MenuExists},
        {"Preferences", NameProblem::SectionInUse},
        {"Vimbrel menu list", NameProblem::SectionInUse},
        {"VIMBREL MENU LIST", NameProblem::SectionInUse},
        {"Unplaced", NameProblem::SectionInUse},
        {"At the default", NameProblem::SectionInUse},
        {"Say \"hi\"", NameProblem::HasQuote},
        {"\"", NameProblem::HasQuote},
        {"Empty section", NameProblem::None},
        {"Games", NameProblem::None},
        {std::string(31, 'g'), NameProblem::None},
    };
    // One fixture serves every name because the check only reads; the empty log at the end
    // confirms it.
    Fixture f(file, "");
    for (const auto& c : cases)
        EXPECT_EQ(check_new_menu_name(f.vimbrel, c.name), c.problem) << '"' << c.name << '"';
    EXPECT_TRUE(f.log.changes.empty());
}

}  // namespace
}  // namespace vimbrel
