// The menus the add-to-which-menu dialog lists, as the menu list holds them.

#include "menu/dialogs/choose_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using testing_support::ScratchFile;
using Names = std::vector<std::string>;

// The count decides how many names come back, not the entries found. With a count of 3 and only
// entry 2 present, the list still has three places, so a name's place always matches its number.
// The placeholder stands for a missing key only; a key with an empty value stays empty.
TEST(ListedMenuNames, EntriesOneToTheCount) {
    // The longest name kept whole: the 33-character entry below must come back equal to this one.
    const std::string name31(31, 'N');
    const struct {
        const char* what;
        std::string list;
        Names names;
    } cases[] = {
        {"no file", "", {}},
        {"a count of 0", "NumMenus=0\r\nMenu 1=Tools\r\n", {}},
        {"a count below 0", "NumMenus=-3\r\nMenu 1=Tools\r\n", {}},
        {"in the order of their numbers",
         "NumMenus=2\r\nMenu 2=Apps\r\nMenu 1=Tools\r\n",
         {"Tools", "Apps"}},
        {"missing entries", "NumMenus=3\r\nMenu 2=Apps\r\n", {"(invalid)", "Apps", "(invalid)"}},
        {"entries past the count are not listed", "NumMenus=1\r\nMenu 1=A\r\nMenu 2=B\r\n", {"A"}},
        {"31 characters whole, more cut",
         "NumMenus=2\r\nMenu 1=" + name31 + "\r\nMenu 2=" + name31 + "XY\r\n",
         {name31, name31}},
        {"an empty entry is listed empty", "NumMenus=1\r\nMenu 1=\r\n", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The heading is added only when there is a list, so the first case has no section at all.
        ScratchFile file(c.list.empty() ? "" : "[Vimbrel menu list]\r\n" + c.list);
        FileProfile p(file.path());
        EXPECT_EQ(listed_menu_names(p), c.names);
    }
}

}  // namespace
}  // namespace vimbrel
