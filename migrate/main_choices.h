// The main dialog's three choices: which of them start-up leaves available,
// and which migration Migrate opens.
#pragma once

namespace vimbrel {

enum class MainChoice { None, GroupIcons, FromDesktop, NewMenu };

struct MainChoices {
    MainChoice checked;
    bool progman_enabled;  // the two Program Manager choices
};

// With the DDEML client started the first choice is checked and all three
// are offered; without it only the Pommick desktop is left, checked.
MainChoices start_choices(bool dde_started);

// The first checked choice, tested in the order group icons, Pommick
// desktop, new menu; None when none is checked.
MainChoice migrate_choice(bool group_icons, bool from_desktop, bool new_menu);

}  // namespace vimbrel
