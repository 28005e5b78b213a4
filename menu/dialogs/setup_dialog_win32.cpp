#include "menu/dialogs/setup_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include <algorithm>
#include <string>

#include "common/dialog_win32.h"
#include "common/expand_directions.h"
#include "common/handles_win32.h"
#include "common/icon_file_win32.h"
#include "common/icon_source_rule_win32.h"
#include "common/message_win32.h"
#include "common/profile_win32.h"
#include "menu/help.h"
#include "menu/messages.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp setup_help{help::file, help::setup, IDC_HELP_BUTTON};

// A direction button's id is the direction stored as "Expand", here and in
// the configuration dialog.
static_assert(IDC_EXPAND_LEFT == expand_left && IDC_EXPAND_RIGHT == expand_right &&
              IDC_EXPAND_TOP == expand_top && IDC_EXPAND_BOTTOM == expand_bottom);

// What the dialog keeps besides the record.
struct SetupDialog {
    SetupRecord& record;
    Profile& vimbrel;
    OwnedIcon preview;  // the file's icon shown, or none for the program's own
    // A preview's message takes the focus from the icon file field, and the
    // dialog's end takes it too: neither may preview again.
    bool previewing = false;
    bool ending = false;
};

// Shows the record's image of its icon file, or tells why there is none and
// falls back to the default icon. A file that is no container of icons (or
// missing) is told apart from one that holds none by the icon reader's
// count: the platform's answer is the same for both.
void update_preview(HWND dialog, SetupDialog& d) {
    d.previewing = true;
    SetupRecord& r = d.record;
    OwnedIcon icon(load_file_icon(r.icon_file, r.icon_index));
    HICON shown = icon.get();
    if (icon) {
        r.default_icon = false;
    } else {
        show(dialog, count_file_icons(r.icon_file).container ? messages::no_icons_in_file
                                                             : messages::not_an_icon_file);
        r.default_icon = true;
        shown = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN));
    }
    SendDlgItemMessageA(dialog, IDC_PREVIEW, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0);
    d.preview = std::move(icon);  // the one shown before goes now
    d.previewing = false;
}

void on_init(HWND dialog, SetupDialog& d) {
    SendDlgItemMessageA(dialog, IDC_MENU_NAME, EM_LIMITTEXT, menu_name_max, 0);
    SendDlgItemMessageA(dialog, IDC_MENU_ICON_FILE, EM_LIMITTEXT, setup_icon_file_max, 0);
    set_control_text(dialog, IDC_MENU_NAME, d.record.menu_name);
    const int index = d.record.icon_index;  // the field's change starts at the first image
    set_control_text(dialog, IDC_MENU_ICON_FILE, d.record.icon_file);
    d.record.icon_index = index;
    // The direction buttons' ids run from Left to Bottom without a gap.
    CheckRadioButton(dialog, IDC_EXPAND_LEFT, IDC_EXPAND_BOTTOM, d.record.expand_id);
    SetFocus(GetDlgItem(dialog, IDC_MENU_NAME));
}

void on_icon_file(HWND dialog, SetupDialog& d, WORD code) {
    switch (code) {
    case EN_SETFOCUS:
        SendDlgItemMessageA(dialog, IDC_MENU_ICON_FILE, EM_SETSEL, 0, -1);
        break;
    case EN_CHANGE:
        d.record.icon_index = 0;
        break;
    case EN_KILLFOCUS:
        if (d.previewing || d.ending) break;
        d.record.icon_file = control_text(dialog, IDC_MENU_ICON_FILE, setup_icon_file_max);
        if (!d.record.icon_file.empty()) update_preview(dialog, d);
        break;
    }
}

void on_next(HWND dialog, SetupDialog& d) {
    const int count = count_file_icons(d.record.icon_file).count;
    // A file without images stays at the first, which the preview reports.
    d.record.icon_index = std::max(0, std::min(d.record.icon_index + 1, count - 1));
    update_preview(dialog, d);
}

const Message* name_message(NameProblem p) {
    switch (p) {
    case NameProblem::None:
        return nullptr;
    case NameProblem::Empty:
        return &messages::menu_name_empty;
    case NameProblem::HasQuote:
        return &messages::menu_name_quote;
    case NameProblem::MenuExists:
        return &messages::menu_exists;
    case NameProblem::SectionInUse:
        return &messages::menu_name_in_use;
    }
    return nullptr;
}

void on_ok(HWND dialog, SetupDialog& d) {
    SetupRecord& r = d.record;
    // The icon file as the field holds it now: a file typed and confirmed
    // with Enter has not been previewed yet, and an emptied field means the
    // default icon (never an empty IconFrom).
    const std::string file = control_text(dialog, IDC_MENU_ICON_FILE, setup_icon_file_max);
    if (file.empty()) {
        r.icon_file.clear();
        r.default_icon = true;
    } else if (file != r.icon_file) {
        r.icon_file = file;
        update_preview(dialog, d);
    }
    r.menu_name = control_text(dialog, IDC_MENU_NAME, menu_name_max);
    if (const Message* refused = name_message(check_new_menu_name(d.vimbrel, r.menu_name))) {
        show(dialog, *refused);
        SetFocus(GetDlgItem(dialog, IDC_MENU_NAME));  // which selects its text
        return;
    }
    d.ending = true;
    end_dialog(dialog, SetupResult::Ok);
}

INT_PTR CALLBACK setup_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &setup_help)) return TRUE;
    SetupDialog* d = dialog_record<SetupDialog>(dialog);
    if (!d) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        on_init(dialog, *d);
        return FALSE;  // the focus is set
    case WM_COMMAND: {
        const WORD id = LOWORD(wp), code = HIWORD(wp);
        switch (id) {
        case IDC_MENU_NAME:
            if (code == EN_SETFOCUS) SendDlgItemMessageA(dialog, id, EM_SETSEL, 0, -1);
            return TRUE;
        case IDC_MENU_ICON_FILE:
            on_icon_file(dialog, *d, code);
            return TRUE;
        case IDC_EXPAND_LEFT:
        case IDC_EXPAND_RIGHT:
        case IDC_EXPAND_TOP:
        case IDC_EXPAND_BOTTOM:
            if (code == BN_CLICKED) d->record.expand_id = id;
            return TRUE;
        case IDC_PREV_ICON:
            d->record.icon_index = std::max(0, d->record.icon_index - 1);
            update_preview(dialog, *d);
            return TRUE;
        case IDC_NEXT_ICON:
            on_next(dialog, *d);
            return TRUE;
        case IDOK:
            on_ok(dialog, *d);
            return TRUE;
        case IDCANCEL:
            d->ending = true;
            end_dialog(dialog, SetupResult::Cancel);
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

SetupResult run_setup_dialog(HWND owner, SetupRecord& record) {
    Win32Profile vimbrel(vimbrel_ini);
    SetupDialog d{record, vimbrel, nullptr};
    return run_dialog<SetupResult>(IDD_SETUP, owner, setup_dialog_proc, &d);
}

}  // namespace vimbrel
