// Where the menu program looks for CTL3D.DLL: a library planted under that
// name in the current directory must not be loaded, one beside the program
// is. The planted library leaves a mark beside itself when it is loaded.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace e2e;

constexpr char missing_text[] =
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, enter Config mode, choose Preferences, and disable Use 3-D Dialog Boxes.";

struct SearchCase {
    const char* name;
    bool beside_program;  // the library stands beside a copy of the program, else in the
                          // current directory of a copy that has none beside it (the bin
                          // directory holds our own CTL3D.DLL)
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.name; }

const SearchCase search_cases[] = {
    {"NotFromTheCurrentDirectory", false},
    {"FromTheProgramsOwnDirectory", true},
};

class Ctl3dSearch : public PeerTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(Ctl3dSearch, LoadsTheLibrary) {
    const SearchCase& c = GetParam();
    Menu m;
    m.preferences = {{"Use3D", "1"}, {"ShowDescriptions", "0"}};
    ASSERT_TRUE(write_menu(m));
    const std::string library_dir = fresh_dir("planted");
    const std::string library = library_dir + "\\CTL3D.DLL";
    const std::string mark = library + ".loaded";
    ASSERT_TRUE(CopyFileA(program_path("planted.dll").c_str(), library.c_str(), FALSE));

    // The copy beside the library runs in another, empty directory, so that
    // only its own directory can give the library; the other copy runs in
    // the library's directory from a directory without one.
    Start start = started_in(library_dir);
    start.program = (c.beside_program ? library_dir : fresh_dir("program")) + "\\VIMBREL.EXE";
    ASSERT_TRUE(CopyFileA(program_path("VIMBREL.EXE").c_str(), start.program.c_str(), FALSE));
    if (c.beside_program) start.work_dir = fresh_dir("current");
    Process p = start_menu(m, start);
    ASSERT_TRUE(p) << "the menu program did not start: error " << p.start_error();

    if (c.beside_program) {
        expect_menu_window(m, p);
        EXPECT_TRUE(file_exists(mark)) << "the library beside the program was not loaded";
        EXPECT_FALSE(find_message_box("Vimbrel error:", p.pid()))
            << "the program says it found no library";
    } else {
        const MessageBoxInfo box = expect_message_box(
            {"Vimbrel error:", missing_text, MbIcon::Information, {"OK"}, p.pid()});
        ASSERT_TRUE(box.hwnd);
        EXPECT_FALSE(file_exists(mark)) << "the library in the current directory was loaded";
        click_button(box.hwnd, IDOK);
        expect_menu_window(m, p);
        EXPECT_FALSE(file_exists(mark)) << "the library in the current directory was loaded";
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, Ctl3dSearch, ::testing::ValuesIn(search_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
