// The menu configuration dialog of a real menu in config mode, entered by a
// click on the Config icon: ending it, the expand buttons, rolling it up, a
// new icon, Auto Position and Remove menu against our Pommick, and Help.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

using namespace e2e;

namespace {

constexpr char dialog_caption[] = "Vimbrel menu configuration";
constexpr char properties_caption[] = "Vimbrel icon properties";

// The menu's own Pommick icon at (300, 300), not locked, so that it can be
// dragged; then two other icons.
PommickKeys menu_icon(const std::string& name) {
    return {{"Caption", name},
            {"Executable", program_path("VIMBREL.EXE")},
            {"Arguments", "%s \"" + name + "\""},
            {"XPos", "300"},
            {"YPos", "300"}};
}
PommickKeys other_icon(const std::string& caption, int x) {
    return {{"Caption", caption},
            {"Executable", "C:\\windows\\notepad.exe"},
            {"XPos", std::to_string(x)},
            {"YPos", "600"}};
}

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// The window that holds the mouse capture in Pommick's thread, if any.
HWND pommick_capture(DWORD pommick_thread) {
    GUITHREADINFO gi{};
    gi.cbSize = sizeof gi;
    return GetGUIThreadInfo(pommick_thread, &gi) ? gi.hwndCapture : nullptr;
}

// A person's drag of the icon under (300, 300) by (120, 80). Each step waits
// until Pommick has shown it: the press until the icon holds the capture,
// each move until the icon stands where the pointer puts it, the pointer
// nudged by a pixel meanwhile. Under load a freshly started Pommick now and
// then loses the press (its capture goes before the first move); the press is
// then made again, at most three times.
bool drag_by_hand(HWND icon, DWORD pommick_thread) {
    const RECT before = window_rect(icon);
    const auto icon_at = [&](LONG dx, LONG dy) {
        return [&, dx, dy] {
            const RECT r = window_rect(icon);
            return r.left == before.left + dx && r.top == before.top + dy;
        };
    };
    const auto pressed = [&] { return pommick_capture(pommick_thread) == icon; };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!move_to({200, 200}) || !hold_button({300, 300})) return false;
        bool followed = wait_until(pressed, 5000);
        // The first step goes past the drag distance; the icon then follows
        // the pointer. A step seen is only counted while the press is held.
        const auto step = [&](POINT to, LONG dx, LONG dy) {
            const auto at = icon_at(dx, dy);
            move_until_seen(
                to, [&] { return at() || !pressed(); }, 5000);
            return at() && pressed();
        };
        followed = followed && step({340, 330}, 40, 30) && step({420, 380}, 120, 80);
        release();
        if (!expect_until([&] { return pommick_capture_gone(pommick_thread); }, "the drag's end"))
            return false;
        if (followed && icon_at(120, 80)()) return true;
        if (!same_rect(window_rect(icon), before)) {
            ADD_FAILURE() << "the icon moved only part of the way, to "
                          << describe(window_rect(icon));
            return false;
        }
    }
    ADD_FAILURE() << "the icon never followed the pointer";
    return false;
}

class ConfigDialog : public PeerTest {
protected:
    // The menu opened and its configuration dialog up, entered by a click on
    // the Config icon.
    HWND open_config(const Menu& m) {
        o_ = open_menu(m);
        if (!o_.window) return nullptr;
        EXPECT_TRUE(click(cell_centre(m, 0)));
        dialog_ = expect_dialog(dialog_caption, o_.process.pid());
        return dialog_;
    }

    // The menu window stands where the table puts menu `m`.
    void expect_menu_at(const Menu& m, Where where = Where::current()) {
        const RECT want = menu_rect(m);
        expect_until([&] { return same_rect(window_rect(o_.window), want); },
                     "the menu window at " + describe(want),
                     [&] { return "the window at " + describe(window_rect(o_.window)); },
                     default_timeout_ms, where);
    }

    void expect_closed(Where where = Where::current()) {
        expect_exit_code(o_.process, 0, default_timeout_ms, where);
    }

    Process start_pommick() {
        Process p = start_program("POMMICK.EXE");
        EXPECT_TRUE(expect_until([&] { return pommick_up(p.pid()); }, "Pommick running",
                                 [&] { return describe_process(p.pid()); }));
        return p;
    }

    // Pommick told to end as the menu program tells it, so that it lets go
    // of the desktop as it does for a person.
    void end_pommick(const Process& p) {
        if (HWND settings = pommick_settings_window(p.pid())) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutA(settings, WM_COMMAND, MAKEWPARAM(pommick_exit, BN_CLICKED),
                                reinterpret_cast<LPARAM>(GetDlgItem(settings, pommick_exit)),
                                SMTO_NORMAL, 5000, &answer);
        }
        EXPECT_TRUE(p.wait_exit().has_value()) << "Pommick did not end";
    }

    OpenMenu o_;
    HWND dialog_ = nullptr;
};

Menu two_icons(int direction = expand_left) {
    Menu m;
    m.direction = direction;
    m.icons = {{"C:\\windows\\notepad.exe"}, {"C:\\windows\\regedit.exe"}};
    return m;
}

// ---------------------------------------------------------------- ending it

// Done writes the direction chosen (Right here); only with Shift held does
// the menu stay up. Close from the system menu and Alt+F4 are Done.
TEST_F(ConfigDialog, DoneWritesExpandAndClosesTheMenuUnlessShiftIsHeld) {
    enum class How { Done, DoneWithShift, SystemMenuClose, AltF4 };
    const struct {
        const char* what;
        How how;
        bool stays;
    } cases[] = {
        {"Done", How::Done, false},
        {"Done with Shift", How::DoneWithShift, true},
        {"Close of the system menu", How::SystemMenuClose, false},
        {"Alt+F4", How::AltF4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m = two_icons();
        ASSERT_TRUE(write_menu(m));
        HWND d = open_config(m);
        ASSERT_TRUE(d);
        ASSERT_TRUE(click_button(d, IDC_EXPAND_RIGHT));
        m.direction = expand_right;
        expect_menu_at(m);
        EXPECT_EQ(menu_ini_value("Tools", "Expand"), "1003") << "written before Done";
        switch (c.how) {
        case How::Done:
            ASSERT_TRUE(click_button(d, IDOK));
            break;
        case How::DoneWithShift: {
            const POINT at = rect_centre(window_rect(GetDlgItem(d, IDOK)));
            ASSERT_TRUE(activate(d));
            if (!have_x_display()) {
                ASSERT_TRUE(click(at, Button::Left, mod_shift));
                break;
            }
            // Held on the X keyboard until the dialog has gone, as a person
            // holds it: Wine can let go of a Shift of SendInput when the
            // button takes the focus, and the dialog reads it after that.
            XKeyGuard shift("shift", VK_SHIFT);
            ASSERT_TRUE(move_to(at));
            ASSERT_TRUE(shift.press());
            ASSERT_TRUE(click(at));
            EXPECT_TRUE(expect_window_gone(d));
            EXPECT_TRUE(shift.release());
            break;
        }
        case How::SystemMenuClose:
            ASSERT_TRUE(activate(d));
            ASSERT_TRUE(key(VK_SPACE, mod_alt));
            ASSERT_TRUE(key('C'));
            break;
        case How::AltF4:
            ASSERT_TRUE(activate(d));
            ASSERT_TRUE(key(VK_F4, mod_alt));
            break;
        }
        EXPECT_TRUE(expect_window_gone(d));
        EXPECT_EQ(menu_ini_value("Tools", "Expand"), "1004");
        if (c.stays) {
            EXPECT_TRUE(o_.process.running());
            EXPECT_TRUE(IsWindowVisible(o_.window));
            expect_menu_at(m);
            o_.process.kill();
        } else {
            expect_closed();
        }
    }
}

// Escape and Cancel do nothing: the dialog takes the next click as usual.
TEST_F(ConfigDialog, EscapeLeavesTheDialogUp) {
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    ASSERT_TRUE(activate(d));
    ASSERT_TRUE(key(VK_ESCAPE));
    ASSERT_TRUE(click_button(d, IDC_EXPAND_BOTTOM));
    m.direction = expand_bottom;
    expect_menu_at(m);
    EXPECT_TRUE(IsWindowVisible(d));
    EXPECT_TRUE(o_.process.running());
}

// ---------------------------------------------------------------- the direction

TEST_F(ConfigDialog, EachExpandButtonReplacesTheMenuAtOnceAndOnlyDoneWritesIt) {
    const struct {
        int from;
        int button;
    } cases[] = {
        {expand_left, IDC_EXPAND_RIGHT},
        {expand_left, IDC_EXPAND_TOP},
        {expand_left, IDC_EXPAND_BOTTOM},
        {expand_bottom, IDC_EXPAND_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        Menu m = two_icons(c.from);
        ASSERT_TRUE(write_menu(m));
        HWND d = open_config(m);
        ASSERT_TRUE(d);
        EXPECT_EQ(check_state(d, c.from), BST_CHECKED);
        ASSERT_TRUE(click_button(d, c.button));
        m.direction = c.button;
        expect_menu_at(m);
        EXPECT_EQ(menu_ini_value("Tools", "Expand"), std::to_string(c.from));
        ASSERT_TRUE(click_button(d, IDOK));
        expect_closed();
        EXPECT_EQ(menu_ini_value("Tools", "Expand"), std::to_string(c.button));
    }
}

// ---------------------------------------------------------------- rolling up

// Roll up leaves the caption bar where the dialog's top was; Unroll brings
// the whole dialog back. Both through the system menu's keys, and the
// caption's double click.
TEST_F(ConfigDialog, RollUpLeavesOnlyTheCaptionBarAndUnrollBringsTheDialogBack) {
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    const RECT full = window_rect(d);
    const RECT client = client_rect_on_screen(d);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    const int frame = GetSystemMetrics(SM_CYDLGFRAME);
    const RECT rolled{client.left, client.top - caption - frame, client.right, client.top + frame};
    const auto at = [&](const RECT& want) {
        return expect_until([&] { return same_rect(window_rect(d), want); },
                            "the dialog at " + describe(want),
                            [&] { return "the dialog at " + describe(window_rect(d)); });
    };
    for (const bool by_keys : {true, false}) {
        SCOPED_TRACE(by_keys ? "system menu" : "double click on the caption");
        ASSERT_TRUE(activate(d));
        if (by_keys) {
            ASSERT_TRUE(key(VK_SPACE, mod_alt));
            ASSERT_TRUE(key('R'));
        } else {
            ASSERT_TRUE(double_click({full.left + 40, full.top + frame + caption / 2}));
        }
        EXPECT_TRUE(at(rolled));
        EXPECT_TRUE(IsZoomed(d));
        ASSERT_TRUE(activate(d));
        if (by_keys) {
            ASSERT_TRUE(key(VK_SPACE, mod_alt));
            ASSERT_TRUE(key('U'));
        } else {
            ASSERT_TRUE(double_click({rolled.left + 40, rolled.top + frame + caption / 2}));
        }
        EXPECT_TRUE(at(full));
    }
}

// ---------------------------------------------------------------- a new icon

TEST_F(ConfigDialog, ANewIconGrowsTheMenuByOneCell) {
    for (const int direction : {expand_left, expand_bottom}) {
        SCOPED_TRACE(direction);
        Menu m = two_icons(direction);
        ASSERT_TRUE(write_menu(m));
        HWND d = open_config(m);
        ASSERT_TRUE(d);
        ASSERT_TRUE(click_button(d, IDC_NEW_ICON));
        HWND props = expect_dialog(properties_caption, o_.process.pid());
        ASSERT_TRUE(props);
        ASSERT_TRUE(type_into(props, IDC_PROGRAM, "C:\\windows\\winhlp32.exe"));
        ASSERT_TRUE(click_button(props, IDOK));
        EXPECT_TRUE(expect_window_gone(props));
        m.icons.push_back({"C:\\windows\\winhlp32.exe"});
        expect_menu_at(m);
        EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "3");
        EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABC");
        ASSERT_TRUE(click_button(d, IDOK));
        expect_closed();
    }
}

// ---------------------------------------------------------------- Auto Position

// The menu goes 20 pixels from its Pommick icon's position and that
// position becomes its origin. With Pommick running, the icon has been
// dragged from (300, 300) to (420, 380) first: only a save by Pommick puts
// that place into POMMICK.INI.
TEST_F(ConfigDialog, AutoPositionPlacesTheMenuByItsPommickIcon) {
    enum class Ask { No, Ok, Cancel };
    const struct {
        const char* what;
        bool pommick;
        const char* confirm;  // ConfirmSavePommick; nullptr: absent
        Ask ask;
        POINT origin;  // where the menu ends up from
    } cases[] = {
        {"Pommick not running", false, "1", Ask::No, {300, 300}},
        {"running, asked, OK", true, nullptr, Ask::Ok, {420, 380}},
        {"running, ConfirmSavePommick 1, Cancel", true, "1", Ask::Cancel, {500, 300}},
        {"running, ConfirmSavePommick 0", true, "0", Ask::No, {420, 380}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m = two_icons(expand_bottom);
        if (c.confirm) m.preferences = {{"ConfirmSavePommick", c.confirm}};
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(write_file(pommick_ini_path(),
                               pommick_text({other_icon("Editor", 100), menu_icon("Tools")})));
        Process pommick;
        if (c.pommick) {
            pommick = start_pommick();
            const std::vector<HWND> icons = windows_of_class(pommick.pid(), pommick_icon_class);
            HWND ours = nullptr;
            for (HWND w : icons)
                if (window_title(w) == "Tools") ours = w;
            ASSERT_TRUE(ours);
            ASSERT_TRUE(expect_until(
                [&] {
                    return WindowFromPoint({300, 300}) == ours;
                },
                "the menu's icon shown under (300, 300)"));
            ASSERT_TRUE(drag_by_hand(ours, pommick.thread_id()));
        }
        HWND d = open_config(m);
        ASSERT_TRUE(d);
        ASSERT_TRUE(click_button(d, IDC_AUTO_POSITION));
        if (c.ask != Ask::No) {
            expect_message_box({"Vimbrel confirmation",
                                "This action will require saving Pommick settings.  Do you "
                                "want to continue?",
                                MbIcon::Question,
                                {"OK", "Cancel"},
                                o_.process.pid()});
            answer_message_box("Vimbrel confirmation", c.ask == Ask::Ok ? "OK" : "Cancel",
                               o_.process.pid());
        }
        m.origin = c.origin;
        expect_menu_at(m);
        // The origin is written before the window moves.
        EXPECT_EQ(menu_ini_value("Tools", "OriginX"), std::to_string(c.origin.x));
        EXPECT_EQ(menu_ini_value("Tools", "OriginY"), std::to_string(c.origin.y));
        EXPECT_FALSE(find_message_box("Vimbrel confirmation", o_.process.pid()));
        if (c.pommick) {
            EXPECT_TRUE(pommick.running()) << "Auto Position ended Pommick";
        }
        ASSERT_TRUE(click_button(d, IDOK));
        expect_closed();
        if (c.pommick) end_pommick(pommick);
    }
}

TEST_F(ConfigDialog, AutoPositionWithoutAMenuIconSaysSoAndLeavesTheMenu) {
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    const std::string desktop = pommick_text({other_icon("Editor", 100), menu_icon("Other")});
    ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
    const std::string settings = *read_file(vimbrel_ini_path());
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_AUTO_POSITION));
    expect_message_box({"Vimbrel",
                        "Vimbrel cannot find the Pommick icon of this menu, so it cannot "
                        "place the menu next to it.  The menu stays where it is.",
                        MbIcon::Information,
                        {"OK"},
                        o_.process.pid()});
    answer_message_box("Vimbrel", "OK", o_.process.pid());
    expect_menu_at(m);
    expect_file(vimbrel_ini_path(), settings);
    expect_file(pommick_ini_path(), desktop);
}

// ---------------------------------------------------------------- Remove menu

// "Tools" is the second of three menus and its icon the first of three on
// the desktop: the last entry and the last icon take their numbers.
TEST_F(ConfigDialog, RemoveMenuRemovesItEverywhereAndBringsPommickBack) {
    for (const bool with_pommick : {false, true}) {
        SCOPED_TRACE(with_pommick ? "Pommick running" : "Pommick not running");
        Menu games, m = two_icons(), work;
        games.name = "Games";
        work.name = "Work";
        ASSERT_TRUE(write_settings({}, {games, m, work}));
        ASSERT_TRUE(write_file(pommick_ini_path(),
                               pommick_text({menu_icon("Tools"), other_icon("Editor", 100),
                                             other_icon("Calc", 200)})));
        Process pommick;
        if (with_pommick) pommick = start_pommick();
        HWND d = open_config(m);
        ASSERT_TRUE(d);
        ASSERT_TRUE(click_button(d, IDC_REMOVE_MENU));
        const MessageBoxInfo box = expect_message_box(
            {"Remove Vimbrel menu?",
             "This action will permanently remove this menu and all the icons it "
             "contains.  It will also require killing and restarting "
             "Pommick.\n\nDo you want to continue?",
             MbIcon::Hand,
             {"Yes", "No"},
             o_.process.pid()});
        ASSERT_TRUE(box.hwnd);
        answer_message_box("Remove Vimbrel menu?", "Yes", o_.process.pid());
        expect_closed();
        EXPECT_EQ(menu_ini_value("Tools", "Icon A"), std::nullopt) << "the section stays";
        EXPECT_EQ(menu_ini_value("Tools", "Expand"), std::nullopt);
        EXPECT_EQ(menu_ini_value("Vimbrel menu list", "NumMenus"), "2");
        EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 1"), "Games");
        EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 2"), "Work");
        EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 3"), std::nullopt);
        EXPECT_EQ(menu_ini_value("Games", "Expand"), "1003") << "another menu";
        EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "2");
        EXPECT_EQ(pommick_ini_value("Icon0", "Caption"), "Calc");
        EXPECT_EQ(pommick_ini_value("Icon1", "Caption"), "Editor");
        EXPECT_EQ(pommick_ini_value("Icon2", "Caption"), std::nullopt);
        if (with_pommick) {
            EXPECT_TRUE(pommick.wait_exit().has_value()) << "Pommick was not closed";
            const DWORD again = restarted_pommick(pommick.pid());
            EXPECT_TRUE(again);
            if (again) end_process(again);
        } else {
            EXPECT_TRUE(pommick_processes().empty()) << "Pommick was started";
        }
    }
}

TEST_F(ConfigDialog, RemoveMenuDeclinedChangesNothing) {
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    const std::string desktop = pommick_text({menu_icon("Tools")});
    ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
    const std::string settings = *read_file(vimbrel_ini_path());
    Process pommick = start_pommick();
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_REMOVE_MENU));
    answer_message_box("Remove Vimbrel menu?", "No", o_.process.pid());
    // The dialog takes the next click as before.
    ASSERT_TRUE(click_button(d, IDC_EXPAND_TOP));
    m.direction = expand_top;
    expect_menu_at(m);
    EXPECT_TRUE(pommick.running());
    EXPECT_TRUE(IsWindowVisible(d));
    expect_file(vimbrel_ini_path(), settings);
    expect_file(pommick_ini_path(), desktop);
}

// While the removal waits for Pommick's end, nothing can end the dialog:
// its buttons are disabled. A second POMMICK.EXE (a test peer that runs
// until a file appears) keeps the wait going after our Pommick has ended.
// When it goes, the removal is finished; when the user stops the wait,
// the buttons come back and nothing has been written.
TEST_F(ConfigDialog, RemoveMenuWaitsWithTheButtonsDisabled) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "the wait stopped" : "Pommick ends");
        Menu m = two_icons();
        ASSERT_TRUE(write_menu(m));
        const std::string desktop = pommick_text({menu_icon("Tools"), other_icon("Editor", 100)});
        ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
        const std::string settings = *read_file(vimbrel_ini_path());
        Process pommick = start_pommick();
        const std::string dir = fresh_dir("slow");
        const std::string flag = dir + "\\end";
        const Peer slow = make_peer(dir, "POMMICK", "waitfile " + flag + " 60000\r\n");
        Process slow_process = start_process(slow.exe(), in_quotes(slow.exe()));
        ASSERT_TRUE(slow_process);
        HWND d = open_config(m);
        ASSERT_TRUE(d);
        ASSERT_TRUE(click_button(d, IDC_REMOVE_MENU));
        answer_message_box("Remove Vimbrel menu?", "Yes", o_.process.pid());
        EXPECT_TRUE(pommick.wait_exit().has_value()) << "Pommick was not closed";
        const int buttons[] = {IDOK,
                               IDC_NEW_ICON,
                               IDC_REMOVE_MENU,
                               IDC_AUTO_POSITION,
                               IDC_PREFERENCES,
                               IDC_CONFIG_ABOUT,
                               IDC_HELP_BUTTON,
                               IDC_EXPAND_RIGHT};
        const auto all_enabled = [&](bool enabled) {
            return std::all_of(std::begin(buttons), std::end(buttons), [&](int id) {
                return (IsWindowEnabled(GetDlgItem(d, id)) != 0) == enabled;
            });
        };
        EXPECT_TRUE(expect_until([&] { return all_enabled(false); },
                                 "the buttons disabled during the wait"));
        expect_file(vimbrel_ini_path(), settings);
        if (stop) {
            expect_message_box({"Vimbrel",
                                pommick_still_running_text,
                                MbIcon::Question,
                                {"OK", "Cancel"},
                                o_.process.pid()});
            answer_message_box("Vimbrel", "Cancel", o_.process.pid());
            EXPECT_TRUE(
                expect_until([&] { return all_enabled(true); }, "the buttons enabled again"));
            expect_file(vimbrel_ini_path(), settings);
            expect_file(pommick_ini_path(), desktop);
            EXPECT_TRUE(o_.process.running());
            ASSERT_TRUE(write_file(flag, "x"));
            EXPECT_TRUE(slow_process.wait_exit().has_value());
            // The dialog goes on as before.
            ASSERT_TRUE(click_button(d, IDOK));
            expect_closed();
        } else {
            ASSERT_TRUE(write_file(flag, "x"));
            expect_closed();
            EXPECT_EQ(menu_ini_value("Tools", "Expand"), std::nullopt);
            EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "1");
            EXPECT_EQ(pommick_ini_value("Icon0", "Caption"), "Editor");
            if (const DWORD again = restarted_pommick(pommick.pid())) end_process(again);
        }
    }
}

// ---------------------------------------------------------------- the template

// Each text of the dialog fits its control: drawn in the dialog's font,
// word-wrapped at the control's width, it needs no more than its height.
// The last line's descent may hang below: the text about removing an icon
// needs three lines in the font Wine gives, and its control can only reach
// the next text (its last line, "menu.", has no descender).
TEST_F(ConfigDialog, EveryTextFitsItsControl) {
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    HDC dc = GetDC(nullptr);
    HFONT font = CreateFontA(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0,
                             0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    int texts = 0;
    for (HWND c : child_windows(d)) {
        const std::string cls = window_class(c);
        const bool is_static = cls == "Static";
        const LONG kind = window_style(c) & BS_TYPEMASK;
        const bool is_radio = cls == "Button" && kind == BS_AUTORADIOBUTTON;
        if (!is_static && !is_radio) continue;
        SCOPED_TRACE(window_title(c));
        const RECT r = window_rect(c);
        // A radio button's text stands right of its circle.
        const int box = is_radio ? GetSystemMetrics(SM_CXMENUCHECK) + 4 : 0;
        RECT need{0, 0, r.right - r.left - box, 0};
        DrawTextA(dc, window_title(c).c_str(), -1, &need,
                  DT_CALCRECT | (is_static ? DT_WORDBREAK : DT_SINGLELINE));
        EXPECT_LE(need.right, r.right - r.left - box);
        EXPECT_LE(need.bottom - metrics.tmDescent, r.bottom - r.top);
        ++texts;
    }
    EXPECT_EQ(texts, 9);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

// ---------------------------------------------------------------- the other dialogs

// Preferences..., About... and New Icon... open their dialogs over this one,
// which waits for them; Cancel or OK brings it back.
TEST_F(ConfigDialog, ItsButtonsOpenTheOtherDialogsOwnedByIt) {
    const struct {
        int button;
        const char* caption;
        int close_with;
    } cases[] = {
        {IDC_PREFERENCES, "Vimbrel Preferences", IDCANCEL},
        {IDC_CONFIG_ABOUT, "About Vimbrel", IDOK},
        {IDC_NEW_ICON, properties_caption, IDCANCEL},
    };
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(click_button(d, c.button));
        HWND other = expect_dialog(c.caption, o_.process.pid());
        ASSERT_TRUE(other);
        EXPECT_EQ(GetWindow(other, GW_OWNER), d);
        EXPECT_FALSE(IsWindowEnabled(d));
        ASSERT_TRUE(click_button(other, c.close_with));
        EXPECT_TRUE(expect_window_gone(other));
        EXPECT_TRUE(expect_until([&] { return IsWindowEnabled(d) != 0; }, "the dialog enabled"));
    }
    expect_menu_at(m);  // a cancelled new icon leaves the menu as it was
    ASSERT_TRUE(click_button(d, IDOK));
    expect_closed();
}

// ---------------------------------------------------------------- help

TEST_F(ConfigDialog, HelpOpensTheMenuConfigurationPage) {
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    Menu m = two_icons();
    ASSERT_TRUE(write_menu(m));
    HWND d = open_config(m);
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    ASSERT_TRUE(viewer.wait_requests(1));
    const HelpRequest& r = viewer.requests()[0];
    EXPECT_EQ(r.from, d);
    EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
    EXPECT_EQ(r.data, 41003u);
    EXPECT_EQ(r.file, program_path("VIMBREL.HLP"));
}

}  // namespace
