#include "menu/dialogs/choose_menu_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include <string>
#include <vector>

#include "common/dialog_win32.h"
#include "common/message_win32.h"
#include "common/profile_win32.h"
#include "menu/help.h"
#include "menu/messages.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp choose_menu_help{help::file, help::add_to_which_menu, IDC_HELP_BUTTON};

BOOL on_init_dialog(HWND dialog, const ChooseMenu& record) {
    Win32Profile profile(vimbrel_ini);
    const std::vector<std::string> names = listed_menu_names(profile);
    if (names.empty()) {
        show(dialog, messages::no_menus);
        end_dialog(dialog, ChooseMenuResult::NoMenus);
        return TRUE;
    }
    set_control_text(dialog, IDC_DROPPED_FILES, record.file_list);
    HWND list = GetDlgItem(dialog, IDC_MENU_LIST);
    for (const std::string& name : names)
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    return TRUE;  // the focus on the list, the first control that takes it
}

// The selected line as the chosen menu; false when no line is selected.
bool take_selection(HWND dialog, ChooseMenu& record) {
    HWND list = GetDlgItem(dialog, IDC_MENU_LIST);
    const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR) return false;
    const LRESULT length = SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(line), 0);
    if (length == LB_ERR) return false;
    // LB_GETTEXTLEN leaves out the terminating zero that LB_GETTEXT writes: a 5-character name
    // needs 6 bytes, and the resize below drops the extra one.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const LRESULT got = SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(line),
                                     reinterpret_cast<LPARAM>(text.data()));
    if (got == LB_ERR) return false;
    text.resize(static_cast<std::size_t>(got));
    record.chosen = std::move(text);
    return true;
}

INT_PTR CALLBACK choose_menu_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &choose_menu_help)) return TRUE;
    ChooseMenu* record = dialog_record<ChooseMenu>(dialog);
    switch (msg) {
    case WM_INITDIALOG:
        return on_init_dialog(dialog, *record);
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK:
            if (take_selection(dialog, *record)) end_dialog(dialog, ChooseMenuResult::Chosen);
            return TRUE;
        case IDC_MENU_LIST:
            if (HIWORD(wp) == LBN_DBLCLK && take_selection(dialog, *record))
                end_dialog(dialog, ChooseMenuResult::Chosen);
            return TRUE;
        case IDCANCEL:
            end_dialog(dialog, ChooseMenuResult::Cancel);
            return TRUE;
        }
        break;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

ChooseMenuResult run_choose_menu_dialog(HWND owner, ChooseMenu& record) {
    return run_dialog<ChooseMenuResult>(IDD_CHOOSE_MENU, owner, choose_menu_dialog_proc, &record);
}

}  // namespace vimbrel
