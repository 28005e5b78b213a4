// Writes of the settings files that must lose nothing: a disk that takes no
// more bytes, another program holding the file's lock, and a file a person
// wrote by hand. The menu program adds a file to a menu from its command
// line, as a menu's Pommick icon starts it, with real settings files.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/winlib/winlib.h"

namespace e2e {
namespace {

using namespace winlib;

constexpr char error_caption[] = "Vimbrel error";
constexpr char not_written[] =
    "Unable to write VIMBREL.INI.  Not every file has been added to the menu.";
constexpr char busy[] =
    "VIMBREL.INI is being changed by another program.  Nothing has been changed; try again in a "
    "moment.";
// The lock every program of the system takes around the file: its name is
// what another program needs to take part.
constexpr char lock_name[] = "Vimbrel settings lock C:/WINDOWS/VIMBREL.INI";

std::string vimbrel() { return program_path("VIMBREL.EXE"); }

std::string add_line(const std::string& file) {
    return in_quotes(vimbrel()) + " \"Tools\" " + file;
}

// A file to add, of a type nothing opens: its icon is the menu program's
// fourth.
std::string a_file() {
    const std::string path = windows_dir() + "\\vbl_added.zzq";
    write_file(path, "text\r\n");
    return path;
}

// The settings of the test: "Tools" to add to, and after it a menu "Games"
// whose keys fill the file up to `size` bytes, the last key at its end.
std::string settings_of_size(std::size_t size) {
    std::string s =
        "[Preferences]\r\nConfirmAddIcon=0\r\n[Menus]\r\nNumMenus=2\r\nMenu 1=Tools\r\n"
        "Menu 2=Games\r\n[Tools]\r\nNumIcons=0\r\nIcon Order=\r\nExpand=1\r\nOriginX=100\r\n"
        "OriginY=100\r\n[Games]\r\n";
    for (int i = 0; s.size() + 60 < size; ++i)
        s += "Key" + std::to_string(i) + "=" + std::string(40, 'g') + "\r\n";
    const std::string last_head = "Last=";
    s += last_head + std::string(size - s.size() - last_head.size() - 2, 'e') + "\r\n";
    return s;
}

// Files the writer may have left beside the settings file.
int files_beside_settings() {
    int n = 0;
    WIN32_FIND_DATAA found{};
    HANDLE h = FindFirstFileA((windows_dir() + "\\VIMBREL.INI.~*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do ++n;
    while (FindNextFileA(h, &found));
    FindClose(h);
    return n;
}

// Starts `command_line` through a Unix shell under a limit on the size of
// the files the program may write: the way to make a disk that takes no more
// bytes without a file system of its own. (SIGXFSZ is ignored, so that a
// write past the limit fails as on a full disk instead of ending the
// program.) The program's own exact command line travels through runexact.
bool start_with_file_limit(const std::string& command_line, unsigned bytes) {
    const std::string script_unix =
        "/tmp/vbl_fsize_" + std::to_string(GetCurrentProcessId()) + ".sh";
    std::string script = "Z:" + script_unix;
    for (char& c : script)
        if (c == '/') c = '\\';
    char runexact_unix[MAX_PATH * 2] = "";
    {
        // The starter's Unix path, for wine.
        const std::string dos = program_path("runexact.exe");
        std::string unix_path = dos;
        if (unix_path.size() > 2 && (unix_path[0] == 'Z' || unix_path[0] == 'z') &&
            unix_path[1] == ':')
            unix_path = unix_path.substr(2);
        for (char& c : unix_path)
            if (c == '\\') c = '/';
        lstrcpynA(runexact_unix, unix_path.c_str(), sizeof runexact_unix);
    }
    const std::string text = "trap '' XFSZ\nexport RUNEXACT_CMDLINE='" + command_line +
                             "'\nexec /usr/bin/prlimit --fsize=" + std::to_string(bytes) +
                             " /usr/bin/wine '" + runexact_unix + "'\n";
    if (!write_file(script, text)) return false;
    std::string line = "Z:\\bin\\sh " + script_unix;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

bool menu_program_runs() {
    for (DWORD pid : process_ids())
        if (lstrcmpiA(process_name(pid).c_str(), "VIMBREL.EXE") == 0) return true;
    return false;
}

class SettingsWrites : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        reset_settings();
    }
};

// The file must grow past what the disk takes: it stays as it was, every
// key of the other menu kept, and the user hears that nothing was added.
// The same add then goes through once there is room.
TEST_F(SettingsWrites, AFullDiskLeavesTheFileWholeAndTheUserTold) {
    if (GetFileAttributesA("Z:\\usr\\bin\\prlimit") == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no prlimit on this machine";
    const std::string before = settings_of_size(4055);
    ASSERT_TRUE(write_file(vimbrel_ini_path(), before));
    const std::string file = a_file();
    ASSERT_TRUE(start_with_file_limit(add_line(file), 4096));
    const MessageBoxInfo box =
        expect_message_box({error_caption, not_written, MbIcon::Exclamation, {"OK"}});
    ASSERT_TRUE(box.hwnd);
    EXPECT_TRUE(click_button_text(box.hwnd, "OK"));
    EXPECT_TRUE(wait_until([] { return !menu_program_runs(); }));
    EXPECT_EQ(read_file(vimbrel_ini_path()), before);
    EXPECT_EQ(files_beside_settings(), 0);

    Process adder = start_process(vimbrel(), add_line(file));
    ASSERT_TRUE(adder);
    EXPECT_EQ(adder.wait_exit(), 0u);
    EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "1");
    EXPECT_EQ(menu_ini_value("Tools", "Icon A"), file);
    EXPECT_EQ(menu_ini_value("Games", "Last"),
              std::string(before.size() - before.rfind("Last=") - 7, 'e'));
    EXPECT_EQ(menu_ini_value("Games", "Key0"), std::string(40, 'g'));
    EXPECT_EQ(files_beside_settings(), 0);
}

// Another program holds the lock past the wait: the adder writes nothing
// and says so; once the lock is let go, the add goes through.
TEST_F(SettingsWrites, AHeldLockIsWaitedForThenTheUserTold) {
    const std::string before = settings_of_size(600);
    ASSERT_TRUE(write_file(vimbrel_ini_path(), before));
    const std::string file = a_file();
    HANDLE lock = CreateMutexA(nullptr, TRUE, lock_name);
    ASSERT_TRUE(lock);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    Process adder = start_process(vimbrel(), add_line(file));
    ASSERT_TRUE(adder);
    const MessageBoxInfo box =
        expect_message_box({error_caption, busy, MbIcon::Exclamation, {"OK"}, adder.pid()});
    ASSERT_TRUE(box.hwnd);
    EXPECT_EQ(read_file(vimbrel_ini_path()), before);
    EXPECT_TRUE(click_button_text(box.hwnd, "OK"));
    EXPECT_TRUE(adder.wait_exit().has_value());
    EXPECT_EQ(read_file(vimbrel_ini_path()), before);

    // While the lock is held and then let go, an adder waits and goes on.
    Process waiting = start_process(vimbrel(), add_line(file));
    ASSERT_TRUE(waiting);
    ReleaseMutex(lock);
    CloseHandle(lock);
    EXPECT_EQ(waiting.wait_exit(), 0u);
    EXPECT_EQ(menu_ini_value("Tools", "NumIcons"), "1");
    EXPECT_EQ(menu_ini_value("Tools", "Icon A"), file);
}

// A file a person edited: comments, blank lines and their line ends stay as
// they stand; only the changed lines are new.
TEST_F(SettingsWrites, AHandWrittenFileKeepsItsCommentsAndLines) {
    const std::string before =
        "; my menus\n[Preferences]\nConfirmAddIcon=0\n\n[Menus]\nNumMenus=1\nMenu 1=Tools\n\n"
        "; the tools I use\n[Tools]\nNumIcons=0\nIcon Order=\n; keep left\nExpand=1\n"
        "OriginX=100\nOriginY=100\n\n[Notes]\n; not a menu\nwhat=ever\n";
    ASSERT_TRUE(write_file(vimbrel_ini_path(), before));
    const std::string file = a_file();
    Process adder = start_process(vimbrel(), add_line(file));
    ASSERT_TRUE(adder);
    EXPECT_EQ(adder.wait_exit(), 0u);
    const std::string want =
        "; my menus\n[Preferences]\nConfirmAddIcon=0\n\n[Menus]\nNumMenus=1\nMenu 1=Tools\n\n"
        "; the tools I use\n[Tools]\nNumIcons=1\nIcon Order=A\n; keep left\nExpand=1\n"
        "OriginX=100\nOriginY=100\nIcon A=" +
        file + "\r\nIcon A IconFile=" + vimbrel() +
        "\r\nIcon A IconIndex=3\r\nIcon A AcceptsDropped=0\r\n\n[Notes]\n; not a menu\nwhat=ever\n";
    EXPECT_EQ(read_file(vimbrel_ini_path()), want);
}

}  // namespace
}  // namespace e2e
