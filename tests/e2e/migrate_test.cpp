// The migrate utility's start-up and main dialog driven under Wine, and the
// Program Manager conversation held with the utility's own client code
// against our group server, a server that never answers and Wine's shell.
#include <windows.h>

#include <ddeml.h>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <vector>

#include "migrate/progman_win32.h"
#include "resources/vlmigrat/resource.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/dialogs.h"
#include "tests/winlib/winlib.h"

namespace {

using namespace winlib;
using e2e::PeerTest;
using vimbrel::ProgmanText;
using Outcome = ProgmanText::Outcome;

constexpr char main_caption[] = "Vimbrel Migrate Utility";
constexpr char about_caption[] = "About Vimbrel Migrate Utility";
constexpr char error_caption[] = "Vimbrel Migrate Utility error";
constexpr char ctl3d_missing[] =
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, run Vimbrel, enter Config mode, choose Preferences, and disable Use 3-D Dialog "
    "Boxes.";

class Migrate : public PeerTest {
protected:
    // A copy of the utility alone in a fresh directory (the bin directory
    // holds a CTL3D.DLL of ours), with `library` beside it as CTL3D.DLL
    // when given.
    std::string lone_copy(const char* library = nullptr) {
        const std::string dir = fresh_dir("vlmigrat");
        const std::string exe = dir + "\\VLMIGRAT.EXE";
        EXPECT_TRUE(CopyFileA(program_path("VLMIGRAT.EXE").c_str(), exe.c_str(), FALSE));
        if (library) {
            const std::string beside = dir + "\\CTL3D.DLL";
            EXPECT_TRUE(CopyFileA(program_path(library).c_str(), beside.c_str(), FALSE));
        }
        return exe;
    }

    Process start_copy(const std::string& exe) {
        return start_process(exe, in_quotes(exe), fresh_dir("current"));
    }

    HWND expect_main_dialog(const Process& p) { return expect_dialog(main_caption, p.pid()); }
};

void write_preferences(const std::string& lines) {
    ASSERT_TRUE(write_file(vimbrel_ini_path(), "[Preferences]\r\n" + lines));
}

// ---------------------------------------------------------------- start-up

struct Ctl3dCase {
    const char* name;
    const char* preferences;  // lines of [Preferences]
    bool library;             // the planted library stands beside the utility
    bool loaded;              // it is loaded
    bool message;             // the missing-library message comes
};

void PrintTo(const Ctl3dCase& c, std::ostream* os) { *os << c.name; }

const Ctl3dCase ctl3d_cases[] = {
    {"Use3DOffLoadsNothingAndSaysNothing", "Use3D=0\r\n", true, false, false},
    {"Use3DIsOnByDefault", "", true, true, false},
    {"MissingLibraryIsTold", "Use3D=1\r\n", false, false, true},
};

class MigrateCtl3d : public Migrate, public ::testing::WithParamInterface<Ctl3dCase> {};

TEST_P(MigrateCtl3d, AtStart) {
    const Ctl3dCase& c = GetParam();
    write_preferences(c.preferences);
    const std::string exe = lone_copy(c.library ? "planted.dll" : nullptr);
    const std::string mark = exe.substr(0, exe.rfind('\\')) + "\\CTL3D.DLL.loaded";
    Process p = start_copy(exe);
    ASSERT_TRUE(p);
    if (c.message) {
        const MessageBoxInfo box = expect_message_box(
            {error_caption, ctl3d_missing, MbIcon::Information, {"OK"}, p.pid()});
        ASSERT_TRUE(box.hwnd);
        // Before the main dialog, and owned by nothing.
        EXPECT_EQ(GetWindow(box.hwnd, GW_OWNER), nullptr);
        EXPECT_FALSE(find_dialog(main_caption, p.pid()));
        click_button(box.hwnd, IDOK);
    }
    HWND dialog = expect_main_dialog(p);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(find_message_box(error_caption, p.pid()));
    EXPECT_EQ(file_exists(mark), c.loaded);
    // The file is left as it was: the message comes again next time.
    EXPECT_EQ(read_file(vimbrel_ini_path()), "[Preferences]\r\n" + std::string(c.preferences));
    ASSERT_TRUE(click_button(dialog, IDCANCEL));
    expect_exit_code(p, 0);
}

INSTANTIATE_TEST_SUITE_P(Start, MigrateCtl3d, ::testing::ValuesIn(ctl3d_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Migrate, MainDialogAsItStarts) {
    write_preferences("Use3D=0\r\n");
    Process p = start_program("VLMIGRAT.EXE");
    HWND dialog = expect_main_dialog(p);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), nullptr);
    EXPECT_EQ(check_state(dialog, IDC_GROUP_ICONS), BST_CHECKED);
    EXPECT_EQ(check_state(dialog, IDC_GROUP_NEW_MENU), BST_UNCHECKED);
    EXPECT_EQ(check_state(dialog, IDC_FROM_DESKTOP), BST_UNCHECKED);
    // DDEML starts: both Program Manager choices stay available.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_GROUP_ICONS)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_GROUP_NEW_MENU)));
    EXPECT_FALSE(find_message_box(error_caption, p.pid()));
    ASSERT_TRUE(click_button(dialog, IDCANCEL));
    expect_exit_code(p, 0);
}

TEST_F(Migrate, EscapeInTheMainDialogEndsTheProgram) {
    write_preferences("Use3D=0\r\n");
    Process p = start_program("VLMIGRAT.EXE");
    HWND dialog = expect_main_dialog(p);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(activate(dialog));
    ASSERT_TRUE(focus_control(dialog, IDC_GROUP_ICONS));
    ASSERT_TRUE(key(VK_ESCAPE));
    expect_window_gone(dialog);
    expect_exit_code(p, 0);
}

// Esc in the About box is its Cancel command, which the box ignores: the box
// stays until OK. Alt+Space after the Esc opens the box's system menu, which
// shows that the box has taken the Esc and is still there.
TEST_F(Migrate, EscapeInTheAboutBoxDoesNothing) {
    write_preferences("Use3D=0\r\n");
    Process p = start_program("VLMIGRAT.EXE");
    HWND dialog = expect_main_dialog(p);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click_button(dialog, IDC_ABOUT));
    HWND about = expect_dialog(about_caption, p.pid());
    ASSERT_TRUE(about);
    EXPECT_EQ(GetWindow(about, GW_OWNER), dialog);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    ASSERT_TRUE(focus_control(about, IDOK));
    ASSERT_TRUE(key(VK_ESCAPE));
    ASSERT_TRUE(key(VK_SPACE, mod_alt));
    expect_until([&] { return find_window("#32768", std::nullopt, p.pid()) != nullptr; },
                 "the About box's system menu");
    EXPECT_TRUE(IsWindow(about)) << "Esc closed the About box";
    ASSERT_TRUE(key(VK_ESCAPE));  // closes the system menu
    expect_until(
        [&] {
            return find_window("#32768", std::nullopt, p.pid()) == nullptr ||
                   !IsWindowVisible(find_window("#32768", std::nullopt, p.pid()));
        },
        "the system menu closed");
    EXPECT_TRUE(IsWindow(about));
    ASSERT_TRUE(click_button(about, IDOK));
    expect_window_gone(about);
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(dialog));
    ASSERT_TRUE(click_button(dialog, IDCANCEL));
    expect_exit_code(p, 0);
}

TEST_F(Migrate, HelpByTheHelpButtonAndByF1) {
    write_preferences("Use3D=0\r\n");
    HelpViewer viewer;
    ASSERT_TRUE(viewer.ok());
    Process p = start_program("VLMIGRAT.EXE");
    HWND dialog = expect_main_dialog(p);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click_button(dialog, IDC_HELP_BUTTON));
    ASSERT_TRUE(viewer.wait_requests(1));
    ASSERT_TRUE(activate(dialog));
    ASSERT_TRUE(focus_control(dialog, IDC_FROM_DESKTOP));
    ASSERT_TRUE(key(VK_F1));
    ASSERT_TRUE(viewer.wait_requests(2));
    ASSERT_EQ(viewer.requests().size(), 2u);
    for (const HelpRequest& r : viewer.requests()) {
        EXPECT_EQ(r.from, dialog);
        EXPECT_EQ(r.command, static_cast<unsigned>(HELP_CONTEXT));
        EXPECT_EQ(r.data, 41000u);
        EXPECT_EQ(r.file, program_path("VLMIGRAT.HLP"));
    }
    ASSERT_TRUE(click_button(dialog, IDCANCEL));
    expect_exit_code(p, 0);
}

// The second start opens a dialog of its own over the first one; each ends
// alone.
TEST_F(Migrate, TwoInstancesSideBySide) {
    write_preferences("Use3D=0\r\n");
    Process first = start_program("VLMIGRAT.EXE");
    HWND one = expect_main_dialog(first);
    Process second = start_program("VLMIGRAT.EXE");
    HWND two = expect_main_dialog(second);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one, two);
    ASSERT_TRUE(click_button(two, IDCANCEL));
    expect_exit_code(second, 0);
    // The first goes on, and still answers.
    EXPECT_TRUE(IsWindow(one));
    ASSERT_TRUE(click_button(one, IDC_ABOUT));
    HWND about = expect_dialog(about_caption, first.pid());
    ASSERT_TRUE(about);
    ASSERT_TRUE(click_button(about, IDOK));
    expect_window_gone(about);
    ASSERT_TRUE(click_button(one, IDCANCEL));
    expect_exit_code(first, 0);
}

// ---------------------------------------------------------------- conversation

// The utility's client code, held in this test program: a client-only DDEML
// instance whose callback answers nothing, as the utility's start-up makes.
HDDEDATA CALLBACK no_answers(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

// The group server's hidden window, of process `pid` (0: any).
HWND server_window(DWORD pid) {
    for (HWND w = FindWindowA("VimbrelGroupServer", nullptr); w;
         w = FindWindowExA(nullptr, w, "VimbrelGroupServer", nullptr))
        if (pid == 0 || window_pid(w) == pid) return w;
    return nullptr;
}

class Conversation : public Migrate {
protected:
    void SetUp() override {
        Migrate::SetUp();
        ASSERT_EQ(DdeInitializeA(&dde_, no_answers, APPCMD_CLIENTONLY, 0), DMLERR_NO_ERROR);
    }
    void TearDown() override {
        if (dde_) DdeUninitialize(dde_);
        Migrate::TearDown();
    }

    // One round: a conversation, one request, the end of the conversation.
    ProgmanText request(const std::string& item) {
        HCONV c = vimbrel::open_progman_conversation(dde_);
        if (!c) return {};
        ProgmanText t = vimbrel::request_progman_text(dde_, c, item);
        vimbrel::close_progman_conversation(c);
        return t;
    }

    // Starts our server (with `args`) and waits until a request reaches it.
    Process start_server(const std::string& args) {
        Process p = start_program("groupserver.exe", args);
        // Its hidden window comes once the service is registered.
        EXPECT_TRUE(wait_until([&] { return server_window(p.pid()) != nullptr; }));
        return p;
    }

    DWORD dde_ = 0;
};

std::string item_line(const std::string& caption, const std::string& command,
                      const std::string& dir, const std::string& icon, int k, int index,
                      bool minimized) {
    const int x = 16 + (k % 4) * 72, y = 16 + (k / 4) * 72;
    return "\"" + caption + "\",\"" + command + "\"," + dir + "," + icon + "," + std::to_string(x) +
           "," + std::to_string(y) + "," + std::to_string(index) + ",0," + (minimized ? "1" : "0") +
           "\r\n";
}

TEST_F(Conversation, OurServerAnswersGroupsAndItems) {
    std::string file =
        "; groups of the test\r\n[Main]\r\nNotepad\tNOTEPAD.EXE README.TXT\tC:\\WINDOWS"
        "\tC:\\WINDOWS\\NOTEPAD.EXE\t0\t1\r\n"
        "Mail, read\t\"C:\\Program Files\\Mail\\mail.exe\" /a\tC:\\\t\t3\t0\r\n"
        "[Empty Group]\r\n[Thirty Items]\r\n";
    for (int k = 0; k < 30; ++k)
        file += "Item " + std::to_string(k) + "\tP" + std::to_string(k) + ".EXE\r\n";
    const std::string path = fresh_dir("groups") + "\\groups.txt";
    ASSERT_TRUE(write_file(path, file));
    Process server = start_server(in_quotes(path));

    const ProgmanText groups = request("GROUPS");
    ASSERT_EQ(groups.outcome, Outcome::Text);
    EXPECT_EQ(groups.text, "Main\r\nEmpty Group\r\nThirty Items\r\n");

    struct Case {
        const char* item;
        std::string reply;
    };
    std::string thirty = "\"Thirty Items\"," + path + ",30\r\n";
    for (int k = 0; k < 30; ++k)
        thirty += item_line("Item " + std::to_string(k), "P" + std::to_string(k) + ".EXE", "", "",
                            k, 0, false);
    const Case cases[] = {
        {"Main", "\"Main\"," + path + ",2\r\n" +
                     item_line("Notepad", "NOTEPAD.EXE README.TXT", "C:\\WINDOWS",
                               "C:\\WINDOWS\\NOTEPAD.EXE", 0, 0, true) +
                     item_line("Mail, read", "\"C:\\Program Files\\Mail\\mail.exe\" /a", "C:\\", "",
                               1, 3, false)},
        {"main", "\"Main\"," + path + ",2\r\n" +
                     item_line("Notepad", "NOTEPAD.EXE README.TXT", "C:\\WINDOWS",
                               "C:\\WINDOWS\\NOTEPAD.EXE", 0, 0, true) +
                     item_line("Mail, read", "\"C:\\Program Files\\Mail\\mail.exe\" /a", "C:\\", "",
                               1, 3, false)},
        {"Empty Group", "\"Empty Group\"," + path + ",0\r\n"},
        {"Thirty Items", thirty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const ProgmanText t = request(c.item);
        ASSERT_EQ(t.outcome, Outcome::Text);
        EXPECT_EQ(t.text, c.reply);
    }
    EXPECT_EQ(request("No Such Group").outcome, Outcome::Failed);
}

// Every request on a conversation whose server never answers fails at the
// request's bound; nothing hangs.
TEST_F(Conversation, ServerThatNeverAnswers) {
    Process server = start_server("/silent");
    HCONV c = vimbrel::open_progman_conversation(dde_);
    ASSERT_TRUE(c);
    for (const char* item : {"GROUPS", "Main"}) {
        const ProgmanText t = vimbrel::request_progman_text(dde_, c, item);
        EXPECT_EQ(t.outcome, Outcome::Failed) << item;
        EXPECT_EQ(t.text, "") << item;
    }
    vimbrel::close_progman_conversation(c);
    EXPECT_TRUE(server.running());
}

// Makes the shortcut `lnk` through the shell's link interface.
bool make_shortcut(const std::string& lnk, const std::string& target, const std::string& args,
                   const std::string& dir, const std::string& icon, int index, int show) {
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    link->SetPath(target.c_str());
    link->SetArguments(args.c_str());
    link->SetWorkingDirectory(dir.c_str());
    link->SetIconLocation(icon.c_str(), index);
    link->SetShowCmd(show);
    IPersistFile* file = nullptr;
    bool ok = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)));
    if (ok) {
        std::wstring wide(lnk.begin(), lnk.end());
        ok = SUCCEEDED(file->Save(wide.c_str(), TRUE));
        file->Release();
    }
    link->Release();
    return ok;
}

// The Start Menu's program folders as groups, their shortcuts as items.
TEST_F(Conversation, OurServerReadsTheStartMenu) {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    char programs[MAX_PATH] = "";
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, 0, programs)));
    const std::string group = std::string(programs) + "\\Vimbrel Test Group";
    e2e::remove_tree(group);
    ASSERT_TRUE(CreateDirectoryA(group.c_str(), nullptr));
    const std::string target_dir = fresh_dir("target dir");
    const std::string target = target_dir + "\\tool.exe";
    ASSERT_TRUE(CopyFileA(program_path("testpeer.exe").c_str(), target.c_str(), FALSE));
    ASSERT_TRUE(make_shortcut(group + "\\A Tool.lnk", target, "/x y", "C:\\windows",
                              "C:\\windows\\system32\\shell32.dll", 4, SW_SHOWMINNOACTIVE));
    ASSERT_TRUE(make_shortcut(group + "\\Plain.lnk", target, "", "", "", 0, SW_SHOWNORMAL));
    CoUninitialize();

    Process server = start_server("");
    const ProgmanText groups = request("GROUPS");
    ASSERT_EQ(groups.outcome, Outcome::Text);
    EXPECT_NE(groups.text.find("Vimbrel Test Group\r\n"), std::string::npos) << groups.text;
    const ProgmanText items = request("Vimbrel Test Group");
    ASSERT_EQ(items.outcome, Outcome::Text);
    EXPECT_EQ(items.text, "\"Vimbrel Test Group\"," + group + ",2\r\n" +
                              item_line("A Tool", in_quotes(target) + " /x y", "C:\\windows",
                                        "C:\\windows\\system32\\shell32.dll", 0, 4, true) +
                              item_line("Plain", in_quotes(target), "", target, 1, 0, false));
    e2e::remove_tree(group);
}

// With /run the server ends when its program ends; a program that cannot
// be started is told, and the server ends at once.
TEST_F(Conversation, RunEndsTheServerWithItsProgram) {
    Process ends =
        start_program("groupserver.exe", "/run C:\\windows\\system32\\cmd.exe /c exit 5");
    EXPECT_TRUE(expect_exit_code(ends, 0));

    Process missing = start_program("groupserver.exe", "/run NOSUCH.EXE");
    const std::string text = answer_message_box("Group server", "OK", missing.pid());
    EXPECT_EQ(text,
              "The group server cannot start \"" + program_path("NOSUCH.EXE") + "\" (error 2).");
    EXPECT_TRUE(expect_exit_code(missing, 1));
}

// With our server stopped, Wine's shell answers the conversation: its groups
// are the Start Menu's folders, and a group's request fails.
TEST_F(Conversation, WinesShellAnswersGroupsButNoItems) {
    ASSERT_FALSE(server_window(0)) << "a server of ours still runs";
    const ProgmanText groups = request("GROUPS");
    ASSERT_EQ(groups.outcome, Outcome::Text);
    std::printf("Wine's GROUPS reply: [%s]\n", groups.text.c_str());
    EXPECT_FALSE(groups.text.empty());
    EXPECT_EQ(request("Accessories").outcome, Outcome::Failed);
}

// With our server and Wine's shell both serving "PROGMAN", the utility's
// conversation reaches ours.
TEST_F(Conversation, OurServerWinsOverWinesShell) {
    const std::string path = fresh_dir("groups") + "\\groups.txt";
    ASSERT_TRUE(write_file(path, "[Only Ours]\r\nA\tA.EXE\r\n"));
    Process server = start_server(in_quotes(path));
    for (int round = 0; round < 5; ++round) {
        const ProgmanText groups = request("GROUPS");
        ASSERT_EQ(groups.outcome, Outcome::Text);
        EXPECT_EQ(groups.text, "Only Ours\r\n") << "round " << round;
        EXPECT_EQ(request("Only Ours").outcome, Outcome::Text) << "round " << round;
    }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- through the utility

constexpr char group_icons_caption[] = "Vimbrel Migrate Utility: from ProgMan icons";

struct ThroughCase {
    const char* name;
    bool our_server;                  // else only Wine's shell answers
    std::vector<std::string> groups;  // the group combo box's entries
    std::vector<std::string> items;   // the item list for the first group
    bool error;                       // the first group's request fails, and says so
};

void PrintTo(const ThroughCase& c, std::ostream* os) { *os << c.name; }

const ThroughCase through_cases[] = {
    {"OurServer", true, {"Accessories", "Main Tools"}, {"Calculator", "Paint, new"}, false},
    {"WinesShell", false, {"Administrative Tools", "StartUp"}, {}, true},
};

class MigrateThroughDialogs : public Conversation,
                              public ::testing::WithParamInterface<ThroughCase> {};

// The group icons dialog, opened with Migrate, lists the groups that the
// conversation gives and the first group's items.
TEST_P(MigrateThroughDialogs, GroupIconsDialogListsGroupsAndItems) {
    const ThroughCase& c = GetParam();
    ASSERT_TRUE(write_file(vimbrel_ini_path(),
                           "[Preferences]\r\nUse3D=0\r\n[Vimbrel menu list]\r\nNumMenus=1\r\n"
                           "Menu 1=Tools\r\n[Tools]\r\nExpand=1004\r\nIcon Order=\r\n"));
    Process server;
    if (c.our_server) {
        const std::string path = fresh_dir("groups") + "\\groups.txt";
        ASSERT_TRUE(write_file(path,
                               "[Main Tools]\r\n[Accessories]\r\nCalculator\tCALC.EXE\r\n"
                               "Paint, new\tPBRUSH.EXE /n\r\n"));
        server = start_server(in_quotes(path));
    } else {
        ASSERT_FALSE(server_window(0)) << "a server of ours still runs";
    }
    Process p = start_program("VLMIGRAT.EXE");
    HWND main = expect_main_dialog(p);
    ASSERT_TRUE(main);
    ASSERT_EQ(check_state(main, IDC_GROUP_ICONS), BST_CHECKED);
    ASSERT_TRUE(click_button(main, IDOK));
    if (c.error) {
        const MessageBoxInfo box = expect_message_box({error_caption,
                                                       "Error communicating with Program Manager.",
                                                       MbIcon::Hand,
                                                       {"OK"},
                                                       p.pid()});
        ASSERT_TRUE(box.hwnd);
        click_button(box.hwnd, IDOK);
    }
    HWND dialog = expect_dialog(group_icons_caption, p.pid());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(combo_box_items(dialog, IDC_GI_GROUP), c.groups);
    EXPECT_EQ(list_box_items(dialog, IDC_GI_ITEMS), c.items);
    ASSERT_TRUE(click_button(dialog, IDCANCEL));
    expect_window_gone(dialog);
    ASSERT_TRUE(click_button(main, IDCANCEL));
    expect_exit_code(p, 0);
}

INSTANTIATE_TEST_SUITE_P(Progman, MigrateThroughDialogs, ::testing::ValuesIn(through_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Replies that lie reach the utility's client whole, up to their first NUL:
// a 1 MB reply, NUL bytes, a count larger than the lines, no CR LF.
TEST_F(Conversation, RepliesThatLie) {
    struct Case {
        const char* group;
        std::string bytes;  // what the server sends
        std::string text;   // what the client keeps
    };
    static const char zero_byte[] = "\"Zero byte\",N.GRP,2\r\n\"A\",\"A.EXE\"\0\"B\",\"B.EXE\"\r\n";
    std::string big = "\"Big\",BIG.GRP,99999\r\n";
    while (big.size() < 1024 * 1024)
        big += "\"" + std::string(600, 'c') + "\",\"X.EXE\",,,0,0,0,0,0\r\n";
    const Case cases[] = {
        {"Big", big, big},
        {"Zero byte", std::string(zero_byte, sizeof zero_byte - 1),
         "\"Zero byte\",N.GRP,2\r\n\"A\",\"A.EXE\""},
        {"No line ends", "\"No line ends\",L.GRP,3", "\"No line ends\",L.GRP,3"},
    };
    const std::string dir = fresh_dir("lies");
    std::string groups;
    // Files named by number: "Nul.txt" would be the NUL device.
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = dir + "\\reply" + std::to_string(++n) + ".txt";
        ASSERT_TRUE(write_file(file, c.bytes));
        groups += std::string("[") + c.group + "]\r\n<" + file + "\r\n";
    }
    ASSERT_TRUE(write_file(dir + "\\groups.txt", groups));
    Process server = start_server(in_quotes(dir + "\\groups.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        const ProgmanText t = request(c.group);
        ASSERT_EQ(t.outcome, Outcome::Text);
        EXPECT_TRUE(t.text == c.text) << t.text.size() << " bytes kept of " << c.text.size();
    }
}

}  // namespace
