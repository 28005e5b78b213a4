#include "menu/add_files_win32.h"

#include <windows.h>

#include "common/icon_source_rule_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "common/ui_win32.h"
#include "menu/add_files.h"
#include "menu/dialogs/choose_menu_dialog_win32.h"
#include "menu/menu_record_win32.h"

namespace vimbrel {

namespace {

// How long a menu window may take to take the message in (a hung one
// must not hold this instance).
constexpr UINT tell_timeout_ms = 2000;

// A window of the menu that is open keeps its icon count in memory: it is
// told to take up the file's count and order, so that it never writes back
// an old count and shows the new icons.
// Nothing keeps two instances from showing one menu: each is told.
void tell_open_menus(const std::string& menu_name) {
    const std::string title = menu_window_title(menu_name);
    for (HWND window = nullptr;
         (window = FindWindowExA(nullptr, window, menu_class_name, title.c_str()));) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(window, msg_icons_added, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            tell_timeout_ms, &ignored);
    }
}

}  // namespace

void add_files_to_menu(const std::string& menu_name, const std::string& file_list) {
    AddedFiles added;
    {
        const SettingsLock lock(vimbrel_ini);
        if (!held_or_told(nullptr, lock, captions::error)) return;
        Win32Profile profile(vimbrel_ini);
        MessageBoxUi ui;
        added = add_files_to_menu(profile, ui, menu_name, file_list, icon_source_rule);
    }
    // After the lock is let go: an open menu reads the file when told.
    if (added.change != Change::None) tell_open_menus(menu_name);
}

void choose_menu_for_files(const std::string& file_list) {
    ChooseMenu record;
    record.file_list = file_list;
    if (run_choose_menu_dialog(nullptr, record) == ChooseMenuResult::Chosen)
        add_files_to_menu(record.chosen, file_list);
}

}  // namespace vimbrel
