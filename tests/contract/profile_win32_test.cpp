// Win32Profile beyond the shared cases: where a bare file name lands.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "common/profile_win32.h"

namespace vimbrel {
namespace {

TEST(Win32Profile, ABareNameIsAFileInTheWindowsDirectory) {
    char dir[MAX_PATH] = "";
    ASSERT_GT(GetWindowsDirectoryA(dir, MAX_PATH), 0u);
    const std::string path = std::string(dir) + "\\VBCONTRACT.INI";
    DeleteFileA(path.c_str());
    Win32Profile p("VBCONTRACT.INI");
    p.write_text("Tools", "Expand", "1004");
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Win32Profile(path).read_int("tools", "expand", 0), 1004);
    p.delete_section("Tools");
    EXPECT_EQ(p.read_text("Tools", "Expand", "gone", 254), "gone");
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}

}  // namespace
}  // namespace vimbrel
