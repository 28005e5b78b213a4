/*
 * Checks how a menu cell is turned into the file and index its icon comes from, working on
 * in-memory section entries and not on a real file. A cell number selects a letter from the order,
 * the letter selects the keys of one icon, and an explicit icon file wins over the path built from
 * the program and the working directory. The last test covers the view that answers these key
 * lookups, including its defaults and length limits.
 */
#include "menu/icon_source.h"

#include <gtest/gtest.h>

#include <string>

namespace vimbrel {
namespace {

using Kind = IconSource::Kind;

// Shortens the expected values in the table; the index defaults to 0, as it does for an icon
// without an IconIndex key.
IconSource file(const char* path, int index = 0) { return {Kind::File, path, index}; }

// The directory is put in front only when the program is a bare name. A directory already ending
// in a backslash gets no second one, an empty directory adds nothing, and an empty name still
// yields the directory with its backslash.
TEST(IconSource, DefaultPathTakesABareNameFromTheWorkingDirectory) {
    EXPECT_EQ(icon_default_path("EDIT.EXE", "\\UTIL"), "\\UTIL\\EDIT.EXE");
    EXPECT_EQ(icon_default_path("NOTEPAD.EXE", "D:\\WINDOWS"), "D:\\WINDOWS\\NOTEPAD.EXE");
    EXPECT_EQ(icon_default_path("NOTEPAD.EXE", "D:\\"), "D:\\NOTEPAD.EXE");
    EXPECT_EQ(icon_default_path("NOTEPAD.EXE", ""), "NOTEPAD.EXE");
    EXPECT_EQ(icon_default_path("C:\\BIN\\EDIT.EXE", "D:\\WORK"), "C:\\BIN\\EDIT.EXE");
    EXPECT_EQ(icon_default_path("", "D:\\WORK"), "D:\\WORK\\");
}

struct CellCase {
    const char* what;
    SectionEntries menu;
    int cell;
    IconSource want;
};

const std::string long_path = "C:\\" + std::string(300, 'L');

// Cell 0 is the Config icon and needs no entries; cell 1 is the first letter of the order. An
// empty want means the cell has no icon. The order a-AB is read as AB, because a becomes A, the
// dash is dropped and the second A is a repeat, so cell 2 is B. In the last case 100 characters,
// one backslash and 153 of the 200 program characters make up the limit of 254.
const CellCase cell_cases[] = {
    {"config icon", {}, 0, {Kind::Config, "", 0}},
    {"program's own icon", {{"Icon Order", "BA"}, {"Icon A", "C:\\A.EXE"}}, 2, file("C:\\A.EXE")},
    {"letter of the order", {{"Icon Order", "BA"}, {"Icon B", "C:\\B.EXE"}}, 1, file("C:\\B.EXE")},
    {"icon file and index",
     {{"Icon Order", "A"},
      {"Icon A", "C:\\A.EXE"},
      {"Icon A IconFile", "C:\\I.DLL"},
      {"Icon A IconIndex", "3"}},
     1,
     file("C:\\I.DLL", 3)},
    {"working directory rule",
     {{"Icon Order", "A"}, {"Icon A", "EDIT.EXE"}, {"Icon A WorkingDir", "\\UTIL"}},
     1,
     file("\\UTIL\\EDIT.EXE")},
    {"IconFile overrides the rule",
     {{"Icon Order", "A"},
      {"Icon A", "EDIT.EXE"},
      {"Icon A WorkingDir", "\\UTIL"},
      {"Icon A IconFile", "X.ICO"}},
     1,
     file("X.ICO")},
    {"keys match without regard to case",
     {{"icon order", "A"}, {"ICON A", "C:\\A.EXE"}, {"icon a iconindex", "2"}},
     1,
     file("C:\\A.EXE", 2)},
    {"first of two equal keys counts",
     {{"Icon Order", "A"}, {"Icon A", "C:\\FIRST.EXE"}, {"ICON A", "C:\\SECOND.EXE"}},
     1,
     file("C:\\FIRST.EXE")},
    {"order shorter than the cell", {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}}, 2, {}},
    {"no order", {{"Icon A", "C:\\A.EXE"}}, 1, {}},
    // The order as every operation reads it: capitals, each letter once.
    {"order letters as the operations read them",
     {{"Icon Order", "a-AB"}, {"Icon A", "C:\\A.EXE"}, {"Icon B", "C:\\B.EXE"}},
     2,
     file("C:\\B.EXE")},
    {"no program", {{"Icon Order", "A"}}, 1, {}},
    {"present but empty IconFile",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconFile", ""}},
     1,
     {}},
    {"negative index",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconIndex", "-1"}},
     1,
     {}},
    {"index text like the platform reads it",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconIndex", " 4x"}},
     1,
     file("C:\\A.EXE", 4)},
    {"empty index is the default",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconIndex", ""}},
     1,
     file("C:\\A.EXE", 0)},
    {"paths are cut like a 255-character buffer",
     {{"Icon Order", "A"}, {"Icon A", long_path}},
     1,
     file(long_path.substr(0, 254).c_str())},
    {"the joined default is cut too",
     {{"Icon Order", "A"},
      {"Icon A", std::string(200, 'P')},
      {"Icon A WorkingDir", std::string(100, 'W')}},
     1,
     file((std::string(100, 'W') + "\\" + std::string(153, 'P')).c_str())},
};

TEST(IconSource, OfACell) {
    for (const auto& c : cell_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(icon_source(SectionView(c.menu), c.cell), c.want);
    }
}

// Numbers and texts treat a present but empty key differently: integer falls back to the default,
// while text returns the empty value. A value that is no number gives 0 and not the default, and
// 0x10 is read as hexadecimal 16. Limits apply to defaults too, and trailing blanks of a default
// are removed.
TEST(SectionView, AnswersAsKeyByKeyReads) {
    const SectionEntries menu{{"Expand", "1004"}, {"Hex", "0x10"}, {"Word", "x"}, {"Blank", ""}};
    const SectionView v(menu);
    EXPECT_EQ(v.integer("expand", -1), 1004);
    EXPECT_EQ(v.integer("OriginX", 32767), 32767);
    EXPECT_EQ(v.integer("Hex", 0), 16);
    EXPECT_EQ(v.integer("Word", 7), 0);
    EXPECT_EQ(v.integer("Blank", 7), 7);
    EXPECT_EQ(v.text("EXPAND", "", 2), "10");
    EXPECT_EQ(v.text("Missing", "default", 3), "def");
    EXPECT_EQ(v.text("Missing", "default  ", 254), "default");
    EXPECT_EQ(v.text("Blank", "default", 254), "");
}

}  // namespace
}  // namespace vimbrel
