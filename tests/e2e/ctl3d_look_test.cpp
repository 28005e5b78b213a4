// Our CTL3D.DLL beside the menu program: with "Use3D" 1 the icon properties
// dialog of a real menu is painted with the 3-D look (a raised gray face,
// sunken edit frames), a system colour change reaches the library through
// the menu window, and the library undoes everything when the program ends.
// With "Use3D" 0 the library is not used and the dialog has the plain look.
// The migrate utility's main dialog (its "Use3D" is on by default) the same.
// A dialog that is still up when its program unregisters gets its plain look
// back (the dialog host's probe).
//
// Under Wine a process keeps the system colours it has read: another
// process's SetSysColors sends it WM_SYSCOLORCHANGE, but its GetSysColor
// answers as before. The colour change is therefore seen through the
// library's mark of a reload, and the look holds its colours after it.
#include <windows.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/winlib/dialogs.h"

namespace {

using namespace e2e;

constexpr char dialog_caption[] = "Vimbrel icon properties";

std::string notepad() { return windows_dir() + "\\notepad.exe"; }

std::string rgb(COLORREF c) {
    std::ostringstream s;
    s << static_cast<int>(GetRValue(c)) << "," << static_cast<int>(GetGValue(c)) << ","
      << static_cast<int>(GetBValue(c));
    return s.str();
}

// A point of the screen and the colour the 3-D look paints there.
struct Spot {
    const char* what;
    POINT at;
    COLORREF colour;
};

// The spots that tell the look: the face's bevel and inside...
std::vector<Spot> face_spots(HWND dialog) {
    const RECT c = client_rect_on_screen(dialog);
    return {
        {"the face's top left (highlight)", {c.left, c.top}, GetSysColor(COLOR_BTNHIGHLIGHT)},
        {"the face's bottom right (shadow)",
         {c.right - 1, c.bottom - 1},
         GetSysColor(COLOR_BTNSHADOW)},
        {"the face", {c.left + 2, c.bottom - 3}, GetSysColor(COLOR_BTNFACE)},
    };
}

// ...and the two rings of an edit field's sunken frame.
std::vector<Spot> look_spots(HWND dialog) {
    std::vector<Spot> spots = face_spots(dialog);
    const RECT e = window_rect(GetDlgItem(dialog, IDC_PROGRAM));
    const std::vector<Spot> frame = {
        {"the edit frame's outer top left (shadow)", {e.left, e.top}, GetSysColor(COLOR_BTNSHADOW)},
        {"the edit frame's inner top left (dark shadow)",
         {e.left + 1, e.top + 1},
         GetSysColor(COLOR_3DDKSHADOW)},
        {"the edit frame's outer bottom right (highlight)",
         {e.right - 1, e.bottom - 1},
         GetSysColor(COLOR_BTNHIGHLIGHT)},
        {"the edit frame's inner bottom right (light)",
         {e.right - 2, e.bottom - 2},
         GetSysColor(COLOR_3DLIGHT)},
    };
    spots.insert(spots.end(), frame.begin(), frame.end());
    return spots;
}

// The library sets the event "CTL3D <what> <pid>" when the test has made it.
class Mark {
public:
    Mark(const char* what, DWORD pid)
        : event_(CreateEventA(nullptr, FALSE, FALSE,
                              ("CTL3D " + std::string(what) + " " + std::to_string(pid)).c_str())) {
    }
    ~Mark() {
        if (event_) CloseHandle(event_);
    }
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;
    explicit operator bool() const { return event_ != nullptr; }
    bool set_within(DWORD ms) const { return WaitForSingleObject(event_, ms) == WAIT_OBJECT_0; }

private:
    HANDLE event_;
};

std::string seen(const std::vector<Spot>& spots) {
    std::string s;
    for (const Spot& p : spots)
        s += std::string("\n  ") + p.what + ": " + rgb(screen_pixel(p.at)) + ", the look " +
             rgb(p.colour);
    return s;
}

bool shows(const std::vector<Spot>& spots) {
    for (const Spot& p : spots)
        if (screen_pixel(p.at) != p.colour) return false;
    return true;
}

// The system colours this test changes, put back whatever happens: the
// other tests of the prefix read pixels.
class SysColours {
public:
    SysColours() {
        for (int i = 0; i < count; ++i) saved_[i] = GetSysColor(which_[i]);
    }
    ~SysColours() { SetSysColors(count, which_, saved_); }
    SysColours(const SysColours&) = delete;
    SysColours& operator=(const SysColours&) = delete;

    bool set_face(COLORREF c) {
        const int which = COLOR_BTNFACE;
        return SetSysColors(1, &which, &c) != 0;
    }

private:
    static constexpr int count = 1;
    int which_[count] = {COLOR_BTNFACE};
    COLORREF saved_[count] = {};
};

// Changes the face colour and puts it back; true when the library reported
// a reload of its colours after each change.
bool colour_changes_reach(const Mark& reloaded) {
    bool reached = true;
    {
        SysColours colours;
        const COLORREF face = RGB(0x98, 0xA8, 0xB8);
        EXPECT_NE(GetSysColor(COLOR_BTNFACE), face);
        if (!colours.set_face(face)) return false;
        reached = reloaded.set_within(default_timeout_ms);
    }
    return reloaded.set_within(default_timeout_ms) && reached;
}

class Ctl3dLook : public WinTest {
protected:
    Menu menu(const char* use3d) {
        Menu m;
        m.icons = {{notepad()}};
        m.preferences = {{"Use3D", use3d}, {"ShowDescriptions", "0"}};
        return m;
    }

    // The menu opened (no message before it) and its icon properties dialog.
    HWND open_dialog(const Menu& m) {
        if (!write_menu(m)) return nullptr;
        o_ = open_menu(m);
        if (!o_.window) return nullptr;
        EXPECT_FALSE(find_message_box("Vimbrel error:", o_.process.pid()))
            << "the program says it found no library";
        if (!click(cell_centre(m, 1), Button::Right)) return nullptr;
        return expect_dialog(dialog_caption, o_.process.pid());
    }

    // Cancel, then Escape on the menu: the program ends.
    void close_all(HWND dialog) {
        ASSERT_TRUE(click_button(dialog, IDCANCEL));
        ASSERT_TRUE(expect_window_gone(dialog));
        ASSERT_TRUE(activate(o_.window));
        ASSERT_TRUE(key(VK_ESCAPE));
        expect_exit_code(o_.process, 0);
    }

    OpenMenu o_;
};

TEST_F(Ctl3dLook, DialogsLookThreeDimensionalFollowColourChangesAndAreUndoneAtExit) {
    const Menu m = menu("1");
    HWND d = open_dialog(m);
    ASSERT_TRUE(d);
    const Mark reloaded("colours", o_.process.pid());
    const Mark undone("unregistered", o_.process.pid());
    ASSERT_TRUE(reloaded && undone);

    const std::vector<Spot> look = look_spots(d);
    expect_until([&] { return shows(look); }, "the dialog in the 3-D look",
                 [&] { return seen(look); });

    EXPECT_TRUE(colour_changes_reach(reloaded)) << "the colour changes did not reach the library";
    expect_until([&] { return shows(look); }, "the 3-D look after the colour changes",
                 [&] { return seen(look); });

    close_all(d);
    EXPECT_TRUE(undone.set_within(0)) << "the library did not report everything undone at the exit";
}

TEST_F(Ctl3dLook, WithoutUse3DTheDialogKeepsThePlainLook) {
    const Menu m = menu("0");
    HWND d = open_dialog(m);
    ASSERT_TRUE(d);
    // Painted: the dialog's buttons are there; then its corner is the face,
    // not the bevel's highlight.
    const RECT c = client_rect_on_screen(d);
    expect_until(
        [&] {
            return screen_pixel({c.left, c.top}) == GetSysColor(COLOR_BTNFACE);
        },
        "the plain face at the dialog's top left",
        [&] {
            return rgb(screen_pixel({c.left, c.top}));
        });
    close_all(d);
}

TEST_F(Ctl3dLook, TheMigrateUtilitysMainDialogLooksThreeDimensional) {
    const std::string exe = program_path("VLMIGRAT.EXE");
    if (!file_exists(exe)) GTEST_SKIP() << "no migrate utility in this build";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Vimbrel menu list]\r\nNumMenus=0\r\n"));
    Process p = start_process(exe, in_quotes(exe));
    ASSERT_TRUE(p) << "the migrate utility did not start: error " << p.start_error();
    const Mark reloaded("colours", p.pid());
    const Mark undone("unregistered", p.pid());
    ASSERT_TRUE(reloaded && undone);
    HWND d = expect_dialog("Vimbrel Migrate Utility", p.pid());
    ASSERT_TRUE(d);
    EXPECT_FALSE(find_message_box("Vimbrel Migrate Utility error", p.pid()));

    const std::vector<Spot> look = face_spots(d);
    expect_until([&] { return shows(look); }, "the main dialog in the 3-D look",
                 [&] { return seen(look); });
    EXPECT_TRUE(colour_changes_reach(reloaded)) << "the colour changes did not reach the library";
    expect_until([&] { return shows(look); }, "the 3-D look after the colour changes",
                 [&] { return seen(look); });

    ASSERT_TRUE(click_button(d, IDCANCEL));  // Exit
    expect_exit_code(p, 0);
    EXPECT_TRUE(undone.set_within(0)) << "the library did not report everything undone at the exit";
}

TEST_F(Ctl3dLook, UnregisteringGivesADialogStillUpItsPlainLookBack) {
    Process p = start_program("dialog_host.exe", "ctl3d-live");
    ASSERT_TRUE(p) << "the dialog host did not start: error " << p.start_error();
    const Mark undone("unregistered", p.pid());
    ASSERT_TRUE(undone);
    HWND d = expect_dialog("Dialog probe", p.pid());
    ASSERT_TRUE(d);
    const std::vector<Spot> look = face_spots(d);
    expect_until([&] { return shows(look); }, "the probe in the 3-D look",
                 [&] { return seen(look); });

    ASSERT_TRUE(click_button(d, IDOK));  // the host unregisters
    EXPECT_TRUE(undone.set_within(default_timeout_ms))
        << "the library did not report everything undone";
    const POINT corner = look[0].at;
    expect_until([&] { return screen_pixel(corner) == GetSysColor(COLOR_BTNFACE); },
                 "the plain face at the probe's top left again",
                 [&] { return rgb(screen_pixel(corner)); });

    // The dialog still answers, through its own procedure.
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
}

}  // namespace
