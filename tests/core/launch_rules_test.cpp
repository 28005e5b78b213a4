/*
 * Checks the path from a menu cell to a started program without starting anything. A launch
 * request is built from the icon's record, the dropped files and the Shift key; a second rule then
 * decides whether the program file is started directly, with its own command line, or not. The
 * remaining tests cover the window state, the meaning of the result and which icons take dropped
 * files. The rules are given plain values or a small scratch menu, so results do not depend on
 * installed programs.
 */
#include "menu/launch_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "common/profile_file.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

// The joining blank is added whenever something was dropped, even after empty arguments, which
// explains the leading blank in the fourth case. Percent signs, %1 and quotes pass through
// unexpanded.
TEST(LaunchRules, ParametersAreArgumentsThenTheDroppedList) {
    struct Case {
        std::string arguments, dropped, want;
    } cases[] = {
        {"/p", "", "/p"},
        {"", "", ""},
        {"/p", "C:\\A.TXT C:\\B.TXT ", "/p C:\\A.TXT C:\\B.TXT "},
        {"", "C:\\A.TXT ", " C:\\A.TXT "},  // empty arguments: the text begins with a blank
        {"50%", "", "50%"},
        {"50% %1 \"x\"", "C:\\A.TXT ", "50% %1 \"x\" C:\\A.TXT "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch_parameters(c.arguments, c.dropped), c.want)
            << "arguments [" << c.arguments << "] dropped [" << c.dropped << "]";
}

// Anything other than 0 counts as set, including -1, so a hand-edited value does not have to be
// exactly 1.
TEST(LaunchRules, RunMinStartsMinimized) {
    EXPECT_EQ(launch_show_command(0), 1);
    EXPECT_EQ(launch_show_command(1), 2);
    EXPECT_EQ(launch_show_command(-1), 2);
    EXPECT_EQ(launch_show_command(7), 2);
}

// The error number matters only when the start failed: success with 42 is still Started. Among the
// failures, 31 alone is told apart, the code the Windows shell gives when no program is associated
// with the file.
TEST(LaunchRules, OnlyNoAssociationGetsTheDocumentMessage) {
    struct Case {
        bool ok;
        int error;
        LaunchOutcome want;
    } cases[] = {
        {true, 0, LaunchOutcome::Started},         {true, 42, LaunchOutcome::Started},
        {false, 31, LaunchOutcome::NoApplication}, {false, 0, LaunchOutcome::Failed},
        {false, 2, LaunchOutcome::Failed},   // file not found
        {false, 11, LaunchOutcome::Failed},  // an empty program
        {false, 32, LaunchOutcome::Failed},  // a library missing
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch_outcome(c.ok, c.error), c.want) << c.ok << " " << c.error;
}

// What the shell is asked for, from a hand-written menu: the record's keys,
// their defaults, a cell beyond the order, and the keys held.
TEST(LaunchRules, TheRequestComesFromTheCellsRecord) {
    // The order BA makes cell 1 icon B and cell 2 icon A. NumIcons claims four icons, but the
    // order has two letters, so cell 3 finds no record: the length of the order decides, not the
    // count.
    testing_support::ScratchFile file(
        "[M]\r\nNumIcons=4\r\nIcon Order=BA\r\n"
        "Icon A=C:\\TOOLS\\EDIT.EXE\r\nIcon A RunMin=1\r\nIcon A Arguments=/p 50%\r\n"
        "Icon B=D:\\NOTES.TXT\r\nIcon B WorkingDir=C:\\WORK\r\n");
    FileProfile menus(file.path());
    struct Case {
        const char* what;
        int cell;
        std::string dropped;
        bool shift;
        LaunchRequest want;
    } cases[] = {
        {"cell 1 is the first letter of the order",
         1,
         "",
         false,
         {'B', "D:\\NOTES.TXT", show_normal, "C:\\WORK", "", "open"}},
        {"defaults: the program's directory; RunMin; the arguments",
         2,
         "",
         false,
         {'A', "C:\\TOOLS\\EDIT.EXE", show_minimized, "C:\\TOOLS", "/p 50%", "open"}},
        {"dropped files follow the arguments; Shift prints",
         2,
         "C:\\A.TXT ",
         true,
         {'A', "C:\\TOOLS\\EDIT.EXE", show_minimized, "C:\\TOOLS", "/p 50% C:\\A.TXT ", "print"}},
        {"a cell beyond the order has no record",
         3,
         "C:\\A.TXT ",
         false,
         {'\0', "", show_normal, "", " C:\\A.TXT ", "open"}},
    };
    // The fields are compared one by one, so a failure names the exact field that differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LaunchRequest r =
            launch_request(SectionView(menus.read_section("M")), c.cell, c.dropped, c.shift);
        EXPECT_EQ(r.letter, c.want.letter);
        EXPECT_EQ(r.program, c.want.program);
        EXPECT_EQ(r.show, c.want.show);
        EXPECT_EQ(r.directory, c.want.directory);
        EXPECT_EQ(r.parameters, c.want.parameters);
        EXPECT_EQ(r.verb, c.want.verb);
    }
}

// Which requests go to the program itself, and the command line it gets.
TEST(LaunchRules, OnlyProgramFilesByFullPathStartDirectly) {
    // A direct start needs everything at once: the open verb, an existing file, the extension .exe
    // in any case, a path with drive and root or a network share, and a working directory that is
    // empty or a full path. Most rows break exactly one of these, so a failing row points to the
    // condition that changed.
    struct Case {
        const char* what;
        std::string program;
        std::string directory;
        std::string verb;
        bool is_file;
        bool want;
    } cases[] = {
        {"a program file", "C:\\TOOLS\\EDIT.EXE", "C:\\TOOLS", "open", true, true},
        {"lower case, blanks in the path", "c:\\my tools\\a b.exe", "c:\\my tools", "open", true,
         true},
        {"a network path", "\\\\srv\\share\\EDIT.EXE", "\\\\srv\\share", "open", true, true},
        {"no directory", "C:\\EDIT.EXE", "", "open", true, true},
        {"the print verb", "C:\\TOOLS\\EDIT.EXE", "C:\\TOOLS", "print", true, false},
        {"no such file", "C:\\TOOLS\\EDIT.EXE", "C:\\TOOLS", "open", false, false},
        {"a document", "C:\\NOTES.TXT", "C:\\", "open", true, false},
        {"a DOS program", "C:\\TOOLS\\EDIT.COM", "C:\\TOOLS", "open", true, false},
        {"a batch file", "C:\\TOOLS\\GO.BAT", "C:\\TOOLS", "open", true, false},
        {"a command script", "C:\\TOOLS\\GO.CMD", "C:\\TOOLS", "open", true, false},
        {"a PIF", "C:\\TOOLS\\EDIT.PIF", "C:\\TOOLS", "open", true, false},
        {"a shortcut", "C:\\TOOLS\\EDIT.LNK", "C:\\TOOLS", "open", true, false},
        {"a name ending in a dot", "C:\\EDIT.EXE.", "", "open", true, false},
        {"an extension that only begins with .exe", "C:\\EDIT.EXEC", "", "open", true, false},
        {"a dot in a directory only", "C:\\A.EXE\\EDIT", "", "open", true, false},
        {"a bare name: the shell searches", "EDIT.EXE", "", "open", true, false},
        {"a relative path", "TOOLS\\EDIT.EXE", "", "open", true, false},
        {"relative to the drive's current directory", "C:EDIT.EXE", "", "open", true, false},
        {"rooted without a drive", "\\TOOLS\\EDIT.EXE", "", "open", true, false},
        {"forward slashes", "C:/TOOLS/EDIT.EXE", "", "open", true, false},
        {"a device path", "\\\\?\\C:\\EDIT.EXE", "", "open", true, false},
        {"quoted", "\"C:\\EDIT.EXE\"", "", "open", true, false},
        {"a relative working directory", "C:\\TOOLS\\EDIT.EXE", "WORK", "open", true, false},
    };
    for (const auto& c : cases) {
        // Only the fields set here vary; letter, show and parameters keep their defaults. Whether
        // the file exists is passed in separately, so the rule itself never looks at the disk.
        LaunchRequest r;
        r.program = c.program;
        r.directory = c.directory;
        r.verb = c.verb;
        EXPECT_EQ(starts_directly(r, c.is_file), c.want) << c.what << ": " << c.program;
    }
}

// The program is quoted even without blanks in its path, and one blank separates it from the
// parameters. Empty parameters add no trailing blank. Parameters that already begin with a blank
// therefore give two blanks in a row, as in the last case, and their text is otherwise copied
// unchanged.
TEST(LaunchRules, TheDirectCommandLineIsTheShells) {
    struct Case {
        std::string program, parameters, want;
    } cases[] = {
        {"C:\\A.EXE", "", "\"C:\\A.EXE\""},
        {"C:\\my tools\\a b.exe", "/x 50% \"a b\" %1",
         "\"C:\\my tools\\a b.exe\" /x 50% \"a b\" %1"},
        // Dropped files without arguments: the parameters begin with a blank.
        {"C:\\A.EXE", " C:\\A.TXT ", "\"C:\\A.EXE\"  C:\\A.TXT "},
    };
    for (const auto& c : cases) {
        LaunchRequest r;
        r.program = c.program;
        r.parameters = c.parameters;
        EXPECT_EQ(direct_command_line(r), c.want);
    }
}

// Icon A has no AcceptsDropped key and takes drops by default; icon B refuses them with 0. Cell 3
// has no letter in the order AB, and its answer is the default, yes, so a caller that must exclude
// empty cells has to check for them itself.
TEST(LaunchRules, DropsGoToIconsThatTakeThem) {
    testing_support::ScratchFile file(
        "[M]\r\nNumIcons=3\r\nIcon Order=AB\r\nIcon A=X.EXE\r\nIcon B=Y.EXE\r\n"
        "Icon B AcceptsDropped=0\r\n");
    FileProfile menus(file.path());
    EXPECT_TRUE(icon_takes_drops(menus, "M", 1));
    EXPECT_FALSE(icon_takes_drops(menus, "M", 2));
    // Beyond the order: no record, so the record's default.
    EXPECT_TRUE(icon_takes_drops(menus, "M", 3));
}

}  // namespace
}  // namespace vimbrel
