// Config mode of a real menu, entered by a click on the Config icon: the
// window moved by its Config icon, icons dragged to new places and off the
// menu, files dropped on it, the drag looks and the way back to normal mode
// by the dialog's Done.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/winlib/dialogs.h"

using namespace e2e;

namespace {

constexpr char dialog_caption[] = "Vimbrel menu configuration";
constexpr char confirmation[] = "Vimbrel confirmation";

std::string upper(std::string s) {
    CharUpperBuffA(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

bool same_rect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; }

// The pointer's shape now; nullptr when it cannot be read.
HCURSOR pointer_shape() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// Colours of the cell looks' two-pixel strip, as the pointer sees them at
// (1, 20) of a cell.
constexpr COLORREF normal_strip = RGB(192, 192, 192);
constexpr COLORREF source_strip = RGB(0, 255, 0);
constexpr COLORREF target_strip = RGB(255, 255, 0);

POINT strip_point(const Menu& m, int k) {
    const RECT r = cell_rect(m, k);
    return {r.left + 1, r.top + 20};
}

// Icons with the letters of `order`, each a program of the prefix.
Menu lettered(const std::string& order, POINT origin = {900, 600}) {
    Menu m;
    m.origin = origin;
    for (char c : order) m.icons.push_back(Icon{"C:\\windows\\notepad.exe", {}, c});
    return m;
}

std::string description_of_pixel(POINT p) {
    const COLORREF c = screen_pixel(p);
    char buf[64];
    wsprintfA(buf, "the pixel at %ld,%ld is %06lX", p.x, p.y, static_cast<unsigned long>(c));
    return buf;
}

class ConfigMode : public WinTest {
protected:
    // The menu opened and its configuration dialog up, entered by a click on
    // the Config icon.
    HWND open_config(const Menu& m) {
        m_ = m;
        o_ = open_menu(m);
        if (!o_.window) return nullptr;
        EXPECT_TRUE(click(cell_centre(m, 0)));
        dialog_ = expect_dialog(dialog_caption, o_.process.pid());
        return dialog_;
    }

    // A real drag with the left button: press at `from`, a few moves on the
    // way, then `at_end` with the button still down, and the release at `to`.
    void drag(POINT from, POINT to, const std::function<void()>& at_end = {}) {
        ASSERT_TRUE(move_to(from));
        ASSERT_TRUE(press());
        for (int i = 1; i <= 3; ++i)
            move_to({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        move_to(to);
        if (at_end) at_end();
        EXPECT_TRUE(release());
    }

    // Done, with Shift held for staying in normal mode.
    void done(bool stay) {
        ASSERT_TRUE(dialog_);
        if (!stay) {
            ASSERT_TRUE(click_button(dialog_, IDOK));
            EXPECT_TRUE(expect_window_gone(dialog_));
            expect_exit_code(o_.process, 0);
            return;
        }
        // Shift stays down until the dialog has gone: the dialog reads it
        // when it handles the click, which may be after the release.
        ASSERT_TRUE(activate(dialog_));
        const POINT at = rect_centre(window_rect(GetDlgItem(dialog_, IDOK)));
        ASSERT_TRUE(move_to(at));
        if (have_x_display()) {
            // Held on the X keyboard, as a person holds it: Wine lets go of
            // a Shift pressed with SendInput when the focus changes (the
            // button takes it on the press), and keeps one held on X.
            XKeyGuard shift("shift", VK_SHIFT);
            ASSERT_TRUE(shift.press());
            EXPECT_TRUE(press());
            EXPECT_TRUE(release());
            EXPECT_TRUE(expect_window_gone(dialog_));
            EXPECT_TRUE(shift.release());
        } else {
            ASSERT_TRUE(press_modifiers(mod_shift));
            EXPECT_TRUE(press());
            ASSERT_TRUE(press_modifiers(mod_shift));
            EXPECT_TRUE(release());
            EXPECT_TRUE(expect_window_gone(dialog_));
            release_modifiers(mod_shift);
        }
        EXPECT_TRUE(IsWindow(o_.window)) << "the menu closed on Done with Shift";
    }

    // A key of the menu "Tools" comes to hold `value` (nullopt: comes to be absent).
    void expect_ini(const std::string& key, const std::optional<std::string>& value,
                    Where where = Where::current()) {
        const auto shown = [](const std::optional<std::string>& v) {
            return v.value_or("(absent)");
        };
        expect_until([&] { return menu_ini_value("Tools", key) == value; },
                     key + " = " + shown(value),
                     [&] { return key + " = " + shown(menu_ini_value("Tools", key)); },
                     default_timeout_ms, where);
    }

    void expect_window_at(const RECT& want, Where where = Where::current()) {
        expect_until([&] { return same_rect(window_rect(o_.window), want); },
                     "the menu window at " + describe(want),
                     [&] { return "the window at " + describe(window_rect(o_.window)); },
                     default_timeout_ms, where);
    }

    void expect_strip(POINT p, COLORREF c, const std::string& what,
                      Where where = Where::current()) {
        expect_until([&] { return screen_pixel(p) == c; }, what,
                     [&] { return description_of_pixel(p); }, default_timeout_ms, where);
    }

    Menu m_;
    OpenMenu o_;
    HWND dialog_ = nullptr;
};

// ---------------------------------------------------------------- moving the menu

// The Config icon dragged so that the window's corner ends at (100, 200):
// the origin is written from the inverse of the placement table.
TEST_F(ConfigMode, MovingTheConfigIconWritesTheOriginOfTheNewPlace) {
    const struct {
        const char* name;
        int direction;
        const char* x;
        const char* y;
    } cases[] = {
        {"Left", expand_left, "240", "220"},
        {"Right", expand_right, "80", "220"},
        {"Top", expand_top, "120", "340"},
        {"Bottom", expand_bottom, "120", "180"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m = lettered("AB");
        m.direction = c.direction;
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(open_config(m));
        const RECT before = window_rect(o_.window);
        const POINT press_at = cell_centre(m, 0);
        const POINT offset{press_at.x - before.left, press_at.y - before.top};
        drag(press_at, {100 + offset.x, 200 + offset.y});
        expect_window_at(
            {100, 200, 100 + before.right - before.left, 200 + before.bottom - before.top});
        expect_ini("OriginY", c.y);
        EXPECT_EQ(menu_ini_value("Tools", "OriginX"), c.x);
        done(false);
    }
}

// The pointer cannot leave the screen: a drag beyond its corner ends at the
// corner, with the Config icon under the pointer and the window past the
// screen's edges while the button is held (it follows the hand). The origin
// written is that of the place dropped; the window is then shown inside the
// screen, where the menu opens from that origin.
TEST_F(ConfigMode, AMoveDroppedPastTheScreenKeepsItsOriginAndShowsTheMenuInside) {
    Menu m = lettered("AB");
    ASSERT_TRUE(write_menu(m));
    ASSERT_TRUE(open_config(m));
    const RECT before = window_rect(o_.window);
    const POINT press_at = cell_centre(m, 0);
    const POINT offset{press_at.x - before.left, press_at.y - before.top};
    drag(press_at, {-300, -300}, [&] {
        expect_window_at({-offset.x, -offset.y, -offset.x + before.right - before.left,
                          -offset.y + before.bottom - before.top});
    });
    expect_window_at({0, 0, 120, 40});
    // Left, two icons: OriginX = X + 140, OriginY = Y + 20.
    expect_ini("OriginY", std::to_string(-offset.y + 20));
    EXPECT_EQ(menu_ini_value("Tools", "OriginX"), std::to_string(-offset.x + 140));
    done(false);
}

// ---------------------------------------------------------------- reordering

TEST_F(ConfigMode, DraggingAnIconOntoAnotherCellReorders) {
    const struct {
        int from, to;
        const char* order;
    } cases[] = {
        {2, 4, "PRSQT"},
        {4, 2, "PSQRT"},
        {3, 0, "RPQST"},  // onto the Config icon: the first icon
        {2, 2, "PQRST"},  // back on its own cell: nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const Menu m = lettered("PQRST");
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(open_config(m));
        drag(cell_centre(m, c.from), cell_centre(m, c.to));
        // The window procedure has answered the release once the source
        // cell shows its normal look again.
        expect_strip(strip_point(m, c.from), normal_strip, "the source cell in its normal look");
        expect_ini("Icon Order", c.order);
        EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "5");
        done(false);
    }
}

// During a drag the source shows the drag-source look and the cell under the
// pointer the drop-target look; beside the menu the target keeps its look.
// The pointer takes the move shape inside the menu and the delete shape
// beside it. Each step of the drag moves on until the window has shown it.
TEST_F(ConfigMode, TheDragShowsItsLooksAndCursors) {
    const Menu m = lettered("PQRST");
    ASSERT_TRUE(write_menu(m));
    ASSERT_TRUE(open_config(m));
    const HCURSOR before = pointer_shape();
    const auto shows = [](POINT p, COLORREF c) { return [=] { return screen_pixel(p) == c; }; };

    // The button is held on the X display when there is one: under load
    // Wine can let go of a button held through SendInput while the pointer
    // is beside the menu, and the drag then ends in a removal.
    const bool x_button = have_x_display();
    XButtonGuard x;
    if (x_button) {
        ASSERT_TRUE(x_move(cell_centre(m, 2)));
        ASSERT_TRUE(x.press());
        ASSERT_TRUE(wait_until([] { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }));
    } else {
        ASSERT_TRUE(move_to(cell_centre(m, 2)));
        ASSERT_TRUE(press());
    }
    expect_strip(strip_point(m, 2), source_strip, "cell 2 in the drag-source look");
    move_until_seen(cell_centre(m, 3), shows(strip_point(m, 3), target_strip));
    move_until_seen(cell_centre(m, 4), [&] {
        return shows(strip_point(m, 4), target_strip)() && pointer_shape() != before;
    });
    expect_strip(strip_point(m, 4), target_strip, "cell 4 in the drop-target look");
    expect_strip(strip_point(m, 3), normal_strip, "cell 3 no longer a target");
    expect_strip(strip_point(m, 2), source_strip, "cell 2 still the source");
    HCURSOR inside = nullptr;
    expect_until(
        [&] {
            inside = pointer_shape();
            return inside != before;
        },
        "the move shape inside the menu");

    const POINT beside{cell_centre(m, 4).x, cell_centre(m, 4).y - 200};
    HCURSOR outside = nullptr;
    const auto delete_shape = [&] {
        outside = pointer_shape();
        return outside != inside && outside != before;
    };
    move_until_seen(beside, delete_shape);
    expect_until(delete_shape, "the delete shape beside the menu", [&] {
        char buf[96];
        wsprintfA(buf, "the shape %p (before the drag %p, inside %p)", static_cast<void*>(outside),
                  static_cast<void*>(before), static_cast<void*>(inside));
        return std::string(buf);
    });
    expect_strip(strip_point(m, 4), target_strip, "cell 4 keeps its look beside the menu");

    // Back in and released on the source: everything as it was.
    move_until_seen(cell_centre(m, 2), [&] {
        return shows(strip_point(m, 4), normal_strip)() && pointer_shape() == inside;
    });
    expect_strip(strip_point(m, 4), normal_strip, "cell 4 normal again");
    if (x_button) {
        EXPECT_TRUE(x_move(cell_centre(m, 2)));
        EXPECT_TRUE(x.release());
    } else {
        EXPECT_TRUE(release());
    }
    expect_strip(strip_point(m, 2), normal_strip, "cell 2 normal again");
    expect_until([&] { return pointer_shape() == before; }, "the pointer shape of before the drag");
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "PQRST");
    done(false);
}

// ---------------------------------------------------------------- removing

TEST_F(ConfigMode, AnIconDraggedOffTheMenuIsRemovedAfterTheConfirmation) {
    const struct {
        const char* name;
        const char* confirm_remove;
        const char* answer;  // nullptr: no question
        bool removed;
    } cases[] = {
        {"confirmed", "1", "OK", true},
        {"declined", "1", "Cancel", false},
        {"not asked", "0", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m = lettered("ABC");
        m.icons[1].keys = {{"Description", "Bee"}, {"Arguments", "-b"}, {"RunMin", "1"}};
        m.preferences = {{"ConfirmRemove", c.confirm_remove}};
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(open_config(m));
        const RECT before = window_rect(o_.window);
        drag(cell_centre(m, 2), {200, 900});
        if (c.answer) {
            expect_message_box({confirmation,
                                "Is it OK to remove this icon from your menu?",
                                MbIcon::Question,
                                {"OK", "Cancel"},
                                o_.process.pid()});
            answer_message_box(confirmation, c.answer, o_.process.pid());
        }
        if (c.removed) {
            // Left: the window loses the cell away from the origin.
            expect_window_at({before.left + 40, before.top, before.right, before.bottom});
            expect_ini("NumIcons", "2");
            EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "AC");
            for (const char* key :
                 {"Icon B", "Icon B Description", "Icon B Arguments", "Icon B RunMin"})
                EXPECT_EQ(menu_ini_value("Tools", key), std::nullopt) << key;
            EXPECT_EQ(menu_ini_value("Tools", "Icon C"), "C:\\windows\\notepad.exe");
        } else {
            expect_strip(strip_point(m, 2), normal_strip, "cell 2 normal again");
            EXPECT_TRUE(same_rect(window_rect(o_.window), before));
            EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABC");
            EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "3");
            EXPECT_EQ(menu_ini_value("Tools", "Icon B Description"), "Bee");
        }
        done(false);
    }
}

// ---------------------------------------------------------------- drops

TEST_F(ConfigMode, FilesDroppedOnAnIconGoInAtItsPlaceInReverseOrder) {
    Menu m = lettered("AB");
    m.preferences = {{"ConfirmAddIcon", "1"}};
    ASSERT_TRUE(write_menu(m));
    ASSERT_TRUE(open_config(m));
    const RECT before = window_rect(o_.window);
    ASSERT_TRUE(drop_files(
        o_.window, cell_client_centre(m, 1),
        {"C:\\windows\\notepad.exe", "C:\\windows\\regedit.exe", "C:\\windows\\winhlp32.exe"}));
    expect_message_box({confirmation,
                        "Is it OK to add icons to your menu?",
                        MbIcon::Question,
                        {"OK", "Cancel"},
                        o_.process.pid()});
    answer_message_box(confirmation, "OK", o_.process.pid());
    expect_ini("NumIcons", "5");
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "AEDCB");
    EXPECT_EQ(menu_ini_value("Tools", "Icon C"), "C:\\windows\\notepad.exe");
    EXPECT_EQ(menu_ini_value("Tools", "Icon E"), "C:\\windows\\winhlp32.exe");
    // Programs with icons of their own: nothing more of their records.
    EXPECT_EQ(menu_ini_value("Tools", "Icon C IconFile"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon C AcceptsDropped"), std::nullopt);
    expect_window_at({before.left - 120, before.top, before.right, before.bottom});
    done(false);
}

// Under Wine, files dragged from a file manager of the X desktop arrive as
// the platform's drop, offered to the menu's own X window or, as a file
// manager offers them, to the virtual desktop's: they become icons at the
// cell they were let go on, once.
class ConfigModeXDrag : public ConfigMode, public ::testing::WithParamInterface<XDragTarget> {};

TEST_P(ConfigModeXDrag, FilesDraggedFromTheXDesktopBecomeIcons) {
    Menu m = lettered("AB");
    m.preferences = {{"ConfirmAddIcon", "0"}};
    ASSERT_TRUE(write_menu(m));
    ASSERT_TRUE(open_config(m));
    EXPECT_TRUE(has_drop_target(o_.window)) << "config mode began without a drop target";
    const XDragOutcome out = x_drag_files(
        cell_centre(m, 1), {"C:\\windows\\regedit.exe", "C:\\windows\\winhlp32.exe"}, GetParam());
    EXPECT_EQ(out.result, XDrop::Dropped) << out.report;
    expect_ini("NumIcons", "4");
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ADCB");
    // Wine names the files as the prefix's folders spell them.
    EXPECT_EQ(upper(menu_ini_value("Tools", "Icon C").value_or("")), "C:\\WINDOWS\\REGEDIT.EXE");
    EXPECT_EQ(upper(menu_ini_value("Tools", "Icon D").value_or("")), "C:\\WINDOWS\\WINHLP32.EXE");
    // A second road for the same drop would add its files after the first,
    // before the click on Done (input comes off the queue after posted
    // messages), which ends the menu.
    done(false);
    EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "4");
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ADCB");
}

INSTANTIATE_TEST_SUITE_P(Drags, ConfigModeXDrag, ::testing::ValuesIn(x_drag_targets),
                         [](const auto& info) { return x_drag_target_name(info.param); });

TEST_F(ConfigMode, DropsThatAddLessOrNothing) {
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> thirty;
    for (int i = 0; i < 30; ++i) thirty.push_back("C:\\windows\\notepad.exe");
    const std::string long_path = "C:\\" + std::string(290, 'L') + "\\A.EXE";
    // Thirty such paths with one that fits among them: one box for the drop.
    std::vector<std::string> long_thirty(30, long_path);
    long_thirty.insert(long_thirty.begin() + 15, "C:\\windows\\notepad.exe");
    const struct {
        const char* name;
        std::string order;
        std::vector<std::string> paths;
        const char* caption;  // the box shown, if any
        const char* text;
        MbIcon icon;
        std::string order_after;
    } cases[] = {
        {"declined", "AB", {"C:\\windows\\notepad.exe"}, nullptr, nullptr, MbIcon::None, "AB"},
        {"a full menu",
         all,
         {"C:\\windows\\notepad.exe"},
         "Vimbrel error",
         "This menu is now full.  No more icons can be added to it.",
         MbIcon::Exclamation,
         all},
        {"30 files, room for 2", all.substr(0, 24), thirty, "Vimbrel error",
         "This menu is now full.  No more icons can be added to it.", MbIcon::Exclamation,
         all.substr(0, 24) + "ZY"},
        {"a path of 300 characters",
         "AB",
         {long_path},
         "Vimbrel cannot add file to menu",
         "A file name has more than 254 characters.  That file cannot be added to the menu.",
         MbIcon::Exclamation,
         "AB"},
        {"thirty paths of 300 characters and one that fits", "AB", long_thirty,
         "Vimbrel cannot add file to menu",
         "30 file names have more than 254 characters.  Those files cannot be added to the menu.",
         MbIcon::Exclamation, "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Left from near the right edge: 26 icons fit on the screen.
        Menu m = lettered(c.order, {1200, 600});
        m.preferences = {{"ConfirmAddIcon", "1"}};
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(open_config(m));
        const int n = icon_count(m);
        ASSERT_TRUE(drop_files(o_.window, cell_client_centre(m, n), c.paths));
        answer_message_box(confirmation, c.caption ? "OK" : "Cancel", o_.process.pid());
        if (c.caption) {
            const MessageBoxInfo box =
                expect_message_box({c.caption, c.text, c.icon, {"OK"}, o_.process.pid()});
            ASSERT_TRUE(box.hwnd);
            EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), o_.window) << "not owned by the menu";
            answer_message_box(c.caption, "OK", o_.process.pid());
        }
        expect_until([&] { return menu_ini_value("Tools", "Icon Order") == c.order_after; },
                     "Icon Order = " + c.order_after);
        // The count is written after the menu-full message has been answered.
        expect_ini("NumIcons", std::to_string(c.order_after.size()));
        for (const char* caption : {"Vimbrel error", "Vimbrel cannot add file to menu"})
            EXPECT_FALSE(find_message_box(caption, o_.process.pid())) << "a second message";
        done(false);
    }
}

// A document shows the icon of its application, or the menu program's
// document icon when it has none, and takes no dropped files.
TEST_F(ConfigMode, ADroppedDocumentGetsTheIconOfItsApplication) {
    Menu m = lettered("AB");
    m.preferences = {{"ConfirmAddIcon", "0"}};
    ASSERT_TRUE(write_menu(m));
    ASSERT_TRUE(open_config(m));
    ASSERT_TRUE(drop_files(o_.window, cell_client_centre(m, 2), {"C:\\NOWHERE\\NOTE.ZZQ"}));
    expect_ini("NumIcons", "3");
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABC");
    EXPECT_EQ(menu_ini_value("Tools", "Icon C"), "C:\\NOWHERE\\NOTE.ZZQ");
    EXPECT_EQ(upper(menu_ini_value("Tools", "Icon C IconFile").value_or("")),
              upper(program_path("VIMBREL.EXE")));
    EXPECT_EQ(menu_ini_value("Tools", "Icon C IconIndex"), "3");
    EXPECT_EQ(menu_ini_value("Tools", "Icon C AcceptsDropped"), "0");
    done(false);
}

// Every menu takes drops in config mode; back in normal mode only the sticky
// one does.
TEST_F(ConfigMode, DropsAreTakenInConfigModeAndAfterItOnlyBySticky) {
    for (const bool sticky : {false, true}) {
        SCOPED_TRACE(sticky ? "sticky" : "not sticky");
        Menu m = lettered("AB");
        m.preferences = {{"ConfirmAddIcon", "0"}, {"StickyMenus", sticky ? "1" : "0"}};
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(open_config(m));
        EXPECT_TRUE(window_ex_style(o_.window) & WS_EX_ACCEPTFILES);
        EXPECT_TRUE(has_drop_target(o_.window));
        ASSERT_TRUE(drop_files(o_.window, cell_client_centre(m, 2), {"C:\\windows\\notepad.exe"}));
        expect_ini("NumIcons", "3");
        done(true);
        // The window leaves config mode once the dialog has gone.
        expect_until(
            [&] {
                return ((window_ex_style(o_.window) & WS_EX_ACCEPTFILES) != 0) == sticky &&
                       has_drop_target(o_.window) == sticky;
            },
            sticky ? "the menu still taking drops" : "the menu taking no drops");
        EXPECT_EQ(drop_files(o_.window, {20, 20}, {"C:\\windows\\notepad.exe"}, 3000), sticky);
        // Normal mode again: a click beside a non-sticky menu closes it, as
        // its capture and hook are back; a sticky one stays until Escape.
        if (!sticky) {
            ASSERT_TRUE(click({200, 900}));
        } else {
            ASSERT_TRUE(activate(o_.window));
            ASSERT_TRUE(key(VK_ESCAPE));
        }
        expect_exit_code(o_.process, 0);
        EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "3")
            << "the drop in normal mode added an icon";
    }
}

// ---------------------------------------------------------------- another program's writes

// While the dialog is up, another program (the test) writes into the
// settings file: a key of another menu, a new icon with its letter and the
// count, a changed description. A change made in config mode afterwards
// keeps all of it, beside its own; so does Done after the program's second
// round of writes.
TEST_F(ConfigMode, AChangeInConfigModeKeepsWhatAnotherProgramWroteMeanwhile) {
    enum class Change { MoveIcon, MoveMenu, Drop, RemoveIcon };
    const struct {
        const char* name;
        Change change;
        std::string order;  // afterwards
        std::string count;
    } cases[] = {
        {"an icon dragged onto another cell", Change::MoveIcon, "PRSQTZ", "6"},
        {"the menu moved by its Config icon", Change::MoveMenu, "PQRSTZ", "6"},
        {"a file dropped at the end", Change::Drop, "PQRSTAZ", "7"},
        {"an icon dragged off the menu", Change::RemoveIcon, "PRSTZ", "5"},
    };
    // What the other program writes, section by section.
    const std::vector<std::array<std::string, 3>> theirs = {
        {"Games", "Icon A Description", "Written meanwhile"},
        {"Tools", "Icon Z", "C:\\windows\\regedit.exe"},
        {"Tools", "Icon Z Description", "Zed"},
        {"Tools", "Icon Order", "PQRSTZ"},
        {"Tools", "NumIcons", "6"},
        {"Tools", "Icon S Description", "Changed meanwhile"},
    };
    // And after the change, before Done.
    const std::vector<std::array<std::string, 3>> then = {
        {"Games", "Icon A Arguments", "-again"},
        {"Tools", "Icon T Description", "Written after the change"},
    };
    const auto write_theirs = [](const std::vector<std::array<std::string, 3>>& keys) {
        for (const auto& [section, key, value] : keys)
            if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(),
                                            vimbrel_ini_path().c_str()))
                return false;
        return true;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Menu m = lettered("PQRST");
        m.preferences = {{"ConfirmAddIcon", "0"}, {"ConfirmRemove", "0"}};
        Menu games = lettered("A", {300, 300});
        games.name = "Games";
        ASSERT_TRUE(write_settings(m.preferences, {m, games}));
        ASSERT_TRUE(open_config(m));
        ASSERT_TRUE(write_theirs(theirs));
        switch (c.change) {
        case Change::MoveIcon:
            drag(cell_centre(m, 2), cell_centre(m, 4));
            break;
        case Change::MoveMenu: {
            const POINT from = cell_centre(m, 0);
            drag(from, {from.x, from.y + 100});
            expect_ini("OriginY", "700");
            EXPECT_EQ(menu_ini_value("Tools", "OriginX"), "900");
            break;
        }
        case Change::Drop:
            ASSERT_TRUE(
                drop_files(o_.window, cell_client_centre(m, 5), {"C:\\windows\\notepad.exe"}));
            expect_ini("Icon A", "C:\\windows\\notepad.exe");
            break;
        case Change::RemoveIcon:
            drag(cell_centre(m, 2), {200, 900});
            expect_ini("Icon Q", std::nullopt);
            break;
        }
        expect_ini("Icon Order", c.order);
        expect_ini("NumIcons", c.count);
        const auto expect_theirs = [&](const std::vector<std::array<std::string, 3>>& keys) {
            for (const auto& [section, key, value] : keys)
                if (key != "Icon Order" && key != "NumIcons") {
                    EXPECT_EQ(menu_ini_value(section, key), value) << key;
                }
        };
        expect_theirs(theirs);
        ASSERT_TRUE(write_theirs(then));
        done(false);
        SCOPED_TRACE("after Done");
        // Done writes "Expand" too.
        EXPECT_EQ(menu_ini_value("Tools", "Expand"), "1003");
        EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), c.order);
        EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), c.count);
        expect_theirs(theirs);
        expect_theirs(then);
    }
}

// ---------------------------------------------------------------- closing

// A close request in config mode destroys the window at once, under the
// running dialog, which goes with it; the program ends normally.
TEST_F(ConfigMode, AClosedWindowEndsConfigModeAndTheProgram) {
    const struct {
        const char* name;
        bool right_press;  // on the Config icon; else WM_CLOSE from another program
    } cases[] = {{"right press on the Config icon", true}, {"WM_CLOSE", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Menu m = lettered("AB");
        ASSERT_TRUE(write_menu(m));
        ASSERT_TRUE(open_config(m));
        if (c.right_press)
            ASSERT_TRUE(click(cell_centre(m, 0), Button::Right));
        else
            ASSERT_TRUE(PostMessageA(o_.window, WM_CLOSE, 0, 0));
        EXPECT_TRUE(expect_window_gone(o_.window));
        EXPECT_TRUE(expect_window_gone(dialog_));
        expect_exit_code(o_.process, 0);
    }
}

// ---------------------------------------------------------------- icon borders off

// Entering config mode shows the cell backgrounds at once; back in normal
// mode after a move, the window shows what lies below it at its new place.
TEST_F(ConfigMode, WithoutIconBordersConfigModeShowsTheBackgroundsAndAMoveKeepsTheBackdrop) {
    Menu m = lettered("AB", {900, 600});
    m.preferences = {{"IconBorders", "0"}};
    ASSERT_TRUE(write_menu(m));
    o_ = open_menu(m);
    ASSERT_TRUE(o_.window);
    m_ = m;
    const POINT strip = strip_point(m, 1);
    const COLORREF below_before = screen_pixel(strip);
    ASSERT_NE(below_before, normal_strip) << "the desktop has the strip's colour";
    ASSERT_TRUE(click(cell_centre(m, 0)));
    dialog_ = expect_dialog(dialog_caption, o_.process.pid());
    ASSERT_TRUE(dialog_);
    expect_strip(strip, normal_strip, "cell 1 with its background");

    // The new place: 100 pixels down, clear of the dialog.
    const RECT before = window_rect(o_.window);
    const POINT to{cell_centre(m, 0).x, cell_centre(m, 0).y + 100};
    const POINT new_strip{strip.x, strip.y + 100};
    const COLORREF below_new = screen_pixel(new_strip);
    drag(cell_centre(m, 0), to);
    expect_window_at({before.left, before.top + 100, before.right, before.bottom + 100});
    expect_ini("OriginY", "700");
    done(true);
    expect_strip(new_strip, below_new, "what lies below at the new place, around the icon");
    // And the old place shows the desktop again.
    expect_strip(strip, below_before, "the desktop where the menu stood");
    ASSERT_TRUE(activate(o_.window));
    ASSERT_TRUE(key(VK_ESCAPE));
    expect_exit_code(o_.process, 0);
}

}  // namespace
