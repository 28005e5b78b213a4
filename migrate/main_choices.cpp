/*
 * Turns the DDE start result into the dialog's opening state, and the three button states into one
 * migration, the first true flag winning.
 */
#include "migrate/main_choices.h"

namespace vimbrel {

MainChoices start_choices(bool dde_started) {
    if (dde_started) return {MainChoice::GroupIcons, true};
    return {MainChoice::FromDesktop, false};
}

MainChoice migrate_choice(bool group_icons, bool from_desktop, bool new_menu) {
    if (group_icons) return MainChoice::GroupIcons;
    if (from_desktop) return MainChoice::FromDesktop;
    if (new_menu) return MainChoice::NewMenu;
    return MainChoice::None;
}

}  // namespace vimbrel
