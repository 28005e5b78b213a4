#include "tools/tab_list/tab_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace vimbrel {
namespace {

TEST(TabList, LinesThatCarrySomethingNumberedAsTheFileCountsThem) {
    const std::string path = testing::TempDir() + "tab_list_test.txt";
    {
        std::ofstream out(path, std::ios::binary);
        // CR LF and LF lines, a comment, empty lines (one a lone CR), a
        // blank that is not empty, and a last line without its end.
        out << "; made by hand\r\n[Tools]\r\nEdit\tEDIT.EXE\r\n\r\n\n\r\n \nCalc\tCALC.EXE";
    }
    const auto lines = read_list_lines(path);
    std::remove(path.c_str());
    ASSERT_TRUE(lines.has_value());
    std::vector<std::pair<int, std::string>> got;
    for (const ListLine& l : *lines) got.emplace_back(l.number, l.text);
    const std::vector<std::pair<int, std::string>> want = {
        {2, "[Tools]"}, {3, "Edit\tEDIT.EXE"}, {7, " "}, {8, "Calc\tCALC.EXE"}};
    EXPECT_EQ(got, want);

    EXPECT_FALSE(read_list_lines(testing::TempDir() + "no such list.txt").has_value());
}

TEST(TabList, SplitTabs) {
    const struct {
        const char* line;
        std::vector<std::string> fields;
    } cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\tb c\t", {"a", "b c", ""}},
        {"\t\tc", {"", "", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(split_tabs(c.line), c.fields);
    }
}

}  // namespace
}  // namespace vimbrel
