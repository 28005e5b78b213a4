#include "menu/command_line.h"

#include <gtest/gtest.h>

namespace vimbrel {
namespace {

struct SplitCase {
    const char* line;
    const char* name;
    const char* files;
    StartMode mode;
};

const SplitCase split_cases[] = {
    {"\"Tools\"", "Tools", "", StartMode::ShowMenu},
    // The blank before the files stays part of the list.
    {"\"Tools\" A.TXT B.TXT", "Tools", " A.TXT B.TXT", StartMode::AddToNamedMenu},
    {"A.TXT B.TXT", "", "A.TXT B.TXT", StartMode::AddToChosenMenu},
    {"", "", "", StartMode::FirstRunSetup},
    // A single blank is a file list, not nothing.
    {"\"Tools\" ", "Tools", " ", StartMode::AddToNamedMenu},
    {" ", "", " ", StartMode::AddToChosenMenu},
    {"\"Tools", "", "\"Tools", StartMode::AddToChosenMenu},
    {"\"\"", "", "\"\"", StartMode::AddToChosenMenu},
    {"A.TXT \"\" B.TXT", "", "A.TXT \"\" B.TXT", StartMode::AddToChosenMenu},
    // The quoted name may stand anywhere; both sides belong to the list.
    {"A.TXT \"Tools\" B.TXT", "Tools", "A.TXT  B.TXT", StartMode::AddToNamedMenu},
    {"A.TXT \"Tools\"", "Tools", "A.TXT ", StartMode::AddToNamedMenu},
    // Only the first two quotes count; later ones are file-list text.
    {"\"Tools\"\"X\"", "Tools", "\"X\"", StartMode::AddToNamedMenu},
    {"\"My Tools\"", "My Tools", "", StartMode::ShowMenu},
    {"\" \"", " ", "", StartMode::ShowMenu},
    // Quoted files in front of the quoted name, as the menu icon's
    // arguments give paths with blanks: the name is the last quoted word.
    {"\"C:\\My Docs\\a.txt\" \"Tools\"", "Tools", "\"C:\\My Docs\\a.txt\" ",
     StartMode::AddToNamedMenu},
    {"\"C:\\A B\\a.txt\" D:\\b.txt \"C:\\X Y\\c.txt\" \"My Tools\"", "My Tools",
     "\"C:\\A B\\a.txt\" D:\\b.txt \"C:\\X Y\\c.txt\" ", StartMode::AddToNamedMenu},
    {"\"C:\\My Docs\\a.txt\" \"Tools\"  ", "Tools", "\"C:\\My Docs\\a.txt\"   ",
     StartMode::AddToNamedMenu},
    {"C:\\\"My Docs\"\\a.txt \"Tools\"", "Tools", "C:\\\"My Docs\"\\a.txt ",
     StartMode::AddToNamedMenu},
    // An empty last word is an empty name: the files go to a chosen menu.
    {"\"C:\\My Docs\\a.txt\" \"\"", "", "\"C:\\My Docs\\a.txt\" \"\"", StartMode::AddToChosenMenu},
    // Quotes left open before the end: the first two quotes name the menu.
    {"\"Tools\" \"C:\\My Docs\\a.txt", "Tools", " \"C:\\My Docs\\a.txt", StartMode::AddToNamedMenu},
    {"\"Tools\" a\"b \"X\"", "Tools", " a\"b \"X\"", StartMode::AddToNamedMenu},
    // The last quoted word is the name even when the first one was meant:
    // the system's own lines never put quoted files after the name.
    {"\"Tools\" \"C:\\My Docs\\a.txt\"", "C:\\My Docs\\a.txt", "\"Tools\" ",
     StartMode::AddToNamedMenu},
    // A line that goes on after the last quote keeps the first two.
    {"\"Tools\" \"C:\\My Docs\\a.txt\" b.txt", "Tools", " \"C:\\My Docs\\a.txt\" b.txt",
     StartMode::AddToNamedMenu},
};

TEST(CommandLine, SplitsNameAndFilesAndChoosesTheMode) {
    for (const auto& c : split_cases) {
        SCOPED_TRACE(c.line);
        const CommandLine line = split_command_line(c.line);
        EXPECT_EQ(line.menu_name, c.name);
        EXPECT_EQ(line.file_list, c.files);
        EXPECT_EQ(choose_start_mode(line), c.mode);
    }
}

TEST(CommandLine, ArgumentsFollowTheProgramName) {
    const struct {
        const char* full;
        const char* args;
    } cases[] = {
        {"C:\\VIMBREL\\VIMBREL.EXE \"Tools\"", "\"Tools\""},
        // The menu icon's "%s" with no files leaves a second blank.
        {"VIMBREL.EXE  \"Tools\"", "\"Tools\""},
        {"\"C:\\Program Files\\VIMBREL.EXE\" \"Tools\" ", "\"Tools\" "},
        {"\"C:\\Program Files\\VIMBREL.EXE\"\"Tools\"", "\"Tools\""},
        {"VIMBREL.EXE", ""},
        {"VIMBREL.EXE   ", ""},
        {"VIMBREL.EXE\tA.TXT", "A.TXT"},
        {"\"VIMBREL.EXE", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.full);
        EXPECT_EQ(program_arguments(c.full), c.args);
    }
}

}  // namespace
}  // namespace vimbrel
