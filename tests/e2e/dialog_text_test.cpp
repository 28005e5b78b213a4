// Every dialog of both programs, brought up as the programs bring them up,
// with its texts measured in the dialog's own font (8-point "MS Sans Serif",
// as every template names it, in whatever face the prefix gives for it):
// each static text, button, check box, radio button and group box holds its
// text, and no text lies over another text or another control. Where the
// prefix has the font the templates name, every dialog keeps its template's
// size; a dialog too small for its texts in any font grows to hold them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/dialog_host.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace winlib;
using namespace e2e;

constexpr char face[] = "MS Sans Serif";
constexpr int points = 8;

// The migrate utility's control ids (its resource header and the menu
// program's, included above, use the same names for other numbers).
constexpr int main_about = 1004, group_icons_choice = 1002, new_menu_choice = 1003,
              desktop_choice = 1001;
constexpr int new_menu_name = 1011;

// A template's size in dialog units.
struct Units {
    int width;
    int height;
};

// The client area of a dialog of `size` in the dialog's font, in pixels.
SIZE pixels(Units size) {
    const SIZE base = dialog_base_units(face, points);
    return {MulDiv(size.width, base.cx, 4), MulDiv(size.height, base.cy, 8)};
}

SIZE client_size(HWND dialog) {
    const RECT r = client_rect_on_screen(dialog);
    return {r.right - r.left, r.bottom - r.top};
}

class DialogTexts : public PeerTest {
protected:
    // Checks the dialog with this caption of process `pid`, whose template
    // is `size`: where the named font is there, the dialog has the
    // template's size.
    HWND check(const char* caption, DWORD pid, Units size, Where where = Where::current()) {
        HWND d = expect_dialog(caption, pid, default_timeout_ms, where);
        if (!d) return d;
        expect_texts_fit(d, face, points, where);
        if (named_font_) {
            const SIZE want = pixels(size), got = client_size(d);
            if (got.cx != want.cx || got.cy != want.cy)
                ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
                    << caption << ": " << got.cx << " by " << got.cy << " pixels, the template's "
                    << want.cx << " by " << want.cy;
        }
        return d;
    }

    const bool named_font_ = font_family_present(face);
};

TEST_F(DialogTexts, WelcomeAboutAndSetup) {
    // Started bare, the program runs first-run setup, which turns an icon of
    // the desktop file that starts it without arguments into the new menu's.
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({{{"Caption", "New menu"},
                                                      {"Executable", program_path("VIMBREL.EXE")},
                                                      {"XPos", "400"},
                                                      {"YPos", "300"}}})));
    Process p = start_program("VIMBREL.EXE");
    HWND welcome = check("Welcome to Vimbrel", p.pid(), {209, 183});
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(click_button(welcome, IDC_WELCOME_ABOUT));
    HWND about = check("About Vimbrel", p.pid(), {209, 121});
    ASSERT_TRUE(about);
    ASSERT_TRUE(click_button(about, IDOK));
    ASSERT_TRUE(expect_window_gone(about));
    ASSERT_TRUE(expect_until([&] { return IsWindowEnabled(welcome) != 0; }, "the welcome back"));
    ASSERT_TRUE(click_button(welcome, IDC_CONTINUE));
    HWND setup = check("Vimbrel Setup:", p.pid(), {185, 129});
    ASSERT_TRUE(setup);
    ASSERT_TRUE(click_button(setup, IDCANCEL));
    expect_exit_code(p, 0);
}

TEST_F(DialogTexts, AddToWhichMenu) {
    Menu a, b;
    a.name = "Alpha";
    b.name = "Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmm";  // 31 characters
    ASSERT_TRUE(write_settings({}, {a, b}));
    const std::string exe = program_path("VIMBREL.EXE");
    Process p = start_process(exe, in_quotes(exe) + " D:\\A.EXE D:\\Docs\\b.txt");
    HWND d = check("Add file(s) to which Vimbrel menu?", p.pid(), {185, 125});
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
}

TEST_F(DialogTexts, PreferencesAndIconProperties) {
    Process p = start_program("dialog_host.exe", "preferences");
    HWND d = check("Vimbrel Preferences", p.pid(), {185, 169});
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    EXPECT_TRUE(p.wait_exit().has_value());

    p = start_program("dialog_host.exe", "icon-properties-new Tools 0");
    d = check("Vimbrel icon properties", p.pid(), {261, 153});
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    EXPECT_TRUE(p.wait_exit().has_value());
}

TEST_F(DialogTexts, MenuConfiguration) {
    Menu m;
    m.icons = {{"C:\\windows\\notepad.exe"}};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(click(cell_centre(m, 0)));
    HWND d = check("Vimbrel menu configuration", o.process.pid(), {241, 134});
    ASSERT_TRUE(d);
    // The icon properties dialog as New Icon... opens it.
    ASSERT_TRUE(click_button(d, IDC_NEW_ICON));
    HWND properties = check("Vimbrel icon properties", o.process.pid(), {261, 153});
    ASSERT_TRUE(properties);
    ASSERT_TRUE(click_button(properties, IDCANCEL));
    ASSERT_TRUE(expect_window_gone(properties));
    ASSERT_TRUE(expect_until([&] { return IsWindowEnabled(d) != 0; }, "the dialog enabled"));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_exit_code(o.process, 0);
}

// The utility's main dialog, its About box and the three migrations (the
// new menu's location picker too), with a group of our server, a menu and
// desktop icons to show.
TEST_F(DialogTexts, MigrateUtility) {
    Menu tools;
    tools.icons = {{"C:\\windows\\notepad.exe"}};
    ASSERT_TRUE(write_settings({{"Use3D", "0"}, {"ConfirmSavePommick", "0"}}, {tools}));
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({{{"Caption", "Editor"},
                                                      {"Executable", "C:\\windows\\notepad.exe"},
                                                      {"XPos", "100"},
                                                      {"YPos", "600"}}})));
    const std::string groups = fresh_dir("groups") + "\\groups.txt";
    ASSERT_TRUE(write_file(groups, "[Main]\r\nEditor\tNOTEPAD.EXE\r\n"));
    Process server = start_program("groupserver.exe", in_quotes(groups));
    ASSERT_TRUE(
        expect_until([&] { return !windows_of_class(server.pid(), "VimbrelGroupServer").empty(); },
                     "the group server"));

    Process p = start_program("VLMIGRAT.EXE");
    HWND main = check("Vimbrel Migrate Utility", p.pid(), {245, 122});
    ASSERT_TRUE(main);
    ASSERT_TRUE(click_button(main, main_about));
    HWND about = check("About Vimbrel Migrate Utility", p.pid(), {209, 108});
    ASSERT_TRUE(about);
    ASSERT_TRUE(click_button(about, IDOK));
    ASSERT_TRUE(expect_window_gone(about));

    const char* group_caption = "Vimbrel Migrate Utility: from ProgMan icons";
    ASSERT_TRUE(click_button(main, group_icons_choice) && click_button(main, IDOK));
    HWND d = check(group_caption, p.pid(), {190, 147});
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    ASSERT_TRUE(expect_window_gone(d));

    ASSERT_TRUE(click_button(main, new_menu_choice) && click_button(main, IDOK));
    d = check(group_caption, p.pid(), {190, 147});
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, new_menu_name, "Fresh"));
    ASSERT_TRUE(click_button(d, IDOK));
    HWND picker = check("Create new Vimbrel menu", p.pid(), {185, 92});
    ASSERT_TRUE(picker);
    ASSERT_TRUE(click_button(picker, IDCANCEL));
    ASSERT_TRUE(expect_window_gone(picker));
    ASSERT_TRUE(click_button(d, IDCANCEL));
    ASSERT_TRUE(expect_window_gone(d));

    ASSERT_TRUE(click_button(main, desktop_choice) && click_button(main, IDOK));
    d = check("Vimbrel Migrate Utility: from Pommick desktop", p.pid(), {213, 158});
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    ASSERT_TRUE(expect_window_gone(d));
    ASSERT_TRUE(expect_until([&] { return IsWindowEnabled(main) != 0; }, "the main dialog back"));
    ASSERT_TRUE(click_button(main, IDCANCEL));
    expect_exit_code(p, 0);
}

// Each of its controls too small for its text in any font: the dialog
// grows until every text has its room, the field beside the label moves
// right at its size, the buttons below the paragraph move down at theirs.
TEST_F(DialogTexts, ATightDialogGrowsToHoldItsTexts) {
    Process p = start_program("dialog_host.exe", "tight");
    HWND d = expect_dialog(TIGHT_CAPTION, p.pid());
    ASSERT_TRUE(d);
    expect_texts_fit(d, face, points);
    const SIZE client = client_size(d), least = pixels({110, 116});
    EXPECT_GT(client.cx, least.cx);
    EXPECT_GT(client.cy, least.cy);
    const auto size_of = [&](int id) {
        const RECT r = window_rect(GetDlgItem(d, id));
        return SIZE{r.right - r.left, r.bottom - r.top};
    };
    const auto expect_size = [&](int id, Units template_size) {
        const SIZE want = pixels(template_size), got = size_of(id);
        EXPECT_TRUE(got.cx == want.cx && got.cy == want.cy)
            << id << ": " << got.cx << " by " << got.cy << ", the template's " << want.cx << " by "
            << want.cy;
    };
    expect_size(IDC_TIGHT_FIELD, {65, 12});
    expect_size(IDOK, {40, 14});
    expect_size(IDC_TIGHT_BESIDE, {40, 14});
    const RECT label = window_rect(GetDlgItem(d, IDC_TIGHT_LABEL));
    const RECT field = window_rect(GetDlgItem(d, IDC_TIGHT_FIELD));
    EXPECT_GT(field.left, label.right);
    EXPECT_EQ(window_rect(GetDlgItem(d, IDOK)).top, window_rect(GetDlgItem(d, IDCANCEL)).top);
    ASSERT_TRUE(click_button(d, IDOK));
    expect_exit_code(p, IDOK);
}

}  // namespace
