// The help road: which systems expect a viewer, and the steps a help request
// takes over the facts the Win32 layer gathers, walked as the layer walks them
// against a viewer that answers as each case says.
#include <gtest/gtest.h>

#include <string>

#include "common/help_road.h"

namespace vimbrel {
namespace {

TEST(HelpRoad, AViewerIsExpectedUpToXpAndUnderWine) {
    struct Case {
        HelpSystem system;
        bool expected;
    } cases[] = {
        {{0, false}, true},    // the version not known: the viewer's answer decides
        {{4, false}, true},    // NT 4
        {{5, false}, true},    // 2000, XP, Server 2003
        {{6, false}, false},   // Vista, 7, 8, 8.1
        {{10, false}, false},  // 10 and 11
        {{6, true}, true},     // Wine reports a later Windows
        {{10, true}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(viewer_expected(c.system), c.expected)
            << c.system.major_version << (c.system.wine ? " (Wine)" : "");
    }
}

// The road, step by step, as open_help takes it: `answers` is how the viewer
// answers each call in turn ('y' shows the topic, 'n' fails; past the end it
// fails).
std::string road(HelpFacts facts, const std::string& answers) {
    std::string steps;
    for (int n = 0; n < 10; ++n) {
        if (!steps.empty()) steps += ' ';
        switch (next_help_step(facts)) {
        case HelpStep::call_viewer: {
            const std::size_t call = static_cast<std::size_t>(facts.viewer_failures);
            steps += "viewer";
            if (call < answers.size() && answers[call] == 'y')
                facts.viewer_answered = true;
            else
                ++facts.viewer_failures;
            break;
        }
        case HelpStep::open_page:
            return steps + "page";
        case HelpStep::shown:
            return steps + "shown";
        case HelpStep::none:
            return steps + "none";
        }
    }
    return steps + "... (no end)";
}

TEST(HelpRoad, EachRequestTakesTheRoadItsFactsGive) {
    const HelpSystem windows_10{10, false}, vista{6, false}, xp{5, false}, wine{6, true};
    struct Case {
        const char* what;
        HelpSystem system;
        bool file, page, running;
        const char* answers;
        const char* road;
    } cases[] = {
        {"Windows 10: the page", windows_10, true, true, false, "", "page"},
        {"Windows 10 without the page: nothing", windows_10, true, false, false, "", "none"},
        {"Vista: the page", vista, true, true, true, "", "page"},
        {"XP: the viewer", xp, true, true, false, "y", "viewer shown"},
        {"XP, the starting viewer misses the first call", xp, true, true, false, "ny",
         "viewer viewer shown"},
        {"XP, the viewer fails twice: the page", xp, true, true, false, "nn",
         "viewer viewer page"},
        {"XP, a running viewer fails: asked once, then the page", xp, true, true, true, "n",
         "viewer page"},
        {"XP, the viewer fails and no page", xp, true, false, false, "", "viewer viewer none"},
        {"Wine: the viewer", wine, true, true, true, "y", "viewer shown"},
        {"Wine, the help file missing beside the pages: the page", wine, false, true, false, "y",
         "page"},
        {"Wine, neither beside: the viewer looks for the file itself", wine, false, false, true,
         "y", "viewer shown"},
        {"a system of no known version: the viewer", {0, false}, true, true, false, "y",
         "viewer shown"},
    };
    for (const Case& c : cases) {
        HelpFacts facts;
        facts.viewer_expected = viewer_expected(c.system);
        facts.file_beside = c.file;
        facts.page_beside = c.page;
        facts.viewer_was_running = c.running;
        EXPECT_EQ(road(facts, c.answers), c.road) << c.what;
    }
}

}  // namespace
}  // namespace vimbrel
