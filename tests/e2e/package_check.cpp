// Run by package_test.sh in a fresh Wine prefix into which the package has
// just been unpacked (C:\Vimbrel): does what its README.TXT tells a user to
// do, and sees that the programs start, that a menu opens from our Pommick,
// and that Help opens. The programs come from C:\Vimbrel only.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/vlmigrat/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace {

using namespace e2e;

const std::string folder = "C:\\Vimbrel";

std::string in_package(const char* file) { return folder + "\\" + file; }

class Package : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();  // a fresh prefix: no settings files
        // README.TXT, step 2: the sample files into the Windows directory.
        for (const char* f : {"VIMBREL.INI", "POMMICK.INI"})
            ASSERT_TRUE(CopyFileA(in_package(f).c_str(), (windows_dir() + "\\" + f).c_str(), TRUE))
                << f;
    }
};

TEST_F(Package, PommickOpensAMenuWhoseHelpOpens) {
    // README.TXT, step 3.
    const std::string pommick = in_package("POMMICK.EXE");
    Process p = start_process(pommick, in_quotes(pommick), folder);
    ASSERT_TRUE(p) << "Pommick did not start: error " << p.start_error();
    HWND icon = expect_window(pommick_icon_class, "Tools", p.pid());
    ASSERT_TRUE(icon);

    ASSERT_TRUE(click(rect_centre(window_rect(icon))));
    HWND menu = expect_window("Vimbrel", menu_title("Tools"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(lstrcmpiA(process_name(window_pid(menu)).c_str(), "VIMBREL.EXE"), 0)
        << process_name(window_pid(menu));
    EXPECT_FALSE(find_message_box("Vimbrel error:")) << "a message about CTL3D.DLL";

    if (!file_exists(in_package("VIMBREL.HLP"))) {
        GTEST_SKIP() << "the package has no help file";
    }
    ASSERT_TRUE(activate(menu));
    ASSERT_TRUE(key(VK_F1));
    expect_until([] { return help_viewer_title() == "Using a menu"; },
                 "the help viewer on the menu window's topic", [] { return help_viewer_title(); });
}

TEST_F(Package, TheMigrateUtilityStartsWithItsThreeDimensionalDialogs) {
    const std::string migrate = in_package("VLMIGRAT.EXE");
    if (!file_exists(migrate)) {
        GTEST_SKIP() << "the package has no migrate utility";
    }
    // Its "Use3D" defaults to 1: CTL3D.DLL beside it must be found.
    Process p = start_process(migrate, in_quotes(migrate), folder);
    ASSERT_TRUE(p) << "the migrate utility did not start: error " << p.start_error();
    EXPECT_TRUE(expect_dialog("Vimbrel Migrate Utility", p.pid()));
    EXPECT_FALSE(find_message_box("Vimbrel Migrate Utility error", p.pid()))
        << "a message about CTL3D.DLL";
}

TEST_F(Package, ItsGroupServerAnswersTheMigrateUtility) {
    // README.TXT, "Migrating from the Start Menu", with a groups file.
    const std::string server = in_package("groupserver.exe");
    const std::string migrate = in_package("VLMIGRAT.EXE");
    if (!file_exists(server) || !file_exists(migrate)) {
        GTEST_SKIP() << "the package has no migrate utility";
    }
    const std::string groups = folder + "\\groups.txt";
    ASSERT_TRUE(write_file(groups, "[Packaged Group]\r\nNotepad\tNOTEPAD.EXE\r\n"));
    Process s = start_process(server, in_quotes(server) + " " + in_quotes(groups), folder);
    ASSERT_TRUE(s) << "the group server did not start: error " << s.start_error();
    // Its hidden window comes once its service is registered.
    ASSERT_TRUE(
        expect_until([&] { return !windows_of_class(s.pid(), "VimbrelGroupServer").empty(); },
                     "the group server's window"));

    Process p = start_process(migrate, in_quotes(migrate), folder);
    ASSERT_TRUE(p) << "the migrate utility did not start: error " << p.start_error();
    HWND main = expect_dialog("Vimbrel Migrate Utility", p.pid());
    ASSERT_TRUE(main);
    ASSERT_TRUE(click_button(main, IDOK));  // the first choice: group icons onto a menu
    HWND dialog = expect_dialog("Vimbrel Migrate Utility: from ProgMan icons", p.pid());
    ASSERT_TRUE(dialog);
    expect_until(
        [&] {
            return combo_box_items(dialog, IDC_GI_GROUP) ==
                       std::vector<std::string>{"Packaged Group"} &&
                   list_box_items(dialog, IDC_GI_ITEMS) == std::vector<std::string>{"Notepad"};
        },
        "the server's group and its item listed",
        [&] { return std::to_string(list_box_items(dialog, IDC_GI_ITEMS).size()) + " items"; });
    DeleteFileA(groups.c_str());
}

// The sample desktop's "Migrate" icon, as README.TXT tells: the utility
// comes up with the group server beside it, and the server ends with it.
TEST_F(Package, TheMigrateIconStartsTheUtilityWithTheGroupServer) {
    const std::string pommick = in_package("POMMICK.EXE");
    Process p = start_process(pommick, in_quotes(pommick), folder);
    ASSERT_TRUE(p) << "Pommick did not start: error " << p.start_error();
    HWND icon = expect_window(pommick_icon_class, "Migrate", p.pid());
    ASSERT_TRUE(icon);
    ASSERT_TRUE(click(rect_centre(window_rect(icon))));
    HWND main = expect_dialog("Vimbrel Migrate Utility");
    ASSERT_TRUE(main);
    const DWORD utility = window_pid(main);
    DWORD server = 0;
    ASSERT_TRUE(expect_until(
        [&] {
            for (DWORD pid : process_ids())
                if (upper(process_name(pid)) == "GROUPSERVER.EXE" &&
                    !windows_of_class(pid, "VimbrelGroupServer").empty())
                    server = pid;
            return server != 0;
        },
        "the group server beside the utility"));
    ASSERT_TRUE(click_button(main, IDCANCEL));  // Exit
    EXPECT_TRUE(expect_until([&] { return !process_running(utility); }, "the utility's end"));
    EXPECT_TRUE(expect_until([&] { return !process_running(server); }, "the server's end"));
}

}  // namespace
