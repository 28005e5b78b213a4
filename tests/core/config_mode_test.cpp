// Config mode's decisions and its changes to the settings file: the drag
// steps, the order moves and the drops, with what they write and in which
// order.

#include "menu/config_mode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::RecordingProfile;
using testing_support::ScratchFile;
using Changes = std::vector<std::string>;

// The members are built in the order they are declared, and each needs the one before: the scratch
// file exists first, the disk profile opens its path, and the recorder wraps the disk profile.
// Code under test gets p, whose list of changes the tests compare; changing the member order would
// hand out unbuilt objects.
struct Fixture {
    explicit Fixture(const std::string& text) : file(text), disk(file.path()), p(disk) {}
    ScratchFile file;
    FileProfile disk;
    RecordingProfile p;
};

// The count is taken from the order string, so the two agree: "PQ" gives NumIcons=2. The letters
// have no icon records of their own, since the tests look at the order, the count and what gets
// added.
std::string menu_with(const std::string& order) {
    return "[Tools]\r\nExpand=1003\r\nNumIcons=" + std::to_string(order.size()) +
           "\r\nIcon Order=" + order + "\r\n";
}

// Keeps each message as "caption: text" in the order told, so a test can check both the wording
// and how often the user was disturbed. A question is answered with yes.
struct TellingUi : Ui {
    std::vector<std::string> told;
    void tell(const Message& m) override { told.push_back(std::string(m.caption) + ": " + m.text); }
    bool ask(const Message&) override { return true; }
};

// Caption and text joined the way TellingUi::tell joins them, so it can be compared whole with an
// entry of told.
const std::string full_message =
    "Vimbrel error: This menu is now full.  No more icons can be added to it.";

// For a count of 2, expand_left adds 140 to x and expand_top adds 140 to y, while expand_right and
// expand_bottom take 20 off x and y respectively. The other axis gains 20 in each case.
TEST(ConfigOrigin, TheInverseTableOfEachDirection) {
    const struct {
        int direction;
        Point corner;
        Point origin;
    } cases[] = {
        {expand_left, {100, 200}, {240, 220}},  // 100 + 40 * 2 + 60, 200 + 20
        {expand_right, {100, 200}, {80, 220}},
        {expand_top, {100, 200}, {120, 340}},
        {expand_bottom, {100, 200}, {120, 180}},
        {expand_left, {-50, -30}, {90, -10}},  // a corner off the screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(origin_from_window(c.corner, 2, c.direction), c.origin);
    }
}

TEST(ConfigDrag, TheDropTargetFollowsThePointerButNeverTheSource) {
    ConfigDrag d;
    // The drag starts on cell 2, which makes cell 2 the source for the steps below.
    start_drag(d, {50, 5}, 2);
    ASSERT_EQ(d.kind, DragKind::Icon);
    const struct {
        int cell;
        // The old target comes first and the new one second, so {3, 0} means that the mark leaves
        // cell 3 and goes to cell 0. An empty change means that the target stayed as it was.
        TargetChange change;
    } steps[] = {
        {2, {}},                   // still on the source
        {3, {no_drop_target, 3}},  // first target
        {3, {}},                   // the same cell: nothing to draw
        {0, {3, 0}},               // the Config icon is a target too
        {2, {0, no_drop_target}},  // back on the source: no target
        {4, {no_drop_target, 4}},
    };
    // The drag keeps its target between steps, so the rows depend on their order: {3, 0} in the
    // fourth row holds because the second row made cell 3 the target and the third left it there.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.cell);
        EXPECT_EQ(track_drop_target(d, s.cell), s.change);
    }
}

TEST(ConfigDrag, PressesAndReleases) {
    ConfigDrag move;
    // A press on cell 0, the Config icon, moves the window instead of dragging an icon.
    start_drag(move, {15, 25}, 0);
    EXPECT_EQ(move.kind, DragKind::MoveWindow);
    // The corner is the pointer less the point pressed: 115 - 15 = 100 and 225 - 25 = 200.
    EXPECT_EQ(moved_window_corner(move, {115, 225}), (Point{100, 200}));
    // A window move has no drop target.
    EXPECT_EQ(track_drop_target(move, 1), TargetChange{});

    ConfigDrag icon;
    start_drag(icon, {90, 5}, 2);
    // The second argument tells whether the release was on the menu. On the source cell the icon
    // goes back, and cell 0 counts as a place to move to.
    EXPECT_EQ(icon_release(icon, true, 2), IconRelease::Restore);
    EXPECT_EQ(icon_release(icon, true, 4), IconRelease::Move);
    EXPECT_EQ(icon_release(icon, true, 0), IconRelease::Move);
    // Beside the menu the point plays no part: the dragged icon goes.
    EXPECT_EQ(icon_release(icon, false, 0), IconRelease::Remove);
}

// A two-icon menu of each direction, 120 by 40 or 40 by 120: a point on
// the window is its cell, a point beside it the nearest cell.
TEST(ConfigDrop, APointBesideTheMenuCountsAsTheNearestCell) {
    const struct {
        int direction;
        Point at;
        int cell;
    } cases[] = {
        {expand_left, {5, 5}, 0},      {expand_left, {85, 39}, 2},   {expand_left, {-30, 20}, 0},
        {expand_left, {500, -9}, 2},   {expand_left, {60, 400}, 1},  {expand_right, {5, 5}, 2},
        {expand_right, {-1, 5}, 2},    {expand_right, {120, 5}, 0},  {expand_top, {5, 5}, 0},
        {expand_top, {5, 121}, 2},     {expand_bottom, {5, -40}, 2}, {expand_bottom, {-7, 90}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction << " at " << c.at.x << "," << c.at.y);
        const bool row = c.direction == expand_left || c.direction == expand_right;
        EXPECT_EQ(config_drop_cell(c.at, row ? 120 : 40, row ? 40 : 120, 2, c.direction), c.cell);
    }
    // A window with no room yet (its first size not seen): the corner's cell.
    EXPECT_EQ(config_drop_cell({30, 30}, 0, 0, 2, expand_left), 0);
}

// Cells count from 1, with 0 for the Config icon. The letter is taken out and put back so that it
// ends at the target cell: 2 to 4 turns PQRST into PRST and then PRSQT. Target 0 gives the same
// result as target 1.
TEST(MoveIconToCell, TheIconTakesTheTargetsPlace) {
    const struct {
        int from, to;
        const char* order;
    } cases[] = {
        {2, 4, "PRSQT"}, {4, 2, "PSQRT"}, {3, 0, "RPQST"},  // onto the Config icon: first
        {3, 1, "RPQST"}, {1, 5, "QRSTP"}, {5, 1, "TPQRS"},
    };
    for (const auto& c : cases) {
        Fixture f(menu_with("PQRST"));
        EXPECT_EQ(move_icon_to_cell(f.p, "Tools", c.from, c.to), Change::Made);
        // A move is one write of the order. The count stays the same, so it is not written.
        EXPECT_EQ(f.p.changes, Changes{"write [Tools] Icon Order=" + std::string(c.order)})
            << c.from << "->" << c.to;
    }
    // Moves that change nothing or are not possible: onto itself, the first icon onto the Config
    // icon where it is first already, the Config icon itself, and cell 6 of a menu with five
    // icons. None of them may touch the file.
    for (auto [from, to] : {std::pair{2, 2}, {1, 0}, {0, 3}, {6, 1}}) {
        Fixture f(menu_with("PQRST"));
        EXPECT_EQ(move_icon_to_cell(f.p, "Tools", from, to), Change::None) << from << "->" << to;
        EXPECT_TRUE(f.p.changes.empty());
    }
}

// Which icon each file shows: its own, except documents.
IconChoice rule(const std::string& path, int) {
    // The document's choice is what adds the IconFile, IconIndex and AcceptsDropped=0 lines to the
    // expected changes; the empty choice adds none. The suffix is compared with its case, so the
    // paths in the tables are in capitals.
    if (path.ends_with(".TXT")) return {false, "C:\\WINDOWS\\NOTEPAD.EXE", 0};
    return {};
}

// Each file goes in at the same cell and pushes the earlier ones to the right: at cell 1, PQ
// becomes PAQ, PBAQ and PCBAQ. For each file the order is written before the record, and the count
// follows once at the end.
TEST(DroppedIcons, FilesGoInAtTheDropCellInReverseOrder) {
    const struct {
        const char* order;
        int cell;
        std::vector<std::string> paths;
        Changes changes;
        int count;
    } cases[] = {
        {"PQ",
         1,
         {"C:\\A.EXE", "C:\\B.EXE", "C:\\C.EXE"},
         {"write [Tools] Icon Order=PAQ", "write [Tools] Icon A=C:\\A.EXE",
          "write [Tools] Icon Order=PBAQ", "write [Tools] Icon B=C:\\B.EXE",
          "write [Tools] Icon Order=PCBAQ", "write [Tools] Icon C=C:\\C.EXE",
          "write [Tools] NumIcons=5"},
         5},
        {"PQ",
         0,
         {"C:\\DOC.TXT"},
         {"write [Tools] Icon Order=APQ", "write [Tools] Icon A=C:\\DOC.TXT",
          "write [Tools] Icon A IconFile=C:\\WINDOWS\\NOTEPAD.EXE",
          "write [Tools] Icon A IconIndex=0", "write [Tools] Icon A AcceptsDropped=0",
          "write [Tools] NumIcons=3"},
         3},
        {"PQ",
         2,
         {"C:\\A.EXE"},
         {"write [Tools] Icon Order=PQA", "write [Tools] Icon A=C:\\A.EXE",
          "write [Tools] NumIcons=3"},
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order + std::to_string(c.cell));
        Fixture f(menu_with(c.order));
        TellingUi ui;
        int grown = 0;
        // The 2 is the count the caller believes in, and the callback must run once for each icon
        // added.
        const DroppedIcons got =
            add_dropped_icons(f.p, ui, "Tools", c.paths, c.cell, 2, rule, [&] { ++grown; });
        EXPECT_EQ(got.change, Change::Made);
        EXPECT_EQ(got.added, static_cast<int>(c.paths.size()));
        EXPECT_EQ(grown, got.added);
        EXPECT_EQ(got.count, c.count);
        EXPECT_EQ(f.p.changes, c.changes);
        EXPECT_TRUE(ui.told.empty());
    }
}

TEST(DroppedIcons, AFullMenuTellsOnceAndKeepsWhatWasAdded) {
    // An icon's key is one letter, so 26 icons use up the alphabet and the menu is full.
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    {  // full from the start: the message only, nothing written
        Fixture f(menu_with(all));
        TellingUi ui;
        const DroppedIcons got =
            add_dropped_icons(f.p, ui, "Tools", {"C:\\A.EXE", "C:\\B.EXE"}, 1, 26, rule, {});
        EXPECT_EQ(got.change, Change::None);
        EXPECT_EQ(got.count, 26);
        EXPECT_TRUE(f.p.changes.empty());
        // Two files were dropped, but the message comes once.
        EXPECT_EQ(ui.told, std::vector<std::string>{full_message});
    }
    {  // room for 2 of 30
        // A to X are taken, which leaves Y and Z.
        Fixture f(menu_with(all.substr(0, 24)));
        TellingUi ui;
        std::vector<std::string> paths;
        for (int i = 0; i < 30; ++i) paths.push_back("C:\\F" + std::to_string(i) + ".EXE");
        // Cell 24 is behind the last icon. The callback is empty here although icons are added, so
        // it has to be optional.
        const DroppedIcons got = add_dropped_icons(f.p, ui, "Tools", paths, 24, 24, rule, {});
        EXPECT_EQ(got.added, 2);
        EXPECT_EQ(got.count, 26);
        EXPECT_EQ(ui.told, std::vector<std::string>{full_message});
        EXPECT_EQ(f.p.changes.back(), "write [Tools] NumIcons=26");
        // The lowest free letter is used first: Y goes in at the cell, then Z at the same cell
        // before it, which gives ZY at the end.
        EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), all.substr(0, 24) + "ZY");
    }
}

TEST(DroppedIcons, BadPathsAndRefusedWritesLoseNothingElse) {
    {  // a path of 300 characters is told and left out; the next file is added
        Fixture f(menu_with("PQ"));
        TellingUi ui;
        const std::string long_path = "C:\\" + std::string(296, 'X') + ".EXE";
        const DroppedIcons got =
            add_dropped_icons(f.p, ui, "Tools", {long_path, "C:\\B.EXE"}, 2, 2, rule, {});
        EXPECT_EQ(got.added, 1);
        ASSERT_EQ(ui.told.size(), 1u);
        EXPECT_NE(ui.told[0].find("more than 254 characters"), std::string::npos);
        EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), "PQA");
        EXPECT_EQ(f.p.read_text("Tools", "Icon A", "", 254), "C:\\B.EXE");
    }
    {  // thirty such paths in one drop: one message that counts them
        Fixture f(menu_with("PQ"));
        TellingUi ui;
        std::vector<std::string> paths(30, "C:\\" + std::string(252, 'Y') + ".EXE");
        paths.insert(paths.begin() + 10, "C:\\B.EXE");
        const DroppedIcons got = add_dropped_icons(f.p, ui, "Tools", paths, 2, 2, rule, {});
        EXPECT_EQ(got.added, 1);
        EXPECT_EQ(ui.told, std::vector<std::string>{
                               "Vimbrel cannot add file to menu: 30 file names have more than 254 "
                               "characters.  Those files cannot be added to the menu."});
        EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), "PQA");
        EXPECT_EQ(f.p.read_text("Tools", "Icon A", "", 254), "C:\\B.EXE");
    }
    {  // the record's write refused: the letter goes again and the count follows the order
        Fixture f(menu_with("PQ"));
        f.p.fail_change = 2;
        TellingUi ui;
        const DroppedIcons got =
            add_dropped_icons(f.p, ui, "Tools", {"C:\\A.EXE", "C:\\B.EXE"}, 1, 2, rule, {});
        EXPECT_EQ(got.change, Change::Failed);
        EXPECT_EQ(got.added, 0);
        EXPECT_EQ(f.p.read_text("Tools", "Icon Order", "", 254), "PQ");
        EXPECT_EQ(f.p.read_int("Tools", "NumIcons", 0), 2);
        ASSERT_EQ(ui.told.size(), 1u);
        EXPECT_NE(ui.told[0].find("Unable to write"), std::string::npos);
    }
    {  // another program added an icon meanwhile: the count written holds it too
        Fixture f(menu_with("PQR"));
        TellingUi ui;
        const DroppedIcons got = add_dropped_icons(f.p, ui, "Tools", {"C:\\A.EXE"}, 1, 2, rule, {});
        EXPECT_EQ(got.count, 4);
        EXPECT_EQ(f.p.changes.back(), "write [Tools] NumIcons=4");
    }
}

}  // namespace
}  // namespace vimbrel
