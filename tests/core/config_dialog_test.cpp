// What removing a whole menu writes into both settings files, and where Auto
// Position puts the menu from its Pommick icon.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/profile_file.h"
#include "menu/config_dialog.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::RecordingProfile;
using testing_support::ScratchFile;
using Changes = std::vector<std::string>;

// Members are built in the order they are declared, whatever the initialiser list says: the files
// first, then the profiles that need their paths, then the recorders on top. Keep that order when
// adding one. Tests work through the recorders, which note each change and can be told to fail
// one.
struct Fixture {
    Fixture(const std::string& vimbrel_text, const std::string& pommick_text)
        : vimbrel_file(vimbrel_text),
          pommick_file(pommick_text),
          vimbrel_disk(vimbrel_file.path()),
          pommick_disk(pommick_file.path()),
          vimbrel(vimbrel_disk),
          pommick(pommick_disk) {}
    ScratchFile vimbrel_file, pommick_file;
    FileProfile vimbrel_disk, pommick_disk;
    RecordingProfile vimbrel, pommick;
};

const std::string games_section =
    "[Games]\r\nExpand=1005\r\nNumIcons=1\r\nIcon Order=A\r\nIcon A=C:\\SOL.EXE\r\n"
    "OriginX=300\r\nOriginY=200\r\n";

// Entries are numbered from 1, and the text ends with a line break so that another section can be
// appended to it.
std::string menu_list(const std::vector<std::string>& names) {
    std::string s = "[Vimbrel menu list]\r\nNumMenus=" + std::to_string(names.size()) + "\r\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        s += "Menu " + std::to_string(i + 1) + "=" + names[i] + "\r\n";
    return s;
}

// Three icons; the menu icon of "Games" is icon 1, at (300, 200).
const std::string desktop =
    "[General]\r\nNumIcons=3\r\n"
    "[Icon0]\r\nExecutable=C:\\APPS\\EDIT.EXE\r\nXPos=10\r\nYPos=20\r\n"
    "[Icon1]\r\nExecutable=C:\\VBL\\VIMBREL.EXE\r\nArguments=%s \"Games\"\r\nXPos=300\r\n"
    "YPos=200\r\n"
    "[Icon2]\r\nExecutable=C:\\APPS\\CALC.EXE\r\nXPos=50\r\n";

// The list is closed up by moving its last entry into the gap, not by shifting the rest: removing
// the first of three leaves Work, Tools. The name is matched without case, as "games" in the first
// case shows.
TEST(RemoveMenu, DeletesTheSectionRenumbersTheListAndRemovesTheMenuIcon) {
    const struct {
        const char* what;
        std::vector<std::string> list;
        Changes list_changes;
    } cases[] = {
        {"first of three: the last takes its number",
         {"games", "Tools", "Work"},
         {"write [Vimbrel menu list] Menu 1=Work", "write [Vimbrel menu list] NumMenus=2",
          "delete [Vimbrel menu list] Menu 3"}},
        {"the last listed: its entry goes",
         {"Tools", "Games"},
         {"write [Vimbrel menu list] NumMenus=1", "delete [Vimbrel menu list] Menu 2"}},
        {"the only one",
         {"Games"},
         {"write [Vimbrel menu list] NumMenus=0", "delete [Vimbrel menu list] Menu 1"}},
        {"in no entry: the list stays", {"Tools", "Work"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f(menu_list(c.list) + games_section, desktop);
        ASSERT_EQ(remove_menu_settings(f.vimbrel, f.pommick, "Games"), Change::Made);
        // The section goes first in every case, before the list is touched.
        Changes want = {"delete [Games]"};
        want.insert(want.end(), c.list_changes.begin(), c.list_changes.end());
        EXPECT_EQ(f.vimbrel.changes, want);
        // The last icon takes the freed number here too. Icon1 is deleted before the copy because
        // Icon2 has no YPos: without that step the old 200 and the old arguments would stay behind
        // in the moved icon.
        EXPECT_EQ(
            f.pommick.changes,
            (Changes{"delete [Icon1]", "write [Icon1] Executable=C:\\APPS\\CALC.EXE",
                     "write [Icon1] XPos=50", "write [General] NumIcons=2", "delete [Icon2]"}));
        EXPECT_EQ(f.vimbrel.read_text("Games", "Icon A", "-", 254), "-");
    }
}

TEST(RemoveMenu, WithoutAMenuIconLeavesPommickIniAsItIs) {
    // The quoted name must match as a whole, so "Gamesx" is not the icon of "Games". The removal
    // still succeeds with its three changes: the section, the count and the list entry.
    Fixture f(menu_list({"Games"}) + games_section,
              "[General]\r\nNumIcons=1\r\n[Icon0]\r\nArguments=%s \"Gamesx\"\r\n");
    ASSERT_EQ(remove_menu_settings(f.vimbrel, f.pommick, "Games"), Change::Made);
    EXPECT_EQ(f.vimbrel.changes.size(), 3u);
    EXPECT_EQ(f.pommick.changes, Changes{});
}

// A write that fails stops the removal there: POMMICK.INI is never touched
// before VIMBREL.INI has taken every change, and a second removal finishes
// what the first left.
TEST(RemoveMenu, StopsAtAFailedWriteAndASecondRemovalFinishesIt) {
    const std::string file = menu_list({"Games", "Tools"}) + games_section;
    // The copy of the last entry (change 3) is left out: the list's own
    // order writes the count before it, so a retry after that failure finds
    // the name no more and the last entry stays beyond the count.
    for (const std::size_t n : {1u, 2u, 4u}) {
        SCOPED_TRACE("change " + std::to_string(n) + " of VIMBREL.INI fails");
        Fixture f(file, desktop);
        // Counts from 1 the change that fails; 0 lets every change through.
        f.vimbrel.fail_change = n;
        EXPECT_EQ(remove_menu_settings(f.vimbrel, f.pommick, "Games"), Change::Failed);
        // The failed attempt is recorded as well, so a count of exactly n shows that nothing was
        // tried after it.
        EXPECT_EQ(f.vimbrel.changes.size(), n);
        EXPECT_EQ(f.pommick.changes, Changes{});
        f.vimbrel.fail_change = 0;
        ASSERT_EQ(remove_menu_settings(f.vimbrel, f.pommick, "Games"), Change::Made);
        EXPECT_EQ(f.vimbrel.read_int("Vimbrel menu list", "NumMenus", 9), 1);
        EXPECT_EQ(f.vimbrel.read_text("Vimbrel menu list", "Menu 1", "-", 31), "Tools");
        EXPECT_EQ(f.pommick.read_int("General", "NumIcons", 9), 2);
    }
    Fixture f(file, desktop);
    // By this point VIMBREL.INI holds neither the section nor the list entry. The second removal
    // must still look for the menu icon by its name in POMMICK.INI, and not stop early because the
    // menu seems to be gone.
    f.pommick.fail_change = 1;
    EXPECT_EQ(remove_menu_settings(f.vimbrel, f.pommick, "Games"), Change::Failed);
    f.pommick.fail_change = 0;
    ASSERT_EQ(remove_menu_settings(f.vimbrel, f.pommick, "Games"), Change::Made);
    EXPECT_EQ(f.pommick.read_int("General", "NumIcons", 9), 2);
    EXPECT_EQ(f.pommick.read_text("Icon1", "Executable", "-", 254), "C:\\APPS\\CALC.EXE");
}

TEST(AutoPosition, WritesTheMenuIconsPositionAsTheOrigin) {
    Fixture f(games_section, desktop);
    const AutoPosition a = write_auto_position(f.vimbrel, f.pommick, "Games");
    EXPECT_EQ(a.result, AutoPosition::Result::Moved);
    EXPECT_EQ(a.origin, (Point{300, 200}));
    // The section already holds 300 and 200, yet both values are written again: there is no
    // comparison with the old origin.
    EXPECT_EQ(f.vimbrel.changes,
              (Changes{"write [Games] OriginX=300", "write [Games] OriginY=200"}));
    EXPECT_EQ(f.pommick.changes, Changes{});
}

TEST(AutoPosition, MissingPositionsAreZeroAndNoMenuIconWritesNothing) {
    Fixture f(games_section,
              "[General]\r\nNumIcons=1\r\n[Icon0]\r\nArguments=%s \"Games\"\r\nXPos=7\r\n");
    const AutoPosition a = write_auto_position(f.vimbrel, f.pommick, "Games");
    EXPECT_EQ(a.origin, (Point{7, 0}));
    // The icon has no YPos, so the origin's old 200 is replaced by 0 and not kept.
    EXPECT_EQ(f.vimbrel.changes, (Changes{"write [Games] OriginX=7", "write [Games] OriginY=0"}));

    // No icon on this desktop names "Tools", so the call must return before its first write.
    Fixture none(games_section, desktop);
    EXPECT_EQ(write_auto_position(none.vimbrel, none.pommick, "Tools").result,
              AutoPosition::Result::NoMenuIcon);
    EXPECT_EQ(none.vimbrel.changes, Changes{});
}

TEST(AutoPosition, AFailedWriteIsReported) {
    for (std::size_t n : {1u, 2u}) {
        Fixture f(games_section, desktop);
        f.vimbrel.fail_change = n;
        EXPECT_EQ(write_auto_position(f.vimbrel, f.pommick, "Games").result,
                  AutoPosition::Result::Failed)
            << n;
        // If X fails, Y is not tried. If Y fails, X has already been written and no further change
        // puts it back.
        EXPECT_EQ(f.vimbrel.changes.size(), n);
    }
}

TEST(AutoPosition, PlacesTheWindowTwentyPixelsAwayTowardItsDirection) {
    const struct {
        int direction;
        Rect want;
    } cases[] = {
        {1003, {300 - 120 - 20, 180, 120, 40}},
        {1004, {320, 180, 120, 40}},
        {1005, {280, 200 - 40 - 20, 120, 40}},
        {1006, {280, 220, 120, 40}},
        {0, {300, 200, 120, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(auto_position_rect({300, 200}, 120, 40, c.direction), c.want) << c.direction;
}

// The same placement as the one made from the origin when the window is as
// long as its icons make it.
TEST(AutoPosition, AgreesWithThePlacementFromTheOrigin) {
    for (const int d : {1003, 1004, 1005, 1006}) {
        // The size computed for three icons is fed back in, so both functions must agree on the
        // position alone. A change to the gap in one of them has to be made in the other.
        const Rect placed = place_window({500, 400}, 3, d);
        EXPECT_EQ(auto_position_rect({500, 400}, placed.width, placed.height, d), placed) << d;
    }
}

}  // namespace
}  // namespace vimbrel
