// Which icon a file becomes: its own, an application's, or one of the menu
// program's own, over every kind of file the rule tells apart.

#include "common/icon_source_rule.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace vimbrel {
namespace {

constexpr char own[] = "C:\\VIMBREL\\VIMBREL.EXE";
constexpr char notepad[] = "C:\\WINDOWS\\NOTEPAD.EXE";
constexpr char bare_app[] = "C:\\APPS\\BARE.EXE";  // a program without icons

// What the icon reader finds in the files of the cases; files not listed
// hold no icons and are no container (a DOS program, a text file, a
// directory, a device, a missing file).
const std::map<std::string, IconFileCount> counts = {
    {"D:\\APPS\\CALC.EXE", {true, 3}},
    {"D:\\APPS\\NOICON.EXE", {true, 0}},
    {"D:\\APPS\\OLD16.EXE", {true, 2}},
    {"D:\\ICONS\\STAR.ICO", {true, 1}},
    {notepad, {true, 1}},
    {bare_app, {true, 0}},
    // Counted, but the image of icon 0 is gone (a file cut short).
    {"D:\\APPS\\CUT.EXE", {true, 2}},
    {"C:\\APPS\\CUT.EXE", {true, 1}},
};

bool holds(const std::string& file, int index) {
    if (file.ends_with("CUT.EXE") && index == 0) return false;
    const auto it = counts.find(file);
    return it != counts.end() && index >= 0 && index < it->second.count;
}

// The shell's associations: .TXT opens in Notepad, .RAW in a program without
// icons; other files have none.
std::optional<std::string> application_of(const std::string& file) {
    const auto dot = file.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : file.substr(dot);
    if (ext == ".TXT" || ext == ".txt") return notepad;
    if (ext == ".RAW") return bare_app;
    if (ext == ".CUT") return "C:\\APPS\\CUT.EXE";
    return std::nullopt;
}

TEST(IconSourceRule, EveryKindOfFile) {
    IconRuleFacts facts;
    facts.count = [](const std::string& f) {
        const auto it = counts.find(f);
        return it == counts.end() ? IconFileCount{} : it->second;
    };
    facts.holds = holds;
    facts.application = application_of;
    facts.own_path = own;

    const IconChoice itself0{true, {}, 0};
    const IconChoice program{false, own, own_icon_program};
    const IconChoice dos{false, own, own_icon_dos};
    const IconChoice document{false, own, own_icon_document};
    const struct {
        const char* path;
        int index;
        IconChoice want;
    } cases[] = {
        {"D:\\APPS\\CALC.EXE", 0, itself0},
        {"D:\\APPS\\CALC.EXE", 2, {true, {}, 2}},
        {"D:\\APPS\\OLD16.EXE", 1, {true, {}, 1}},
        // An index past the icons the program holds: as if it held none.
        {"D:\\APPS\\CALC.EXE", 3, program},
        {"D:\\APPS\\CALC.EXE", -1, program},
        {"D:\\APPS\\NOICON.EXE", 0, program},
        // An icon counted whose image is gone is no icon.
        {"D:\\APPS\\CUT.EXE", 0, program},
        {"D:\\APPS\\CUT.EXE", 1, {true, {}, 1}},
        {"D:\\ICONS\\STAR.ICO", 0, itself0},
        {"D:\\ICONS\\STAR.ICO", 1, program},
        // No container: DOS programs and batch files by their extension,
        // in any case.
        {"D:\\GAMES\\OLD.EXE", 0, dos},
        {"D:\\GAMES\\OLD.COM", 0, dos},
        {"D:\\GAMES\\old.com", 0, dos},
        {"D:\\GAMES\\OLD.Pif", 0, dos},
        {"D:\\BIN\\GO.BAT", 0, dos},
        {"D:\\BIN\\go.bat", 0, dos},
        {"D:/BIN/GO.BAT", 0, dos},
        // Documents: the application's icon when it holds that one.
        {"D:\\DOCS\\A.TXT", 0, {false, notepad, 0}},
        {"D:\\DOCS\\a.txt", 0, {false, notepad, 0}},
        {"D:\\DOCS\\A.TXT", 1, document},
        {"D:\\DOCS\\PIC.RAW", 0, document},
        {"D:\\DOCS\\PIC.CUT", 0, document},
        {"D:\\DOCS\\A.ZZQ", 0, document},
        // Only the last dot counts, and only in the file's own name.
        {"D:\\GAMES\\OLD.COM.TXT", 0, {false, notepad, 0}},
        {"D:\\DOCS\\A.TXT.BAT", 0, dos},
        {"D:\\DOCS\\README", 0, document},
        {"D:\\OLD.BAT\\README", 0, document},
        {"D:\\DOS.EXE\\NOTES.ZZQ", 0, document},
        {"D:\\DOCS\\A.", 0, document},
        {"README", 0, document},
        // Nothing that can be opened as a file: a directory, a device.
        {"D:\\DOCS", 0, document},
        {"NUL", 0, document},
        {"COM1", 0, document},
        {"", 0, document},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " index " + std::to_string(c.index));
        const IconChoice got = choose_icon_source(c.path, c.index, facts);
        EXPECT_EQ(got.own, c.want.own);
        EXPECT_EQ(got.file, c.want.file);
        EXPECT_EQ(got.index, c.want.index);
    }
}

}  // namespace
}  // namespace vimbrel
