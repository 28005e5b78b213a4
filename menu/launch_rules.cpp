#include "menu/launch_rules.h"

#include <optional>

#include "common/menu_settings.h"
#include "common/settings_names.h"

namespace vimbrel {

int launch_show_command(int run_min) { return run_min != 0 ? show_minimized : show_normal; }

std::string launch_parameters(std::string_view arguments, std::string_view dropped) {
    std::string p(arguments);
    if (!dropped.empty()) {
        p += ' ';
        p += dropped;
    }
    return p;
}

LaunchRequest launch_request(Profile& menus, std::string_view menu, int cell,
                             std::string_view dropped, bool shift) {
    LaunchRequest r;
    const std::optional<char> letter = cell_slot_letter(menus, menu, cell);
    auto text = [&](IconField field, std::string_view def) {
        return letter ? menus.read_text(menu, icon_key(*letter, field), def, settings_value_limit)
                      : std::string(def);
    };
    if (letter) r.letter = *letter;
    r.program = text(IconField::Program, "");
    r.show = launch_show_command(
        letter ? menus.read_int(menu, icon_key(*letter, IconField::RunMin), 0) : 0);
    r.directory = text(IconField::WorkingDir, directory_of_path(r.program));
    r.parameters = launch_parameters(text(IconField::Arguments, ""), dropped);
    if (shift) r.verb = "print";
    return r;
}

bool icon_takes_drops(Profile& menus, std::string_view menu, int cell) {
    // A cell beyond the order has no record, and so the record's default.
    const std::optional<char> letter = cell_slot_letter(menus, menu, cell);
    return !letter || menus.read_int(menu, icon_key(*letter, IconField::AcceptsDropped), 1) != 0;
}

LaunchOutcome launch_outcome(bool ok, int error) {
    if (ok) return LaunchOutcome::Started;
    return error == shell_error_no_association ? LaunchOutcome::NoApplication
                                               : LaunchOutcome::Failed;
}

}  // namespace vimbrel
