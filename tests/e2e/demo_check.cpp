// Run by demo_test.sh inside the demo's own Wine session, beside a demo that
// runs as `make demo` runs it: does what README tells a new user to do on
// the demo's desktop and sees that it works from the programs installed in
// the prefix. Settings and processes are the demo's: nothing is reset, and
// nothing is ended but what a user would end.
//
//   demo_check.exe --gtest_filter=Demo.*:-Demo.EndingPommick*   a migration
//       of the sample Start Menu into a new menu, and first-run setup
//   demo_check.exe --gtest_filter=Demo.EndingPommick*            the user's
//       end of Pommick, which ends the demo
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/vlmigrat/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace {

using namespace e2e;

const std::string folder = "C:\\Program Files\\Vimbrel";
std::string installed(const char* file) { return folder + "\\" + file; }

// The welcome and setup dialogs' controls (the menu program's resource
// numbers collide with the utility's, whose header is included).
constexpr int welcome_continue = 1000, setup_menu_name = 1001;

// The full path of a process's program.
std::string image_path(DWORD pid) {
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!h) return "";
    char path[MAX_PATH] = "";
    DWORD n = sizeof path;
    const bool ok = QueryFullProcessImageNameA(h, 0, path, &n) != 0;
    CloseHandle(h);
    return ok ? path : "";
}

// The one Pommick of the demo, once it is up (0 when none is).
DWORD demo_pommick() {
    DWORD found = 0;
    expect_until(
        [&] {
            const std::vector<DWORD> now = pommick_processes();
            found = now.size() == 1 && pommick_up(now[0]) ? now[0] : 0;
            return found != 0;
        },
        "the demo's Pommick");
    return found;
}

// Pommick's icon with this caption, once it is shown and nothing covers
// its centre: a Pommick just started makes its icons before it shows them,
// and a click on one not yet shown reaches the desktop.
HWND pommick_icon(DWORD pommick, const std::string& caption) {
    HWND found = nullptr;
    expect_until(
        [&] {
            found = nullptr;
            for (HWND w : windows_of_class(pommick, pommick_icon_class))
                if (window_title(w) == caption && IsWindowVisible(w) &&
                    WindowFromPoint(rect_centre(window_rect(w))) == w)
                    found = w;
            return found != nullptr;
        },
        "Pommick's icon \"" + caption + "\", shown and uncovered");
    return found;
}

// The number of the POMMICK.INI section whose key has this value; -1 if none.
int pommick_icon_with(const std::string& key, const std::string& value) {
    const int count = std::atoi(pommick_ini_value("General", "NumIcons").value_or("").c_str());
    for (int k = 0; k < count && k < 4096; ++k)
        if (pommick_ini_value("Icon" + std::to_string(k), key) == value) return k;
    return -1;
}

// The utility's message box with this caption and text: the main dialog has
// the box's caption too, so a box is told by its text control.
HWND utility_box(DWORD utility, const std::string& text) {
    HWND found = nullptr;
    expect_until(
        [&] {
            for (HWND w : top_level_windows(utility))
                if (window_class(w) == "#32770" && GetDlgItem(w, 0xFFFF) &&
                    read_message_box(w).text == text)
                    found = w;
            return found != nullptr;
        },
        "the message \"" + text + "\"");
    return found;
}

// Closes a dialog by its button. A click made while Pommick comes back can
// be lost (the pointer, last moved by X, is set again as its icons appear):
// the button is clicked again while the dialog is still there.
bool close_by(HWND dialog, int id) {
    return expect_until(
        [&] {
            if (!IsWindow(dialog) || !IsWindowVisible(dialog)) return true;
            click_button(dialog, id);
            return wait_window_gone(dialog, 2000);
        },
        "the dialog closed by its button " + std::to_string(id));
}

// A top-level window of a notepad.exe whose title holds `part`.
HWND notepad_showing(const std::string& part) {
    for (HWND w : top_level_windows())
        if (upper(process_name(window_pid(w))) == "NOTEPAD.EXE" &&
            upper(window_title(w)).find(upper(part)) != std::string::npos)
            return w;
    return nullptr;
}

TEST(Demo, TheSampleStartMenuMigratesIntoAMenuOfTheInstalledProgram) {
    const bool x_display = have_x_display();
    const DWORD pommick = demo_pommick();
    ASSERT_TRUE(pommick);
    HWND icon = pommick_icon(pommick, "Migrate");
    ASSERT_TRUE(icon);
    ASSERT_TRUE(click(rect_centre(window_rect(icon))));
    HWND main = expect_dialog("Vimbrel Migrate Utility");
    ASSERT_TRUE(main);
    const DWORD utility = window_pid(main);
    EXPECT_EQ(upper(image_path(utility)), upper(installed("VLMIGRAT.EXE")));

    // The group icons dialog shows the sample's folders and their shortcuts.
    ASSERT_TRUE(click_button(main, IDC_GROUP_ICONS));
    ASSERT_TRUE(click_button(main, IDOK));
    HWND groups = expect_dialog("Vimbrel Migrate Utility: from ProgMan icons", utility);
    ASSERT_TRUE(groups);
    expect_until(
        [&] {
            const std::vector<std::string> names = combo_box_items(groups, IDC_GI_GROUP);
            return std::count(names.begin(), names.end(), "Accessories") == 1 &&
                   std::count(names.begin(), names.end(), "System Tools") == 1 &&
                   list_box_items(groups, IDC_GI_ITEMS) ==
                       std::vector<std::string>{"Clock", "Notepad", "Read me", "WordPad"};
        },
        "the sample's groups, and the items of \"Accessories\"",
        [&] {
            std::string seen;
            for (const std::string& s : combo_box_items(groups, IDC_GI_GROUP)) seen += s + "; ";
            seen += "items:";
            for (const std::string& s : list_box_items(groups, IDC_GI_ITEMS)) seen += " " + s;
            return seen;
        });
    ASSERT_TRUE(click_button(groups, IDCANCEL));
    ASSERT_TRUE(wait_window_gone(groups));

    // The whole group "Accessories" into a new menu.
    ASSERT_TRUE(click_button(main, IDC_GROUP_NEW_MENU));
    ASSERT_TRUE(click_button(main, IDOK));
    // The sample keeps the question before Pommick is saved.
    HWND question = utility_box(utility,
                                "Creation of menus will require saving Pommick settings and "
                                "reloading Pommick.  Is this OK?");
    ASSERT_TRUE(question);
    ASSERT_TRUE(click_button_text(question, "Yes"));
    HWND d = expect_dialog("Vimbrel Migrate Utility: from ProgMan icons", utility);
    ASSERT_TRUE(d);
    ASSERT_TRUE(expect_control_text(d, IDC_NM_GROUP, "Accessories"));
    EXPECT_TRUE(expect_control_text(d, IDC_NM_ICON_FILE, upper(installed("VIMBREL.EXE"))));
    ASSERT_TRUE(type_into(d, IDC_NM_NAME, "Accessories"));
    ASSERT_TRUE(
        expect_until([&] { return IsWindowEnabled(GetDlgItem(d, IDOK)) != 0; }, "Migrate enabled"));
    ASSERT_TRUE(click_button(d, IDOK));
    HWND picker = expect_dialog("Create new Vimbrel menu", utility);
    ASSERT_TRUE(picker);
    const POINT at{700, 800};
    ASSERT_TRUE(x_display ? x_click(at) : click(at));
    ASSERT_TRUE(expect_control_text(picker, IDC_LP_X, "700"));
    ASSERT_TRUE(click_button(picker, IDOK));
    // Pommick closed, the files written, Pommick back: read once it is back.
    const DWORD again = restarted_pommick(pommick);
    ASSERT_TRUE(again);
    ASSERT_TRUE(expect_until([] { return menu_ini_value("Accessories", "Icon Order") == "ABCD"; },
                             "the new menu's four icons"));
    const int k = pommick_icon_with("Arguments", "%s \"Accessories\"");
    ASSERT_GE(k, 0) << "no Pommick icon of the new menu";
    const std::string section = "Icon" + std::to_string(k);
    EXPECT_EQ(upper(pommick_ini_value(section, "Executable").value_or("")),
              upper(installed("VIMBREL.EXE")));
    EXPECT_EQ(upper(pommick_ini_value(section, "IconFrom").value_or("")),
              upper(installed("VIMBREL.EXE")));
    ASSERT_TRUE(close_by(d, IDCANCEL));
    ASSERT_TRUE(close_by(main, IDCANCEL));  // Exit: the group server ends with it
    EXPECT_TRUE(expect_until([&] { return !process_running(utility); }, "the utility's end"));

    // Its icon opens the menu, from the installed menu program, and the
    // menu's "Read me" starts Notepad with the read-me.
    HWND menu_icon = pommick_icon(again, "Menu from ProgMan group");
    ASSERT_TRUE(menu_icon);
    ASSERT_TRUE(click(rect_centre(window_rect(menu_icon))));
    HWND menu = expect_window("Vimbrel", menu_title("Accessories"));
    ASSERT_TRUE(menu);
    EXPECT_EQ(upper(image_path(window_pid(menu))), upper(installed("VIMBREL.EXE")));
    Menu m;
    m.name = "Accessories";
    m.direction = expand_left;
    m.origin = at;
    m.icons.resize(4);
    ASSERT_TRUE(click(cell_centre(m, 3)));  // A Clock, B Notepad, C Read me
    EXPECT_TRUE(expect_until([] { return notepad_showing("README") != nullptr; },
                             "Notepad with the read-me"));
    // Notepad stays open: the demo's end asks it to close.
}

TEST(Demo, FirstRunSetupTurnsNewMenuIntoAMenuOfTheInstalledProgram) {
    const DWORD pommick = demo_pommick();
    ASSERT_TRUE(pommick);
    HWND icon = pommick_icon(pommick, "New menu");
    ASSERT_TRUE(icon);
    ASSERT_TRUE(click(rect_centre(window_rect(icon))));
    HWND welcome = expect_dialog("Welcome to Vimbrel");
    ASSERT_TRUE(welcome);
    const DWORD setup = window_pid(welcome);
    EXPECT_EQ(upper(image_path(setup)), upper(installed("VIMBREL.EXE")));
    ASSERT_TRUE(click_button(welcome, welcome_continue));
    answer_message_box("Vimbrel confirmation", "OK", setup);
    HWND d = expect_dialog("Vimbrel Setup:", setup);
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, setup_menu_name, "Mine"));
    ASSERT_TRUE(click_button(d, IDOK));
    const DWORD again = restarted_pommick(pommick);
    ASSERT_TRUE(again);
    ASSERT_TRUE(expect_until([&] { return !process_running(setup); }, "the setup's end"));
    const int k = pommick_icon_with("Caption", "New menu");
    ASSERT_GE(k, 0);
    const std::string section = "Icon" + std::to_string(k);
    EXPECT_EQ(pommick_ini_value(section, "Arguments"), "%s \"Mine\"");
    EXPECT_EQ(upper(pommick_ini_value(section, "IconFrom").value_or("")),
              upper(installed("VIMBREL.EXE")));
    EXPECT_EQ(menu_ini_value("Mine", "Expand"), "1003");
}

// As a user ends Pommick: a second start shows the running one's settings
// window, whose Exit ends it.
TEST(Demo, EndingPommickAsAUserDoes) {
    const DWORD pommick = demo_pommick();
    ASSERT_TRUE(pommick);
    const std::string program = installed("POMMICK.EXE");
    Process second = start_process(program, in_quotes(program), folder);
    ASSERT_TRUE(second) << "error " << second.start_error();
    HWND settings = nullptr;
    ASSERT_TRUE(expect_until(
        [&] {
            settings = pommick_settings_window(pommick);
            return settings && IsWindowVisible(settings);
        },
        "Pommick's settings window"));
    ASSERT_TRUE(click_button(settings, pommick_exit));
    EXPECT_TRUE(expect_until([&] { return !process_running(pommick); }, "Pommick's end"));
}

}  // namespace
