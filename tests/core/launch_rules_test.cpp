#include "menu/launch_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace vimbrel {
namespace {

TEST(LaunchRules, ParametersAreArgumentsThenTheDroppedList) {
    struct Case {
        std::string arguments, dropped, want;
    } cases[] = {
        {"/p", "", "/p"},
        {"", "", ""},
        {"/p", "C:\\A.TXT C:\\B.TXT ", "/p C:\\A.TXT C:\\B.TXT "},
        {"", "C:\\A.TXT ", " C:\\A.TXT "},  // empty arguments: the text begins with a blank
        {"50%", "", "50%"},
        {"50% %1 \"x\"", "C:\\A.TXT ", "50% %1 \"x\" C:\\A.TXT "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch_parameters(c.arguments, c.dropped), c.want)
            << "arguments [" << c.arguments << "] dropped [" << c.dropped << "]";
}

TEST(LaunchRules, RunMinStartsMinimized) {
    EXPECT_EQ(launch_show_command(0), 1);
    EXPECT_EQ(launch_show_command(1), 2);
    EXPECT_EQ(launch_show_command(-1), 2);
    EXPECT_EQ(launch_show_command(7), 2);
}

TEST(LaunchRules, OnlyNoAssociationGetsTheDocumentMessage) {
    struct Case {
        bool ok;
        int error;
        LaunchOutcome want;
    } cases[] = {
        {true, 0, LaunchOutcome::Started},
        {true, 42, LaunchOutcome::Started},
        {false, 31, LaunchOutcome::NoApplication},
        {false, 0, LaunchOutcome::Failed},
        {false, 2, LaunchOutcome::Failed},    // file not found
        {false, 11, LaunchOutcome::Failed},   // an empty program
        {false, 32, LaunchOutcome::Failed},   // a library missing
    };
    for (const auto& c : cases)
        EXPECT_EQ(launch_outcome(c.ok, c.error), c.want) << c.ok << " " << c.error;
}

}  // namespace
}  // namespace vimbrel
