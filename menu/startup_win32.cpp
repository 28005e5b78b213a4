// Entry of the menu program: one request per instance, chosen from the
// command line; in the show mode the instance lives as long as its window.
#include <windows.h>

#include <string>

#include "common/ctl3d_win32.h"
#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/command_line.h"
#include "menu/menu_window.h"

namespace vimbrel {

App g_app;

namespace {

constexpr const char* no_such_menu_text = "Bad command line parameter.  Cannot display menu.";
// Names are never cut: a cut name could open or change another menu.
constexpr const char* name_too_long_text =
    "Bad command line parameter.  A menu name has at most 31 characters.";
constexpr const char* no_window_text = "Unable to create window";

int show_menu(const std::string& menu_name) {
    Win32Profile ini(vimbrel_ini);
    // Only an existence test: the window reads the direction itself.
    if (ini.read_int(menu_name, "Expand", -1) == -1) {
        show_message(nullptr, no_such_menu_text, caption_error, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    // Classes are per process here: the one registration is always ours.
    register_menu_class(g_app.instance);

    const SectionView prefs(g_app.preferences);
    g_app.icon_borders = prefs.integer("IconBorders", 1);
    g_app.sticky = prefs.integer("StickyMenus", 0);
    // The right button held at start turns Sticky Menus round for this menu.
    if (GetAsyncKeyState(VK_RBUTTON) & 0x8000) g_app.sticky = g_app.sticky == 0 ? 1 : 0;
    g_app.dos_icon_method = prefs.integer("SetDOSIcon", 0);

    DWORD ex_style = 0;
    if (g_app.sticky && prefs.integer("StayForeground", 0) != 0)
        ex_style |= WS_EX_TOPMOST;
    if (!g_app.icon_borders) ex_style |= WS_EX_TRANSPARENT;
    const std::string title = menu_window_title(menu_name);
    // The window places itself from the menu's origin while it is created.
    HWND hwnd = CreateWindowExA(ex_style, menu_class_name, title.c_str(), WS_POPUP | WS_VISIBLE,
                                0, 0, 1, 1, nullptr, nullptr, g_app.instance,
                                const_cast<char*>(menu_name.c_str()));
    if (!hwnd) {
        show_message(nullptr, no_window_text, caption_error, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The label is a top-level window of its own and would outlive the menu.
    close_caption_help();
    return static_cast<int>(msg.wParam);
}

int run(HINSTANCE instance) {
    g_app.instance = instance;
    const CommandLine line = split_command_line(program_arguments(GetCommandLineA()));

    g_app.preferences = Win32Profile(vimbrel_ini).read_section(preferences_section);
    ctl3d_start(g_app.ctl3d, instance, SectionView(g_app.preferences).integer("Use3D", 0),
                ctl3d_missing_text, caption_ctl3d_error);

    int exit_code = 0;
    if (line.menu_name.size() > menu_name_max) {
        show_message(nullptr, name_too_long_text, caption_error, MB_OK | MB_ICONEXCLAMATION);
    } else {
        switch (choose_start_mode(line)) {
        case StartMode::FirstRunSetup:
        case StartMode::AddToNamedMenu:
        case StartMode::AddToChosenMenu:
            break;
        case StartMode::ShowMenu:
            exit_code = show_menu(line.menu_name);
            break;
        }
    }
    ctl3d_end(g_app.ctl3d, instance);
    return exit_code;
}

}  // namespace

}  // namespace vimbrel

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return vimbrel::run(instance);
}
