#include "menu/icon_source.h"

#include <gtest/gtest.h>

#include <string>

namespace vimbrel {
namespace {

using Kind = IconSource::Kind;

IconSource file(const char* path, int index = 0) { return {Kind::File, path, index}; }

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

const CellCase cell_cases[] = {
    {"config icon", {}, 0, {Kind::Config, "", 0}},
    {"program's own icon", {{"Icon Order", "BA"}, {"Icon A", "C:\\A.EXE"}}, 2, file("C:\\A.EXE")},
    {"letter of the order", {{"Icon Order", "BA"}, {"Icon B", "C:\\B.EXE"}}, 1, file("C:\\B.EXE")},
    {"icon file and index",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconFile", "C:\\I.DLL"},
      {"Icon A IconIndex", "3"}},
     1, file("C:\\I.DLL", 3)},
    {"working directory rule",
     {{"Icon Order", "A"}, {"Icon A", "EDIT.EXE"}, {"Icon A WorkingDir", "\\UTIL"}}, 1,
     file("\\UTIL\\EDIT.EXE")},
    {"IconFile overrides the rule",
     {{"Icon Order", "A"}, {"Icon A", "EDIT.EXE"}, {"Icon A WorkingDir", "\\UTIL"},
      {"Icon A IconFile", "X.ICO"}},
     1, file("X.ICO")},
    {"keys match without regard to case",
     {{"icon order", "A"}, {"ICON A", "C:\\A.EXE"}, {"icon a iconindex", "2"}}, 1,
     file("C:\\A.EXE", 2)},
    {"first of two equal keys counts",
     {{"Icon Order", "A"}, {"Icon A", "C:\\FIRST.EXE"}, {"ICON A", "C:\\SECOND.EXE"}}, 1,
     file("C:\\FIRST.EXE")},
    {"order shorter than the cell", {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}}, 2, {}},
    {"no order", {{"Icon A", "C:\\A.EXE"}}, 1, {}},
    {"no program", {{"Icon Order", "A"}}, 1, {}},
    {"present but empty IconFile", {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"},
                                    {"Icon A IconFile", ""}}, 1, {}},
    {"negative index", {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconIndex", "-1"}},
     1, {}},
    {"index text like the platform reads it",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconIndex", " 4x"}}, 1,
     file("C:\\A.EXE", 4)},
    {"empty index is the default",
     {{"Icon Order", "A"}, {"Icon A", "C:\\A.EXE"}, {"Icon A IconIndex", ""}}, 1,
     file("C:\\A.EXE", 0)},
    {"paths are cut like a 255-character buffer",
     {{"Icon Order", "A"}, {"Icon A", long_path}}, 1, file(long_path.substr(0, 254).c_str())},
    {"the joined default is cut too",
     {{"Icon Order", "A"}, {"Icon A", std::string(200, 'P')},
      {"Icon A WorkingDir", std::string(100, 'W')}},
     1, file((std::string(100, 'W') + "\\" + std::string(153, 'P')).c_str())},
};

TEST(IconSource, OfACell) {
    for (const auto& c : cell_cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(icon_source(SectionView(c.menu), c.cell), c.want);
    }
}

TEST(SectionView, IntegersReadLikeTheProfileFunctions) {
    const struct {
        const char* text;
        int want;
    } cases[] = {
        {"1003", 1003}, {"-20", -20}, {"+7", 7}, {"  12", 12}, {"12abc", 12},
        {"abc", 0},     {"-", 0},     {"", 99},  {"4294967295", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(profile_int_value(c.text, 99), c.want);
    }
    const SectionEntries menu{{"Expand", "1004"}};
    EXPECT_EQ(SectionView(menu).integer("expand", -1), 1004);
    EXPECT_EQ(SectionView(menu).integer("OriginX", 32767), 32767);
    EXPECT_EQ(SectionView(menu).text("EXPAND", "", 2), "10");
    EXPECT_EQ(SectionView(menu).text("Missing", "default", 3), "def");
}

}  // namespace
}  // namespace vimbrel
