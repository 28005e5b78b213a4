// Entry of the menu program: one request per instance, chosen from the
// command line; in the show mode the instance lives as long as its window.
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "common/ctl3d_win32.h"
#include "common/drop_target_win32.h"
#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_scan_win32.h"
#include "common/settings_names.h"
#include "menu/add_files_win32.h"
#include "menu/command_line.h"
#include "menu/first_run_win32.h"
#include "menu/menu_place_win32.h"
#include "menu/menu_window_win32.h"
#include "menu/messages.h"

namespace vimbrel {

App g_app;

namespace {

int show_menu(const std::string& menu_name, SectionEntries menu_section) {
    // Only an existence test: the window reads the direction itself.
    if (SectionView(menu_section).integer(expand_key, -1) == -1) {
        show(nullptr, messages::no_such_menu);
        return 0;
    }
    // Classes are per process here: the one registration is always ours.
    register_menu_class(g_app.instance);

    const SectionView& prefs = g_app.preferences;
    MenuStart start;
    start.menu_name = menu_name;
    start.menu_section = std::move(menu_section);
    start.icon_borders = prefs.integer(icon_borders_key, 1) != 0;
    start.sticky = prefs.integer(sticky_menus_key, 0) != 0;
    // The right button held at start turns Sticky Menus round for this menu.
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) start.sticky = !start.sticky;
    g_app.dos_icon_method = prefs.integer(set_dos_icon_key, 0);

    DWORD ex_style = 0;
    if (start.sticky && prefs.integer(stay_foreground_key, 0) != 0) ex_style |= WS_EX_TOPMOST;
    if (!start.icon_borders) ex_style |= WS_EX_TRANSPARENT;
    const std::string title = menu_window_title(menu_name);
    // Made where it stands: a move costs a round trip to X. Without icon
    // borders the window places itself while it is created, once it has
    // copied what lies below (see on_create).
    Rect r{0, 0, 1, 1};
    if (start.icon_borders) {
        const SectionView menu(start.menu_section);
        r = shown_menu_rect(menu_window_rect(menu),
                            normalize_direction(menu.integer(expand_key, expand_left)));
        start.shown = r;
    }
    HWND hwnd =
        CreateWindowExA(ex_style, menu_class_name, title.c_str(), WS_POPUP | WS_VISIBLE, r.left,
                        r.top, r.width, r.height, nullptr, nullptr, g_app.instance, &start);
    if (!hwnd) {
        show(nullptr, messages::no_window);
        return 0;
    }

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The window revoked its drop target as it went (see end_file_drops).
    end_file_drops();
    return static_cast<int>(msg.wParam);
}

int run(HINSTANCE instance) {
    g_app.instance = instance;
    const CommandLine line = split_command_line(program_arguments(GetCommandLineA()));

    // One pass over the settings file for the whole open: the instance's
    // preferences and the menu's section, which the window is made from.
    std::vector<SectionEntries> read =
        read_profile_sections(vimbrel_ini, {preferences_section, line.menu_name});
    g_app.preferences = SectionView(std::move(read[0]));
    ctl3d_start(g_app.ctl3d, instance, g_app.preferences.integer(use_3d_key, 0),
                messages::ctl3d_missing);

    int exit_code = 0;
    if (line.menu_name.size() > menu_name_max) {
        show(nullptr, messages::name_too_long);
    } else {
        switch (choose_start_mode(line)) {
        case StartMode::FirstRunSetup:
            run_first_run_setup();
            break;
        case StartMode::AddToNamedMenu:
            add_files_to_menu(line.menu_name, line.file_list);
            break;
        case StartMode::AddToChosenMenu:
            choose_menu_for_files(line.file_list);
            break;
        case StartMode::ShowMenu:
            exit_code = show_menu(line.menu_name, std::move(read[1]));
            break;
        }
    }
    ctl3d_end(g_app.ctl3d, instance);
    return exit_code;
}

}  // namespace

}  // namespace vimbrel

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return vimbrel::run(instance); }
