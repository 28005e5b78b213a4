// Launching from a real menu: the test peer records the command line, the
// directory and the show command it was started with.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"

namespace e2e {
namespace {

// Drives the real menu program and checks what comes of clicking or dropping on its icons. A test
// writes a menu file, opens the menu and acts on a cell; a started peer then leaves a record,
// which is compared with fixed values or with what the shell gives for the same request, while a
// failed launch is checked through its message box. Waiting for the peer's "done" line comes
// before reading its record, and the menu is normally waited out before the next case writes its
// own file. The fixture also tracks files and registry keys made outside the fresh directories, so
// that they go after the test.
class Launch : public PeerTest {
protected:
    // GoogleTest runs this even when an ASSERT has ended the test body early, so cleanup belongs
    // here and not at the end of a test. The base goes first; the extra files and keys follow.
    void TearDown() override {
        PeerTest::TearDown();
        for (const auto& f : cleanup_files_) delete_file(f);
        for (const auto& k : cleanup_keys_) {
            // The tree is deleted before the key itself, because RegDeleteKeyA refuses a key that
            // still has subkeys. Results are ignored: a key that is already gone, or was never
            // made under one of the roots, is no failure.
            RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\Classes\\" + k).c_str());
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + k).c_str());
            RegDeleteKeyA(HKEY_CURRENT_USER, ("Software\\Classes\\" + k).c_str());
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, ("Software\\Classes\\" + k).c_str());
        }
    }

    // A document type: the user's classes, and the machine's as well, since
    // Wine's shell reads only those.
    void register_type(const std::string& ext, const std::string& type,
                       const std::vector<std::pair<std::string, std::string>>& verbs) {
        // Both names are noted before anything is written, so a registration that stops halfway is
        // still removed.
        cleanup_keys_.push_back(ext);
        cleanup_keys_.push_back(type);
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            // The extension's default value names the type, and the type holds one command per
            // verb. For example .vbldoc leads to VimbrelTestDocument, whose shell\print\command
            // holds the printer's command line.
            set_default(root, "Software\\Classes\\" + ext, type);
            for (const auto& [verb, command] : verbs)
                set_default(root, "Software\\Classes\\" + type + "\\shell\\" + verb + "\\command",
                            command);
        }
    }

    // Full paths of files that lie outside the fresh directories; a test fills this in before it
    // creates them.
    std::vector<std::string> cleanup_files_;

private:
    // Creates the key with any missing parents and sets its unnamed value. A root that refuses the
    // key is skipped without failing the test, so the other root still gets its entry.
    static void set_default(HKEY root, const std::string& path, const std::string& value) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return;
        // The size of a REG_SZ value counts the terminating null, hence the + 1.
        RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(key);
    }

    std::vector<std::string> cleanup_keys_;
};

// One launch and what the peer should report about it: the icon's program and keys go into the
// menu file, and cmdline, cwd and show are compared with the record.
struct StartCase {
    const char* what;
    std::string program;  // "Icon A"
    Keys keys;
    std::string menu_dir;  // current directory of the menu program
    Peer peer;
    // Without a value the command line is not compared; the bare file name case uses this and
    // checks only the directory and show command.
    std::optional<std::string> cmdline;
    std::string cwd;
    int show;
};

TEST_F(Launch, PassesArgumentsWorkingDirectoryAndShowCommand) {
    const std::string dir = fresh_dir("start");
    const std::string tools = dir + "\\tools";
    CreateDirectoryA(tools.c_str(), nullptr);
    // The process id keeps the name apart from that of another test run at the same time, since
    // the drive's root is shared.
    const std::string root_name = "vbl_root_" + std::to_string(GetCurrentProcessId());
    // Set before the table below copies the peer to C:\, so both files are removed even if a case
    // fails.
    cleanup_files_ = {"C:\\" + root_name + ".exe", "C:\\" + root_name + ".record"};

    // Building the table also creates the peers, so all the programs are in place before the first
    // menu opens. The percent signs and inner quotes in the first case must arrive unchanged: %1
    // is not to be replaced by anything.
    std::vector<StartCase> cases = {
        {"arguments literally, the working directory given, minimized",
         tools + "\\alpha.exe",
         {{"Arguments", "/x 50% \"a b\" %1"}, {"WorkingDir", dir}, {"RunMin", "1"}},
         "",
         make_peer(tools, "alpha"),
         "\"" + tools + "\\alpha.exe\" /x 50% \"a b\" %1",
         dir,
         SW_SHOWMINIMIZED},
        {"no working directory: the program's directory",
         tools + "\\beta.exe",
         {},
         "",
         make_peer(tools, "beta"),
         "\"" + tools + "\\beta.exe\"",
         tools,
         SW_SHOWNORMAL},
        {"a program in a drive's root: the root",
         "C:\\" + root_name + ".exe",
         {},
         "",
         make_peer("C:", root_name),
         "\"C:\\" + root_name + ".exe\"",
         "C:\\",
         SW_SHOWNORMAL},
        {"a bare file name: no directory, the menu's own stays",
         "gamma.exe",
         {},
         dir,
         make_peer(dir, "gamma"),
         std::nullopt,
         dir,
         SW_SHOWNORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.icons = {{c.program, c.keys}};
        ASSERT_TRUE(write_menu(m));
        OpenMenu o = open_menu(m, started_in(c.menu_dir));
        ASSERT_TRUE(o.window);
        click_cell(m, 1);
        // The record is read only after "done"; earlier it could still lack the lines compared
        // below.
        ASSERT_TRUE(wait_done(c.peer)) << "the program did not start";
        if (c.cmdline) {
            EXPECT_EQ(record_value(c.peer, "cmdline="), *c.cmdline);
        }
        EXPECT_EQ(record_value(c.peer, "cwd="), c.cwd);
        EXPECT_EQ(record_value(c.peer, "show="), std::to_string(c.show));
        // A plain click also closes the menu. Waiting for its exit checks that and keeps this menu
        // from overlapping the next case's.
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu did not end";
    }
}

// What the shell itself gives a program for a request, run from `cwd` (the
// directory the menu program was started in).
void shell_start(const std::string& program, const std::string& parameters,
                 const std::string& directory, int show, const std::string& cwd) {
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end.
    char own[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, own);
    SetCurrentDirectoryA(cwd.c_str());
    SHELLEXECUTEINFOA se{};
    se.cbSize = sizeof se;
    // NOCLOSEPROCESS returns a process handle that must be closed here, FLAG_NO_UI keeps an error
    // box from holding up the test, and NOASYNC lets the launch finish before the call returns, so
    // the directory is not restored too early.
    se.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    se.lpVerb = "open";
    se.lpFile = program.c_str();
    se.lpParameters = parameters.c_str();
    // A null directory makes the shell use the current one, which is `cwd` by now; this is how the
    // bare name case asks for no directory.
    se.lpDirectory = directory.empty() ? nullptr : directory.c_str();
    se.nShow = show;
    EXPECT_TRUE(ShellExecuteExA(&se)) << "the shell did not start " << program;
    // The shell may succeed without handing back a process, so the handle is checked first.
    if (se.hProcess) CloseHandle(se.hProcess);
    SetCurrentDirectoryA(own);
}

// Programs the menu may start itself and those it leaves to the shell: the
// peer records the same whichever way it went.
TEST_F(Launch, StartsProgramsAsTheShellDoes) {
    const std::string dir = fresh_dir("as shell");
    const std::string tools = dir + "\\my tools";
    CreateDirectoryA(tools.c_str(), nullptr);
    Peer dos = make_peer(dir, "dos");
    // The same program under a second extension. Its case waits on `dos`, so the record is looked
    // for under the base name that both files share.
    ASSERT_TRUE(CopyFileA(dos.exe().c_str(), (dir + "\\dos.com").c_str(), FALSE));
    // Each row states one request twice: program and keys for the menu, then directory, parameters
    // and show for the shell. The two halves must agree, so a row without WorkingDir gives the
    // shell the program's own directory, and the bare name gives none.
    struct Case {
        const char* what;
        Peer peer;
        std::string program;  // "Icon A"
        Keys keys;
        std::string directory;  // what the shell is given
        std::string parameters;
        int show;
    } cases[] = {
        {"blanks in the path, arguments, minimized",
         make_peer(tools, "a b"),
         tools + "\\a b.exe",
         {{"Arguments", "/x 50% \"a b\" %1"}, {"RunMin", "1"}},
         tools,
         "/x 50% \"a b\" %1",
         SW_SHOWMINIMIZED},
        {"upper case, a step back in the path, a working directory",
         make_peer(dir, "UP"),
         tools + "\\..\\UP.EXE",
         {{"WorkingDir", tools}},
         tools,
         "",
         SW_SHOWNORMAL},
        {"a working directory that does not exist",
         make_peer(dir, "nodir"),
         dir + "\\nodir.exe",
         {{"WorkingDir", dir + "\\nowhere"}},
         dir + "\\nowhere",
         "",
         SW_SHOWNORMAL},
        {"a program file the shell starts its own way",
         dos,
         dir + "\\dos.com",
         {},
         dir,
         "",
         SW_SHOWNORMAL},
        {"a bare name", make_peer(tools, "bare"), "bare.exe", {}, "", "", SW_SHOWNORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.icons = {{c.program, c.keys}};
        ASSERT_TRUE(write_menu(m));
        OpenMenu o = open_menu(m, started_in(tools));
        ASSERT_TRUE(o.window);
        click_cell(m, 1);
        ASSERT_TRUE(wait_done(c.peer)) << "the program did not start";
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu did not end";
        const auto from_menu = record_lines(c.peer);
        // The menu's lines are kept in memory and the file is removed, since an old "done" line
        // would end the second wait at once and the menu's record would be compared with itself.
        delete_file(c.peer.record_path());
        shell_start(c.program, c.parameters, c.directory, c.show, tools);
        ASSERT_TRUE(wait_done(c.peer)) << "the shell did not start the program";
        for (const char* key : {"cmdline=", "cwd=", "show="}) {
            std::optional<std::string> menu_value;
            for (const auto& l : from_menu)
                if (l.rfind(key, 0) == 0) menu_value = l.substr(std::string(key).size());
            EXPECT_EQ(menu_value, record_value(c.peer, key)) << key;
        }
    }
}

TEST_F(Launch, DroppedFilesFollowTheArguments) {
    const std::string dir = fresh_dir("drop");
    const std::string a = dir + "\\A.TXT", b = dir + "\\B.TXT";
    write_file(a, "a");
    write_file(b, "b");
    struct Case {
        std::string arguments;
        // Each file name is followed by a blank, the last one too. With "/p 50%" the tail is
        // blank, arguments, blank, A, blank, B, blank; with no arguments the first two blanks
        // meet, which gives the two at the start of the second row.
        std::string after_program;  // the command line behind the quoted program
    } cases[] = {
        {"/p 50%", " /p 50% " + a + " " + b + " "},
        {"", "  " + a + " " + b + " "},  // empty arguments: the list still begins with a blank
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Both cases use the same peer name, so it is made anew each round; a "done" line left
        // from the first would satisfy the wait below.
        Peer p = make_peer(dir, "dropped");
        Menu m;
        m.preferences = {{"StickyMenus", "1"}};
        m.icons = {{p.exe()}};
        // For the empty case the key is left out of the menu file, not written with an empty
        // value.
        if (!c.arguments.empty()) m.icons[0].keys.push_back({"Arguments", c.arguments});
        ASSERT_TRUE(write_menu(m));
        OpenMenu o = open_menu(m);
        ASSERT_TRUE(o.window);
        ASSERT_TRUE(drop_files(o.window, cell_client_centre(m, 1), {a, b}));
        ASSERT_TRUE(wait_done(p));
        EXPECT_EQ(record_value(p, "cmdline="), "\"" + p.exe() + "\"" + c.after_program);
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu did not end";
    }
}

TEST_F(Launch, ShiftPrintsTheDocumentAndCtrlKeepsTheMenu) {
    const std::string dir = fresh_dir("print");
    const std::string doc = dir + "\\report.vbldoc";
    write_file(doc, "text");
    // The commands name opener.exe and printer.exe in this test's directory, which the loop below
    // puts there as peers. Whichever leaves a record shows which verb was used.
    register_type(".vbldoc", "VimbrelTestDocument",
                  {{"open", "\"" + dir + "\\opener.exe\" \"%1\""},
                   {"print", "\"" + dir + "\\printer.exe\" /p \"%1\""}});
    struct Case {
        const char* what;
        unsigned mods;
        const char* started;
        std::string cmdline;
        bool stays;
    } cases[] = {
        {"a click opens", 0, "opener", "\"" + dir + "\\opener.exe\" \"" + doc + "\"", false},
        {"Shift prints", mod_shift, "printer", "\"" + dir + "\\printer.exe\" /p \"" + doc + "\"",
         false},
        {"Ctrl and Shift print and keep the menu", mod_shift | mod_ctrl, "printer",
         "\"" + dir + "\\printer.exe\" /p \"" + doc + "\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Peer opener = make_peer(dir, "opener"), printer = make_peer(dir, "printer");
        Peer other = make_peer(dir, "other");
        const Peer& started = std::string(c.started) == "opener" ? opener : printer;
        const Peer& not_started = std::string(c.started) == "opener" ? printer : opener;
        Menu m;
        m.icons = {{doc}, {other.exe()}};
        ASSERT_TRUE(write_menu(m));
        OpenMenu o = open_menu(m);
        ASSERT_TRUE(o.window);
        // The modifiers stay down until the expected peer has finished, so the menu still sees
        // them when it starts the document.
        click_cell(m, 1, c.mods, [&] { return record_has(started, "done"); });
        ASSERT_TRUE(wait_done(started));
        EXPECT_EQ(record_value(started, "cmdline="), c.cmdline);
        EXPECT_FALSE(record_has(not_started, "done")) << "the other verb's program started too";
        if (c.stays) {
            // Still open: a second icon starts from it, and only then it closes.
            EXPECT_TRUE(IsWindowVisible(o.window)) << "the menu closed";
            // This click has no modifiers, so it starts the other peer and also lets the menu
            // close; the exit check after the branch therefore holds for both kinds of case.
            click_cell(m, 2);
            EXPECT_TRUE(wait_done(other)) << "the second icon did not start";
        } else {
            EXPECT_FALSE(record_has(other, "done")) << "the second icon started";
        }
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu did not end";
    }
}

TEST_F(Launch, FailuresAreReported) {
    const std::string dir = fresh_dir("fail");
    const std::string orphan = dir + "\\notes.vblnone";
    write_file(orphan, "no application opens this");
    // The file exists but holds plain text, so this case gets past a check for a missing file and
    // fails only when it is loaded as a program.
    write_file(dir + "\\text.exe", "no program");
    const std::string no_application = "Unable to find an application for that document.";
    const std::string cannot_load =
        "An error has occurred.  Unable to load that application or document.";
    struct Case {
        const char* what;
        std::string program;
        // A reference to one of the two strings above, which must outlive the table.
        const std::string& text;
    } cases[] = {
        {"a document without application", orphan, no_application},
        {"a program that is missing", dir + "\\missing.exe", cannot_load},
        {"an empty program", "", cannot_load},
        {"a file named as a program that is none", dir + "\\text.exe", cannot_load},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Menu m;
        m.icons = {{c.program}};
        ASSERT_TRUE(write_menu(m));
        OpenMenu o = open_menu(m);
        ASSERT_TRUE(o.window);
        click_cell(m, 1);
        // The process id ties the box to this case's menu, so a box of another process does not
        // count.
        MessageBoxInfo box = expect_message_box(
            {"Vimbrel error", c.text, MbIcon::Exclamation, {"OK"}, o.process.pid()});
        ASSERT_TRUE(box.hwnd);
        EXPECT_TRUE(click_button(box.hwnd, IDOK));
        // The menu still closes after the message.
        EXPECT_TRUE(o.process.wait_exit().has_value()) << "the menu did not end";
    }
}

// With Ctrl the menu stays open after a launch. A close that another
// program sends while the launch's failure is shown waits for the message:
// the menu stays until the message is answered, and then it closes and the
// program ends normally.
TEST_F(Launch, ACloseWhileAFailureIsShownComesAfterIt) {
    const std::string dir = fresh_dir("failclose");
    Menu m;
    m.icons = {{dir + "\\missing.exe"}};
    ASSERT_TRUE(write_menu(m));
    // Taken after the menu file is written and before the program starts, so the last check shows
    // whether the run changed it.
    const std::string before = read_file(vimbrel_ini_path()).value_or("");
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);
    // Nothing starts here, so the message box itself is the sign that Ctrl may be let go.
    click_cell(m, 1, mod_ctrl,
               [&] { return find_message_box("Vimbrel error", o.process.pid()) != nullptr; });
    MessageBoxInfo box = expect_message_box(
        {"Vimbrel error", "An error has occurred.  Unable to load that application or document.",
         MbIcon::Exclamation, {"OK"}, o.process.pid()});
    ASSERT_TRUE(box.hwnd);
    DWORD_PTR answer = 0;
    // The timeout makes a menu that does not respond fail the test instead of blocking it. Success
    // means only that the window handled WM_CLOSE, not that it closed, so the next two checks see
    // the state right after the close was taken.
    ASSERT_TRUE(SendMessageTimeoutA(o.window, WM_CLOSE, 0, 0, SMTO_NORMAL, default_timeout_ms,
                                    &answer))
        << "the menu did not take the close";
    EXPECT_TRUE(IsWindow(box.hwnd)) << "the message went with the close";
    EXPECT_TRUE(IsWindow(o.window)) << "the menu closed under its message";
    EXPECT_TRUE(click_button(box.hwnd, IDOK));
    // No second close is sent: once the message is answered, the earlier one alone must take the
    // window away, despite the Ctrl launch that would have kept it open.
    EXPECT_TRUE(expect_window_gone(o.window));
    expect_exit_code(o.process, 0);
    expect_file(vimbrel_ini_path(), before);
}

}  // namespace
}  // namespace e2e
