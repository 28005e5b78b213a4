// The menu program's dialogs, run by the dialog host through the same run
// functions the program calls, and driven with real input: the About dialog,
// the help every dialog shares, and the test library's dialog helpers on a
// probe dialog built the way every dialog is.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/dialog_host.h"
#include "tests/winlib/dialogs.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace winlib;

constexpr char about_caption[] = "About Vimbrel";

class Dialogs : public WinTest {
protected:
    void TearDown() override {
        WinTest::TearDown();
        for (const std::string& f : files_) delete_file(f);
    }

    // A path under the temporary directory, removed after the test.
    std::string temp_file(const std::string& name) {
        char dir[MAX_PATH] = "";
        GetTempPathA(MAX_PATH, dir);
        files_.push_back(std::string(dir) + "vbl_dialogs_" + std::to_string(GetCurrentProcessId()) +
                         "_" + name);
        delete_file(files_.back());
        return files_.back();
    }

private:
    std::vector<std::string> files_;
};

// What icon `index` of `file` looks like drawn at the top left of a block of
// the dialog's face colour, the size of `r`.
Image icon_on_face(const RECT& r, const std::string& file, UINT index) {
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), index);
    if (!icon || icon == reinterpret_cast<HICON>(1)) return {};
    Dib dib(r.right - r.left, r.bottom - r.top);
    Image img;
    if (dib.ok()) {
        RECT all{0, 0, dib.width(), dib.height()};
        FillRect(dib.dc(), &all, GetSysColorBrush(COLOR_3DFACE));
        DrawIcon(dib.dc(), 0, 0, icon);
        img = dib.image();
    }
    DestroyIcon(icon);
    return img;
}

// True once the dialog's icon control shows the program's first icon (the
// shell counts from the lowest number): the dialog has been painted.
bool shows_about_icon(HWND about) {
    HWND icon = GetDlgItem(about, IDC_ABOUT_ICON);
    if (!icon) return false;
    const RECT r = window_rect(icon);
    const Image want = icon_on_face(r, program_path("VIMBREL.EXE"), 0);
    return !want.empty() && wait_until([&] { return capture_screen(r).pixels == want.pixels; });
}

TEST_F(Dialogs, AboutShowsTheVersionAndTheProgramsIcon) {
    Process host = start_program("dialog_host.exe", "about");
    HWND about = expect_dialog(about_caption, host.pid());
    ASSERT_TRUE(about);
    expect_control_text(about, IDC_ABOUT_VERSION, "Vimbrel version 1.21");
    expect_control_text(about, IDOK, "OK");

    EXPECT_TRUE(shows_about_icon(about)) << "icon " << IDI_ABOUT << " not shown";
    // Not any icon would do: the program's main icon looks otherwise.
    const RECT r = window_rect(GetDlgItem(about, IDC_ABOUT_ICON));
    EXPECT_NE(icon_on_face(r, program_path("VIMBREL.EXE"), 1).pixels,
              icon_on_face(r, program_path("VIMBREL.EXE"), 0).pixels);

    ASSERT_TRUE(click_button(about, IDOK));
    expect_exit_code(host, IDOK);
}

// Escape, and the system's close, leave it up; OK and Enter (the default
// button) close it. Each key follows Escape in the dialog's queue, so a
// dialog that Escape had closed ends with another result.
struct CloseCase {
    const char* name;
    bool click_ok;  // else Enter
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class AboutCloses : public Dialogs, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloses, OnlyByOk) {
    Process host = start_program("dialog_host.exe", "about");
    HWND about = expect_dialog(about_caption, host.pid());
    ASSERT_TRUE(about);
    ASSERT_TRUE(shows_about_icon(about));  // painted: keys sent from here on are not lost
    ASSERT_TRUE(activate(about));
    ASSERT_TRUE(key(VK_ESCAPE));
    ASSERT_TRUE(key(VK_F4, mod_alt));
    EXPECT_TRUE(host.running());
    if (GetParam().click_ok) {
        ASSERT_TRUE(click_button(about, IDOK));
    } else {
        ASSERT_TRUE(key(VK_RETURN));
    }
    expect_exit_code(host, IDOK);
}

INSTANTIATE_TEST_SUITE_P(About, AboutCloses,
                         ::testing::Values(CloseCase{"ClickOnOk", true},
                                           CloseCase{"EnterOnTheDefaultButton", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dialogs, AboutIsModalOverItsOwner) {
    Process host = start_program("dialog_host.exe", "about-owned");
    HWND owner = expect_window("DialogHostOwner", "Dialog host owner", host.pid());
    HWND about = expect_dialog(about_caption, host.pid());
    ASSERT_TRUE(owner && about);
    EXPECT_EQ(GetWindow(about, GW_OWNER), owner);
    EXPECT_FALSE(IsWindowEnabled(owner));
    ASSERT_TRUE(click_button(about, IDOK));
    expect_exit_code(host, IDOK);
}

// F1 in a control and the Help button each open the help file once, at the
// dialog's context, owned by the dialog.
TEST_F(Dialogs, HelpByF1AndByTheHelpButton) {
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    Process host = start_program("dialog_host.exe", "probe " + in_quotes(temp_file("help")));
    HWND probe = expect_dialog(PROBE_CAPTION, host.pid());
    ASSERT_TRUE(probe);

    ASSERT_TRUE(focus_control(probe, IDC_PROBE_NAME));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(1));
    ASSERT_TRUE(click_button(probe, IDC_PROBE_HELP));
    ASSERT_TRUE(viewer.wait_requests(2));
    ASSERT_TRUE(click_button(probe, IDCANCEL));
    expect_exit_code(host, IDCANCEL);

    ASSERT_EQ(viewer.requests().size(), 2u);
    for (const HelpRequest& r : viewer.requests()) {
        EXPECT_EQ(r.from, probe);
        EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
        EXPECT_EQ(r.data, static_cast<DWORD>(PROBE_HELP_CONTEXT));
        EXPECT_EQ(r.file, program_path("VIMBREL.HLP"));
    }
}

// The record filled into the controls, changed with real input (a typed
// field, a clicked check box, a file chosen in the common file dialog) and
// read back on OK.
TEST_F(Dialogs, ProbeRecordRoundTripsThroughTheControls) {
    const std::string result = temp_file("result.txt");
    const std::string chosen = temp_file("chosen file.txt");
    ASSERT_TRUE(write_file(chosen, "x"));
    Process host = start_program("dialog_host.exe", "probe " + in_quotes(result));
    HWND probe = expect_dialog(PROBE_CAPTION, host.pid());
    ASSERT_TRUE(probe);

    expect_control_text(probe, IDC_PROBE_NAME, "first");
    EXPECT_EQ(check_state(probe, IDC_PROBE_CHECKED), BST_CHECKED);
    EXPECT_EQ(control_text(probe, 4242), std::nullopt);
    const std::vector<std::string> lines{"One", "Two words", "Three"};
    EXPECT_EQ(list_box_items(probe, IDC_PROBE_LIST), lines);
    EXPECT_EQ(list_box_selection(probe, IDC_PROBE_LIST), 1);
    EXPECT_EQ(combo_box_items(probe, IDC_PROBE_COMBO), lines);

    ASSERT_TRUE(type_into(probe, IDC_PROBE_NAME, "Second one"));
    ASSERT_TRUE(click_button(probe, IDC_PROBE_CHECKED));
    ASSERT_TRUE(expect_until([&] { return check_state(probe, IDC_PROBE_CHECKED) == BST_UNCHECKED; },
                             "the check box cleared"));
    ASSERT_TRUE(click_button(probe, IDOK));
    expect_exit_code(host, IDOK);
    expect_file(result, "Second one\n0");

    host = start_program("dialog_host.exe", "probe " + in_quotes(result));
    probe = expect_dialog(PROBE_CAPTION, host.pid());
    ASSERT_TRUE(probe);
    ASSERT_TRUE(click_button(probe, IDC_PROBE_BROWSE));
    ASSERT_TRUE(choose_file(PROBE_FILE_CAPTION, host.pid(), chosen));
    ASSERT_TRUE(expect_until([&] { return control_text(probe, IDC_PROBE_NAME) == chosen; },
                             "the chosen path in the field"));
    ASSERT_TRUE(click_button(probe, IDOK));
    expect_exit_code(host, IDOK);
    expect_file(result, chosen + "\n1");
}

}  // namespace
