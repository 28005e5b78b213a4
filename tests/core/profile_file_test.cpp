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
    EXPECT_TRUE(p.write_text("Tools", "icon order", "BA"));
    EXPECT_EQ(f.read(),
              "; made by hand\r\n\r\n[Preferences]\r\n  Use3D = 1  \r\n; a note\r\nodd line\n\n"
              "[Tools]\r\nIcon Order=BA\r\nIcon A=C:\\A.EXE\r\n\r\n[Games]\r\nNumIcons=0");
    EXPECT_TRUE(p.write_text("Tools", "NumIcons",
                             "2"));  // after the last line of the section, before its blank line
    EXPECT_TRUE(p.write_text("Games", "Expand", "1003"));  // the last line gets its line end first
    EXPECT_TRUE(p.write_text("Preferences", "Use3D", "1"));  // same value: nothing to write
    EXPECT_EQ(f.read(),
              "; made by hand\r\n\r\n[Preferences]\r\n  Use3D = 1  \r\n; a note\r\nodd line\n\n"
              "[Tools]\r\nIcon Order=BA\r\nIcon "
              "A=C:\\A.EXE\r\nNumIcons=2\r\n\r\n[Games]\r\nNumIcons=0\r\n"
              "Expand=1003\r\n");
    EXPECT_TRUE(p.delete_key("Preferences", "use3d"));
    EXPECT_TRUE(p.delete_section("tools"));
    EXPECT_EQ(
        f.read(),
        "; made by hand\r\n\r\n[Preferences]\r\n; a note\r\nodd line\n\n[Games]\r\nNumIcons=0\r\n"
        "Expand=1003\r\n");
}

TEST(FileProfile, ArbitraryBytesComeBackUnchanged) {
    const std::string texts[] = {"",
                                 "\r",
                                 "\n\n",
                                 "[",
                                 "]",
                                 "=",
                                 "[a]b]\r\n\0x=\0"s,
                                 "\xEF\xBB\xBF",
                                 "\xEF\xBB\xBFk=v",
                                 "a\rb\nc\r\n\r\n",
                                 "[S]\r\n=a\r\n=b\r\n=c"};
    for (const std::string& t : texts) EXPECT_EQ(ProfileDocument(t).bytes(), t);
}

TEST(FileProfile, ALineThatBeginsWithTheByteOrderMarkStaysALine) {
    ScratchFile f("k=1\r\n\xEF\xBB\xBF[X]\r\nj=2\r\n");
    FileProfile p(f.path());
    EXPECT_TRUE(p.delete_key("", "k"));
    EXPECT_EQ(p.read_text("", "j", "", 254), "2");
    EXPECT_EQ(p.read_text("X", "j", "none", 254), "none");
}

TEST(FileProfile, AWriteLeavesNoTemporaryFileBehind) {
    ScratchFile f("[S]\r\nk=1\r\n");
    FileProfile p(f.path());
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(p.write_text("S", "k", std::to_string(i)));
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(f.dir())) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(p.read_text("S", "k", "", 254), "19");
}

TEST(FileProfile, AChangeThatCannotReachTheDiskSaysSoAndChangesNothing) {
    // No folder for the temporary file; a folder where the file should be,
    // which can be neither read nor replaced.
    ScratchFile f("", false);
    const fs::path no_folder = f.dir() / "no such folder" / "VIMBREL.INI";
    const fs::path folder = f.dir() / "VIMBREL.INI";
    fs::create_directory(folder);
    fs::create_directory(folder / "inside");
    for (const fs::path& path : {no_folder, folder}) {
        SCOPED_TRACE(path.string());
        FileProfile p(path.string());
        EXPECT_FALSE(p.write_text("S", "k", "v"));
        EXPECT_EQ(p.read_text("S", "k", "none", 254), "none");
    }
    EXPECT_FALSE(fs::exists(no_folder.parent_path()));
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    // A folder cannot be read, so no key is known to be absent from it.
    FileProfile p(folder.string());
    EXPECT_FALSE(p.delete_key("S", "k"));
    EXPECT_FALSE(p.delete_section("S"));
    // Nothing is left beside the file.
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(f.dir())) files += e.path() != folder;
    EXPECT_EQ(files, 0u);
}

TEST(FileProfile, AChangeThatNeedsNoWritingIsDone) {
    // A folder that is not there: any write would fail.
    ScratchFile f("", false);
    FileProfile absent((f.dir() / "no such folder" / "VIMBREL.INI").string());
    EXPECT_TRUE(absent.delete_key("S", "k"));
    EXPECT_TRUE(absent.delete_section("S"));
    // A file that holds the change already is not written again: a second
    // name for it would stay behind when a rewrite replaced the first.
    ScratchFile held("[S]\r\nk=v\r\n");
    fs::create_hard_link(held.path(), held.dir() / "second name");
    FileProfile p(held.path());
    EXPECT_TRUE(p.write_text("s", "K", "v"));
    EXPECT_TRUE(p.delete_key("S", "other"));
    EXPECT_TRUE(p.delete_section("Other"));
    EXPECT_EQ(fs::hard_link_count(held.path()), 2u);
}

TEST(FileProfile, ReadsSeeChangesMadeByOthersAtOnce) {
    ScratchFile f("[S]\r\nk=1\r\n");
    FileProfile a(f.path()), b(f.path());
    EXPECT_EQ(a.read_int("S", "k", 0), 1);
    EXPECT_TRUE(b.write_text("S", "k", "2"));
    EXPECT_EQ(a.read_int("S", "k", 0), 2);
    f.write("[S]\r\nk=3\r\n");
    EXPECT_EQ(a.read_int("S", "k", 0), 3);
}

}  // namespace
}  // namespace vimbrel
