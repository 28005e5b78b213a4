#include "menu/dialogs/icon_properties_dialog_win32.h"

#include "common/callback_guard_win32.h"

#include <string>
#include <utility>

#include "common/commdlg_win32.h"
#include "common/dialog_win32.h"
#include "common/handles_win32.h"
#include "common/icon_source_rule_win32.h"
#include "common/message_win32.h"
#include "common/messages.h"
#include "common/profile_scan_win32.h"
#include "common/settings_lock_win32.h"
#include "common/settings_names.h"
#include "common/ui_win32.h"
#include "menu/dialogs/icon_properties.h"
#include "menu/help.h"
#include "menu/messages.h"
#include "menu/screen_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

constexpr DialogHelp properties_help{help::file, help::icon_properties, IDC_PROPERTIES_HELP};

// The fields, each holding at most what the settings file stores.
constexpr int text_fields[] = {IDC_PROGRAM, IDC_CAPTION, IDC_ARGUMENTS, IDC_WORKING_DIR,
                               IDC_ICON_FILE};

// The string resources read into buffers of these sizes, and the file
// dialogs' name buffer of 255 bytes: a path as long as the settings file
// stores (254 characters) and the terminating zero. A longer path would be
// stored cut, and name another file.
constexpr int filter_buffer = 100;
constexpr int title_buffer = 32;
constexpr int file_buffer = settings_value_limit + 1;

struct IconPropertiesDialog {
    IconProperties& record;
    int& icon_count;
    int last_icon_index = -1;  // the icon file's icons less one; -1: none
    OwnedIcon preview{};       // the icon control shows it; ours to destroy
    // While WM_INITDIALOG fills the fields, their notices are not acted on:
    // it shows the preview once, when the fields hold the record.
    bool filling = false;
};

std::string field_text(HWND dialog, int id) {
    return control_text(dialog, id, settings_value_limit);
}

void show_icon(HWND dialog, IconPropertiesDialog& s, OwnedIcon icon) {
    SendDlgItemMessageA(dialog, IDC_PREVIEW, STM_SETICON, reinterpret_cast<WPARAM>(icon.get()), 0);
    s.preview = std::move(icon);  // the one shown before goes now that it is not
}

void show_preview(HWND dialog, IconPropertiesDialog& s) {
    const std::string file = field_text(dialog, IDC_ICON_FILE);
    const int index = s.record.icon_index;
    show_icon(dialog, s, OwnedIcon(index <= s.last_icon_index ? load_file_icon(file, index) : nullptr));
}

// The icon file field has lost the focus, or changed: count its icons anew,
// and show the icon, both from one reading of the file.
void icon_file_settled(HWND dialog, IconPropertiesDialog& s) {
    const FileIconLook look =
        look_at_file_icon(field_text(dialog, IDC_ICON_FILE), s.record.icon_index);
    s.last_icon_index = look.count.container ? look.count.count - 1 : -1;
    show_icon(dialog, s, OwnedIcon(look.icon));
}

void fill(HWND dialog, IconPropertiesDialog& s) {
    const IconProperties& r = s.record;
    for (int id : text_fields)
        SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, settings_value_limit, 0);
    s.filling = true;
    if (r.letter == 0) {
        enable_control(dialog, IDC_DELETE_ICON, false);
        SetFocus(GetDlgItem(dialog, IDC_PROGRAM));
        s.filling = false;
        return;
    }
    set_control_text(dialog, IDC_PROGRAM, r.program);
    set_control_text(dialog, IDC_ICON_FILE, r.icon_file);
    set_control_text(dialog, IDC_CAPTION, r.caption);
    set_control_text(dialog, IDC_ARGUMENTS, r.arguments);
    set_control_text(dialog, IDC_WORKING_DIR, r.working_dir);
    set_control_checked(dialog, IDC_RUN_MINIMIZED, r.run_minimized);
    set_control_checked(dialog, IDC_ACCEPTS_DROPPED, r.accepts_dropped);
    // The preview of the stored icon is what the icon file field shows when
    // it loses the focus; the focus goes to the program. (Passing the focus
    // through the icon file field first shows the same, and costs a focus
    // change of about 1.5 ms under Wine at every opening.)
    SetFocus(GetDlgItem(dialog, IDC_PROGRAM));
    s.filling = false;
    icon_file_settled(dialog, s);
}

void read_fields(HWND dialog, IconProperties& r) {
    r.program = field_text(dialog, IDC_PROGRAM);
    r.caption = field_text(dialog, IDC_CAPTION);
    r.arguments = field_text(dialog, IDC_ARGUMENTS);
    r.working_dir = field_text(dialog, IDC_WORKING_DIR);
    r.icon_file = field_text(dialog, IDC_ICON_FILE);
    r.run_minimized = control_checked(dialog, IDC_RUN_MINIMIZED);
    r.accepts_dropped = control_checked(dialog, IDC_ACCEPTS_DROPPED);
}

// The common open-file dialog over the dialog, starting from `current`;
// the chosen file, or nothing when the user cancels.
std::optional<std::string> choose_file(HWND dialog, int filter_id, int title_id, DWORD filter_index,
                                       const std::string& current) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    char filter[filter_buffer] = "";
    const int n = LoadStringA(instance, filter_id, filter, sizeof filter);
    // The string's last character separates the pairs; the dialog wants
    // zeros, and a second zero after the last pair.
    if (n > 0) {
        const char separator = filter[n - 1];
        for (int i = 0; i < n; ++i)
            if (filter[i] == separator) filter[i] = '\0';
    }
    char title[title_buffer] = "";
    LoadStringA(instance, title_id, title, sizeof title);
    char file[file_buffer] = "";
    current.copy(file, sizeof file - 1);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = filter_index;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (get_open_file_name(&ofn)) return std::string(file);
    DWORD error = common_dialog_error();
    // A field that holds no file name the dialog accepts (a wildcard, a
    // bad character) would make the button do nothing: start empty then.
    if (error == FNERR_INVALIDFILENAME) {
        file[0] = '\0';
        if (get_open_file_name(&ofn)) return std::string(file);
        error = common_dialog_error();
    }
    if (error == FNERR_BUFFERTOOSMALL) show(dialog, messages::chosen_path_too_long);
    return std::nullopt;
}

void icon_from_file(HWND dialog) {
    // Filter 3: "All icon files".
    const std::optional<std::string> f = choose_file(
        dialog, IDS_ICON_FILE_FILTER, IDS_ICON_FILE_TITLE, 3, field_text(dialog, IDC_ICON_FILE));
    // The change of the field starts its index at 0 and shows the icon.
    if (f) set_control_text(dialog, IDC_ICON_FILE, *f);
}

void program_filename(HWND dialog, IconPropertiesDialog& s) {
    // Filter 0: the first of the list.
    const std::optional<std::string> f =
        choose_file(dialog, IDS_PROGRAM_FILE_FILTER, IDS_PROGRAM_FILE_TITLE, 0,
                    field_text(dialog, IDC_PROGRAM));
    if (!f) return;
    set_control_text(dialog, IDC_PROGRAM, *f);
    set_control_text(dialog, IDC_WORKING_DIR, directory_of_path(*f));
    const IconChoice choice = icon_source_rule(*f, 0);
    set_control_text(dialog, IDC_ICON_FILE, choice.own ? *f : choice.file);
    s.record.icon_index = choice.index;
    show_preview(dialog, s);
}

void ok(HWND dialog, IconPropertiesDialog& s) {
    read_fields(dialog, s.record);
    IconChecks checks;
    checks.source_rule = icon_source_rule;
    // The preview's test: an icon file whose entry names no whole image
    // (a damaged file) gives none, whatever its count says.
    checks.gives_icon = [](const std::string& file, int index) {
        return OwnedIcon(load_file_icon(file, index)) != nullptr;
    };
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(dialog, lock, captions::error)) return;
    ScanProfile profile(vimbrel_ini);
    switch (save_icon_properties(profile, s.record, s.icon_count, checks)) {
    case SaveResult::Saved:
        end_dialog(dialog, IconPropertiesResult::Saved);
        break;
    case SaveResult::NeedsProgram:
        show(dialog, messages::new_icon_needs_program);
        SetFocus(GetDlgItem(dialog, IDC_PROGRAM));
        break;
    case SaveResult::MenuFull:
        show(dialog, messages::menu_full);
        end_dialog(dialog, IconPropertiesResult::MenuFull);
        break;
    case SaveResult::Failed:
        show(dialog, messages::icon_not_saved);
        break;
    }
}

void delete_clicked(HWND dialog, IconPropertiesDialog& s) {
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(dialog, lock, captions::error)) return;
    ScanProfile profile(vimbrel_ini);
    // The question has no owner; the dialog waits for it all the same, so
    // that a second Delete Icon cannot remove the icon twice.
    MessageBoxUi ui(nullptr);
    EnableWindow(dialog, FALSE);
    const Change c = delete_icon(profile, ui, s.record, s.icon_count);
    EnableWindow(dialog, TRUE);
    if (c == Change::None) {
        SetFocus(GetDlgItem(dialog, IDC_DELETE_ICON));
        return;
    }
    end_dialog(dialog, IconPropertiesResult::Deleted);
}

bool on_command(HWND dialog, IconPropertiesDialog& s, int id, int code) {
    switch (id) {
    case IDOK:
        ok(dialog, s);
        return true;
    case IDCANCEL:
        end_dialog(dialog, IconPropertiesResult::Cancel);
        return true;
    case IDC_DELETE_ICON:
        delete_clicked(dialog, s);
        return true;
    case IDC_ICON_FROM_FILE:
        icon_from_file(dialog);
        return true;
    case IDC_PROGRAM_FILENAME:
        program_filename(dialog, s);
        return true;
    case IDC_PREV_ICON:
        s.record.icon_index = previous_icon_index(s.record.icon_index);
        show_preview(dialog, s);
        return true;
    case IDC_NEXT_ICON:
        s.record.icon_index = next_icon_index(s.record.icon_index, s.last_icon_index);
        show_preview(dialog, s);
        return true;
    case IDC_ICON_FILE:
        if (s.filling) return true;
        if (code == EN_CHANGE) {
            s.record.icon_index = 0;
            icon_file_settled(dialog, s);
        } else if (code == EN_KILLFOCUS) {
            icon_file_settled(dialog, s);
        }
        return true;
    }
    return false;
}

INT_PTR CALLBACK icon_properties_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    if (shared_dialog_message(dialog, msg, wp, lp, &properties_help)) return TRUE;
    IconPropertiesDialog* s = dialog_record<IconPropertiesDialog>(dialog);
    if (!s) return FALSE;
    switch (msg) {
    case WM_INITDIALOG:
        // Beside a menu near an edge its template's place runs past it.
        keep_dialog_by_its_owner(dialog, IDD_ICON_PROPERTIES);
        fill(dialog, *s);
        return FALSE;  // the focus is set
    case WM_COMMAND:
        return on_command(dialog, *s, LOWORD(wp), HIWORD(wp)) ? TRUE : FALSE;
    case WM_DESTROY:
        // The control lets go of the icon before it is destroyed.
        SendDlgItemMessageA(dialog, IDC_PREVIEW, STM_SETICON, 0, 0);
        s->preview.reset();
        return FALSE;
    }
    return FALSE;
} catch (...) {
    return dialog_message_failed();
}

}  // namespace

IconPropertiesResult run_icon_properties_dialog(HWND owner, IconPropertiesRecord& record) {
    IconPropertiesDialog d{record.icon, record.icon_count};
    return run_dialog<IconPropertiesResult>(IDD_ICON_PROPERTIES, owner, icon_properties_dialog_proc,
                                            &d);
}

}  // namespace vimbrel
