// How the programs' windows look as a person meets them: the first window
// of each program is the active window, its caption drawn in the active
// colour (a welcome dialog from a click on our Pommick, the confirmation and
// the setup dialog after it, an error box, the migrate utility's main
// dialog), and the prefix has the fonts the platform draws its own look
// with (the caption buttons come from Marlett).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace winlib;
using namespace e2e;

std::string describe_colour(COLORREF c) {
    char s[16];
    std::snprintf(s, sizeof s, "%06lx", static_cast<unsigned long>(c));
    return s;
}

// The top row of the caption bar, left of its text, holds only the
// caption's colour.
POINT caption_point(HWND w) {
    TITLEBARINFO ti{};
    ti.cbSize = sizeof ti;
    GetTitleBarInfo(w, &ti);
    return {ti.rcTitleBar.left + 2, ti.rcTitleBar.top + 1};
}

// The window is the foreground window and its caption shows it.
void expect_active(HWND w, Where where = Where::current()) {
    ASSERT_TRUE(w);
    const std::string name = "\"" + window_title(w) + "\"";
    expect_until(
        [&] { return GetForegroundWindow() == w; }, name + " the foreground window",
        [&] { return "the foreground is \"" + window_title(GetForegroundWindow()) + "\""; },
        default_timeout_ms, where);
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    ASSERT_NE(active, GetSysColor(COLOR_INACTIVECAPTION));
    expect_until(
        [&] { return screen_pixel(caption_point(w)) == active; },
        name + "'s caption in the active colour " + describe_colour(active),
        [&] { return "its caption shows " + describe_colour(screen_pixel(caption_point(w))); },
        default_timeout_ms, where);
}

class WindowLook : public WinTest {};

TEST_F(WindowLook, ThePrefixHasThePlatformsOwnFonts) {
    for (const char* face : {"Marlett", "MS Sans Serif", "Tahoma"})
        EXPECT_TRUE(font_family_present(face)) << face;
}

// First-run setup from a click on an unconfigured icon of our Pommick.
TEST_F(WindowLook, WelcomeConfirmationAndSetupComeUpActive) {
    const std::string vimbrel = program_path("VIMBREL.EXE");
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Preferences]\r\nUse3D=0\r\n"));
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           "[General]\r\nNumIcons=1\r\nSingleClick=1\r\n"
                           "[Icon0]\r\nCaption=New\r\nExecutable=" +
                               vimbrel + "\r\nArguments=%s\r\nXPos=400\r\nYPos=300\r\n"));
    Process pommick = start_program("POMMICK.EXE");
    ASSERT_TRUE(expect_until([&] { return pommick_up(pommick.pid()); }, "Pommick running"));
    ASSERT_TRUE(click({400, 300}));
    HWND welcome = expect_dialog("Welcome to Vimbrel");
    expect_active(welcome);
    const DWORD setup = window_pid(welcome);
    ASSERT_TRUE(click_button(welcome, IDC_CONTINUE));
    HWND box = wait_message_box("Vimbrel confirmation", setup);
    expect_active(box);
    ASSERT_TRUE(click_button_text(box, "OK"));
    HWND d = expect_dialog("Vimbrel Setup:", setup);
    expect_active(d);
    ASSERT_TRUE(click_button(d, IDCANCEL));
    if (const DWORD again = restarted_pommick(pommick.pid())) end_process(again);
}

TEST_F(WindowLook, AnErrorBoxComesUpActive) {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Preferences]\r\nUse3D=0\r\n"));
    Process p = start_program("VIMBREL.EXE", "\"No such menu\"");
    HWND box = wait_message_box("Vimbrel error", p.pid());
    expect_active(box);
    ASSERT_TRUE(click_button_text(box, "OK"));
    expect_exit_code(p, 0);
}

TEST_F(WindowLook, TheMigrateUtilitysMainDialogComesUpActive) {
    Process p = start_program("VLMIGRAT.EXE");
    HWND main = expect_dialog("Vimbrel Migrate Utility", p.pid());
    expect_active(main);
    ASSERT_TRUE(click_button(main, IDCANCEL));
    expect_exit_code(p, 0);
}

}  // namespace
