// What our own reader and writer must do beyond the shared contract: keep
// the file's text, write it whole or not at all.

#include <gtest/gtest.h>

#include <filesystem>

#include "common/profile_file.h"
#include "tests/core/profile_fixtures.h"

namespace vimbrel {
namespace {

using namespace std::string_literals;
using testing_support::ScratchFile;
namespace fs = std::filesystem;

TEST(FileProfile, AChangeLeavesEveryOtherLineAsItStood) {
    const std::string before =
        "; made by hand\r\n\r\n[Preferences]\r\n  Use3D = 1  \r\n; a note\r\nodd line\n\n"
        "[Tools]\r\nIcon Order=AB\r\nIcon A=C:\\A.EXE\r\n\r\n[Games]\r\nNumIcons=0";
    ScratchFile f(before);
    FileProfile p(f.path());
    p.write_text("Tools", "icon order", "BA");
    EXPECT_EQ(f.read(),
              "; made by hand\r\n\r\n[Preferences]\r\n  Use3D = 1  \r\n; a note\r\nodd line\n\n"
              "[Tools]\r\nIcon Order=BA\r\nIcon A=C:\\A.EXE\r\n\r\n[Games]\r\nNumIcons=0");
    p.write_text("Tools", "NumIcons", "2");   // after the last line of the section, before its blank line
    p.write_text("Games", "Expand", "1003");  // the last line gets its line end first
    p.write_text("Preferences", "Use3D", "1");  // same value: nothing to write
    EXPECT_EQ(f.read(),
              "; made by hand\r\n\r\n[Preferences]\r\n  Use3D = 1  \r\n; a note\r\nodd line\n\n"
              "[Tools]\r\nIcon Order=BA\r\nIcon A=C:\\A.EXE\r\nNumIcons=2\r\n\r\n[Games]\r\nNumIcons=0\r\n"
              "Expand=1003\r\n");
    p.delete_key("Preferences", "use3d");
    p.delete_section("tools");
    EXPECT_EQ(f.read(), "; made by hand\r\n\r\n[Preferences]\r\n; a note\r\nodd line\n\n[Games]\r\nNumIcons=0\r\n"
                        "Expand=1003\r\n");
}

TEST(FileProfile, ArbitraryBytesComeBackUnchanged) {
    const std::string texts[] = {"", "\r", "\n\n", "[", "]", "=", "[a]b]\r\n\0x=\0"s, "\xEF\xBB\xBF",
                                 "\xEF\xBB\xBFk=v", "a\rb\nc\r\n\r\n", "[S]\r\n=a\r\n=b\r\n=c"};
    for (const std::string& t : texts) EXPECT_EQ(ProfileDocument(t).bytes(), t);
}

TEST(FileProfile, ALineThatBeginsWithTheByteOrderMarkStaysALine) {
    ScratchFile f("k=1\r\n\xEF\xBB\xBF[X]\r\nj=2\r\n");
    FileProfile p(f.path());
    p.delete_key("", "k");
    EXPECT_EQ(p.read_text("", "j", "", 254), "2");
    EXPECT_EQ(p.read_text("X", "j", "none", 254), "none");
}

TEST(FileProfile, AWriteLeavesNoTemporaryFileBehind) {
    ScratchFile f("[S]\r\nk=1\r\n");
    FileProfile p(f.path());
    for (int i = 0; i < 20; ++i) p.write_text("S", "k", std::to_string(i));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(f.dir())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(p.read_text("S", "k", "", 254), "19");
}

TEST(FileProfile, AWriteThatCannotReachTheDiskChangesNothing) {
    ScratchFile f("", false);
    FileProfile p((f.dir() / "no such folder" / "VIMBREL.INI").string());
    p.write_text("S", "k", "v");
    EXPECT_EQ(p.read_text("S", "k", "none", 254), "none");
    EXPECT_FALSE(fs::exists(f.dir() / "no such folder"));
}

TEST(FileProfile, ReadsSeeChangesMadeByOthersAtOnce) {
    ScratchFile f("[S]\r\nk=1\r\n");
    FileProfile a(f.path()), b(f.path());
    EXPECT_EQ(a.read_int("S", "k", 0), 1);
    b.write_text("S", "k", "2");
    EXPECT_EQ(a.read_int("S", "k", 0), 2);
    f.write("[S]\r\nk=3\r\n");
    EXPECT_EQ(a.read_int("S", "k", 0), 3);
}

}  // namespace
}  // namespace vimbrel
