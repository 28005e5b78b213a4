// The setup dialog of first-run setup: the new menu's name, its icon (with
// a preview) and its expand direction.
#pragma once

#include <windows.h>

#include "menu/first_run.h"

namespace vimbrel {

enum class SetupResult {
    Ok,        // the record holds the new menu
    Cancel,    // Cancel or Escape: the setup stops
    NotShown,  // the dialog could not be made
};

// Shows the dialog modally over `owner` (first-run setup has none), filled
// from `record` and writing it back. OK ends it only for a name that
// check_new_menu_name takes in VIMBREL.INI; the user is told why another is
// refused.
SetupResult run_setup_dialog(HWND owner, SetupRecord& record);

}  // namespace vimbrel
