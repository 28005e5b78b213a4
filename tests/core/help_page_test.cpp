// Where the help beside a program is: the help file and the HTML page of a
// context, for the systems without a viewer of help files.
#include <gtest/gtest.h>

#include "common/help_page.h"

namespace vimbrel {
namespace {

TEST(HelpPage, PagesAreNamedByFileAndContextBesideTheProgram) {
    struct Case {
        const char* directory;
        const char* file;
        unsigned long context;
        const char* page;
    } cases[] = {
        {"C:\\Program Files\\Vimbrel", "VIMBREL.HLP", 41006,
         "C:\\Program Files\\Vimbrel\\VIMBREL-help\\41006.html"},
        {"C:\\Vimbrel\\", "VLMIGRAT.HLP", 41000, "C:\\Vimbrel\\VLMIGRAT-help\\41000.html"},
        {"C:\\v.1", "HELP", 7, "C:\\v.1\\HELP-help\\7.html"},  // the dot of the folder stays
        {"D:", "a.b.HLP", 1, "D:\\a.b-help\\1.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(help_page_path(c.directory, c.file, c.context), c.page) << c.directory;
    }
    EXPECT_EQ(path_beside("C:\\Vimbrel", "VIMBREL.HLP"), "C:\\Vimbrel\\VIMBREL.HLP");
    EXPECT_EQ(path_beside("C:\\Vimbrel\\", "VIMBREL.HLP"), "C:\\Vimbrel\\VIMBREL.HLP");
}

}  // namespace
}  // namespace vimbrel
