#include "menu/first_run_win32.h"

#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "common/desktop_icons.h"
#include "common/icon_source_rule_win32.h"
#include "common/message_win32.h"
#include "common/pommick_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "menu/dialogs/setup_dialog_win32.h"
#include "menu/dialogs/welcome_dialog_win32.h"
#include "menu/first_run.h"
#include "menu/messages.h"

namespace vimbrel {

namespace {

// From closing Pommick to the new menu written; the caller ends the round
// trip whatever happens here. Pommick's end is waited for: it writes its
// settings as it ends, and would write the unconfigured icon back over the
// new menu's.
void set_up_menu(PommickRoundTrip& trip) {
    Pommick located = locate_pommick();
    if (located.running && !ask(nullptr, messages::close_pommick_for_setup)) return;
    if (close_and_wait_for_pommick(trip, std::move(located)) != PommickTripStep::Rewrite) return;
    Win32Profile pommick(pommick_ini);
    const std::string own = own_program_path();
    const std::optional<int> icon = find_unconfigured_menu_icon(pommick, own);
    if (!icon) {
        show(nullptr, messages::no_unconfigured_icon);
        return;
    }
    Win32Profile vimbrel(vimbrel_ini);
    SetupRecord record;
    const SetupResult chosen = run_setup_dialog(nullptr, record);
    if (chosen == SetupResult::NotShown) show(nullptr, messages::no_dialog_resource);
    if (chosen != SetupResult::Ok) return;
    // The menu and its desktop icon, both files held, in this order as
    // everywhere.
    const SettingsLock menus(vimbrel_ini);
    if (!held_or_told(nullptr, menus, captions::setup_error)) return;
    const SettingsLock desktop(pommick_ini);
    if (!held_or_told(nullptr, desktop, captions::setup_error)) return;
    if (write_new_menu(vimbrel, pommick, record, *icon, own) == Change::Failed)
        show(nullptr, messages::setup_not_written);
}

}  // namespace

void run_first_run_setup() {
    const WelcomeResult welcome = run_welcome_dialog(nullptr);
    if (welcome == WelcomeResult::NotShown) {
        show(nullptr, messages::no_dialog_resource);
        return;
    }
    if (welcome != WelcomeResult::Continue) return;
    PommickRoundTrip trip;
    set_up_menu(trip);
    // Every way out: it starts nothing when Pommick was not running, was
    // not closed, or has been started again already.
    end_pommick_round_trip(trip);
}

}  // namespace vimbrel
