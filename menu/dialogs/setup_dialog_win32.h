// The setup dialog of first-run setup: the new menu's name, its icon (with
// a preview) and its expand direction.
#pragma once

#include "common/profile.h"
#include "menu/first_run.h"

namespace vimbrel {

// Shows the dialog modally, without owner, filled from `record` and writing
// it back. OK ends it only for a name that check_new_menu_name in `vimbrel`
// (VIMBREL.INI) takes; the user is told why another is refused. Returns
// IDOK, IDCANCEL, or -1 when the dialog could not be made.
int run_setup_dialog(SetupRecord& record, Profile& vimbrel);

}  // namespace vimbrel
