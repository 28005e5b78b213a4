// Program Manager's group texts taken apart: group names, item counts, item
// lines, list captions and item lines parsed into group items.

#include "migrate/group_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vimbrel {
namespace {

using namespace std::string_literals;

TEST(GroupText, GroupNames) {
    struct Case {
        std::string text;
        std::vector<std::string> names;
    };
    // The `s` suffix keeps the bytes behind a \0 in the literal. Without it the string would end
    // there, and the case would no longer test that reading stops at a NUL.
    const Case cases[] = {
        {"Main\r\nAccessories\r\nGames\r\n", {"Main", "Accessories", "Games"}},
        {"Main\r\nStart Up", {"Main", "Start Up"}},  // the last one without CR LF
        {"", {}},
        {"Main\nGames\rTools\r\n", {"Main", "Games", "Tools"}},  // lone line ends
        {"Main\r\n\r\nGames\r\n", {"Main", "Games"}},            // an empty line names nothing
        {"Main\r\nGa\0mes\r\nTools\r\n"s, {"Main", "Ga"}},       // nothing behind a NUL
        {"Main\r", {"Main"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_group_names(c.text), c.names) << c.text;
}

TEST(GroupText, ItemCountAndLines) {
    struct Case {
        std::string reply;
        int count;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"\"Main\",C:\\WINDOWS\\MAIN.GRP,2\r\nA\r\nB\r\n", 2, {"A", "B"}},
        {"\"Main\",MAIN.GRP,0\r\n", 0, {}},
        // Only the leading digits of the count, then further fields.
        {"\"Main\",MAIN.GRP,2,1,2,3,4\r\nA\r\nB\r\nC\r\n", 2, {"A", "B"}},
        {"\"Main\",MAIN.GRP, +1x\r\nA\r\nB\r\n", 1, {"A"}},
        // A count larger than the lines: the lines there are.
        {"\"Main\",MAIN.GRP,50\r\nA\r\nB", 50, {"A", "B"}},
        {"\"Main\",MAIN.GRP,99999999999999999999\r\nA\r\n", 2147483647, {"A"}},
        {"\"Main\",MAIN.GRP,-3\r\nA\r\n", 0, {}},
        {"\"Main\",MAIN.GRP,abc\r\nA\r\n", 0, {}},
        {"\"Main\",MAIN.GRP\r\n3,4,5\r\n", 0, {}},  // no count in the group line
        // A group name holding a comma or a lone quote stays one field.
        {"\"Games, old\",GAMES.GRP,1\r\nA\r\n", 1, {"A"}},
        {"\"12\" Rulers\",R.GRP,1\r\nA\r\n", 1, {"A"}},
        {"\"Main\",MAIN.GRP,2\nA\nB", 2, {"A", "B"}},  // lines without CR LF
        {"\"Main\",MAIN.GRP,3\r\nA\r\n\0B\r\nC\r\n"s, 3, {"A"}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(group_item_count(c.reply), c.count);
        EXPECT_EQ(group_item_lines(c.reply), c.lines);
    }
}

TEST(GroupText, ListCaption) {
    EXPECT_EQ(list_caption("\"Notepad\",\"NOTEPAD.EXE\",C:\\WINDOWS\r\n"), "Notepad");
    EXPECT_EQ(list_caption("\"Mail, read\",\"MAIL.EXE\""), "Mail, read");
    EXPECT_EQ(list_caption("\"12\" Ruler\",\"RULER.EXE\""), "12\" Ruler");
    EXPECT_EQ(list_caption("\"" + std::string(100, 'x') + "\",\"A.EXE\""), std::string(60, 'x'));
    EXPECT_EQ(list_caption(""), "");
}

// The files that exist for the parse: a command line that names one whole
// is all program.
const std::set<std::string> existing = {"C:\\My Tools\\edit.exe"};
// Answers from the set above, so the result does not depend on the disk of the machine running the
// test. The path must match exactly, case included.
const FileExists exists = [](const std::string& p) { return existing.count(p) > 0; };

struct ItemCase {
    const char* what;
    std::string line;
    // The braces in the table fill caption, program, arguments, working directory, icon file, icon
    // index and the minimized flag, in that order.
    GroupItem item;
};

// Compares field by field, so that a failure names the field that differs as well as the case.
void expect_item(const ItemCase& c) {
    SCOPED_TRACE(c.what);
    const GroupItem got = parse_item_line(c.line, exists);
    EXPECT_EQ(got.caption, c.item.caption);
    EXPECT_EQ(got.program, c.item.program);
    EXPECT_EQ(got.arguments, c.item.arguments);
    EXPECT_EQ(got.working_dir, c.item.working_dir);
    EXPECT_EQ(got.icon_file, c.item.icon_file);
    EXPECT_EQ(got.icon_index, c.item.icon_index);
    EXPECT_EQ(got.run_minimized, c.item.run_minimized);
}

TEST(GroupText, ParseItemLine) {
    const std::string long_text(300, 'a');
    const std::string cut_text(254, 'a');
    const ItemCase cases[] = {
        {"the example",
         "\"Notepad\",\"NOTEPAD.EXE "
         "README.TXT\",C:\\WINDOWS,C:\\WINDOWS\\NOTEPAD.EXE,16,16,0,0,1\r\n",
         {"Notepad", "NOTEPAD.EXE", "README.TXT", "C:\\WINDOWS", "C:\\WINDOWS\\NOTEPAD.EXE", 0,
          true}},
        {"no blank",
         "\"Clock\",\"CLOCK.EXE\",C:\\WINDOWS,CLOCK.EXE,0,0,2,0,0",
         {"Clock", "CLOCK.EXE", "", "C:\\WINDOWS", "CLOCK.EXE", 2, false}},
        {"several blanks: only the first splits",
         "\"W\",\"WRITE.EXE a  b c\",,,0,0,0,0,0",
         {"W", "WRITE.EXE", "a  b c", "", "", 0, false}},
        {"a quoted path with blanks",
         "\"Word\",\"\"C:\\Program Files\\Word\\word.exe\" /n x.doc\",C:\\,,0,0,1,0,0",
         {"Word", "C:\\Program Files\\Word\\word.exe", "/n x.doc", "C:\\", "", 1, false}},
        {"a quoted path alone",
         "\"Word\",\"\"C:\\Program Files\\w.exe\"\",,,0,0,0,0,0",
         {"Word", "C:\\Program Files\\w.exe", "", "", "", 0, false}},
        {"a whole command line that names a file",
         "\"Edit\",\"C:\\My Tools\\edit.exe\",,,0,0,0,0,0",
         {"Edit", "C:\\My Tools\\edit.exe", "", "", "", 0, false}},
        {"a path with blanks that names no file",
         "\"Edit\",\"C:\\My Tools\\other.exe\",,,0,0,0,0,0",
         {"Edit", "C:\\My", "Tools\\other.exe", "", "", 0, false}},
        {"commas inside quotes",
         "\"Mail, read\",\"MAIL.EXE /a,b\",C:\\MAIL,MAIL.EXE,0,0,3,0,1",
         {"Mail, read", "MAIL.EXE", "/a,b", "C:\\MAIL", "MAIL.EXE", 3, true}},
        {"fields past their sizes",
         "\"" + long_text + "\",\"" + long_text + " " + long_text + "\"," + long_text + "," +
             long_text + ",0,0,4,0,1",
         {cut_text, cut_text, cut_text, cut_text, cut_text, 4, true}},
        {"a 600-character line keeps its last fields",
         "\"A\",\"A.EXE\"," + std::string(600, 'd') + ",I.ICO,0,0,7,0,1\r\n",
         {"A", "A.EXE", "", std::string(254, 'd'), "I.ICO", 7, true}},
        {"missing fields", "\"Only\"", {"Only", "", "", "", "", 0, false}},
        {"an empty line", "", {"", "", "", "", "", 0, false}},
        {"unquoted fields are taken whole",
         "Calc,CALC.EXE,C:\\W,,0,0,-1,0,x",
         {"Calc", "CALC.EXE", "", "C:\\W", "", -1, false}},
        {"numbers beyond 16 bits",
         "\"N\",\"N.EXE\",,,0,0,99999,0,-99999",
         {"N", "N.EXE", "", "", "", 32767, true}},
        {"a NUL ends the line",
         "\"Pad\",\"PAD.EXE\",C:\\W\0X,I.ICO,0,0,5,0,1"s,
         {"Pad", "PAD.EXE", "", "C:\\W", "", 0, false}},
    };
    for (const ItemCase& c : cases) expect_item(c);
}

// Where fields begin and end: a quote opens a field only at its start and
// closes it only before a comma or the line's end.
TEST(GroupText, QuotedFields) {
    const ItemCase cases[] = {
        {"a caption holding one quote",
         "\"12\" Ruler\",\"C:\\TOOLS\\RULER.EXE /big\",C:\\TOOLS,C:\\TOOLS\\RULER.EXE,0,0,2,0,0",
         {"12\" Ruler", "C:\\TOOLS\\RULER.EXE", "/big", "C:\\TOOLS", "C:\\TOOLS\\RULER.EXE", 2,
          false}},
        {"commas inside a caption and a command line",
         "\"Mail, read, sent\",\"MAIL.EXE /a,b\",C:\\MAIL,,0,0,3,0,1",
         {"Mail, read, sent", "MAIL.EXE", "/a,b", "C:\\MAIL", "", 3, true}},
        {"a quoted program and a comma in the arguments",
         "\"Word\",\"\"C:\\Program Files\\w.exe\" /a,b\",C:\\,,0,0,1,0,0",
         {"Word", "C:\\Program Files\\w.exe", "/a,b", "C:\\", "", 1, false}},
        {"empty fields, quoted and not", "\"\",\"\",,,0,0,6,,1", {"", "", "", "", "", 6, true}},
        {"a line of commas", ",,,,,,,,", {"", "", "", "", "", 0, false}},
        {"quotes inside unquoted fields are characters",
         "Calc,C\"A\"LC.EXE x\"y,C:\\W\"1\",I\"CO,0,0,4,0,1",
         {"Calc", "C\"A\"LC.EXE", "x\"y", "C:\\W\"1\"", "I\"CO", 4, true}},
        // The opening quote that never closes opens nothing: the field ends
        // at the next comma and the fields behind it stay in place.
        {"a quoted caption never closed",
         "\"Broken,B.EXE,C:\\,I.ICO,0,0,5,0,1",
         {"Broken", "B.EXE", "", "C:\\", "I.ICO", 5, true}},
        {"a quoted command line never closed",
         "\"Pad\",\"PAD.EXE x,C:\\W,I.ICO,0,0,5,0,1",
         {"Pad", "PAD.EXE", "x", "C:\\W", "I.ICO", 5, true}},
        {"a lone quote as the last field", "\"A\",\"", {"A", "", "", "", "", 0, false}},
        // A caption whose closing quote is missing is closed by the next
        // quote that stands before a comma: what follows shifts.
        {"a quote that closes a field too late",
         "\"Broken,\"B.EXE\",C:\\,,0,0,1,0,1",
         {"Broken,\"B.EXE", "C:\\", "", "", "0", 0, false}},
    };
    for (const ItemCase& c : cases) expect_item(c);
}

}  // namespace
}  // namespace vimbrel
