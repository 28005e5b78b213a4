// Our Pommick, driven as a user and as the menu program drive it: icons
// where POMMICK.INI puts them, presses and drops that start their programs,
// drags that move them, and the commands of its settings window.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/core/icon_fixtures.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

// The icons' image colour: the same as COLORREF and as 0x00RRGGBB.
constexpr COLORREF image_colour = 0x00CC00;
// The side of the icon image in pixels, matching the 32 by 32 image that SetUp writes. Half of it
// leads from the centre given by XPos and YPos to the image's edge: XPos 300 puts the left edge at
// 300 - 16 = 284.
constexpr int icon_size = 32;

// A command as the menu program sends it: the control's handle in lParam.
void command(HWND settings, int id) {
    // SendMessage returns after the window procedure has handled the command, even in another
    // process. The tests rely on this when they read POMMICK.INI or the window's state on the very
    // next line, without waiting.
    SendMessageA(settings, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(settings, id)));
}

std::vector<HWND> icon_windows(DWORD pid) {
    // Filtering by class keeps Pommick's main and settings windows, which belong to the same
    // process, out of the icon count.
    std::vector<HWND> out;
    for (HWND w : top_level_windows(pid))
        if (window_class(w) == pommick_icon_class) out.push_back(w);
    return out;
}

// The rectangle of the image colour within the window, as shown.
std::optional<RECT> image_rect(HWND icon) {
    // The window's screen position is kept because pixel (0, 0) of the shot is the window's top
    // left corner; adding w.left and w.top below turns shot coordinates back into screen
    // coordinates.
    const RECT w = window_rect(icon);
    const Image shot = capture_screen(w);
    if (shot.empty()) return std::nullopt;
    // The rectangle starts inside out, so the first matching pixel sets all four edges. If no
    // pixel matches, left is still INT_MAX, which the check after the loops takes as no image.
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == image_colour) {
                r.left = std::min<LONG>(r.left, w.left + x);
                r.top = std::min<LONG>(r.top, w.top + y);
                // The right and bottom edges lie one past the last matching pixel, as is usual for
                // a RECT. Columns 284 to 315 give left 284 and right 316, so right - left is the
                // width, 32.
                r.right = std::max<LONG>(r.right, w.left + x + 1);
                r.bottom = std::max<LONG>(r.bottom, w.top + y + 1);
            }
    if (r.left == INT_MAX) return std::nullopt;
    return r;
}

// Tells whether a caption is shown by looking for a single pure white pixel under the image. It
// reads the screen, not Pommick's settings, so the desktop behind the icon must not be white
// there.
bool shows_white_below_image(HWND icon) {
    const RECT w = window_rect(icon);
    const Image shot = capture_screen(w);
    // The search starts at row 36 of the window: the 32 rows of the image and 4 more for the space
    // around it, so that white near the image is not taken for a caption.
    for (int y = icon_size + 4; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (shot.at(x, y) == RGB(255, 255, 255)) return true;
    return false;
}

// The fixture gives each test a fresh folder and an icon file in one known colour. A test writes
// POMMICK.INI first, then calls start() with the number of icons it expects, and finds their
// windows through icon(); the file must come first because the icons are counted as soon as
// Pommick is up.
class Pommick : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        dir_ = fresh_dir("pommick");
        icon_file_ = dir_ + "\\green.ico";
        // The colour has to equal image_colour, since image_rect compares pixels exactly.
        const iconfix::Bytes b = iconfix::icon_file({{32, 32, 4, iconfix::solid_image(0x00CC00)}});
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // icon file.
        ASSERT_TRUE(write_file(icon_file_, std::string(b.begin(), b.end())));
    }

    // Starts Pommick, waits until it runs its message loop and checks that
    // it shows `icons` icons.
    Process start(std::size_t icons) {
        // The checks in this function are EXPECT and not ASSERT because the fatal kind needs a
        // function that returns void. After a failure it still returns the process, and the
        // caller's own checks decide whether to go on.
        Process p = start_program("POMMICK.EXE");
        EXPECT_TRUE(p) << "POMMICK.EXE did not start: " << p.start_error();
        EXPECT_TRUE(expect_until(
            [&] {
                // Both windows are awaited: the main one is asked for an answer below, and the
                // settings one is what the tests send their commands to.
                return !windows_of_class(p.pid(), pommick_main_class).empty() &&
                       pommick_settings_window(p.pid());
            },
            "Pommick's main and settings windows", [&] { return describe_process(p.pid()); }));
        // An answer from the main window comes from the message loop, which
        // runs once every icon is made.
        const std::vector<HWND> main = windows_of_class(p.pid(), pommick_main_class);
        DWORD_PTR answer = 0;
        // WM_NULL does nothing, so the reply shows just that the thread handles messages. The test
        // for an empty list guards main[0] when the wait above has failed, and the timeout keeps a
        // hung Pommick from hanging the test.
        EXPECT_TRUE(!main.empty() && SendMessageTimeoutA(main[0], WM_NULL, 0, 0, SMTO_NORMAL,
                                                         default_timeout_ms, &answer));
        // The count is taken once, without polling, which is sound only after the answer above;
        // before it, some icons might still be missing.
        EXPECT_EQ(icon_windows(p.pid()).size(), icons) << "icons on the desktop";
        return p;
    }

    // Looks for the icon by its window title within this process. The title carries the caption
    // even when ShowCaption is 0, so icons with a hidden caption are found too.
    HWND icon(const Process& p, const std::string& caption) {
        return expect_window(pommick_icon_class, caption, p.pid());
    }

    std::string dir_;
    std::string icon_file_;
};

TEST_F(Pommick, IconsStandWhereTheFileSaysWithTheirImagesAndCaptions) {
    // Alpha leaves out IconIndex and Beta gives it as 0; both must show the same image. The
    // captions differ in ShowCaption, so the loop below checks one shown and one hidden.
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text({{{"Caption", "Alpha"},
                                                              {"IconFrom", icon_file_},
                                                              {"XPos", "300"},
                                                              {"YPos", "200"},
                                                              {"ShowCaption", "1"}},
                                                             {{"Caption", "Beta"},
                                                              {"IconFrom", icon_file_},
                                                              {"IconIndex", "0"},
                                                              {"XPos", "500"},
                                                              {"YPos", "420"},
                                                              {"ShowCaption", "0"}}})));
    Process p = start(2);
    struct Want {
        const char* caption;
        POINT centre;
        bool caption_shown;
    };
    for (const Want& w : {Want{"Alpha", {300, 200}, true}, Want{"Beta", {500, 420}, false}}) {
        SCOPED_TRACE(w.caption);
        HWND h = icon(p, w.caption);
        ASSERT_TRUE(h);
        std::optional<RECT> r;
        // The window can exist before it is painted, so the image is polled for. The lambda stores
        // the rectangle in r, and the checks below use the one that ended the wait.
        EXPECT_TRUE(expect_until([&] { return (r = image_rect(h)).has_value(); },
                                 "the icon's image on the screen"));
        // Going on to the next icon, rather than ending the test, lets Beta be checked even when
        // Alpha shows no image.
        if (!r) continue;
        // XPos and YPos name the centre of the image, not the corner of the window: Alpha at (300,
        // 200) has its image at (284, 184), Beta at (500, 420) at (484, 404).
        EXPECT_EQ(r->left, w.centre.x - icon_size / 2);
        EXPECT_EQ(r->top, w.centre.y - icon_size / 2);
        EXPECT_EQ(r->right - r->left, icon_size);
        EXPECT_EQ(r->bottom - r->top, icon_size);
        EXPECT_EQ(shows_white_below_image(h), w.caption_shown);
    }
}

struct PressCase {
    const char* what;
    PommickKeys keys;  // besides Executable, XPos, YPos
    bool hold;         // the program starts while the button is still down
    // What must follow the quoted program name, with its leading blank. In "%s \"Tools\"" the
    // placeholder becomes nothing on a plain press, so the separating blank and the one after %s
    // leave two blanks. The capital %S is no placeholder and stays as written.
    std::string arguments;
    // When false, the program is expected to start in dir_, the folder its peer was made in.
    bool directory_given;
    int show;
};

TEST_F(Pommick, PressStartsTheProgramWithItsCommandLineDirectoryAndShowCommand) {
    const std::string work = fresh_dir("work");
    const std::vector<PressCase> cases = {
        {"locked menu icon: starts on the press",
         {{"Arguments", "%s \"Tools\""}, {"Locked", "1"}, {"Directory", work}},
         true,
         "  \"Tools\"",
         true,
         SW_SHOWNORMAL},
        {"not locked, iconized: starts on the release",
         {{"Arguments", "-x %S"}, {"Iconized", "1"}},
         false,
         " -x %S",
         false,
         SW_SHOWMINNOACTIVE},
    };
    // Both vectors run parallel to cases: index i picks the case, its peer, the caption "P" + i
    // and the place 200 + 150 * i, so the icons stand at 200 and 350 and do not overlap. The
    // second loop works out the same place again for the mouse, so the two formulas must agree.
    std::vector<PommickKeys> icons;
    std::vector<Peer> peers;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        peers.push_back(make_peer(dir_, "peer" + std::to_string(i)));
        PommickKeys k = {{"Caption", "P" + std::to_string(i)},
                         {"Executable", peers[i].exe()},
                         {"XPos", std::to_string(200 + 150 * static_cast<int>(i))},
                         {"YPos", "300"}};
        k.insert(k.end(), cases[i].keys.begin(), cases[i].keys.end());
        icons.push_back(k);
    }
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text(icons)));
    Process p = start(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PressCase& c = cases[i];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(icon(p, "P" + std::to_string(i)));
        const POINT centre{200 + 150 * static_cast<LONG>(i), 300};
        if (c.hold) {
            // The wait has to end before the button is released. Releasing first would let an icon
            // that starts on the release pass as one that starts on the press.
            ASSERT_TRUE(hold_button(centre));
            EXPECT_TRUE(expect_until([&] { return record_value(peers[i], "show=").has_value(); },
                                     "the program started while the button is held"));
            release();
        } else {
            ASSERT_TRUE(click(centre));
            // The wait is for show=, and cmdline= and cwd= are then read without waiting, so the
            // peer's record must hold them by the time show= can be read.
            EXPECT_TRUE(expect_until([&] { return record_value(peers[i], "show=").has_value(); },
                                     "the program started"));
        }
        // record_value gives an optional, and comparing it directly makes a missing line a plain
        // failed check instead of an access to an empty value.
        EXPECT_EQ(record_value(peers[i], "cmdline="), in_quotes(peers[i].exe()) + c.arguments);
        EXPECT_EQ(record_value(peers[i], "cwd="), c.directory_given ? work : dir_);
        EXPECT_EQ(record_value(peers[i], "show="), std::to_string(c.show));
    }
}

TEST_F(Pommick, DroppedFilesTakeThePlaceOfThePlaceholder) {
    Peer peer = make_peer(dir_, "dropped");
    const std::string a = dir_ + "\\a.txt", b = dir_ + "\\two words.txt";
    ASSERT_TRUE(write_file(a, "a"));
    ASSERT_TRUE(write_file(b, "b"));
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text({{{"Caption", "Takes"},
                                                              {"Executable", peer.exe()},
                                                              {"Arguments", "%s \"Tools\""},
                                                              {"AcceptFiles", "1"},
                                                              {"Locked", "1"},
                                                              {"XPos", "300"},
                                                              {"YPos", "300"}},
                                                             {{"Caption", "Refuses"},
                                                              {"Executable", peer.exe()},
                                                              {"AcceptFiles", "0"},
                                                              {"XPos", "500"},
                                                              {"YPos", "300"}}})));
    Process p = start(2);
    HWND refuses = icon(p, "Refuses");
    // Both icons name the same peer, so the refused drop goes first: if it started the program,
    // the record would be there before the second drop, with the wrong files in it.
    EXPECT_FALSE(drop_files(refuses, {18, 18}, {a}, 2000))
        << "an icon without AcceptFiles took a drop";
    HWND takes = icon(p, "Takes");
    ASSERT_TRUE(drop_files(takes, {18, 18}, {a, b}));
    // This must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(expect_until([&] { return record_value(peer, "cmdline=").has_value(); },
                             "the program started by the drop"));
    const std::string line = *record_value(peer, "cmdline=");
    // The first file has no blank in its name and must appear exactly as dropped. That also
    // requires dir_ to be free of blanks, or this name would be shortened as well.
    const std::string head = in_quotes(peer.exe()) + " " + a + " ";
    ASSERT_EQ(line.substr(0, head.size()), head) << line;
    // A name with a blank goes in its short form, so that it stays one name.
    const std::string rest = line.substr(head.size());
    // The tail " \"Tools\"" is 8 characters: a blank, two quotes and five letters. A shorter rest
    // would make the unsigned rest.size() - 8 wrap around, so the test stops here.
    ASSERT_GE(rest.size(), 8u);
    EXPECT_EQ(rest.substr(rest.size() - 8), " \"Tools\"") << line;
    const std::string second = rest.substr(0, rest.size() - 8);
    EXPECT_EQ(second.find(' '), std::string::npos) << line;
    char full[MAX_PATH] = "";
    // The short form depends on the file system, so it is not compared with a fixed text but
    // expanded again and matched with the dropped path, ignoring case as Windows file names do. A
    // name that cannot be expanded leaves full empty and fails the check.
    GetLongPathNameA(second.c_str(), full, MAX_PATH);
    EXPECT_STRCASEEQ(full, b.c_str());
}

TEST_F(Pommick, DragMovesAnUnlockedIconAndSaveWritesItBeforeReturning) {
    // Two peers keep the starts apart: the first must leave no record, as a drag is not a click,
    // while the second must leave one when the locked icon is pressed.
    Peer peer = make_peer(dir_, "dragged");
    Peer locked = make_peer(dir_, "locked");
    ASSERT_TRUE(write_file(pommick_ini_path(), pommick_text({{{"Caption", "Loose"},
                                                              {"Executable", peer.exe()},
                                                              {"XPos", "300"},
                                                              {"YPos", "300"},
                                                              {"Wobble", "Pommick's own"}},
                                                             {{"Caption", "Fixed"},
                                                              {"Executable", locked.exe()},
                                                              {"Locked", "1"},
                                                              {"XPos", "600"},
                                                              {"YPos", "300"},
                                                              {"Strange Key", "kept too"}}})));
    Process p = start(2);
    HWND loose = icon(p, "Loose");
    ASSERT_TRUE(loose);
    const RECT before = window_rect(loose);
    ASSERT_TRUE(drag_icon_by_hand(loose, p.thread_id()));
    EXPECT_EQ(window_rect(loose).top, before.top + 80);

    HWND settings = pommick_settings_window(p.pid());
    ASSERT_TRUE(settings);
    command(settings, pommick_save_settings);
    // The drag moves the icon by 120 across and 80 down, so its centre goes from (300, 300) to
    // (420, 380). Save must write that centre and keep keys that have nothing to do with the
    // place, such as Wobble.
    EXPECT_EQ(pommick_ini_value("Icon0", "XPos"), "420");
    EXPECT_EQ(pommick_ini_value("Icon0", "YPos"), "380");
    EXPECT_EQ(pommick_ini_value("Icon0", "Wobble"), "Pommick's own");
    EXPECT_EQ(pommick_ini_value("Icon1", "Strange Key"), "kept too");
    EXPECT_EQ(pommick_ini_value("Icon1", "XPos"), "600");
    EXPECT_FALSE(record_value(peer, "cmdline=").has_value()) << "the drag started the program";
    EXPECT_FALSE(IsWindowVisible(settings)) << "the save showed the settings window";

    // A locked icon starts on the press and stays where it is.
    HWND fixed = icon(p, "Fixed");
    ASSERT_TRUE(fixed);
    const RECT fixed_before = window_rect(fixed);
    ASSERT_TRUE(hold_button({600, 300}));
    // Waiting for the start before moving makes sure that the press has been handled, so that the
    // move really is one with the button down on a locked icon.
    ASSERT_TRUE(expect_until([&] { return record_value(locked, "cmdline=").has_value(); },
                             "the locked icon's program started on the press"));
    ASSERT_TRUE(move_to({680, 360}));
    release();
    // The second save shows that the stored place did not follow the mouse either; an icon that
    // had moved along would be written at (680, 360) instead of (600, 300).
    command(settings, pommick_save_settings);
    EXPECT_EQ(window_rect(fixed).left, fixed_before.left);
    EXPECT_EQ(pommick_ini_value("Icon1", "XPos"), "600");
    EXPECT_EQ(pommick_ini_value("Icon1", "YPos"), "300");
}

TEST_F(Pommick, CloseHidesTheSettingsWindowAndExitEndsPommick) {
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           pommick_text({{{"Caption", "One"}, {"XPos", "300"}, {"YPos", "300"}}})));
    Process p = start(1);
    // The first start leaves the settings window hidden. A second start brings up the one of the
    // running Pommick and ends with 0, and once it has ended the window can be checked without
    // polling.
    Process second = start_program("POMMICK.EXE");
    expect_exit_code(second, 0);
    HWND settings = pommick_settings_window(p.pid());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(IsWindowVisible(settings));

    command(settings, pommick_close_settings);
    EXPECT_FALSE(IsWindowVisible(settings));
    EXPECT_TRUE(p.running());
    EXPECT_EQ(icon_windows(p.pid()).size(), 1u);

    // The handle taken before is used again, since closing hides the window and does not destroy
    // it.
    command(settings, pommick_exit);
    expect_exit_code(p, 0);
}

TEST_F(Pommick, SecondStartShowsTheSettingsWindowAsTheActiveWindowAndEnds) {
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           pommick_text({{{"Caption", "One"}, {"XPos", "300"}, {"YPos", "300"}}})));
    Process p = start(1);
    EXPECT_FALSE(pommick_settings_window(p.pid()) &&
                 IsWindowVisible(pommick_settings_window(p.pid())))
        << "the settings window shows at the first start";
    Process second = start_program("POMMICK.EXE");
    expect_exit_code(second, 0);
    HWND settings = pommick_settings_window(p.pid());
    ASSERT_TRUE(settings);
    EXPECT_TRUE(IsWindowVisible(settings));
    // Visibility is checked at once, but the foreground is polled for, because activation may
    // reach the window a little later. On failure the title of the window that is in front is
    // reported.
    EXPECT_TRUE(expect_until([&] { return GetForegroundWindow() == settings; },
                             "the settings window as the active window",
                             [&] { return window_title(GetForegroundWindow()); }));
    EXPECT_TRUE(p.running());
}

// A migration leaves a new menu's icon captioned "Menu from ProgMan group",
// with the caption hidden: the settings window, opened by the right button on
// the icon, gives it the menu's name and shows it; another icon's caption is
// hidden; Save writes both, every other key as it was.
TEST_F(Pommick, TheSettingsWindowRenamesAnIconAndShowsOrHidesItsCaption) {
    // Editor has no ShowCaption key, which must count as shown: its caption is awaited below, and
    // its check box must later be checked.
    ASSERT_TRUE(
        write_file(pommick_ini_path(), pommick_text({{{"Caption", "Menu from ProgMan group"},
                                                      {"Executable", "C:\\V\\VIMBREL.EXE"},
                                                      {"Arguments", "%s \"Games\""},
                                                      {"IconFrom", icon_file_},
                                                      {"XPos", "300"},
                                                      {"YPos", "300"},
                                                      {"Locked", "1"},
                                                      {"ShowCaption", "0"}},
                                                     {{"Caption", "Editor"},
                                                      {"Executable", "C:\\E\\EDIT.EXE"},
                                                      {"IconFrom", icon_file_},
                                                      {"XPos", "500"},
                                                      {"YPos", "300"}}})));
    Process p = start(2);
    HWND menu_icon = icon(p, "Menu from ProgMan group");
    HWND editor = icon(p, "Editor");
    ASSERT_TRUE(menu_icon && editor);
    ASSERT_FALSE(shows_white_below_image(menu_icon)) << "a hidden caption is shown";
    ASSERT_TRUE(expect_until([&] { return shows_white_below_image(editor); }, "Editor's caption"));

    ASSERT_TRUE(click({300, 300}, Button::Right));
    HWND settings = pommick_settings_window(p.pid());
    ASSERT_TRUE(settings);
    ASSERT_TRUE(expect_until([&] { return IsWindowVisible(settings) != FALSE; },
                             "the settings window shown by the right button"));
    HWND list = GetDlgItem(settings, 103), field = GetDlgItem(settings, 105),
         shown = GetDlgItem(settings, 107);
    ASSERT_TRUE(list && field && shown) << "the icon list, caption field or check box is missing";
    // The right button opens the settings window with the clicked icon chosen; the list's own text
    // is the chosen icon's caption.
    EXPECT_EQ(window_title(list), "Menu from ProgMan group");
    EXPECT_EQ(window_title(field), "Menu from ProgMan group");
    EXPECT_EQ(SendMessageA(shown, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Typed over, then Enter in the field: the icon is renamed, and the
    // window stays for more.
    ASSERT_TRUE(click(rect_centre(window_rect(field))));
    // The click leaves the caret somewhere in the text. End and then Shift+Home select the whole
    // caption, so the typed name replaces it instead of being inserted.
    ASSERT_TRUE(key(VK_END));
    ASSERT_TRUE(key(VK_HOME, mod_shift));
    ASSERT_TRUE(type_text("Games"));
    ASSERT_TRUE(key(VK_RETURN));
    ASSERT_TRUE(expect_until([&] { return window_title(menu_icon) == "Games"; }, "the icon renamed",
                             [&] { return window_title(menu_icon); }));
    EXPECT_TRUE(IsWindowVisible(settings)) << "Enter in the caption field closed the window";
    EXPECT_EQ(window_title(list), "Games");
    ASSERT_TRUE(click(rect_centre(window_rect(shown))));
    EXPECT_TRUE(expect_until([&] { return shows_white_below_image(menu_icon); },
                             "the renamed icon's caption shown"));
    // The image stays where it was.
    EXPECT_EQ(image_rect(menu_icon).value_or(RECT{}).left, 300 - icon_size / 2);

    // The other icon, chosen by the keys: its caption hidden.
    ASSERT_TRUE(key('I', mod_alt));
    ASSERT_TRUE(key(VK_DOWN));
    // The check box acts on the chosen icon, so the choice must have arrived before it is read and
    // clicked; otherwise the click could hide the caption of Games again.
    EXPECT_TRUE(expect_until([&] { return window_title(field) == "Editor"; }, "Editor chosen",
                             [&] { return window_title(field); }));
    EXPECT_EQ(SendMessageA(shown, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(click(rect_centre(window_rect(shown))));
    EXPECT_TRUE(
        expect_until([&] { return !shows_white_below_image(editor); }, "Editor's caption hidden"));

    // Nothing is written before Save.
    EXPECT_EQ(pommick_ini_value("Icon0", "Caption"), "Menu from ProgMan group");
    // A real click returns before Pommick has saved, unlike command(), so the result is polled
    // for.
    ASSERT_TRUE(click_button(settings, pommick_save_settings));
    // The icons are written in their order: the second one's key last.
    EXPECT_TRUE(expect_until([&] { return pommick_ini_value("Icon1", "ShowCaption") == "0"; },
                             "the second icon's hidden caption saved"));
    EXPECT_EQ(pommick_ini_value("Icon0", "Caption"), "Games");
    EXPECT_EQ(pommick_ini_value("Icon0", "ShowCaption"), "1");
    EXPECT_EQ(pommick_ini_value("Icon0", "Arguments"), "%s \"Games\"");
    EXPECT_EQ(pommick_ini_value("Icon0", "Locked"), "1");
    EXPECT_EQ(pommick_ini_value("Icon1", "Caption"), "Editor");
    EXPECT_EQ(pommick_ini_value("Icon1", "ShowCaption"), "0");
    EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "2");
}

TEST_F(Pommick, WithoutAFileTheDesktopIsEmptyAndASaveWritesNoIcons) {
    ASSERT_FALSE(file_exists(pommick_ini_path()));
    Process p = start(0);
    HWND settings = pommick_settings_window(p.pid());
    ASSERT_TRUE(settings);
    command(settings, pommick_save_settings);
    EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "0");
    EXPECT_TRUE(p.running());
}

TEST_F(Pommick, DamagedFilesNeitherCrashItNorLoseAnIconSection) {
    std::string names;
    PommickKeys many = {{"Caption", "Many"}, {"XPos", "200"}, {"YPos", "200"}};
    // names just measures the total length. Each name is 24 characters, 20 letters and 4 digits,
    // so the loop ends at 84 keys and 2016 characters.
    for (int i = 0; names.size() < 2000; ++i) {
        const std::string k = "PommicksOwnKeyNumber" + std::to_string(1000 + i);
        names += k;
        many.push_back({k, std::to_string(i)});
    }
    // 300 characters exceed MAX_PATH, which is 260, so every path built from this value is too
    // long, and as IconIndex it is not a number at all.
    const std::string long_value(300, 'v');
    const PommickKeys longs = {{"Caption", "Long" + long_value},
                               {"Executable", "C:\\" + long_value + ".EXE"},
                               {"Arguments", long_value},
                               {"Directory", "C:\\" + long_value},
                               {"IconFrom", "C:\\" + long_value + ".ICO"},
                               {"IconIndex", long_value},
                               {"XPos", "350"},
                               {"YPos", "400"},
                               {"Locked", "1"}};
    // NumIcons 6 over the sections 0, 2 and 3: a gap and a count too large.
    std::string text = "[General]\r\nNumIcons=6\r\nSingleClick=1\r\n";
    auto section = [&](int k, const PommickKeys& keys) {
        text += "[Icon" + std::to_string(k) + "]\r\n";
        for (const auto& [n, v] : keys) text += n + "=" + v + "\r\n";
    };
    section(0, many);
    section(2, longs);
    // A place far off the screen (the digits wrap as the platform reads them).
    section(
        3,
        {{"Caption", "Last"}, {"XPos", std::string(300, '9')}, {"YPos", "200"}, {"Own", "last"}});
    ASSERT_TRUE(write_file(pommick_ini_path(), text));

    // Three icons are expected although NumIcons says 6: the sections 1, 4 and 5 do not exist and
    // must neither make an icon nor end the reading at the gap.
    Process p = start(3);
    // The long icon's program cannot be started: a message, no crash.
    HWND longest = nullptr;
    // The icon is found by the start of its caption, so the test does not depend on how much of
    // the 304 characters the window title holds.
    for (HWND w : icon_windows(p.pid()))
        if (window_title(w).starts_with("Long")) longest = w;
    ASSERT_TRUE(longest);
    const POINT at = rect_centre(window_rect(longest));
    ASSERT_TRUE(click(at));
    answer_message_box("Pommick", "OK", p.pid());
    EXPECT_TRUE(p.running());

    HWND settings = pommick_settings_window(p.pid());
    ASSERT_TRUE(settings);
    command(settings, pommick_save_settings);
    // Save numbers the icons without gaps: the sections 0, 2 and 3 become 0, 1 and 2. That is why
    // the long values are looked for in Icon1 and the last icon's in Icon2.
    EXPECT_EQ(pommick_ini_value("General", "NumIcons"), "3");
    EXPECT_EQ(pommick_ini_value("General", "SingleClick"), "1");
    for (const auto& [k, v] : many) EXPECT_EQ(pommick_ini_value("Icon0", k), v) << k;
    for (const auto& [k, v] : longs) EXPECT_EQ(pommick_ini_value("Icon1", k), v) << k;
    EXPECT_EQ(pommick_ini_value("Icon2", "Own"), "last");
    // An icon that was not moved keeps its XPos text digit by digit, not the number that was read
    // from it.
    EXPECT_EQ(pommick_ini_value("Icon2", "XPos"), std::string(300, '9'));
    EXPECT_EQ(pommick_ini_value("Icon3", "Own"), std::nullopt)
        << "the last icon's old section is still there";
    EXPECT_TRUE(p.running());
}

}  // namespace
}  // namespace e2e
