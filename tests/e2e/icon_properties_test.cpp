// The icon properties dialog of a real menu: opened with the right button
// and Alt+Enter, its fields filled from the settings file, edited with real
// input (typing, buttons, the common file dialog) and written back on OK;
// Delete Icon, help, the preview and the redrawn cell read from the screen.
// A new icon is made through the dialog host, which runs the same dialog
// with no letter, as the menu's configuration dialog will.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/dialogs.h"

namespace {

using namespace e2e;

constexpr char dialog_caption[] = "Vimbrel icon properties";
constexpr char label_class[] = "VLTag";

std::string notepad() { return windows_dir() + "\\notepad.exe"; }
std::string shell32() { return windows_dir() + "\\system32\\shell32.dll"; }

// The preview control's icon-sized square on the screen.
RECT preview_square(HWND dialog) {
    const RECT r = window_rect(GetDlgItem(dialog, IDC_PREVIEW));
    return {r.left, r.top, r.left + GetSystemMetrics(SM_CXICON),
            r.top + GetSystemMetrics(SM_CYICON)};
}

// Icon `index` of `file` as the preview must show it: drawn at the top left
// of a square of the dialog's face colour. Without a file: the bare face.
Image preview_of(HWND dialog, const std::string& file, int index) {
    const RECT r = preview_square(dialog);
    Dib dib(r.right - r.left, r.bottom - r.top);
    if (!dib.ok()) return {};
    RECT all{0, 0, dib.width(), dib.height()};
    FillRect(dib.dc(), &all, GetSysColorBrush(COLOR_3DFACE));
    if (!file.empty()) {
        HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), index);
        if (!icon || icon == reinterpret_cast<HICON>(1)) return {};
        DrawIcon(dib.dc(), 0, 0, icon);
        DestroyIcon(icon);
    }
    return dib.image();
}

bool expect_preview(HWND dialog, const std::string& file, int index,
                    Where where = Where::current()) {
    const Image want = preview_of(dialog, file, index);
    if (want.empty()) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << file << " has no icon " << index;
        return false;
    }
    return expect_until(
        [&] { return capture_screen(preview_square(dialog)).pixels == want.pixels; },
        file.empty() ? std::string("an empty preview")
                     : "the preview showing icon " + std::to_string(index) + " of " + file,
        default_timeout_ms, where);
}

// The dialog answers its messages (it is not stuck in a file).
bool responsive(HWND dialog) {
    DWORD_PTR r = 0;
    return SendMessageTimeoutA(dialog, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &r) != 0;
}

// Puts the pointer at a screen point to stay there. While the menu's
// low-level mouse hook is in, a move made with SendInput can leave the X
// pointer where it was; a one-pixel detour moves it, made again until the
// pointer is there.
bool put_pointer(POINT s) {
    move_to(s);
    return wait_until([&] {
        SetCursorPos(s.x + 1, s.y);
        SetCursorPos(s.x, s.y);
        POINT c{};
        GetCursorPos(&c);
        return c.x == s.x && c.y == s.y;
    });
}

class IconProperties : public WinTest {
protected:
    void TearDown() override {
        WinTest::TearDown();
        if (!dir_.empty()) remove_tree(dir_);
    }

    // A directory of this test's own files, removed afterwards.
    const std::string& dir() {
        if (dir_.empty()) dir_ = fresh_dir("props");
        return dir_;
    }

    // Icon A: notepad without further keys; B: every key of the record set;
    // C: a program that does not exist (its cell shows the bare background).
    Menu menu() {
        Menu m;
        m.icons = {
            {notepad()},
            {"C:\\NOWHERE\\SOL.EXE",
             {{"Description", "Cards"},
              {"Arguments", "-fast"},
              {"WorkingDir", "C:\\SAVE"},
              {"IconFile", shell32()},
              {"IconIndex", "3"},
              {"RunMin", "1"},
              {"AcceptsDropped", "0"}}},
            {"C:\\NOWHERE\\GONE.EXE"},
        };
        return m;
    }

    // Opens the menu and the dialog on cell k with a right click.
    HWND open_on(const Menu& m, int k) {
        if (!write_menu(m)) return nullptr;
        o_ = open_menu(m);
        if (!o_.window) return nullptr;
        if (!click(cell_centre(m, k), Button::Right)) return nullptr;
        return expect_dialog(dialog_caption, o_.process.pid());
    }

    // OK or Cancel, and the dialog gone.
    void close_with(HWND dialog, int button) {
        ASSERT_TRUE(click_button(dialog, button));
        ASSERT_TRUE(expect_window_gone(dialog));
    }

    OpenMenu o_;

private:
    std::string dir_;
};

TEST_F(IconProperties, RightClickFillsEveryFieldAndCancelWritesNothing) {
    const Menu m = menu();
    HWND d = open_on(m, 2);
    ASSERT_TRUE(d);
    expect_control_text(d, IDC_PROGRAM, "C:\\NOWHERE\\SOL.EXE");
    expect_control_text(d, IDC_CAPTION, "Cards");
    expect_control_text(d, IDC_ARGUMENTS, "-fast");
    expect_control_text(d, IDC_WORKING_DIR, "C:\\SAVE");
    expect_control_text(d, IDC_ICON_FILE, shell32());
    EXPECT_EQ(check_state(d, IDC_RUN_MINIMIZED), BST_CHECKED);
    EXPECT_EQ(check_state(d, IDC_ACCEPTS_DROPPED), BST_UNCHECKED);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDC_DELETE_ICON)));
    EXPECT_EQ(focus_of_thread(d), GetDlgItem(d, IDC_PROGRAM));
    expect_preview(d, shell32(), 3);
    EXPECT_FALSE(IsWindowEnabled(o_.window)) << "the dialog is modal over the menu";

    // Defaults of a record that has only its program.
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    close_with(d, IDCANCEL);
    ASSERT_TRUE(click(cell_centre(m, 1), Button::Right));
    d = expect_dialog(dialog_caption, o_.process.pid());
    ASSERT_TRUE(d);
    expect_control_text(d, IDC_PROGRAM, notepad());
    expect_control_text(d, IDC_CAPTION, "notepad.exe");
    expect_control_text(d, IDC_ARGUMENTS, "");
    expect_control_text(d, IDC_WORKING_DIR, windows_dir());
    expect_control_text(d, IDC_ICON_FILE, notepad());
    EXPECT_EQ(check_state(d, IDC_RUN_MINIMIZED), BST_UNCHECKED);
    EXPECT_EQ(check_state(d, IDC_ACCEPTS_DROPPED), BST_CHECKED);
    expect_preview(d, notepad(), 0);
    ASSERT_TRUE(type_into(d, IDC_ARGUMENTS, "typed, then cancelled"));
    close_with(d, IDCANCEL);
    expect_file(vimbrel_ini_path(), before);

    // The menu works as before: a click beside it closes it.
    ASSERT_TRUE(click({100, 100}));
    expect_exit_code(o_.process, 0);
}

// A close that another program sends while the dialog is up waits until
// the dialog has gone: the dialog stays, OK still writes what was changed,
// and then the menu closes and the program ends normally.
TEST_F(IconProperties, ACloseWhileTheDialogIsUpComesAfterIt) {
    const Menu m = menu();
    HWND d = open_on(m, 1);
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, IDC_ARGUMENTS, "late.txt"));
    DWORD_PTR answer = 0;
    ASSERT_TRUE(SendMessageTimeoutA(o_.window, WM_CLOSE, 0, 0, SMTO_NORMAL, default_timeout_ms,
                                    &answer))
        << "the menu did not take the close";
    EXPECT_TRUE(IsWindow(d)) << "the dialog went with the close";
    EXPECT_TRUE(IsWindow(o_.window)) << "the menu closed under its dialog";
    expect_control_text(d, IDC_ARGUMENTS, "late.txt");
    close_with(d, IDOK);
    EXPECT_TRUE(expect_window_gone(o_.window));
    expect_exit_code(o_.process, 0);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A Arguments"), "late.txt");
    EXPECT_EQ(menu_ini_value("Tools", "Icon A"), notepad());
    EXPECT_EQ(menu_ini_value("Tools", "Icon B Description"), "Cards");
}

TEST_F(IconProperties, AltEnterOpensTheSelectedIcon) {
    const Menu m = menu();
    ASSERT_TRUE(write_menu(m));
    o_ = open_menu(m);
    ASSERT_TRUE(o_.window);
    ASSERT_TRUE(activate(o_.window));
    // From no selection: the Config icon, then icons 1 and 2.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(key(VK_RIGHT));
    ASSERT_TRUE(key(VK_RETURN, mod_alt));
    HWND d = expect_dialog(dialog_caption, o_.process.pid());
    ASSERT_TRUE(d);
    expect_control_text(d, IDC_PROGRAM, "C:\\NOWHERE\\SOL.EXE");
    close_with(d, IDCANCEL);
    // The keys reach the menu again.
    ASSERT_TRUE(activate(o_.window));
    ASSERT_TRUE(key(VK_ESCAPE));
    expect_exit_code(o_.process, 0);
}

TEST_F(IconProperties, CaptionHelpIsClosedAndBlockedWhileTheDialogIsUp) {
    Menu m = menu();
    m.preferences = {{"ShowDescriptions", "1"}};
    ASSERT_TRUE(write_menu(m));
    o_ = open_menu(m);
    ASSERT_TRUE(o_.window);
    ASSERT_TRUE(put_pointer(cell_centre(m, 2)));
    ASSERT_TRUE(wait_window(label_class, std::nullopt, o_.process.pid())) << "no caption label";
    ASSERT_TRUE(click(cell_centre(m, 2), Button::Right));
    HWND d = expect_dialog(dialog_caption, o_.process.pid());
    ASSERT_TRUE(d);
    EXPECT_TRUE(wait_until([&] {
        return !find_window(label_class, std::nullopt, o_.process.pid());
    })) << "the label stayed up";
    // With a delay of one tick a label would be back within a few ticks.
    EXPECT_FALSE(
        wait_until([&] { return find_window(label_class, std::nullopt, o_.process.pid()); }, 1500))
        << "a label came while the dialog was up";
    close_with(d, IDCANCEL);
}

TEST_F(IconProperties, OkStoresOnlyWhatDiffersFromTheDefaults) {
    Menu m = menu();
    m.icons[0].keys = {{"Description", "Notes"}, {"Arguments", "a.txt"}};
    HWND d = open_on(m, 1);
    ASSERT_TRUE(d);
    // The caption changed only in case is the default caption.
    ASSERT_TRUE(type_into(d, IDC_CAPTION, "NOTEPAD.EXE"));
    ASSERT_TRUE(type_into(d, IDC_ARGUMENTS, ""));
    ASSERT_TRUE(click_button(d, IDC_RUN_MINIMIZED));
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A"), notepad());
    EXPECT_EQ(menu_ini_value("Tools", "Icon A Description"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A Arguments"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconFile"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A WorkingDir"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A RunMin"), "1");
    EXPECT_EQ(menu_ini_value("Tools", "Icon A AcceptsDropped"), std::nullopt);

    // An emptied program is stored empty; the other keys stay.
    ASSERT_TRUE(click(cell_centre(m, 2), Button::Right));
    d = expect_dialog(dialog_caption, o_.process.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, IDC_PROGRAM, ""));
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon B"), "");
    EXPECT_EQ(menu_ini_value("Tools", "Icon B Description"), "Cards");
    EXPECT_EQ(menu_ini_value("Tools", "Icon B IconFile"), shell32());
    EXPECT_EQ(menu_ini_value("Tools", "Icon B IconIndex"), "3");
    EXPECT_EQ(menu_ini_value("Tools", "Icon B AcceptsDropped"), "0");
}

TEST_F(IconProperties, ProgramFilenameChoosesAProgramAndABatchFile) {
    const std::string program = dir() + "\\EDITOR.EXE";
    const std::string batch = dir() + "\\RUN.BAT";
    ASSERT_TRUE(CopyFileA(notepad().c_str(), program.c_str(), FALSE));
    ASSERT_TRUE(write_file(batch, "@echo off\r\n"));
    const Menu m = menu();
    HWND d = open_on(m, 2);
    ASSERT_TRUE(d);

    ASSERT_TRUE(click_button(d, IDC_PROGRAM_FILENAME));
    ASSERT_TRUE(choose_file("Choose icon filename", o_.process.pid(), program));
    expect_control_text(d, IDC_PROGRAM, program);
    expect_control_text(d, IDC_WORKING_DIR, dir());
    expect_control_text(d, IDC_ICON_FILE, program);
    expect_preview(d, program, 0);

    ASSERT_TRUE(click_button(d, IDC_PROGRAM_FILENAME));
    ASSERT_TRUE(choose_file("Choose icon filename", o_.process.pid(), batch));
    expect_control_text(d, IDC_PROGRAM, batch);
    const std::string own = program_path("VIMBREL.EXE");
    expect_control_text(d, IDC_ICON_FILE, own);
    expect_preview(d, own, 5);
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon B"), batch);
    EXPECT_EQ(menu_ini_value("Tools", "Icon B IconFile"), own);
    EXPECT_EQ(menu_ini_value("Tools", "Icon B IconIndex"), "5");
    EXPECT_EQ(menu_ini_value("Tools", "Icon B WorkingDir"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon B AcceptsDropped"), "0");  // as the box was
}

TEST_F(IconProperties, IconFileFieldPrevAndNext) {
    const Menu m = menu();
    HWND d = open_on(m, 1);
    ASSERT_TRUE(d);
    // Prev stops at the first icon.
    ASSERT_TRUE(click_button(d, IDC_PREV_ICON));
    expect_preview(d, notepad(), 0);
    // The program's own file holds six icons: Next stops at the sixth.
    const std::string own = program_path("VIMBREL.EXE");
    ASSERT_TRUE(click_button(d, IDC_ICON_FROM_FILE));
    ASSERT_TRUE(choose_file("Choose source file for icon", o_.process.pid(), own));
    expect_control_text(d, IDC_ICON_FILE, own);
    expect_preview(d, own, 0);
    for (int i = 0; i < 7; ++i) ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
    expect_preview(d, own, 5);
    ASSERT_TRUE(click_button(d, IDC_PREV_ICON));
    expect_preview(d, own, 4);
    // Typing in the field starts the index at 0 again.
    ASSERT_TRUE(type_into(d, IDC_ICON_FILE, shell32()));
    expect_preview(d, shell32(), 0);
    ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
    ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
    expect_preview(d, shell32(), 2);
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconFile"), shell32());
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconIndex"), "2");
}

// Files that give no icon, or that are no files at all, leave the preview
// empty and the dialog answering; OK does not store them.
TEST_F(IconProperties, IconFilesThatGiveNoIcon) {
    const std::string truncated = dir() + "\\CUT.ICO";
    const std::string hostile = dir() + "\\HOSTILE.ICO";
    // An icon directory that promises an image far past the file's end.
    ASSERT_TRUE(write_file(truncated, std::string("\0\0\1\0\1\0", 6)));
    ASSERT_TRUE(
        write_file(hostile, std::string("\0\0\1\0\xff\xff"
                                        "\x20\x20\0\0\1\0\x20\0\xff\xff\xff\x7f\xf0\xff\xff\xff",
                                        22)));
    const Menu m = menu();
    HWND d = open_on(m, 1);
    ASSERT_TRUE(d);
    for (const std::string& file : {dir(), std::string("NUL"), std::string("COM1"),
                                    std::string("\\\\.\\pipe\\nothing"), truncated, hostile}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(type_into(d, IDC_ICON_FILE, file));
        ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
        EXPECT_TRUE(responsive(d));
        expect_preview(d, "", 0);
    }
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconFile"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconIndex"), std::nullopt);
}

TEST_F(IconProperties, FieldsHoldWhatTheFileStores) {
    const Menu m = menu();
    HWND d = open_on(m, 1);
    ASSERT_TRUE(d);
    ASSERT_TRUE(focus_control(d, IDC_ARGUMENTS));
    ASSERT_TRUE(type_text(std::string(260, 'x')));
    EXPECT_TRUE(expect_control_text(d, IDC_ARGUMENTS, std::string(254, 'x')));
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A Arguments"), std::string(254, 'x'));
}

TEST_F(IconProperties, DeleteIconDeclinedThenConfirmed) {
    const Menu m = menu();
    HWND d = open_on(m, 2);
    ASSERT_TRUE(d);
    const ExpectedBox question{"Vimbrel confirmation",
                               "Is it OK to remove this icon from your menu?",
                               MbIcon::Question,
                               {"OK", "Cancel"}};
    ASSERT_TRUE(click_button(d, IDC_DELETE_ICON));
    expect_message_box(question);
    answer_message_box(question.caption, "Cancel");
    EXPECT_TRUE(responsive(d));
    EXPECT_TRUE(IsWindowVisible(d)) << "the dialog closed on a declined removal";
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABC");

    ASSERT_TRUE(click_button(d, IDC_DELETE_ICON));
    expect_message_box(question);
    answer_message_box(question.caption, "OK");
    ASSERT_TRUE(expect_window_gone(d));
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "AC");
    EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "2");
    EXPECT_EQ(menu_ini_value("Tools", "Icon B"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Tools", "Icon B IconFile"), std::nullopt);
    Menu shrunk = m;
    shrunk.icons.erase(shrunk.icons.begin() + 1);
    const RECT want = menu_rect(shrunk);
    expect_until(
        [&] {
            const RECT now = window_rect(o_.window);
            return EqualRect(&want, &now) != 0;
        },
        "the window one cell shorter, at " + describe(want),
        [&] { return "the window at " + describe(window_rect(o_.window)); });
    // The menu goes on: a click beside it closes it.
    ASSERT_TRUE(click({100, 100}));
    expect_exit_code(o_.process, 0);
}

TEST_F(IconProperties, TheCellShowsItsNewImageAfterOk) {
    const Menu m = menu();
    ASSERT_TRUE(write_menu(m));
    o_ = open_menu(m);
    ASSERT_TRUE(o_.window);
    // Icon C's program is missing: its cell shows the background alone.
    const RECT bare = cell_rect(m, 3);
    ASSERT_TRUE(wait_until([&] {
        const Image a = capture_screen(cell_rect(m, 1)), b = capture_screen(bare);
        return !a.empty() && !b.empty() && a.pixels != b.pixels;
    })) << "the menu was not painted";
    const Image first = capture_screen(cell_rect(m, 1));
    // Taken now: the dialog stands below the menu's cells and may cover
    // part of them while it is up or going.
    const Image background = capture_screen(bare);
    ASSERT_TRUE(click(cell_centre(m, 1), Button::Right));
    HWND d = expect_dialog(dialog_caption, o_.process.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, IDC_ICON_FILE, shell32()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
    expect_preview(d, shell32(), 3);
    close_with(d, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconFile"), shell32());
    EXPECT_EQ(menu_ini_value("Tools", "Icon A IconIndex"), "3");

    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), shell32().c_str(), 3);
    ASSERT_TRUE(icon);
    Dib dib(background.width, background.height);
    ASSERT_TRUE(dib.ok());
    for (size_t i = 0; i < background.pixels.size(); ++i) {
        const COLORREF c = background.pixels[i];
        dib.bits()[i] =
            std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
    }
    DrawIcon(dib.dc(), 4, 4, icon);
    DestroyIcon(icon);
    const Image want = dib.image();
    expect_until([&] { return capture_screen(cell_rect(m, 1)).pixels == want.pixels; },
                 "cell 1 showing icon 3 of shell32.dll",
                 [&] {
                     const Image now = capture_screen(cell_rect(m, 1));
                     int diff = 0;
                     for (size_t i = 0; i < now.pixels.size(); ++i)
                         diff += now.pixels[i] != want.pixels[i];
                     return std::to_string(diff) + " pixels differ; old image: " +
                            (now.pixels == first.pixels ? "yes" : "no") +
                            "; bare: " + (now.pixels == background.pixels ? "yes" : "no");
                 });
    EXPECT_TRUE(first.pixels != want.pixels);
}

TEST_F(IconProperties, HelpOpensAtTheDialogsContext) {
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    const Menu m = menu();
    HWND d = open_on(m, 1);
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_PROPERTIES_HELP));
    ASSERT_TRUE(viewer.wait_requests(1));
    ASSERT_TRUE(focus_control(d, IDC_CAPTION));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(2));
    for (const HelpRequest& r : viewer.requests()) {
        EXPECT_EQ(r.from, d);
        EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
        EXPECT_EQ(r.data, 41005u);
        EXPECT_EQ(r.file, program_path("VIMBREL.HLP"));
    }
    close_with(d, IDCANCEL);
}

// A new icon, through the host that runs the dialog with no letter.
TEST_F(IconProperties, NewIcon) {
    Menu m = menu();
    ASSERT_TRUE(write_menu(m));
    Process host = start_program("dialog_host.exe", "icon-properties-new Tools 3");
    HWND d = expect_dialog(dialog_caption, host.pid());
    ASSERT_TRUE(d);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDC_DELETE_ICON)));
    EXPECT_EQ(check_state(d, IDC_ACCEPTS_DROPPED), BST_UNCHECKED);
    EXPECT_EQ(focus_of_thread(d), GetDlgItem(d, IDC_PROGRAM));
    const std::string before = read_file(vimbrel_ini_path()).value_or("");

    ASSERT_TRUE(click_button(d, IDOK));
    expect_message_box({"Vimbrel error",
                        "You must enter a filename for the new icon.",
                        MbIcon::None,
                        {"OK"},
                        host.pid()});
    answer_message_box("Vimbrel error", "OK", host.pid());
    EXPECT_EQ(focus_of_thread(d), GetDlgItem(d, IDC_PROGRAM));
    expect_file(vimbrel_ini_path(), before);

    ASSERT_TRUE(type_into(d, IDC_PROGRAM, notepad()));
    close_with(d, IDOK);
    expect_exit_code(host, IDOK);
    EXPECT_EQ(menu_ini_value("Tools", "Icon Order"), "ABCD");
    EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "4");
    EXPECT_EQ(menu_ini_value("Tools", "Icon D"), notepad());
    EXPECT_EQ(menu_ini_value("Tools", "Icon D AcceptsDropped"), "0");
    for (const char* k :
         {"Description", "IconFile", "WorkingDir", "Arguments", "IconIndex", "RunMin"})
        EXPECT_EQ(menu_ini_value("Tools", std::string("Icon D ") + k), std::nullopt) << k;
}

TEST_F(IconProperties, NewIconInAFullMenu) {
    Menu m;
    for (int i = 0; i < 26; ++i) m.icons.push_back({notepad()});
    ASSERT_TRUE(write_menu(m));
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    Process host = start_program("dialog_host.exe", "icon-properties-new Tools 26");
    HWND d = expect_dialog(dialog_caption, host.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, IDC_PROGRAM, notepad()));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_message_box({"Vimbrel warning",
                        "This menu is now full.  No more icons can be added to it.",
                        MbIcon::Exclamation,
                        {"OK"},
                        host.pid()});
    answer_message_box("Vimbrel warning", "OK", host.pid());
    expect_exit_code(host, IDCANCEL);
    expect_file(vimbrel_ini_path(), before);
}

}  // namespace
