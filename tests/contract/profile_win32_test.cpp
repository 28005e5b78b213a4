// The profiles on Windows beyond the shared cases: where a bare file name
// lands, and what a change answers when the file cannot take it.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <iterator>
#include <string>
#include <thread>

#include "common/profile_file.h"
#include "common/profile_scan_win32.h"
#include "common/profile_win32.h"
#include "tests/contract/profile_contract.h"

namespace vimbrel {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

TEST(Win32Profile, ABareNameIsAFileInTheWindowsDirectory) {
    char dir[MAX_PATH] = "";
    ASSERT_GT(GetWindowsDirectoryA(dir, MAX_PATH), 0u);
    const std::string path = std::string(dir) + "\\VBCONTRACT.INI";
    DeleteFileA(path.c_str());
    Win32Profile p("VBCONTRACT.INI");
    EXPECT_TRUE(p.write_text("Tools", "Expand", "1004"));
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Win32Profile(path).read_int("tools", "expand", 0), 1004);
    EXPECT_TRUE(p.delete_section("Tools"));
    EXPECT_EQ(p.read_text("Tools", "Expand", "gone", 254), "gone");
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

const std::string settled = "[S]\r\nk=old\r\n";

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder of its own for each test, removed afterwards.
class UnwritableFile : public testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vimbrel-unwritable-" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(dir_);
        path_ = dir_ / "VIMBREL.INI";
        std::ofstream(path_, std::ios::binary) << settled;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // What is left in the folder besides the file.
    int others() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir_)) n += e.path() != path_;
        return n;
    }
    fs::path dir_, path_;
};

// A change to a file that another program holds open without sharing it
// answers false and leaves the file as it stood; it goes through once the
// file is let go. (A read-only file is no such case under Wine run as root:
// both profiles write it.)
TEST_F(UnwritableFile, AFileHeldOpenWithoutSharingTakesNoChange) {
    for (const contract::Implementation& impl : contract::implementations()) {
        SCOPED_TRACE(impl.name);
        HANDLE held =
            CreateFileW(path_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const std::unique_ptr<Profile> p = impl.open(path_.string());
        EXPECT_FALSE(p->write_text("S", "k", "new"));
        EXPECT_FALSE(p->write_text("S", "j", "added"));
        EXPECT_FALSE(p->delete_key("S", "k"));
        EXPECT_FALSE(p->delete_section("S"));
        CloseHandle(held);
        EXPECT_EQ(read_bytes(path_), settled);
        EXPECT_EQ(p->read_text("S", "k", "", 254), "old");
        EXPECT_EQ(others(), 0);
        EXPECT_TRUE(p->write_text("S", "k", "new"));
        EXPECT_EQ(p->read_text("S", "k", "", 254), "new");
        EXPECT_TRUE(p->write_text("S", "k", "old"));
    }
}

TEST_F(UnwritableFile, AFolderThatIsNotThereTakesNoWrite) {
    for (const contract::Implementation& impl : contract::implementations()) {
        SCOPED_TRACE(impl.name);
        const std::unique_ptr<Profile> p =
            impl.open((dir_ / "no such folder" / "VIMBREL.INI").string());
        EXPECT_FALSE(p->write_text("S", "k", "v"));
        EXPECT_EQ(p->read_text("S", "k", "none", 254), "none");
        EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
    }
}

// Our own writer replaces the file by renaming a new one over it, which
// cannot be done while another program holds the file open, even one that
// lets others read and write it.
TEST_F(UnwritableFile, OurWriterCannotReplaceAFileHeldOpen) {
    HANDLE held = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    FileProfile p(path_.string());
    EXPECT_FALSE(p.write_text("S", "k", "new"));
    EXPECT_EQ(p.read_text("S", "k", "", 254), "old");
    EXPECT_TRUE(p.write_text("S", "k", "old"));  // nothing to write
    CloseHandle(held);
    EXPECT_EQ(read_bytes(path_), settled);
    EXPECT_EQ(others(), 0);
    EXPECT_TRUE(p.write_text("S", "k", "new"));
    EXPECT_EQ(read_bytes(path_), "[S]\r\nk=new\r\n");
}

// A file of many sections with one key at each end that a writer changes:
// a read that mixed two states of the file would show one key of each.
std::string two_ended_file(const std::string& value) {
    std::string s = "[First]\r\nv=" + value + "\r\n";
    for (int i = 0; i < 2000; ++i)
        s += "[Filler " + std::to_string(i) + "]\r\nk=" + std::string(400, 'f') + "\r\n";
    return s + "[Last]\r\nv=" + value + "\r\n";
}

// Our reader gives the old or the new state of a file that is rewritten
// while it reads, never a mix: the platform's writes rewrite the file in
// place, our own writer renames a new file over it.
TEST_F(UnwritableFile, AReadWhileTheFileIsRewrittenSeesOneState) {
    for (const char* writer : {"platform", "ours"}) {
        SCOPED_TRACE(writer);
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << two_ended_file("0");
        std::atomic<bool> stop{false};
        std::atomic<int> writes{0};
        std::thread t([&] {
            const std::unique_ptr<Profile> w =
                std::string(writer) == "platform"
                    ? std::unique_ptr<Profile>(std::make_unique<Win32Profile>(path_.string()))
                    : std::unique_ptr<Profile>(std::make_unique<FileProfile>(path_.string()));
            for (int n = 1; !stop; ++n) {
                const std::string v = std::to_string(n % 2);
                // Both ends change, each write one state of the file.
                std::string text = two_ended_file(v);
                const std::string tmp = path_.string() + ".new";
                if (std::string(writer) == "platform") {
                    if (w->write_text("First", "v", v) && w->write_text("Last", "v", v)) ++writes;
                } else {
                    std::ofstream(tmp, std::ios::binary | std::ios::trunc) << text;
                    if (MoveFileExA(tmp.c_str(), path_.string().c_str(), MOVEFILE_REPLACE_EXISTING))
                        ++writes;
                }
            }
        });
        int mixed = 0, reads = 0, empty = 0;
        const DWORD until = GetTickCount() + 3000;
        while (GetTickCount() < until && (reads < 200 || writes < 20)) {
            const std::vector<SectionEntries> s =
                read_profile_sections(path_.string(), {"First", "Last"});
            ++reads;
            if (s[0].empty() || s[1].empty()) {
                ++empty;
                continue;
            }
            // The platform's writer changes the two ends one after the other:
            // for it only the last end's state and the whole file count.
            if (std::string(writer) == "ours" && s[0] != s[1]) ++mixed;
        }
        stop = true;
        t.join();
        EXPECT_EQ(mixed, 0) << reads << " reads, " << writes << " writes";
        EXPECT_EQ(empty, 0) << reads << " reads, " << writes << " writes";
        EXPECT_GT(writes, 0);
        std::error_code ec;
        fs::remove(path_.string() + ".new", ec);
    }
}

// A read of ours holds the file only while it reads, and lets the
// platform's writer work beside it (our own writer's rename cannot replace
// a file held open, even one shared for deleting: see above).
TEST_F(UnwritableFile, WritesGoOnWhileOurReaderHoldsTheFile) {
    HANDLE held = CreateFileA(path_.string().c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Win32Profile(path_.string()).write_text("S", "k", "platform"));
    EXPECT_FALSE(FileProfile(path_.string()).write_text("S", "k", "ours"));
    EXPECT_EQ(ScanProfile(path_.string()).read_text("S", "k", "", 254), "platform");
    CloseHandle(held);
}

// Files in a form our reader does not know go to the platform's reader,
// which reads UTF-16 files too.
TEST_F(UnwritableFile, FilesWithAByteOrderMarkAreLeftToThePlatform) {
    const std::string cases[] = {
        "\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0w\0\r\0\n\0"s,
        "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9t\xC3\xA9\r\n",
    };
    for (const std::string& bytes : cases) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes;
        Win32Profile platform(path_.string());
        ScanProfile ours(path_.string());
        EXPECT_EQ(ours.read_text("S", "k", "none", 254), platform.read_text("S", "k", "none", 254));
        EXPECT_EQ(ours.read_section("S"), platform.read_section("S"));
    }
}

}  // namespace
}  // namespace vimbrel
