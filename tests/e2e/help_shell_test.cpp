// Help down the HTML road, end to end: the programs copied into a folder of
// their own with their help pages, a recording stand-in registered as the
// prefix's handler of .html pages, and a Help button or F1 pressed. Where the
// help file is missing beside the pages, or the viewer cannot show the topic,
// the shell starts the handler with the topic's page beside the program (the
// road every Windows Vista and later user takes, since there is no viewer).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "resources/vimbrel/resource.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"
#include "tests/winlib/dialogs.h"

namespace e2e {
namespace {

// The migrate utility's Help button (its own resource numbers collide with
// the menu program's, whose header this file includes).
constexpr int migrate_help_button = 1015;

constexpr char page_class[] = "Vimbrel.TestPage";

// Sets the default value of HKLM\`key`; true when it is set.
bool set_machine_default(const std::string& key, const std::string& value) {
    HKEY k = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k,
                        nullptr) != ERROR_SUCCESS)
        return false;
    const LONG r = RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

// The prefix's handler of .html pages while it lives: a recording peer,
// registered under HKLM\Software\Classes (Wine 8's shell ignores document
// types under HKCU\Software\Classes); what was registered before is put back.
class PageHandler {
public:
    explicit PageHandler(const Peer& peer) {
        HKEY k = nullptr;
        key_existed_ = RegOpenKeyExA(HKEY_LOCAL_MACHINE, extension_key, 0, KEY_QUERY_VALUE, &k) ==
                       ERROR_SUCCESS;
        if (key_existed_) {
            char value[256] = "";
            DWORD size = sizeof value, type = 0;
            value_existed_ = RegQueryValueExA(k, nullptr, nullptr, &type,
                                              reinterpret_cast<BYTE*>(value), &size) ==
                                 ERROR_SUCCESS &&
                             type == REG_SZ;
            if (value_existed_) previous_ = value;
            RegCloseKey(k);
        }
        ok_ = set_machine_default(extension_key, page_class) &&
              set_machine_default(std::string("Software\\Classes\\") + page_class +
                                      "\\shell\\open\\command",
                                  in_quotes(peer.exe()) + " \"%1\"");
    }
    PageHandler(const PageHandler&) = delete;
    PageHandler& operator=(const PageHandler&) = delete;
    ~PageHandler() {
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string("Software\\Classes\\") + page_class).c_str());
        if (value_existed_) {
            set_machine_default(extension_key, previous_);
        } else if (key_existed_) {
            HKEY k = nullptr;
            if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, extension_key, 0, KEY_SET_VALUE, &k) ==
                ERROR_SUCCESS) {
                RegDeleteValueA(k, nullptr);
                RegCloseKey(k);
            }
        } else {
            RegDeleteTreeA(HKEY_LOCAL_MACHINE, extension_key);
        }
    }
    bool ok() const { return ok_; }

private:
    static constexpr char extension_key[] = "Software\\Classes\\.html";
    bool ok_ = false;
    bool key_existed_ = false;
    bool value_existed_ = false;
    std::string previous_;
};

class HelpShell : public PeerTest {
protected:
    void SetUp() override {
        PeerTest::SetUp();
        // A blank in the folder's name: the page must reach the handler whole.
        dir_ = fresh_dir("shell road");
        handler_peer_ = make_peer(fresh_dir("handler"), "pages");
        handler_ = std::make_unique<PageHandler>(handler_peer_);
        ASSERT_TRUE(handler_->ok()) << "the .html handler could not be registered";
    }
    void TearDown() override {
        handler_.reset();
        PeerTest::TearDown();
    }

    // Copies `files` of the bin directory and the help folder `help` (flat)
    // into the test's folder; the path of the first file.
    std::string install(std::initializer_list<const char*> files, const std::string& help) {
        for (const char* f : files)
            EXPECT_TRUE(CopyFileA(program_path(f).c_str(), (dir_ + "\\" + f).c_str(), FALSE)) << f;
        const std::string from = program_path(help), to = dir_ + "\\" + help;
        CreateDirectoryA(to.c_str(), nullptr);
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((from + "\\*.html").c_str(), &fd);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << "no pages in " << from;
        if (h != INVALID_HANDLE_VALUE) {
            do {
                CopyFileA((from + "\\" + fd.cFileName).c_str(), (to + "\\" + fd.cFileName).c_str(),
                          FALSE);
            } while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        return dir_ + "\\" + *files.begin();
    }

    // The handler was started with exactly this page of the test's folder.
    void expect_page(const std::string& page, Where where = Where::current()) {
        const std::string want = in_quotes(handler_peer_.exe()) + " " + in_quotes(dir_ + "\\" + page);
        expect_until([&] { return record_value(handler_peer_, "cmdline=") == want; },
                     "the page handler started as " + want,
                     [&] {
                         const auto got = record_value(handler_peer_, "cmdline=");
                         return got ? "it was started as " + *got : std::string("it did not start");
                     },
                     default_timeout_ms, where);
    }

    // The handler is ready for the next case.
    void forget_page() {
        wait_done(handler_peer_);
        delete_file(handler_peer_.record_path());
    }

    std::string dir_;
    Peer handler_peer_;
    std::unique_ptr<PageHandler> handler_;
};

// The menu program's dialogs, by Help button and F1, through the dialog host
// (linked with the program's resources, run from the test's folder).
TEST_F(HelpShell, DialogsOpenTheirPagesWhereTheViewerCannotShowThem) {
    struct Case {
        const char* what;
        bool help_file;      // VIMBREL.HLP beside the pages
        bool viewer_shows;   // the viewer stand-in's answer
        const char* host_args;
        const char* caption;
        int help_button;     // 0: F1 instead
        DWORD cancelled;     // the host's exit code after Cancel
        const char* page;
    } cases[] = {
        {"the help file missing: the page, the viewer not asked", false, true, "preferences",
         "Vimbrel Preferences", IDC_HELP_BUTTON, 0, "VIMBREL-help\\41004.html"},
        {"the help file missing, F1", false, true, "icon-properties-new Tools 0",
         "Vimbrel icon properties", 0, IDCANCEL, "VIMBREL-help\\41005.html"},
        {"the viewer cannot show the file: then the page", true, false,
         "icon-properties-new Tools 0", "Vimbrel icon properties", IDC_PROPERTIES_HELP, IDCANCEL,
         "VIMBREL-help\\41005.html"},
    };
    ASSERT_TRUE(write_menu(Menu{}));
    const std::string host = install({"dialog_host.exe", "VIMBREL.HLP"}, "VIMBREL-help");
    const std::string help_file = dir_ + "\\VIMBREL.HLP";
    const std::string kept_help_file = dir_ + "\\VIMBREL.HLP.kept";
    ASSERT_TRUE(MoveFileA(help_file.c_str(), kept_help_file.c_str()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.help_file) {
            ASSERT_TRUE(CopyFileA(kept_help_file.c_str(), help_file.c_str(), FALSE));
        }
        HelpViewer viewer(c.viewer_shows);
        ASSERT_TRUE(viewer.ok());
        Process p = start_process(host, in_quotes(host) + " " + c.host_args, dir_);
        HWND d = expect_dialog(c.caption, p.pid());
        ASSERT_TRUE(d);
        if (c.help_button) {
            ASSERT_TRUE(click_button(d, c.help_button));
        } else {
            ASSERT_TRUE(activate(d));
            ASSERT_TRUE(key(VK_F1));
        }
        expect_page(c.page);
        if (c.help_file) {
            // Asked once (it ran before the call), with the file beside.
            ASSERT_EQ(viewer.requests().size(), 1u);
            EXPECT_EQ(viewer.requests()[0].file, help_file);
            EXPECT_EQ(viewer.requests()[0].data, 41005u);
        } else {
            EXPECT_TRUE(viewer.requests().empty()) << "the viewer was asked for a missing file";
        }
        ASSERT_TRUE(click_button(d, IDCANCEL));
        expect_exit_code(p, c.cancelled);
        forget_page();
        DeleteFileA(help_file.c_str());
    }
}

TEST_F(HelpShell, TheMenuWindowsF1OpensItsPage) {
    const Menu m{};
    ASSERT_TRUE(write_menu(m));
    Start s;
    s.program = install({"VIMBREL.EXE"}, "VIMBREL-help");
    OpenMenu o = open_menu(m, s);
    ASSERT_TRUE(o.window);
    ASSERT_TRUE(activate(o.window));
    ASSERT_TRUE(key(VK_F1));
    expect_page("VIMBREL-help\\41006.html");
    expect_exit_code(o.process, 0);
}

TEST_F(HelpShell, TheMigrateUtilitysHelpButtonOpensItsPage) {
    const std::string migrate = install({"VLMIGRAT.EXE", "CTL3D.DLL"}, "VLMIGRAT-help");
    Process p = start_process(migrate, in_quotes(migrate), dir_);
    HWND d = expect_dialog("Vimbrel Migrate Utility", p.pid());
    ASSERT_TRUE(d);
    ASSERT_TRUE(click_button(d, migrate_help_button));
    expect_page("VLMIGRAT-help\\41000.html");
    ASSERT_TRUE(click_button(d, IDCANCEL));
    expect_exit_code(p, 0);
}

}  // namespace
}  // namespace e2e
