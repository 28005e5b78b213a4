/*
 * Picks a help request's next step from the passed facts alone, so the caller must record each
 * viewer call's outcome or the same step comes back.
 */
#include "common/help_road.h"

namespace vimbrel {

namespace {

// Windows Vista's major version, the first without a viewer.
constexpr unsigned first_version_without_viewer = 6;

}  // namespace

bool viewer_expected(const HelpSystem& system) {
    return system.wine || system.major_version < first_version_without_viewer;
}

HelpStep next_help_step(const HelpFacts& facts) {
    if (facts.viewer_answered) return HelpStep::shown;
    const bool pages_instead = facts.page_beside && !facts.file_beside;
    if (facts.viewer_expected && !pages_instead) {
        // With no viewer running before, failure counts 0 and 1 each give a call, and 2 falls
        // through to the page.
        const int calls = facts.viewer_was_running ? 1 : 2;
        if (facts.viewer_failures < calls) return HelpStep::call_viewer;
    }
    return facts.page_beside ? HelpStep::open_page : HelpStep::none;
}

}  // namespace vimbrel
