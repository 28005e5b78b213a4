// The preferences dialog, opened from the menu configuration dialog, and the
// question asked before Pommick is made to save its settings.
#pragma once

#include <windows.h>

namespace vimbrel {

enum class PreferencesResult {
    Saved,     // OK wrote them all
    Cancel,    // Cancel or Escape: nothing written
    NotShown,  // the dialog could not be made
};

// Shows the preferences of VIMBREL.INI modally over `owner` (nullptr: none).
PreferencesResult run_preferences_dialog(HWND owner);

// Asks, in a message box without owner, whether Pommick may save its
// settings; true without asking when "ConfirmSavePommick" is 0.
bool run_confirm_save_pommick();

}  // namespace vimbrel
