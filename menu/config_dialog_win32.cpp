// The menu configuration dialog. Its writes and the placement arithmetic are
// in the core (menu/config_dialog.*); here the commands are taken apart and
// carried out on the menu window, Pommick and the other dialogs.
#include "menu/config_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include "common/dialog_win32.h"
#include "common/message_win32.h"
#include "common/pommick_win32.h"
#include "common/profile_scan_win32.h"
#include "common/profile_win32.h"
#include "common/section_view.h"
#include "common/settings_lock_win32.h"
#include "common/settings_names.h"
#include "menu/config_dialog.h"
#include "menu/dialogs/about_dialog_win32.h"
#include "menu/dialogs/icon_properties_dialog_win32.h"
#include "menu/dialogs/preferences_dialog_win32.h"
#include "menu/help.h"
#include "menu/menu_place_win32.h"
#include "menu/messages.h"
#include "menu/screen_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp config_help{help::file, help::menu_configuration, IDC_HELP_BUTTON};


// The buttons that start something; the removal's wait disables them all,
// so that nothing can end the dialog with the removal half done.
constexpr int command_buttons[] = {IDOK,
                                   IDC_NEW_ICON,
                                   IDC_REMOVE_MENU,
                                   IDC_AUTO_POSITION,
                                   IDC_PREFERENCES,
                                   IDC_CONFIG_ABOUT,
                                   IDC_HELP_BUTTON,
                                   IDC_EXPAND_LEFT,
                                   IDC_EXPAND_RIGHT,
                                   IDC_EXPAND_TOP,
                                   IDC_EXPAND_BOTTOM};

struct ConfigDialog {
    MenuWindow* window = nullptr;
    PommickRoundTrip round_trip;  // the removal's, from Pommick closed to its restart
    bool removing = false;        // the removal runs (Pommick closed, waited for)
    // While the dialog is rolled up, its place and size as the roll-up made
    // them: the client rectangle is empty then and cannot tell them again.
    bool rolled_known = false;
    POINT rolled_size{};
    POINT rolled_position{};
};

bool shift_held() { return ((GetAsyncKeyState(VK_SHIFT) | GetKeyState(VK_SHIFT)) & 0x8000) != 0; }

void set_system_item(HMENU m, UINT command, const char* text) {
    ModifyMenuA(m, command, MF_BYCOMMAND | MF_STRING, command, text);
}

// Restore (as Unroll), Move, Maximize (as Roll up), a separator and Close.
void set_up_system_menu(HWND dialog) {
    HMENU m = GetSystemMenu(dialog, FALSE);
    if (!m) return;
    for (const UINT gone : {SC_SIZE, SC_MINIMIZE, SC_TASKLIST}) DeleteMenu(m, gone, MF_BYCOMMAND);
    // A separator left first, last or before another one went with Switch To.
    const auto separator = [m](int i) {
        return GetMenuItemID(m, i) == 0 && (GetMenuState(m, i, MF_BYPOSITION) & MF_SEPARATOR);
    };
    for (int i = GetMenuItemCount(m) - 1; i >= 0; --i) {
        const int count = GetMenuItemCount(m);
        if (separator(i) && (i == 0 || i == count - 1 || separator(i + 1)))
            DeleteMenu(m, i, MF_BYPOSITION);
    }
    set_system_item(m, SC_RESTORE, "&Unroll");
    set_system_item(m, SC_MAXIMIZE, "&Roll up");
    EnableMenuItem(m, SC_RESTORE, MF_BYCOMMAND | MF_GRAYED);
    EnableMenuItem(m, SC_MAXIMIZE, MF_BYCOMMAND | MF_ENABLED);
    DrawMenuBar(dialog);
}

void set_rolled_up(HWND dialog, bool rolled_up) {
    HMENU m = GetSystemMenu(dialog, FALSE);
    EnableMenuItem(m, SC_RESTORE, MF_BYCOMMAND | (rolled_up ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(m, SC_MAXIMIZE, MF_BYCOMMAND | (rolled_up ? MF_GRAYED : MF_ENABLED));
}

// Rolled up, the dialog is its caption bar where its top was.
void on_get_min_max_info(HWND dialog, ConfigDialog& s, MINMAXINFO* info) {
    if (!IsZoomed(dialog)) {
        RECT client;
        GetClientRect(dialog, &client);
        POINT top_left{0, 0};
        ClientToScreen(dialog, &top_left);
        const int caption = GetSystemMetrics(SM_CYCAPTION);
        const int frame = GetSystemMetrics(SM_CYDLGFRAME);
        s.rolled_size = {client.right, caption + 2 * frame};
        s.rolled_position = {top_left.x, top_left.y - caption - frame};
        s.rolled_known = true;
    }
    if (!s.rolled_known) return;
    info->ptMaxSize = s.rolled_size;
    info->ptMaxPosition = s.rolled_position;
}

void enable_buttons(HWND dialog, bool enable) {
    for (const int id : command_buttons) enable_control(dialog, id, enable);
}

// The window shows its cells anew: a move to the same size keeps the old
// picture, in which the Config icon stood at the other end.
void repaint_menu(MenuWindow& w) { InvalidateRect(w.hwnd, nullptr, TRUE); }

void done(HWND dialog, ConfigDialog& s) {
    const bool keep_open = shift_held();
    Win32Profile profile(vimbrel_ini);
    if (!write_int_key(profile, s.window->menu_name, expand_key, s.window->input.direction))
        show(dialog, messages::expand_not_saved);
    end_dialog(dialog, keep_open ? ConfigResult::KeepOpen : ConfigResult::Close);
}

void expand_to(ConfigDialog& s, int direction) {
    MenuWindow& w = *s.window;
    w.input.direction = direction;
    const SectionView menu(read_profile_section(vimbrel_ini, w.menu_name));
    move_menu_window(w, menu_window_rect(menu, w.input.count, direction));
    repaint_menu(w);
}

void new_icon(HWND dialog, ConfigDialog& s) {
    MenuWindow& w = *s.window;
    const int before = w.input.count;
    IconPropertiesRecord fresh{IconProperties{}, w.input.count};  // letter 0: a new icon
    fresh.icon.menu = w.menu_name;
    if (run_icon_properties_dialog(dialog, fresh) != IconPropertiesResult::Saved) return;
    // The dialog has counted the new icon already. A count that it mended
    // from a damaged file places the window anew.
    if (w.input.count == before + 1) {
        resize_menu_window(w, Resize::Grow);
    } else {
        expand_to(s, w.input.direction);
    }
    repaint_menu(w);
}

void auto_position(HWND dialog, ConfigDialog& s) {
    MenuWindow& w = *s.window;
    const Pommick p = locate_pommick();
    if (p.running) {
        if (!run_confirm_save_pommick()) return;
        // Pommick not saving has been told; positions it has not written
        // would put the menu at a stale place.
        const PommickAnswer a = save_pommick_settings(dialog, p);
        if (a != PommickAnswer::Done && a != PommickAnswer::NotRunning) return;
    }
    AutoPosition a;
    {
        const SettingsLock menus(vimbrel_ini);
        if (!held_or_told(dialog, menus, captions::error)) return;
        const SettingsLock desktop(pommick_ini);
        if (!held_or_told(dialog, desktop, captions::error)) return;
        Win32Profile vimbrel(vimbrel_ini);
        Win32Profile pommick(pommick_ini);
        a = write_auto_position(vimbrel, pommick, w.menu_name);
    }
    switch (a.result) {
    case AutoPosition::Result::NoMenuIcon:
        show(dialog, messages::no_menu_icon_to_position);
        return;
    case AutoPosition::Result::Failed:
        show(dialog, messages::origin_not_saved);
        return;
    case AutoPosition::Result::Moved:
        break;
    }
    RECT client;
    GetClientRect(w.hwnd, &client);
    move_menu_window(w,
                     auto_position_rect(a.origin, client.right, client.bottom, w.input.direction));
    repaint_menu(w);
}

// Pommick has ended (or never ran): the settings go, Pommick comes back and
// the dialog ends with the menu's window told to close.
void finish_removal(HWND dialog, ConfigDialog& s) {
    Change c = Change::Failed;
    bool told = false;
    {
        const SettingsLock menus(vimbrel_ini);
        const SettingsLock desktop(pommick_ini);
        if (!held_or_told(dialog, menus, captions::error) ||
            !held_or_told(dialog, desktop, captions::error)) {
            told = true;
        } else {
            Win32Profile vimbrel(vimbrel_ini);
            Win32Profile pommick(pommick_ini);
            c = remove_menu_settings(vimbrel, pommick, s.window->menu_name);
        }
    }
    end_pommick_round_trip(s.round_trip);
    s.removing = false;
    if (c == Change::Failed) {
        if (!told) show(dialog, messages::menu_not_removed);
        enable_buttons(dialog, true);
        return;
    }
    end_dialog(dialog, ConfigResult::Removed);
}

// The round trip's step: the removal goes on, waits, or has ended with
// nothing changed (Pommick started again) and the dialog goes on as before.
void removal_step(HWND dialog, ConfigDialog& s, PommickTripStep step) {
    if (step == PommickTripStep::Rewrite) finish_removal(dialog, s);
    if (step != PommickTripStep::Ended) return;
    s.removing = false;
    enable_buttons(dialog, true);
}

void remove_menu(HWND dialog, ConfigDialog& s) {
    if (s.removing) return;
    if (show(dialog, messages::remove_menu_question) != IDYES) return;
    s.removing = true;
    enable_buttons(dialog, false);
    removal_step(dialog, s, begin_pommick_round_trip(dialog, s.round_trip, locate_pommick()));
}

void on_command(HWND dialog, ConfigDialog& s, int id, int code) {
    switch (id) {
    case IDOK:
        done(dialog, s);
        break;
    case IDC_EXPAND_LEFT:
    case IDC_EXPAND_RIGHT:
    case IDC_EXPAND_TOP:
    case IDC_EXPAND_BOTTOM:
        if (code == BN_CLICKED) expand_to(s, id);
        break;
    case IDC_PREFERENCES:
        run_preferences_dialog(dialog);
        break;
    case IDC_REMOVE_MENU:
        remove_menu(dialog, s);
        break;
    case IDC_AUTO_POSITION:
        auto_position(dialog, s);
        break;
    case IDC_NEW_ICON:
        new_icon(dialog, s);
        break;
    case IDC_CONFIG_ABOUT:
        run_about_dialog(dialog);
        break;
    default:
        // Cancel and Escape leave the dialog up.
        break;
    }
}

INT_PTR CALLBACK config_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &config_help)) return TRUE;
    ConfigDialog* s = dialog_record<ConfigDialog>(dialog);
    if (!s) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, IDC_EXPAND_LEFT, IDC_EXPAND_BOTTOM, s->window->input.direction);
        // Without owner, the template places it on the first monitor: it
        // comes up on the menu's, at the same place there.
        show_dialog_on(dialog, IDD_MENU_CONFIGURATION, menu_work_area(*s->window));
        set_up_system_menu(dialog);
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        return TRUE;
    case WM_CLOSE:
        // Close from the system menu, or Alt+F4, is Done; not while the
        // removal waits.
        if (!s->removing) SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        return TRUE;
    case WM_COMMAND:
        on_command(dialog, *s, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_SYSCOMMAND:
        // The low four bits are the system's own.
        if ((wp & 0xFFF0) == SC_MAXIMIZE) set_rolled_up(dialog, true);
        if ((wp & 0xFFF0) == SC_RESTORE) set_rolled_up(dialog, false);
        return FALSE;
    case WM_GETMINMAXINFO:
        on_get_min_max_info(dialog, *s, reinterpret_cast<MINMAXINFO*>(lp));
        return TRUE;
    case WM_TIMER:
        removal_step(dialog, *s, pommick_round_trip_timer(dialog, s->round_trip, wp));
        return TRUE;
    case WM_DESTROY:
        pommick_round_trip_window_gone(dialog, s->round_trip);
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

ConfigResult run_config_dialog(HWND owner, MenuWindow& w) {
    ConfigDialog s;
    s.window = &w;
    const ConfigResult r =
        run_dialog<ConfigResult>(IDD_MENU_CONFIGURATION, owner, config_dialog_proc, &s);
    if (r == ConfigResult::Removed) {
        // The dialog has gone; the window may go with this message, so `w`
        // is not touched again.
        SendMessageA(w.hwnd, WM_CLOSE, 0, 0);
    }
    return r;
}

}  // namespace vimbrel
