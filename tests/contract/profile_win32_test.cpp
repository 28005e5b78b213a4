// The profiles on Windows beyond the shared cases: where a bare file name
// lands, and what a change answers when the file cannot take it.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/profile_file.h"
#include "common/profile_win32.h"
#include "tests/contract/profile_contract.h"

namespace vimbrel {
namespace {

namespace fs = std::filesystem;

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

}  // namespace
}  // namespace vimbrel
