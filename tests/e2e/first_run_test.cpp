// First-run setup driven as a person drives it: a click on an unconfigured
// icon of our Pommick (or the program started without a name while Pommick
// does not run), the welcome and setup dialogs answered with real input,
// and what the two settings files hold afterwards; a press on the icon
// then opens the new menu.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/e2e/pommick_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

constexpr char welcome_caption[] = "Welcome to Vimbrel";
constexpr char setup_caption[] = "Vimbrel Setup:";
constexpr char about_caption[] = "About Vimbrel";
constexpr char error_caption[] = "Vimbrel error";
constexpr char no_unconfigured_icon_text[] =
    "Unable to find an unconfigured menu icon.  Configuration unnecessary.  Please run this "
    "instance of Vimbrel from Pommick, and your menu will appear properly.";
constexpr char not_an_icon_file_text[] =
    "The specifed file does not exist or is not a file type that can contain icons.  Vimbrel "
    "will use the default icon unless you specify a different file.";
constexpr char menu_name_in_use_text[] =
    "The menu name you have selected is already in use.  Please select another.";

std::string own_path() { return program_path("VIMBREL.EXE"); }

// A desktop icon that starts the menu program with these arguments.
PommickKeys menu_program_icon(const std::string& caption, POINT at, const std::string& args) {
    // The executable is the menu program itself, so the arguments alone decide what the icon is.
    // An empty string and "%s" both stand for an unconfigured icon in these tests, while a quoted
    // name after "%s" makes it the icon of that menu. "Wobble" is a key the setup has no use for;
    // the first test checks that it survives the rewriting of the icon's section.
    return {{"Caption", caption},
            {"Executable", own_path()},
            {"Arguments", args},
            {"XPos", std::to_string(at.x)},
            {"YPos", std::to_string(at.y)},
            {"Wobble", "Pommick's own"}};
}
// An icon of another program, placed clear of the click at new_icon_at. Where it comes first in
// the list it takes Icon0, which is why those tests look for the new menu's icon under Icon1.
const PommickKeys editor_icon = {{"Caption", "Editor"},
                                 {"Executable", "C:\\windows\\notepad.exe"},
                                 {"XPos", "200"},
                                 {"YPos", "200"}};
// Serves both as the icon's position in POMMICK.INI and as the point that is clicked. The new menu
// takes its origin from it, so the tests expect OriginX 400 and OriginY 300.
constexpr POINT new_icon_at{400, 300};

// POMMICK.INI with these icons and more keys in "General".
std::string desktop_text(const std::vector<PommickKeys>& icons, const std::string& general = "") {
    // The extra keys go in directly after the NumIcons line. The text must hold that line, ended
    // by CRLF: a failed find gives npos, and npos + 2 wraps to 1. `general` has to consist of
    // whole lines with their own CRLF, or its last key runs into the line that follows.
    std::string t = pommick_text(icons);
    const std::size_t line_end = t.find("\r\n", t.find("NumIcons=")) + 2;
    return t.insert(line_end, general);
}

// Sorted because the order of top-level windows depends on which was last in front. Callers
// therefore compare with lists in alphabetical order.
std::vector<std::string> icon_captions(DWORD pid) {
    std::vector<std::string> out;
    for (HWND w : top_level_windows(pid))
        if (window_class(w) == pommick_icon_class) out.push_back(window_title(w));
    std::sort(out.begin(), out.end());
    return out;
}

// For a process the test did not start and so has no handle to. SYNCHRONIZE allows waiting for its
// end, and the query right allows reading its exit code. When it cannot be opened, the returned
// Process carries the error instead of a handle.
Process attach(DWORD pid) {
    HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    return h ? Process(h, pid, 0) : Process::failed(GetLastError());
}

// A case writes its settings files first, then calls start_pommick if it needs one, start_setup,
// and go_to_setup. The last two are tied together by `welcome`, which start_setup fills and
// go_to_setup clicks in.
class FirstRun : public PeerTest {
public:  // the cases' steps take the fixture
    // POMMICK.INI must be written before this call, with `icons` entries in it. The icons are
    // counted once Pommick is up. Failures here do not stop the case, so the Process is returned
    // either way.
    Process start_pommick(std::size_t icons) {
        Process p = start_program("POMMICK.EXE");
        EXPECT_TRUE(expect_until([&] { return pommick_up(p.pid()); }, "Pommick running",
                                 [&] { return describe_process(p.pid()); }));
        EXPECT_EQ(icon_captions(p.pid()).size(), icons) << "icons on the desktop";
        return p;
    }

    // The setup started by a click on the icon at `at` of the running
    // Pommick, or by the program started without arguments; the welcome
    // dialog is up.
    Process start_setup(bool by_pommick, POINT at = new_icon_at) {
        // Started directly, the setup has a known process id, and the welcome dialog is looked for
        // in that process alone.
        if (!by_pommick) {
            Process p = start_program("VIMBREL.EXE");
            welcome = expect_dialog(welcome_caption, p.pid());
            return p;
        }
        // Here Pommick creates the process, so its id is not known beforehand. The dialog is found
        // by its caption, and the process is then taken from the window. Without a dialog a failed
        // Process comes back and `welcome` is null.
        EXPECT_TRUE(click(at));
        welcome = expect_dialog(welcome_caption);
        return welcome ? attach(window_pid(welcome)) : Process::failed(0);
    }

    // Continue, and with Pommick running OK to its closing; the setup
    // dialog is up.
    HWND go_to_setup(const Process& p, bool pommick_runs) {
        // `pommick_runs` must match the real state: if it is true while no Pommick runs, the
        // confirmation box is waited for in vain; if it is false while one runs, the box stays
        // unanswered and the setup dialog does not come. Callers check the result for null.
        EXPECT_TRUE(click_button(welcome, IDC_CONTINUE));
        if (pommick_runs) {
            expect_message_box({"Vimbrel confirmation",
                                "To continue, Vimbrel needs to kill Pommick and reload it.  This "
                                "will result in Pommick settings being saved.",
                                MbIcon::Question,
                                {"OK", "Cancel"},
                                p.pid()});
            answer_message_box("Vimbrel confirmation", "OK", p.pid());
        }
        return expect_dialog(setup_caption, p.pid());
    }

    // The welcome dialog of the latest start_setup, or null if none appeared. Each start replaces
    // it.
    HWND welcome = nullptr;
};

TEST_F(FirstRun, WithPommickRunningTheFirstUnconfiguredIconBecomesTheNewMenusAndOpensIt) {
    // The existing menu makes the new one number 2 in the list. Use3D is preset to 0 while
    // Pommick's Ctl3d is 1, so that taking over the setting by mistake would show.
    ASSERT_TRUE(
        write_file(vimbrel_ini_path(),
                   "[Preferences]\r\nUse3D=0\r\n[Vimbrel menu list]\r\nNumMenus=1\r\n"
                   "Menu 1=Tools\r\n[Tools]\r\nExpand=1003\r\nOriginX=10\r\nOriginY=10\r\n"));
    // Icons count from 0: Editor is Icon0, New is Icon1, Second is Icon2. Both New and Second are
    // unconfigured, so the test can tell that the first of them is chosen and the other left
    // alone.
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           desktop_text({editor_icon, menu_program_icon("New", new_icon_at, "%s"),
                                         menu_program_icon("Second", {600, 300}, "")},
                                        "SingleClick=1\r\nCtl3d=1\r\nIconBorders=0\r\n")));
    Process pommick = start_pommick(3);
    Process setup = start_setup(true);
    HWND d = go_to_setup(setup, true);
    ASSERT_TRUE(d);
    // The setup dialog is already up at this point, so the old Pommick must have ended or be about
    // to. Its process id is still needed further down to recognise the new one.
    EXPECT_TRUE(pommick.wait_exit().has_value()) << "Pommick was not closed";
    // Left is the choice a fresh dialog starts with. Tests that leave it alone find 1003 in
    // "Expand"; choosing the bottom here must give 1006 instead.
    EXPECT_EQ(check_state(d, IDC_EXPAND_LEFT), BST_CHECKED);
    ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
    ASSERT_TRUE(click_button(d, IDC_EXPAND_BOTTOM));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_exit_code(setup, 0);

    EXPECT_EQ(menu_ini_value("Games", "Expand"), "1006");
    EXPECT_EQ(menu_ini_value("Games", "NumIcons"), "0");
    EXPECT_EQ(menu_ini_value("Games", "OriginX"), "400");
    EXPECT_EQ(menu_ini_value("Games", "OriginY"), "300");
    // The order key must be absent, not empty: an empty value would differ from nullopt.
    EXPECT_EQ(menu_ini_value("Games", "Icon Order"), std::nullopt);
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "NumMenus"), "2");
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 2"), "Games");
    // Taken over from Pommick only where absent.
    EXPECT_EQ(menu_ini_value("Preferences", "SingleClickLaunch"), "1");
    // Pommick's Ctl3d=1 must not replace the 0 that was already there, whereas SingleClick and
    // IconBorders had no counterpart in the file and are taken over.
    EXPECT_EQ(menu_ini_value("Preferences", "Use3D"), "0");
    EXPECT_EQ(menu_ini_value("Preferences", "IconBorders"), "0");

    // The first eight keys are what the setup writes into the icon; Caption and Wobble were there
    // before and must come through unchanged. IconIndex 1 in the program's own file is the default
    // icon, since no icon file was typed.
    const struct {
        const char* key;
        std::string value;
    } icon1[] = {{"Arguments", "%s \"Games\""},
                 {"IconFrom", upper(own_path())},
                 {"IconIndex", "1"},
                 {"Locked", "1"},
                 {"RunOnce", "1"},
                 {"HideOnRun", "0"},
                 {"PathName", "1"},
                 {"AcceptFiles", "1"},
                 {"Caption", "New"},
                 {"Wobble", "Pommick's own"}};
    // Both sides are put in upper case because the path may be written in a different case. A
    // missing key turns into an empty string, which matches none of the expected values and so
    // fails.
    for (const auto& k : icon1)
        EXPECT_EQ(upper(pommick_ini_value("Icon1", k.key).value_or("")), upper(k.value)) << k.key;
    // The key must still be there with an empty value; if it had been removed, the nullopt would
    // not equal "".
    EXPECT_EQ(pommick_ini_value("Icon2", "Arguments"), "") << "the second stays unconfigured";

    // The setup starts Pommick again when it is done. Passing the old process id keeps the ended
    // Pommick from being taken for the new one.
    const DWORD again = restarted_pommick(pommick.pid());
    EXPECT_EQ(icon_captions(again), (std::vector<std::string>{"Editor", "New", "Second"}));
    // The icon is locked now: the press starts the menu, which opens under
    // the held button.
    ASSERT_TRUE(hold_button(new_icon_at));
    // Not an ASSERT, so that the button is released even if the menu does not open. A button left
    // down would disturb the input of whatever runs next.
    EXPECT_TRUE(expect_window("Vimbrel", "Vimbrel menu: \"Games\""));
    release();
}

// The icon file field and its preview, each case in a fresh setup without
// Pommick: what the new menu's icon becomes.
struct IconCase {
    const char* what;
    // Must also finish the dialog, with Enter or OK, because the test waits for the setup to exit
    // right afterwards.
    std::function<void(HWND)> act;  // in the setup dialog, the name typed
    // Given in upper case, as the value read from POMMICK.INI is converted before it is compared.
    std::string icon_from;          // "" : the program's own path
    std::string icon_index;
};

// What icon `index` of `file` looks like at the top left of a block of the
// dialog's face colour, the size of `r`.
Image icon_on_face(const RECT& r, const std::string& file, UINT index) {
    // ExtractIcon returns null when the file has no icon at that index, and 1 when the file is not
    // of a kind that holds icons. Both give an empty Image.
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), index);
    if (!icon || icon == reinterpret_cast<HICON>(1)) return {};
    Dib dib(r.right - r.left, r.bottom - r.top);
    Image img;
    if (dib.ok()) {
        // The icon's transparent parts show what lies beneath, so the block is filled with the
        // dialog's face colour first. Otherwise those pixels would differ from the ones on the
        // screen.
        RECT all{0, 0, dib.width(), dib.height()};
        FillRect(dib.dc(), &all, GetSysColorBrush(COLOR_3DFACE));
        DrawIcon(dib.dc(), 0, 0, icon);
        img = dib.image();
    }
    // An icon from ExtractIcon belongs to the caller. It is freed here whether or not the bitmap
    // could be made.
    DestroyIcon(icon);
    return img;
}

bool previews(HWND d, const std::string& file, UINT index) {
    // The rectangle is in screen coordinates and the comparison is of real screen pixels, so the
    // preview must be visible and not covered by another window.
    const RECT r = window_rect(GetDlgItem(d, IDC_PREVIEW));
    const Image want = icon_on_face(r, file, index);
    // An empty expected image counts as failure, so an icon that cannot be loaded is not mistaken
    // for a match. The capture is repeated because the dialog redraws some time after the input.
    return !want.empty() && wait_until([&] { return capture_screen(r).pixels == want.pixels; });
}

// Selects what the field holds and takes it out with Backspace (emptying
// it with type_into's Delete failed here in every try); tried again, as a
// person would, when the click did not bring the focus in time.
bool empty_field(HWND d, int id) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Home followed by Shift+End selects the whole line, and Backspace deletes it. The steps
        // stop at the first that fails, and each round waits up to 2 seconds for the field to be
        // empty. Repeating is harmless, since a partly emptied field is simply selected again.
        if (focus_control(d, id) && key(VK_HOME) && key(VK_END, mod_shift) && key(VK_BACK) &&
            wait_until([&] { return control_text(d, id) == ""; }, 2000))
            return true;
    }
    return false;
}

// An information box over the setup dialog, answered with OK.
void tell(const char* text, DWORD pid) {
    // The box is checked before it is answered, because answering takes it off the screen.
    expect_message_box({error_caption, text, MbIcon::Information, {"OK"}, pid});
    answer_message_box(error_caption, "OK", pid);
}

TEST_F(FirstRun, WithoutPommickTheIconComesFromTheFieldOrIsTheDefault) {
    // The program's own file is also used as the typed file. IconFrom is then the same for a typed
    // file and for the default, and the index tells them apart: 0 is the first image of a typed
    // file, 1 is the default icon.
    const std::string own = upper(own_path());
    // A real program file without an icon, so that it passes as a file that may hold icons and
    // fails for having none.
    const std::string no_icons = upper(program_path("testpeer.exe"));
    const IconCase cases[] = {
        {"the field left empty", [](HWND) { ASSERT_TRUE(key(VK_RETURN)); }, "", "1"},
        {"a file typed and confirmed with Enter",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, own));
             ASSERT_TRUE(key(VK_RETURN));
         },
         own, "0"},
        {"Prev at the first image and Next past the last keep the end",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, own));
             // Tab takes the focus out of the field, and with that the typed file is read and its
             // first image shown.
             ASSERT_TRUE(key(VK_TAB));
             EXPECT_TRUE(previews(d, own, 0)) << "the first image";
             // Prev at image 0 must do nothing, so the following Next leads to image 1. Had Prev
             // counted down to -1, Next would only have come back to 0.
             ASSERT_TRUE(click_button(d, IDC_PREV_ICON));
             ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
             EXPECT_TRUE(previews(d, own, 1)) << "Prev went below the first";
             // From image 1, four clicks reach image 5, the last of six. The other two must leave
             // it there, neither going past the end nor starting over at 0.
             for (int i = 0; i < 6; ++i) ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
             EXPECT_TRUE(previews(d, own, 5)) << "the last of six";
             ASSERT_TRUE(click_button(d, IDOK));
         },
         own, "5"},
        {"typing starts again at the first image",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, own));
             ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
             ASSERT_TRUE(click_button(d, IDC_NEXT_ICON));
             // The path is the same as before, so it is the typing itself that must set the index
             // back from the image chosen with Next to 0.
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, own));
             ASSERT_TRUE(click_button(d, IDOK));
         },
         own, "0"},
        {"a file without icons",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, no_icons));
             ASSERT_TRUE(key(VK_TAB));
             tell(
                 "The specified file does not contain any icons.  Vimbrel will use the default "
                 "icon unless you specify a different file.",
                 window_pid(d));
             // The warning does not block the setup: OK goes through with the unusable file still
             // in the field, and the default icon is stored.
             ASSERT_TRUE(click_button(d, IDOK));
         },
         "", "1"},
        {"a missing file",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, "C:\\NOWHERE\\NONE.ICO"));
             ASSERT_TRUE(key(VK_TAB));
             tell(not_an_icon_file_text, window_pid(d));
             ASSERT_TRUE(click_button(d, IDOK));
         },
         "", "1"},
        {"a missing file confirmed with Enter",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, "C:\\NOWHERE\\NONE.ICO"));
             // Enter both checks the file and confirms the dialog. Once the box is answered the
             // setup finishes by itself, so no further key or click follows.
             ASSERT_TRUE(key(VK_RETURN));
             tell(not_an_icon_file_text, window_pid(d));
         },
         "", "1"},
        {"the field emptied after a file was shown",
         [&](HWND d) {
             ASSERT_TRUE(type_into(d, IDC_MENU_ICON_FILE, own));
             ASSERT_TRUE(key(VK_TAB));
             EXPECT_TRUE(previews(d, own, 0));
             // Image 0 of the file was on show, so an index of 1 afterwards proves that emptying
             // the field brings back the default and does not keep the earlier choice.
             ASSERT_TRUE(empty_field(d, IDC_MENU_ICON_FILE));
             ASSERT_TRUE(key(VK_RETURN));
         },
         "", "1"},
    };
    for (const IconCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case creates a menu called "Games". Without the reset the second one would be
        // refused because the name is in use.
        reset_settings();
        ASSERT_TRUE(write_file(pommick_ini_path(),
                               desktop_text({menu_program_icon("New", new_icon_at, "")})));
        Process setup = start_setup(false);
        HWND d = go_to_setup(setup, false);
        ASSERT_TRUE(d);
        // The name goes in first, since several cases confirm the dialog with their very first
        // key.
        ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
        c.act(d);
        expect_exit_code(setup, 0);
        EXPECT_EQ(upper(pommick_ini_value("Icon0", "IconFrom").value_or("")),
                  c.icon_from.empty() ? upper(own_path()) : c.icon_from);
        EXPECT_EQ(pommick_ini_value("Icon0", "IconIndex"), c.icon_index);
        EXPECT_EQ(menu_ini_value("Games", "Expand"), "1003");
        // The setup starts Pommick again only if it had closed one, and here none was running.
        EXPECT_TRUE(pommick_processes().empty()) << "Pommick was started";
    }
}

TEST_F(FirstRun, NamesInUseAreRefusedAndTheDialogStays) {
    // Kept as a string so that the whole file can be compared after every refusal; checking single
    // keys would miss a stray addition.
    const std::string settings =
        "[Preferences]\r\nUse3D=0\r\n[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=Tools\r\n"
        "[Tools]\r\nExpand=1003\r\nOriginX=10\r\nOriginY=10\r\n";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), settings));
    const std::string desktop = desktop_text({menu_program_icon("New", new_icon_at, "%s")});
    ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
    Process setup = start_setup(false);
    HWND d = go_to_setup(setup, false);
    ASSERT_TRUE(d);
    // A menu's settings stand in a section with the menu's name, so the names of the program's own
    // two sections are taken as well. "tOOLS" shows that case makes no difference. A double quote
    // is refused because the name is stored between quotes in the icon's arguments.
    const struct {
        const char* name;
        const char* caption;
        const char* text;
        MbIcon icon;
    } cases[] = {
        {"", error_caption, "You must specify a name for the new menu.", MbIcon::Exclamation},
        {"Preferences", error_caption, menu_name_in_use_text, MbIcon::Exclamation},
        {"Vimbrel menu list", error_caption, menu_name_in_use_text, MbIcon::Exclamation},
        {"tOOLS", "Vimbrel setup error",
         "A menu with this name already exists.  Please choose another name.", MbIcon::Hand},
        {"Say \"hi\"", error_caption,
         "A menu name cannot contain a double quote (\").  Please choose another name.",
         MbIcon::Exclamation},
    };
    // All names are tried in the one dialog, so each round also shows that the refusal before it
    // left the dialog usable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(type_into(d, IDC_MENU_NAME, c.name));
        ASSERT_TRUE(click_button(d, IDOK));
        expect_message_box({c.caption, c.text, c.icon, {"OK"}, setup.pid()});
        answer_message_box(c.caption, "OK", setup.pid());
        // The focus returns a moment after the box has gone, hence the wait. The user can then
        // type another name at once.
        EXPECT_TRUE(expect_until([&] { return focus_of_thread(d) == GetDlgItem(d, IDC_MENU_NAME); },
                                 "the focus back in the name field"));
        EXPECT_TRUE(setup.running());
        expect_file(vimbrel_ini_path(), settings);
        expect_file(pommick_ini_path(), desktop);
    }
    // Leaving after several refusals is still an ordinary cancel, with exit code 0.
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(setup, 0);
}

// Every way out before the writes writes nothing, and leaves Pommick
// running: the one that ran, or a new one once it was closed.
TEST_F(FirstRun, EveryWayOutLeavesTheFilesAndPommickRunning) {
    const struct {
        const char* what;
        bool pommick;
        bool unconfigured;  // the desktop holds an unconfigured icon
        // Gets the fixture for `welcome` and go_to_setup, and the setup process to find its
        // message boxes. It must bring the setup to its end, as the loop waits for the exit next.
        std::function<void(FirstRun&, const Process&)> leave;
        // Decides what is expected afterwards: a new Pommick with another process id if true, the
        // very same process if false.
        bool closed;  // Pommick was closed on the way
    } cases[] = {
        {"Cancel in the welcome dialog", true, true,
         [](FirstRun& t, const Process&) { ASSERT_TRUE(click_button(t.welcome, IDCANCEL)); },
         false},
        {"Escape in the welcome dialog", true, true,
         [](FirstRun& t, const Process&) {
             ASSERT_TRUE(activate(t.welcome));
             ASSERT_TRUE(key(VK_ESCAPE));
         },
         false},
        {"Cancel to closing Pommick", true, true,
         [](FirstRun& t, const Process& p) {
             ASSERT_TRUE(click_button(t.welcome, IDC_CONTINUE));
             answer_message_box("Vimbrel confirmation", "Cancel", p.pid());
         },
         false},
        {"Cancel in the setup dialog", true, true,
         [](FirstRun& t, const Process& p) {
             // By the time the setup dialog is up, Pommick has been closed. Cancelling here
             // therefore has to bring it back, unlike the cancels before this point.
             HWND d = t.go_to_setup(p, true);
             ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
             ASSERT_TRUE(click_button(d, IDCANCEL));
         },
         true},
        {"Escape in the setup dialog, Pommick not running", false, true,
         [](FirstRun& t, const Process& p) {
             HWND d = t.go_to_setup(p, false);
             ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
             ASSERT_TRUE(key(VK_ESCAPE));
         },
         false},
        {"no unconfigured icon", true, false,
         [](FirstRun& t, const Process& p) {
             // The message about the missing icon comes after Pommick has been closed, so this way
             // out must start it again even though nothing was set up.
             ASSERT_TRUE(click_button(t.welcome, IDC_CONTINUE));
             answer_message_box("Vimbrel confirmation", "OK", p.pid());
             expect_message_box(
                 {"Vimbrel", no_unconfigured_icon_text, MbIcon::None, {"OK"}, p.pid()});
             answer_message_box("Vimbrel", "OK", p.pid());
         },
         true},
        {"no unconfigured icon, Pommick not running", false, false,
         [](FirstRun& t, const Process& p) {
             ASSERT_TRUE(click_button(t.welcome, IDC_CONTINUE));
             expect_message_box(
                 {"Vimbrel", no_unconfigured_icon_text, MbIcon::None, {"OK"}, p.pid()});
             answer_message_box("Vimbrel", "OK", p.pid());
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_settings();
        // "%s \"Tools\"" is a menu icon already, not an unconfigured one.
        const std::string desktop =
            desktop_text({editor_icon, menu_program_icon("New", new_icon_at,
                                                         c.unconfigured ? "%s" : "%s \"Tools\"")});
        ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
        std::optional<Process> pommick;
        // The desktop file is already in place, as Pommick reads its two icons from it when it
        // starts.
        if (c.pommick) pommick = start_pommick(2);
        // Without an unconfigured icon the setup cannot start from Pommick.
        Process setup = start_setup(c.pommick && c.unconfigured);
        ASSERT_TRUE(welcome);
        c.leave(*this, setup);
        expect_exit_code(setup, 0);
        // VIMBREL.INI was not there when the case began, so its mere existence would mean that
        // something was written.
        EXPECT_FALSE(file_exists(vimbrel_ini_path()));
        EXPECT_EQ(pommick_ini_value("Icon1", "Arguments"), c.unconfigured ? "%s" : "%s \"Tools\"");
        if (!c.pommick) {
            EXPECT_TRUE(pommick_processes().empty()) << "Pommick was started";
        } else if (c.closed) {
            const DWORD again = restarted_pommick(pommick->pid());
            EXPECT_EQ(icon_captions(again), (std::vector<std::string>{"Editor", "New"}));
        } else {
            EXPECT_TRUE(pommick->running());
            // Exactly the one process: a second Pommick beside the first would be just as wrong as
            // none.
            EXPECT_EQ(pommick_processes(), std::vector<DWORD>{pommick->pid()});
        }
        // A Pommick may still be running here, and one started by the setup is not held by any
        // Process of the test. Left alone, it would be counted in the next case.
        end_processes_started_since({});
    }
}

// A Pommick that takes the commands but never ends: the test peer under the
// name POMMICK, with a settings window of controls 305 and 306 whose save
// command returns at once.
struct StandIn {
    Peer peer;
    Process process;
};

StandIn start_stand_in(const std::string& dir) {
    const std::string awake = dir + "\\awake";
    EXPECT_TRUE(write_file(awake, ""));
    // The script opens the settings window and then sleeps for 600000 ms, ten minutes, which
    // outlasts the waits of a test. The process ends when the test kills it.
    StandIn s{make_peer(dir, "POMMICK", "settings " + awake + "\nsleep 600000\n"), {}};
    s.process = start_process(s.peer.exe(), in_quotes(s.peer.exe()));
    // The script may be emptied only after this. Otherwise the first process could find nothing to
    // do and end before its settings window was shown.
    EXPECT_TRUE(expect_until([&] { return record_has(s.peer, "settings shown"); },
                             "the stand-in's settings window"));
    // The hidden second start then runs no script and ends at once, as a
    // Pommick that hands the request on.
    EXPECT_TRUE(write_file(s.peer.script_path(), ""));
    return s;
}

// The setup waits for the stand-in's end before it reads or writes the
// desktop file, and leaves the choice to the user some seconds on.
TEST_F(FirstRun, APommickThatDoesNotEndIsWaitedForOrLeftAlone) {
    const struct {
        const char* what;
        const char* answer;
        bool goes_on;  // the stand-in is ended, and the setup goes on
    } cases[] = {
        {"stop waiting: nothing is written", "Cancel", false},
        {"go on waiting: the setup goes on only once it has ended", "OK", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_settings();
        const std::string desktop = desktop_text({menu_program_icon("New", new_icon_at, "%s")});
        ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
        StandIn s = start_stand_in(fresh_dir("standin"));
        Process& stand_in = s.process;
        const Peer& peer = s.peer;

        Process setup = start_setup(false);
        ASSERT_TRUE(welcome);
        ASSERT_TRUE(click_button(welcome, IDC_CONTINUE));
        answer_message_box("Vimbrel confirmation", "OK", setup.pid());
        ASSERT_TRUE(expect_until([&] { return record_has(peer, "command 306"); }, "command 306"));
        // The box appears only after the setup has waited for some seconds on its own, so it is
        // given twice the usual time.
        expect_message_box({"Vimbrel",
                            pommick_still_running_text,
                            MbIcon::Question,
                            {"OK", "Cancel"},
                            setup.pid()},
                           default_timeout_ms * 2);
        EXPECT_FALSE(find_dialog(setup_caption, setup.pid())) << "set up while Pommick runs";
        answer_message_box("Vimbrel", c.answer, setup.pid());
        if (c.goes_on) {
            EXPECT_FALSE(find_dialog(setup_caption, setup.pid())) << "set up while Pommick runs";
            stand_in.kill();
            HWND d = expect_dialog(setup_caption, setup.pid());
            ASSERT_TRUE(d);
            ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
            ASSERT_TRUE(click_button(d, IDOK));
            expect_exit_code(setup, 0);
            EXPECT_EQ(pommick_ini_value("Icon0", "Arguments"), "%s \"Games\"");
            EXPECT_EQ(menu_ini_value("Games", "Expand"), "1003");
        } else {
            expect_exit_code(setup, 0);
            EXPECT_TRUE(stand_in.running());
            expect_file(pommick_ini_path(), desktop);
            EXPECT_FALSE(file_exists(vimbrel_ini_path()));
            EXPECT_EQ(pommick_processes(), std::vector<DWORD>{stand_in.pid()})
                << "a Pommick was started while one runs";
        }
        end_processes_started_since({});
    }
}

// Another program closes the hidden window on which the setup waits for
// Pommick's end: the wait goes on, the menu is set up once Pommick has gone,
// and Pommick is started again.
TEST_F(FirstRun, AWaitClosedByAnotherProgramStillEndsAndPommickStartsAgain) {
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           desktop_text({menu_program_icon("New", new_icon_at, "%s")})));
    StandIn s = start_stand_in(fresh_dir("standin"));
    Process setup = start_setup(false);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(click_button(welcome, IDC_CONTINUE));
    answer_message_box("Vimbrel confirmation", "OK", setup.pid());
    ASSERT_TRUE(expect_until([&] { return record_has(s.peer, "command 306"); }, "command 306"));
    // Hidden, as a stranger's FindWindow finds it.
    HWND wait = nullptr;
    // The wait window is looked up by class within the setup's process. `wait` is set anew at each
    // try and stays null until the window exists.
    ASSERT_TRUE(expect_until(
        [&] {
            const std::vector<HWND> found = windows_of_class(setup.pid(), "VimbrelSetupWait");
            wait = found.empty() ? nullptr : found[0];
            return wait != nullptr;
        },
        "the setup's wait window"));
    // Two ways to ask a window to close: the message itself, and the system menu's command, which
    // by default leads to the same message.
    const struct {
        const char* what;
        UINT msg;
        WPARAM wp;
    } closes[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
    for (const auto& c : closes) {
        DWORD_PTR answer = 0;
        // Sent: handled by the time the call returns.
        EXPECT_TRUE(SendMessageTimeoutA(wait, c.msg, c.wp, 0, SMTO_ABORTIFHUNG, default_timeout_ms,
                                        &answer))
            << c.what;
        // Both messages were handled during the call, so the window can be checked straight away
        // without waiting for a change.
        EXPECT_TRUE(IsWindow(wait)) << "closed by " << c.what;
    }
    // Started again, the stand-in runs on as a Pommick does.
    ASSERT_TRUE(write_file(s.peer.script_path(), "sleep 600000\n"));
    s.process.kill();
    HWND d = expect_dialog(setup_caption, setup.pid());
    ASSERT_TRUE(d) << "the wait did not end";
    ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_exit_code(setup, 0);
    EXPECT_EQ(pommick_ini_value("Icon0", "Arguments"), "%s \"Games\"");
    EXPECT_EQ(menu_ini_value("Games", "Expand"), "1003");
    EXPECT_TRUE(expect_until(
        [&] {
            // Exactly one process with a new id. While the setup has not yet started it the list
            // may be empty, so the check is repeated.
            const std::vector<DWORD> now = pommick_processes();
            return now.size() == 1 && now[0] != s.process.pid();
        },
        "Pommick started again"));
}

// POMMICK.INI cannot be written while the new menu is: the setup says so,
// neither file keeps anything of the new menu, and once the file is free the
// same name is taken.
TEST_F(FirstRun, ADesktopFileThatCannotBeWrittenLeavesNoHalfMadeMenu) {
    const std::string settings =
        "[Preferences]\r\nUse3D=0\r\n[Vimbrel menu list]\r\nNumMenus=1\r\nMenu 1=Tools\r\n"
        "[Tools]\r\nExpand=1003\r\nOriginX=10\r\nOriginY=10\r\n";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), settings));
    const std::string desktop = desktop_text({menu_program_icon("New", new_icon_at, "%s")});
    ASSERT_TRUE(write_file(pommick_ini_path(), desktop));
    {
        Process setup = start_setup(false);
        HWND d = go_to_setup(setup, false);
        ASSERT_TRUE(d);
        ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
        // Held once the setup has found its icon, as another program might.
        HeldFile held(pommick_ini_path());
        ASSERT_TRUE(held.held()) << GetLastError();
        ASSERT_TRUE(click_button(d, IDOK));
        expect_message_box({"Vimbrel error",
                            "Vimbrel could not write its settings, so the new menu may not be "
                            "complete.  Remove it and set it up again.",
                            MbIcon::Exclamation,
                            {"OK"},
                            setup.pid()});
        answer_message_box("Vimbrel error", "OK", setup.pid());
        // The failed write is reported in the box alone; the exit code is still 0.
        expect_exit_code(setup, 0);
    }
    // Both files must equal their first text exactly. The menu's section and its entry in the list
    // must be gone from VIMBREL.INI too, although that file could be written.
    expect_file(vimbrel_ini_path(), settings);
    expect_file(pommick_ini_path(), desktop);

    Process again = start_setup(false);
    HWND d = go_to_setup(again, false);
    ASSERT_TRUE(d);
    ASSERT_TRUE(type_into(d, IDC_MENU_NAME, "Games"));
    ASSERT_TRUE(click_button(d, IDOK));
    expect_exit_code(again, 0);
    EXPECT_EQ(menu_ini_value("Games", "Expand"), "1003");
    EXPECT_EQ(menu_ini_value("Games", "OriginX"), "400");
    // 2 and not 3: the failed attempt has left no entry that would be counted or that would make
    // "Games" a name in use.
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "NumMenus"), "2");
    EXPECT_EQ(menu_ini_value("Vimbrel menu list", "Menu 2"), "Games");
    EXPECT_EQ(pommick_ini_value("Icon0", "Arguments"), "%s \"Games\"");
}

TEST_F(FirstRun, HelpAndAboutFromTheDialogs) {
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           desktop_text({menu_program_icon("New", new_icon_at, "%s")})));
    // Set up before the setup starts, so that it is there to receive the first help request.
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    Process setup = start_setup(false);
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(click_button(welcome, IDC_WELCOME_ABOUT));
    HWND about = expect_dialog(about_caption, setup.pid());
    ASSERT_TRUE(about);
    // With the welcome dialog as its owner, the about box stays in front of it.
    EXPECT_EQ(GetWindow(about, GW_OWNER), welcome);
    ASSERT_TRUE(click_button(about, IDOK));
    ASSERT_TRUE(expect_window_gone(about));

    ASSERT_TRUE(click_button(welcome, IDC_HELP_BUTTON));
    // Each request is awaited before the next is caused, which fixes their order for the checks by
    // index at the end.
    ASSERT_TRUE(viewer.wait_requests(1));
    // The key goes to whichever window has the focus, so the dialog is brought to the front before
    // F1.
    ASSERT_TRUE(activate(welcome));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(2));
    HWND d = go_to_setup(setup, false);
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, IDC_HELP_BUTTON));
    ASSERT_TRUE(viewer.wait_requests(3));
    // F1 is pressed with the focus in an edit field, and must give the same topic as the dialog's
    // Help button.
    ASSERT_TRUE(focus_control(d, IDC_MENU_ICON_FILE));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(4));
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(setup, 0);

    // Fails here if there are fewer or more than four, before the loop reads them by index.
    ASSERT_EQ(viewer.requests().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const HelpRequest& r = viewer.requests()[i];
        // Requests 0 and 1 came from the welcome dialog with topic 41000, 2 and 3 from the setup
        // dialog with 41001. Both windows are gone by now; just the handle values are compared.
        EXPECT_EQ(r.from, i < 2 ? welcome : d) << i;
        EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT)) << i;
        EXPECT_EQ(r.data, i < 2 ? 41000u : 41001u) << i;
        EXPECT_EQ(r.file, program_path("VIMBREL.HLP")) << i;
    }
}

}  // namespace
}  // namespace e2e
