// Where the menu program looks for CTL3D.DLL: a library planted under that
// name in the current directory must not be loaded, one beside the program
// is. The planted library leaves a mark beside itself when it is loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/launch_fixture.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace bench;

constexpr char menu_name[] = "Tools";
constexpr char missing_text[] =
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, enter Config mode, choose Preferences, and disable Use 3-D Dialog Boxes.";

struct SearchCase {
    const char* name;
    bool beside_program;  // the library stands beside a copy of the program, else in the
                          // current directory of the program from the bin directory
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

const SearchCase search_cases[] = {
    {"NotFromTheCurrentDirectory", false},
    {"FromTheProgramsOwnDirectory", true},
};

class Ctl3dSearch : public launchtest::PeerTest,
                    public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Ctl3dSearch, Case) {
    const SearchCase& c = GetParam();
    ASSERT_TRUE(write_file(vimbrel_ini_path(),
                           std::string("[Preferences]\r\nUse3D=1\r\nShowDescriptions=0\r\n[") +
                               menu_name + "]\r\nExpand=1003\r\nOriginX=500\r\nOriginY=300\r\n"
                               "NumIcons=0\r\nIcon Order=\r\n"));
    const std::string library_dir = fresh_dir("planted");
    const std::string library = library_dir + "\\CTL3D.DLL";
    const std::string mark = library + ".loaded";
    ASSERT_TRUE(CopyFileA(program_path("planted.dll").c_str(), library.c_str(), FALSE));

    std::string program = program_path("VIMBREL.EXE");
    // The copy beside the library runs in another, empty directory, so that
    // only its own directory can give the library.
    std::string current = library_dir;
    if (c.beside_program) {
        program = library_dir + "\\VIMBREL.EXE";
        ASSERT_TRUE(CopyFileA(program_path("VIMBREL.EXE").c_str(), program.c_str(), FALSE));
        current = fresh_dir("current");
    }
    Process p = start_process(program, in_quotes(program) + " " + in_quotes(menu_name), current);
    ASSERT_TRUE(p);

    const std::string title = std::string("Vimbrel menu: \"") + menu_name + "\"";
    if (c.beside_program) {
        expect_window("Vimbrel", title, p.pid());
        EXPECT_TRUE(file_exists(mark)) << "the library beside the program is loaded";
        EXPECT_FALSE(find_message_box("Vimbrel error:", p.pid()));
    } else {
        const MessageBoxInfo box = expect_message_box(
            {"Vimbrel error:", missing_text, MbIcon::Information, {"OK"}, p.pid()});
        ASSERT_TRUE(box.hwnd);
        EXPECT_FALSE(file_exists(mark)) << "the library in the current directory is loaded";
        click_button(box.hwnd, IDOK);
        expect_window("Vimbrel", title, p.pid());
        EXPECT_FALSE(file_exists(mark));
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, Ctl3dSearch, ::testing::ValuesIn(search_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
