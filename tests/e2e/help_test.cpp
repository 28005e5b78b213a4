// Help as the user gets it: every Help button and F1 of the menu program's
// dialogs and of its menu window opens Wine's own help viewer (winhlp32) on
// the program's help file, installed beside the programs by the build, at the
// dialog's topic; the viewer's text starts with that topic's title. Without
// the help file the viewer asks its own question, and nothing hangs.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

// The question the viewer asks for a help file that is not there.
constexpr char viewer_error_caption[] = "ERROR";

std::vector<DWORD> viewer_processes() {
    std::vector<DWORD> out;
    for (DWORD pid : process_ids()) {
        if (lstrcmpiA(process_name(pid).c_str(), "winhlp32.exe") == 0) out.push_back(pid);
    }
    return out;
}

class Help : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        // A viewer keeps the files it has read: every case gets a new one.
        close_viewers();
        delete_file(windows_dir() + "\\VIMBREL.HLP");
    }
    void TearDown() override {
        close_viewers();
        PeerTest::TearDown();
    }

    static void close_viewers() {
        for (DWORD pid : viewer_processes()) end_process(pid);
    }

    // The viewer shows the topic titled `title`, in its own window.
    void expect_topic(const std::string& title, Where where = Where::current()) {
        expect_until([&] { return help_viewer_title() == title; },
                     "the help topic \"" + title + "\"",
                     [] { return "the viewer shows \"" + help_viewer_title() + "\""; },
                     default_timeout_ms, where);
    }
};

TEST_F(Help, DialogsOpenTheirTopicsByHelpButtonAndF1) {
    struct Case {
        const char* what;
        const char* host_args;
        const char* caption;
        int help_button;  // 0: F1 instead
        DWORD cancelled;  // the host's exit code after Cancel
        const char* topic;
    } cases[] = {
        {"preferences, Help button", "preferences", "Vimbrel Preferences", IDC_HELP_BUTTON, 0,
         "Preferences"},
        {"preferences, F1", "preferences", "Vimbrel Preferences", 0, 0, "Preferences"},
        {"icon properties, Help button", "icon-properties-new Tools 0", "Vimbrel icon properties",
         IDC_PROPERTIES_HELP, IDCANCEL, "Icon properties"},
        {"icon properties, F1", "icon-properties-new Tools 0", "Vimbrel icon properties", 0,
         IDCANCEL, "Icon properties"},
    };
    ASSERT_TRUE(write_menu(Menu{}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Process host = start_program("dialog_host.exe", c.host_args);
        HWND d = expect_dialog(c.caption, host.pid());
        ASSERT_TRUE(d);
        if (c.help_button) {
            ASSERT_TRUE(click_button(d, c.help_button));
        } else {
            ASSERT_TRUE(activate(d));
            ASSERT_TRUE(key(VK_F1));
        }
        expect_topic(c.topic);
        close_viewers();
        ASSERT_TRUE(click_button(d, IDCANCEL));
        expect_exit_code(host, c.cancelled);
    }
}

TEST_F(Help, TheMenuWindowsF1OpensItsTopic) {
    const Menu m{};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(activate(o.window));
    ASSERT_TRUE(key(VK_F1));
    expect_topic("Using a menu");
    expect_exit_code(o.process, 0);
}

TEST_F(Help, TheConfigurationDialogOpensItsTopic) {
    const Menu m{};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(click(cell_centre(m, 0)));
    HWND d = expect_dialog("Vimbrel menu configuration", o.process.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    expect_topic("Configuring a menu");
    close_viewers();
    ASSERT_TRUE(click_button(d, IDOK));
    expect_exit_code(o.process, 0);
}

TEST_F(Help, TheAddToWhichMenuDialogOpensItsTopic) {
    ASSERT_TRUE(write_menu(Menu{}));
    const std::string vimbrel = program_path("VIMBREL.EXE");
    Process p = start_process(vimbrel, in_quotes(vimbrel) + " " + vimbrel);
    HWND d = expect_dialog("Add file(s) to which Vimbrel menu?", p.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    expect_topic("Adding files to a menu");
    close_viewers();
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
}

TEST_F(Help, TheWelcomeAndSetupDialogsOpenTheirTopics) {
    const std::string vimbrel = program_path("VIMBREL.EXE");
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text({{{"Caption", "New"},
                                                              {"Executable", vimbrel},
                                                              {"Arguments", "%s"},
                                                              {"XPos", "400"},
                                                              {"YPos", "300"}}})));
    Process p = start_program("VIMBREL.EXE");
    HWND welcome = expect_dialog("Welcome to Vimbrel", p.pid());
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(click_button(welcome, IDC_HELP_BUTTON));
    expect_topic("Welcome to Vimbrel");
    close_viewers();
    ASSERT_TRUE(click_button(welcome, IDC_CONTINUE));
    HWND setup = expect_dialog("Vimbrel Setup:", p.pid());
    ASSERT_TRUE(setup);
    ASSERT_TRUE(click_button(setup, IDC_HELP_BUTTON));
    expect_topic("Setting up a new menu");
    close_viewers();
    ASSERT_TRUE(click_button(setup, IDCANCEL));
    expect_exit_code(p, 0);
}

// The migrate utility's help file, opened at each of its numbers the way
// its dialogs ask for them (the viewer started anew each time).
TEST_F(Help, TheMigrateUtilitysFileOpensAtEachOfItsTopics) {
    const std::string file = program_path("VLMIGRAT.HLP");
    const struct {
        DWORD context;
        const char* topic;
    } cases[] = {{41000, "The Migrate Utility"},
                 {41001, "Icons from a group onto a menu"},
                 {41002, "A new menu from a whole group"},
                 {41003, "Pommick desktop icons onto a menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topic);
        // A viewer that is just starting can miss the first call.
        if (!WinHelpA(nullptr, file.c_str(), HELP_CONTEXT, c.context)) {
            ASSERT_TRUE(WinHelpA(nullptr, file.c_str(), HELP_CONTEXT, c.context));
        }
        expect_topic(c.topic);
        close_viewers();
    }
}

// A program without its help file beside it, and none in the Windows
// directory: the viewer asks whether to look for the file; No gives the
// dialog back.
TEST_F(Help, AMissingHelpFileGetsTheViewersQuestion) {
    const std::string dir = fresh_dir("help-missing");
    const std::string host = dir + "\\dialog_host.exe";
    ASSERT_TRUE(CopyFileA(program_path("dialog_host.exe").c_str(), host.c_str(), FALSE));
    // In its own directory: the viewer, started by the program, looks in the
    // current directory too.
    Process p = start_process(host, in_quotes(host) + " preferences", dir);
    HWND d = expect_dialog("Vimbrel Preferences", p.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    HWND box = wait_message_box(viewer_error_caption);
    ASSERT_TRUE(box) << "no question of the viewer";
    const MessageBoxInfo info = read_message_box(box);
    EXPECT_NE(info.text.find("VIMBREL.HLP"), std::string::npos) << info.text;
    answer_message_box(viewer_error_caption, "No");
    // Asked once: the dialog takes input again (a second question would hold
    // the Help button's call, and the dialog with it).
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
    EXPECT_FALSE(find_message_box(viewer_error_caption));
}

}  // namespace
}  // namespace e2e
