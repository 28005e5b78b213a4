#include "menu/launch_rules.h"

namespace vimbrel {

int launch_show_command(int run_min) {
    return run_min != 0 ? show_minimized : show_normal;
}

std::string launch_parameters(std::string_view arguments, std::string_view dropped) {
    std::string p(arguments);
    if (!dropped.empty()) {
        p += ' ';
        p += dropped;
    }
    return p;
}

LaunchOutcome launch_outcome(bool ok, int error) {
    if (ok) return LaunchOutcome::Started;
    return error == shell_error_no_association ? LaunchOutcome::NoApplication
                                               : LaunchOutcome::Failed;
}

}  // namespace vimbrel
