// The test library's own tests, against small probe programs of ours: they
// show that what the end-to-end tests rely on holds under Wine.
#include <windows.h>

#include <sstream>

#include "tests/winlib/winlib.h"

using namespace winlib;

namespace {

// Tests drive small probe programs through the library and compare what the probes recorded with
// what was sent. A probe takes its settings from environment variables, so these are set before it
// starts, and it appends lines to a log file that Probe reads back. Since the log is written by
// another process, a test first polls with expect_until for enough lines and then compares the
// list exactly. Points are given in the probe's client coordinates, which are also what it
// records. Two tests form a pair that depends on running in the order written here.
std::string temp_dir() {
    char buf[MAX_PATH];
    // GetTempPathA returns the length without the terminating null, and the path ends in a
    // backslash, so callers append a bare file name.
    DWORD n = GetTempPathA(MAX_PATH, buf);
    return std::string(buf, n);
}

// A running input_probe.exe and the file it records into.
struct Probe {
    Process process;
    // Stays null when the window never came up; start_probe returns the Probe all the same, so a
    // test checks this before using it.
    HWND hwnd = nullptr;
    std::string log;

    // Reads the whole log afresh on each call, so a polling caller sees lines added since the last
    // one. A log that does not exist yet gives an empty list, not an error.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(read_file(log).value_or(""));
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Compares whole lines: "painted" matches a line of just that word, not a longer line
    // containing it.
    bool has(const std::string& line) const {
        for (const std::string& l : lines())
            if (l == line) return true;
        return false;
    }
    // The recorded events of one kind ("key", "drop"/"oledrop"/"file", the buttons);
    // the probe's other lines tell how it started and ended. Modifier keys
    // go with the keys they modify: Wine may let go of a modifier that X
    // believes up, and the library presses it again, which the window sees
    // as a repeated key-down.
    enum Kind { mouse, keys, drops };
    // Keeps the order of recording, so a test can compare the result with a literal list.
    std::vector<std::string> events(Kind kind) const {
        std::vector<std::string> out;
        for (const std::string& l : lines()) {
            // rfind with position 0 can match at the start of the line and nowhere else. The blank
            // that ends each prefix closes the word or number: "key 16 " matches "key 16 S" but
            // not "key 165 -".
            auto starts = [&](const char* prefix) { return l.rfind(prefix, 0) == 0; };
            const bool is_key = starts("key ");
            const bool is_drop = starts("drop ") || starts("oledrop ") || starts("file ");
            const bool is_mouse = starts("ldown ") || starts("lup ") || starts("ldbl ") ||
                                  starts("rdown ") || starts("rup ");
            // 16, 17 and 18 are the virtual key codes of Shift, Ctrl and Alt. Their state still
            // shows in the last field of the other keys: Ctrl+Shift+A leaves "key 65 SC" in the
            // result, while the lines of the two modifiers are dropped.
            const bool is_modifier = starts("key 16 ") || starts("key 17 ") || starts("key 18 ");
            if ((kind == keys && is_key && !is_modifier) || (kind == drops && is_drop) ||
                (kind == mouse && is_mouse))
                out.push_back(l);
        }
        return out;
    }
    POINT screen(POINT client) const { return client_to_screen(hwnd, client); }
};

// Adds the probe launcher to the common fixture. Several tests return with their probe still
// running and rely on the fixture to end it.
class Winlib : public WinTest {
protected:
    // Starts a probe at (x, y), w by h, and waits for its first paint.
    Probe start_probe(RECT r = {200, 150, 500, 350}, bool accepts_drops = true,
                      const std::string& name = "probe", bool drop_target = false) {
        Probe p;
        p.log = temp_dir() + "probe-" + name + ".log";
        // A log left by an earlier probe of the same name already holds "painted" and would end
        // the wait below before this probe has drawn anything.
        delete_file(p.log);
        char rect[64];
        // The probe wants position and size, not two corners: the default {200, 150, 500, 350} is
        // passed as "200 150 300 200". Four 32-bit numbers of at most 11 characters, three blanks
        // and the null need 48 bytes, so 64 hold them.
        std::snprintf(rect, sizeof rect, "%ld %ld %ld %ld", r.left, r.top, r.right - r.left,
                      r.bottom - r.top);
        SetEnvironmentVariableA("INPUT_PROBE_LOG", p.log.c_str());
        SetEnvironmentVariableA("INPUT_PROBE_RECT", rect);
        // The variable has the opposite sense of the parameter: accepting drops is passed as "0".
        SetEnvironmentVariableA("INPUT_PROBE_NODROP", accepts_drops ? "0" : "1");
        SetEnvironmentVariableA("INPUT_PROBE_OLE", drop_target ? "1" : "0");
        // EXPECT and not ASSERT, here and below: the fatal macros return without a value, which a
        // function returning a Probe cannot do. The caller's own ASSERT_TRUE on hwnd stops the
        // test.
        p.process = start_program("input_probe.exe");
        EXPECT_TRUE(p.process) << "input_probe.exe did not start: error "
                               << p.process.start_error();
        p.hwnd = expect_window("InputProbe", "Input probe", p.process.pid());
        // The window exists before it has drawn itself; tests that read pixels or send input need
        // it painted.
        expect_until([&] { return p.has("painted"); }, "the probe painted",
                     [&] {
                         return describe_process(p.process.pid()) +
                                "; its record: " + read_file(p.log).value_or("none");
                     });
        return p;
    }
};

// ------------------------------------------------------------- message boxes

struct BoxCase {
    // The MessageBox style bits, handed to the probe as a decimal number.
    UINT style;
    const char* caption;
    MbIcon icon;
    std::vector<std::string> buttons;
    // The caption of the button to press, and below it the id the program must then exit with,
    // which proves from the other side which button was taken.
    const char* press;
    int pressed_id;
};

TEST_F(Winlib, ReadsAndAnswersMessageBoxesOfEveryIconStyle) {
    const BoxCase cases[] = {
        {MB_OK, "Plain box", MbIcon::None, {"OK"}, "OK", IDOK},
        {MB_ICONEXCLAMATION | MB_OKCANCEL,
         "Exclamation box",
         MbIcon::Exclamation,
         {"OK", "Cancel"},
         "Cancel",
         IDCANCEL},
        {MB_ICONINFORMATION | MB_OK, "Information box", MbIcon::Information, {"OK"}, "OK", IDOK},
        {MB_ICONQUESTION | MB_YESNO, "Question box", MbIcon::Question, {"Yes", "No"}, "No", IDNO},
        {MB_ICONHAND | MB_RETRYCANCEL,
         "Hand box",
         MbIcon::Hand,
         {"Retry", "Cancel"},
         "Retry",
         IDRETRY},
        {MB_ICONQUESTION | MB_YESNOCANCEL,
         "Three buttons",
         MbIcon::Question,
         {"Yes", "No", "Cancel"},
         "Yes",
         IDYES},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.caption);
        std::string text = std::string("The text of ") + c.caption + ".";
        // For the second case the arguments are 49 "Exclamation box" "The text of Exclamation
        // box.", as MB_ICONEXCLAMATION is 48 and MB_OKCANCEL is 1. The caption and text hold
        // blanks, so they are quoted to stay one argument each.
        Process p =
            start_program("msgbox_probe.exe", std::to_string(c.style) + " " + in_quotes(c.caption) +
                                                  " " + in_quotes(text));
        ASSERT_TRUE(p) << "error " << p.start_error();
        MessageBoxInfo box = expect_message_box({.caption = c.caption,
                                                 .text = text,
                                                 .icon = c.icon,
                                                 .buttons = c.buttons,
                                                 .pid = p.pid()});
        ASSERT_TRUE(box.hwnd);
        // Checks the library's mapping from style bits to icon apart from the icon read off the
        // box, so a failure tells which of the two is wrong.
        EXPECT_EQ(icon_of_style(c.style), c.icon);
        EXPECT_TRUE(click_button_text(box.hwnd, c.press));
        expect_exit_code(p, static_cast<DWORD>(c.pressed_id));
    }
}

TEST_F(Winlib, AnswerMessageBoxPressesTheNamedButton) {
    Process p = start_program("msgbox_probe.exe",
                              std::to_string(MB_OKCANCEL | MB_ICONEXCLAMATION) + " Ask Sure?");
    // The returned text is the one the box showed before it was answered. Cancel is not the box's
    // default button, so merely pressing Enter would give IDOK and fail the next check.
    EXPECT_EQ(answer_message_box("Ask", "Cancel", p.pid()), "Sure?");
    expect_exit_code(p, IDCANCEL);
}

// ------------------------------------------------------------- command lines

TEST_F(Winlib, PassesTheCommandLineExactly) {
    std::string exe = program_path("input_probe.exe");
    // Lines that would change if they were split into arguments and joined again: doubled and
    // trailing blanks, a quote left open, backslashes before a quote, and a program name without
    // quotes.
    const std::string lines[] = {
        in_quotes(exe),
        in_quotes(exe) + " \"Tools\"",
        in_quotes(exe) + "  two  blanks ",
        in_quotes(exe) + " C:\\A\\b.txt \"Menu name\"",
        in_quotes(exe) + " \"unbalanced",
        in_quotes(exe) + " back\\\\\"slash\\",
        exe + " bare",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        std::string log = temp_dir() + "probe-cmdline.log";
        delete_file(log);
        SetEnvironmentVariableA("INPUT_PROBE_LOG", log.c_str());
        SetEnvironmentVariableA("INPUT_PROBE_RECT", "600 600 100 100");
        // start_process takes the complete line, program name included, where start_program takes
        // a program and its arguments. The working directory is set to one the test can name, for
        // the "cwd" check below.
        Process p = start_process(exe, line, windows_dir());
        ASSERT_TRUE(p) << "error " << p.start_error();
        expect_until(
            [&] { return read_file(log).value_or("").find("painted") != std::string::npos; },
            "probe started");
        // The probe writes its command line and its directory as its first two lines, in that
        // order; "painted" follows, so both are there once the wait has ended.
        std::istringstream in(read_file(log).value_or(""));
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        EXPECT_EQ(first, "cmdline " + line);
        EXPECT_EQ(second, "cwd " + windows_dir());
        // The next round deletes and reuses the same log path, so this probe must not outlive its
        // round.
        p.kill();
    }
}

// ------------------------------------------------------------- real input

TEST_F(Winlib, ClicksLandOnTheirPointWithTheirButtonAndModifiers) {
    Probe p = start_probe();
    ASSERT_TRUE(p.hwnd);
    EXPECT_TRUE(click(p.screen({37, 21})));
    EXPECT_TRUE(click(p.screen({250, 180}), Button::Right));
    EXPECT_TRUE(click(p.screen({1, 2}), Button::Left, mod_shift | mod_ctrl));
    EXPECT_TRUE(double_click(p.screen({120, 90})));
    // Three single clicks give two lines each and the double click four: down, up, then "ldbl" in
    // place of the second down, then up. The left click before it is at (1, 2), too far from (120,
    // 90) to count as its first half.
    std::vector<std::string> want = {
        "ldown 37 21 -", "lup 37 21 -",    "rdown 250 180 -", "rup 250 180 -", "ldown 1 2 SC",
        "lup 1 2 SC",    "ldown 120 90 -", "lup 120 90 -",    "ldbl 120 90 -", "lup 120 90 -"};
    // Waiting for at least this many lines, and not for the exact list, lets the comparison below
    // print the difference when a line is wrong or extra.
    expect_until([&] { return p.events(Probe::mouse).size() >= want.size(); },
                 "all clicks recorded");
    EXPECT_EQ(p.events(Probe::mouse), want);
    // Wine may answer from X's older place for a moment (see the notes on
    // GetCursorPos): the pointer settles where the last click was.
    const POINT last = p.screen({120, 90});
    POINT at{};
    expect_until(
        [&] {
            GetCursorPos(&at);
            return at.x == last.x && at.y == last.y;
        },
        "the pointer at the last click's point",
        [&] { return std::to_string(at.x) + "," + std::to_string(at.y); });
}

TEST_F(Winlib, KeysArriveWithTheirModifiers) {
    Probe p = start_probe();
    ASSERT_TRUE(p.hwnd);
    ASSERT_TRUE(click(p.screen({5, 5})));  // the keyboard goes to the clicked window
    EXPECT_TRUE(key('A', mod_ctrl | mod_shift));
    EXPECT_TRUE(key(VK_LEFT));
    // Must come last, as no key can reach the probe after it. The log outlives the program, so the
    // lines can still be read.
    EXPECT_TRUE(key(VK_F4, mod_alt));  // Alt+F4: also closes the probe
    std::vector<std::string> want = {"key 65 SC", "key 37 -", "key 115 A"};
    expect_until([&] { return p.events(Probe::keys).size() >= want.size(); }, "all keys recorded");
    EXPECT_EQ(p.events(Probe::keys), want);
    expect_window_gone(p.hwnd);
}

TEST_F(Winlib, TypesTextWithShiftWhereTheLayoutNeedsIt) {
    Probe p = start_probe();
    ASSERT_TRUE(p.hwnd);
    ASSERT_TRUE(click(p.screen({5, 5})));
    EXPECT_TRUE(type_text("aB1"));
    // The codes name keys, not characters: "a" and "B" are 65 and 66 as capitals would be, and the
    // S on the second line alone shows that Shift was pressed for the capital and let go again.
    std::vector<std::string> want = {"key 65 -", "key 66 S", "key 49 -"};
    expect_until([&] { return p.events(Probe::keys).size() >= want.size(); }, "all keys recorded");
    EXPECT_EQ(p.events(Probe::keys), want);
}

TEST_F(Winlib, AProgramStartedWhileTheButtonIsHeldSeesItDown) {
    // The name gives this probe a log of its own, apart from the second one's, as the two run at
    // the same time.
    Probe first = start_probe({100, 100, 300, 300}, true, "first");
    ASSERT_TRUE(first.hwnd);
    EXPECT_TRUE(first.has("lbutton up"));  // started with no button held
    std::string log = temp_dir() + "probe-second.log";
    delete_file(log);
    SetEnvironmentVariableA("INPUT_PROBE_LOG", log.c_str());
    SetEnvironmentVariableA("INPUT_PROBE_RECT", "700 100 100 100");
    // The button goes down on the first probe and is still held while the second starts. The
    // second window lies at (700, 100), clear of the first, so the mouse lines belong to the first
    // probe.
    Process second = start_program_holding(first.screen({50, 60}), Button::Left, "input_probe.exe");
    ASSERT_TRUE(second);
    // Waits for the line in either state and checks the state afterwards, so a probe that saw the
    // button up fails with that check and not with a timeout.
    expect_until([&] { return read_file(log).value_or("").find("lbutton") != std::string::npos; },
                 "second probe started");
    EXPECT_NE(read_file(log).value_or("").find("lbutton down"), std::string::npos);
    EXPECT_TRUE(release());
    expect_until([&] { return first.has("lup 50 60 -"); }, "release reached the first probe");
    EXPECT_EQ(first.events(Probe::mouse),
              (std::vector<std::string>{"ldown 50 60 -", "lup 50 60 -"}));
}

// ------------------------------------------------------------- screen pixels

TEST_F(Winlib, ReadsThePixelsOfAnotherProcess) {
    Probe p = start_probe({200, 150, 500, 350});
    ASSERT_TRUE(p.hwnd);
    RECT client = client_rect_on_screen(p.hwnd);
    // Measured from the window, not taken from the requested size. The last column is w - 1, so w
    // - 3 lies two pixels in from the right edge, as 2 does from the left.
    int w = client.right - client.left, h = client.bottom - client.top;
    struct {
        POINT at;
        COLORREF colour;
    } quadrants[] = {{{2, 2}, RGB(200, 0, 0)},
                     {{w - 3, 2}, RGB(0, 200, 0)},
                     {{2, h - 3}, RGB(0, 0, 200)},
                     {{w - 3, h - 3}, RGB(200, 200, 0)}};
    for (const auto& q : quadrants) expect_pixel(p.screen(q.at), q.colour);
    Image img = capture_screen(client);
    ASSERT_EQ(img.width, w);
    ASSERT_EQ(img.height, h);
    // The image starts at the client area's corner, so client points index it directly, without
    // the conversion to screen points used above.
    for (const auto& q : quadrants) EXPECT_EQ(img.at(q.at.x, q.at.y), q.colour);
    // The quadrant edges fall where the probe puts them.
    EXPECT_EQ(img.at(w / 2 - 1, 0), RGB(200, 0, 0));
    // With a client width of 300 the left quadrants end at column 149 and the right ones begin at
    // column 150; the row checks below work the same way.
    EXPECT_EQ(img.at(w / 2, 0), RGB(0, 200, 0));
    EXPECT_EQ(img.at(0, h / 2 - 1), RGB(200, 0, 0));
    EXPECT_EQ(img.at(0, h / 2), RGB(0, 0, 200));
}

// ------------------------------------------------------------- file drops

TEST_F(Winlib, DropsFilesAsAFileManagerDoes) {
    Probe p = start_probe();
    ASSERT_TRUE(p.hwnd);
    ASSERT_TRUE(drop_files(p.hwnd, {30, 40}, {"C:\\windows\\win.ini", "C:\\Some dir\\a b.txt"}));
    POINT at{};
    GetCursorPos(&at);
    // A drop must also leave the pointer at its point, since a program may ask for the pointer's
    // position when it takes the files.
    EXPECT_EQ(at.x, p.screen({30, 40}).x);
    EXPECT_EQ(at.y, p.screen({30, 40}).y);
    // A second drop on the same window, on its border (outside the client area).
    ASSERT_TRUE(drop_files(p.hwnd, {-1, -1}, {"C:\\x.txt"}));
    // A "drop" line holds the number of files, the client point and whether that point is in the
    // client area: the second drop, at (-1, -1) on the border, ends in 0. The "file" lines follow
    // in the order the files were given.
    std::vector<std::string> want = {"drop 2 30 40 1", "file C:\\windows\\win.ini",
                                     "file C:\\Some dir\\a b.txt", "drop 1 -1 -1 0",
                                     "file C:\\x.txt"};
    expect_until([&] { return p.events(Probe::drops).size() >= want.size(); },
                 "both drops recorded");
    EXPECT_EQ(p.events(Probe::drops), want);
}

TEST_F(Winlib, DropsReachAWindowWhoseThreadRunsAModalLoop) {
    Probe p = start_probe();
    ASSERT_TRUE(p.hwnd);
    ASSERT_TRUE(click(p.screen({5, 5})));
    // The key makes the probe open a message box, whose own message loop then runs on the probe's
    // thread. The click before it gives the probe the keyboard.
    ASSERT_TRUE(key('M'));
    HWND box = wait_message_box("Probe modal", p.process.pid());
    ASSERT_TRUE(box);
    ASSERT_TRUE(drop_files(p.hwnd, {60, 70}, {"C:\\windows\\win.ini"}));
    expect_until([&] { return p.has("file C:\\windows\\win.ini"); }, "drop recorded");
    EXPECT_TRUE(IsWindowVisible(box));  // taken while the box was still up
    EXPECT_EQ(p.events(Probe::drops),
              (std::vector<std::string>{"drop 1 60 70 1", "file C:\\windows\\win.ini"}));
    answer_message_box("Probe modal", "OK", p.process.pid());
}

TEST_F(Winlib, AWindowThatTakesNoFilesRefusesTheDrop) {
    Probe p = start_probe({200, 150, 500, 350}, false);
    ASSERT_TRUE(p.hwnd);
    EXPECT_FALSE(drop_files(p.hwnd, {30, 40}, {"C:\\windows\\win.ini"}));
}

// A drag of the X display: Wine hands the files to the window as the
// platform's drop, with their Windows names and the point in the window.
TEST_F(Winlib, FilesDraggedOnTheXDisplayArriveAsADrop) {
    // A name with blanks, an apostrophe, a percent sign and a hash: an X drag carries files as
    // URIs, where such characters need care to come back unchanged.
    const std::string dir = temp_dir() + "x drag's 100% #1";
    // The result is not needed: a directory left from before will do, and if there is none the
    // write_file checks below fail.
    CreateDirectoryA(dir.c_str(), nullptr);
    const std::vector<std::string> files = {dir + "\\plain.txt", dir + "\\two words.txt"};
    for (const std::string& f : files) ASSERT_TRUE(write_file(f, "x")) << f;
    Probe p = start_probe();
    ASSERT_TRUE(p.hwnd);
    // Takes a point on the screen, as a drag on the display does, where drop_files takes a window
    // and a client point.
    const XDragOutcome out = x_drag_files(p.screen({30, 40}), files);
    EXPECT_EQ(out.result, XDrop::Dropped) << out.report;
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, p.screen({30, 40}).x);
    EXPECT_EQ(at.y, p.screen({30, 40}).y);
    const std::vector<std::string> want = {"drop 2 30 40 1", "file " + files[0],
                                           "file " + files[1]};
    expect_until([&] { return p.events(Probe::drops).size() >= want.size(); }, "the drop recorded");
    EXPECT_EQ(p.events(Probe::drops), want);
    // The files go first, because RemoveDirectoryA removes a directory only when it is empty.
    for (const std::string& f : files) delete_file(f);
    RemoveDirectoryA(dir.c_str());
}

class WinlibXDrag : public Winlib, public ::testing::WithParamInterface<XDragTarget> {};

// A window with an OLE drop target gets the drag there, offered to its own
// X window or where a file manager offers it (under the virtual desktop,
// the desktop's, whose process calls the target across processes), and
// only there: no WM_DROPFILES beside it.
TEST_P(WinlibXDrag, FilesDraggedOnTheXDisplayReachADropTargetAndOnlyIt) {
    const std::vector<std::string> files = {windows_dir() + "\\win.ini",
                                            windows_dir() + "\\system.ini"};
    // The probe takes both kinds of drop here, so a WM_DROPFILES sent beside the OLE drop would be
    // recorded as a "drop" line and break the exact comparison at the end.
    Probe p = start_probe({200, 150, 500, 350}, true, "probe", true);
    ASSERT_TRUE(p.hwnd);
    const XDragOutcome out = x_drag_files(p.screen({30, 40}), files, GetParam());
    EXPECT_EQ(out.result, XDrop::Dropped) << out.report;
    const std::vector<std::string> want = {"oledrop 2 30 40", "file " + files[0],
                                           "file " + files[1]};
    expect_until([&] { return p.events(Probe::drops).size() >= want.size(); }, "the drop recorded");
    // A second drop would come after the first has been recorded.
    ASSERT_TRUE(click(p.screen({5, 5})));
    // The click serves as a marker: once it is in the log, the list of drops is compared.
    expect_until([&] { return !p.events(Probe::mouse).empty(); }, "the click after the drop");
    EXPECT_EQ(p.events(Probe::drops), want);
}

TEST_P(WinlibXDrag, AWindowThatTakesNoFilesRefusesTheXDrag) {
    Probe p = start_probe({200, 150, 500, 350}, false);
    ASSERT_TRUE(p.hwnd);
    const XDragOutcome out =
        x_drag_files(p.screen({30, 40}), {windows_dir() + "\\win.ini"}, GetParam());
    EXPECT_EQ(out.result, XDrop::Refused) << out.report;
    EXPECT_TRUE(p.events(Probe::drops).empty());
}

// Runs both tests above once for each target. The function supplies the last part of the test
// name, which googletest requires to be unique and free of blanks and punctuation.
INSTANTIATE_TEST_SUITE_P(Drags, WinlibXDrag, ::testing::ValuesIn(x_drag_targets),
                         [](const auto& info) { return x_drag_target_name(info.param); });

// ------------------------------------------------------------- the fixture

// The first of a pair: this test leaves programs, held input and settings
// files behind, and the next one finds none of them.
TEST_F(Winlib, ATestLeavesProgramsInputAndSettingsBehind) {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Vimbrel menu list]\r\nTools=1\r\n"));
    ASSERT_TRUE(write_file(pommick_ini_path(), "[Desktop]\r\n"));
    Probe p = start_probe();
    // Style 0 is MB_OK; "Left" becomes the caption and "Behind" the text.
    Process box = start_program("msgbox_probe.exe", "0 Left Behind");
    ASSERT_TRUE(wait_message_box("Left", box.pid()));
    ASSERT_TRUE(hold_button(p.screen({10, 10})));
    // The button and Shift are deliberately not released, and no program is ended: clearing up is
    // the fixture's work, which the next test checks.
    ASSERT_TRUE(press_modifiers(mod_shift));
}

// Says something only when run straight after the test above, the order googletest keeps unless
// told to shuffle; run alone, it finds nothing left because nothing was.
TEST_F(Winlib, TheNextTestFindsNoneOfThem) {
    EXPECT_FALSE(find_window("InputProbe")) << "the probe's window is still there";
    EXPECT_FALSE(find_message_box("Left")) << "the message box is still there";
    for (DWORD pid : process_ids()) {
        std::string name = process_name(pid);
        EXPECT_NE(name, "input_probe.exe") << "the probe still runs";
        EXPECT_NE(name, "msgbox_probe.exe") << "the message box program still runs";
    }
    // The high bit tells that the key is down at this moment; the other bits are masked off
    // because they say nothing about that.
    EXPECT_FALSE(GetAsyncKeyState(VK_LBUTTON) & 0x8000) << "the left button is still down";
    EXPECT_FALSE(GetAsyncKeyState(VK_SHIFT) & 0x8000) << "Shift is still down";
    // std::nullopt expects no file at all, which differs from an empty one.
    expect_file(vimbrel_ini_path(), std::nullopt);
    expect_file(pommick_ini_path(), std::nullopt);
}

TEST_F(Winlib, EndingEverythingLeftSparesWinesOwnProcesses) {
    Probe p = start_probe();
    // The empty list names no process to spare, so the call itself must leave out the session's
    // own processes and this test program.
    end_processes_started_since({});
    EXPECT_TRUE(wait_window_gone(p.hwnd));
    DWORD desktop = 0;
    // The owner of the desktop window stands for the session's own processes: without it, programs
    // started later would have no desktop to show on.
    GetWindowThreadProcessId(GetDesktopWindow(), &desktop);
    EXPECT_TRUE(process_running(desktop)) << process_name(desktop);
    EXPECT_TRUE(process_running(GetCurrentProcessId()));
    // The Wine session still works: a program starts and shows its window.
    Probe again = start_probe();
    EXPECT_TRUE(again.hwnd);
}

TEST_F(Winlib, SettingsFilesAreTheOnesTheProgramsRead) {
    // Windows paths ignore case, so the two spellings are compared without it.
    EXPECT_EQ(CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, vimbrel_ini_path().c_str(), -1,
                             (windows_dir() + "\\VIMBREL.INI").c_str(), -1),
              CSTR_EQUAL);
    std::string text = "[Preferences]\r\nStickyMenus=1\r\n";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), text));
    // A bare file name makes the profile functions look in the Windows directory, as the programs'
    // own reads do. The default is 0, so 1 can only come from the file just written.
    EXPECT_EQ(GetPrivateProfileIntA("Preferences", "StickyMenus", 0, "VIMBREL.INI"), 1);
    WritePrivateProfileStringA("Preferences", "Use3D", "0", "VIMBREL.INI");
    // The new key goes to the end of its section and the existing text stays byte for byte.
    expect_file(vimbrel_ini_path(), text + "Use3D=0\r\n");
    EXPECT_TRUE(delete_file(vimbrel_ini_path()));
    EXPECT_TRUE(delete_file(vimbrel_ini_path()));  // already absent
    EXPECT_FALSE(read_file(vimbrel_ini_path()));
}

// The one reader of a key tells a key that is not there from an empty one,
// and gives a value longer than its first buffer whole.
TEST_F(Winlib, AKeyIsReadWholeAndAbsentIsNotEmpty) {
    const std::string long_value(3000, 'v');
    ASSERT_TRUE(write_file(pommick_ini_path(),
                           "[Icon0]\r\nEmpty=\r\nLong=" + long_value + "\r\nShort=1\r\n"));
    // An empty string here means the key is there without a value; a missing key and a missing
    // section both give std::nullopt below.
    EXPECT_EQ(pommick_ini_value("Icon0", "Empty"), "");
    EXPECT_EQ(pommick_ini_value("Icon0", "Long"), long_value);
    EXPECT_EQ(pommick_ini_value("Icon0", "Short"), "1");
    EXPECT_EQ(pommick_ini_value("Icon0", "Missing"), std::nullopt);
    EXPECT_EQ(pommick_ini_value("Icon1", "Short"), std::nullopt);
    // The same section and key, asked of the file that was not written, show that the two readers
    // do not share a file.
    EXPECT_EQ(menu_ini_value("Icon0", "Short"), std::nullopt) << "read from the other file";
    EXPECT_TRUE(delete_file(pommick_ini_path()));
}

}  // namespace
