// What every dialog of both programs does alike, so that each dialog's
// procedure holds only its own controls. A dialog is three pieces: a record
// of its fields (portable, with the functions that read it from the settings
// and write it back), one procedure in a _win32 file that fills the controls
// from the record at WM_INITDIALOG and reads them back on OK, and one run
// function, all that its callers see:
//
//   enum class NameResult { ..., NotShown };
//   NameResult run_name_dialog(HWND owner, NameRecord& record);
//
// owner first (nullptr: none), then the record the dialog works on (none for
// a dialog that takes nothing from its caller and gives nothing back), and
// the way it ended, read by name. The procedure is name_dialog_proc and ends
// the dialog with end_dialog(dialog, NameResult::...).
//
// The 3-D look needs nothing here: ctl3d_start registers the instance with
// CTL3D.DLL once, and its automatic subclassing reaches every dialog.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>

namespace vimbrel {

// Where a dialog's help opens.
struct DialogHelp {
    const char* file;  // the program's help file
    DWORD context;     // the dialog's context number
    int button;        // the id of the dialog's Help button
};

// The first call of every dialog procedure:
//   if (shared_dialog_message(dialog, msg, wp, lp, &help)) return TRUE;
// At WM_INITDIALOG it gives the template's texts their room in the font at
// hand (fit_dialog_to_font), keeps the record that run_dialog passed (the
// lParam) with the dialog and lets the procedure go on. F1 and the Help button open
// the help file at the dialog's context, owned by the dialog; `help` is null
// for a dialog without help. True when the message has been handled.
bool shared_dialog_message(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, const DialogHelp* help);

// Where the dialog's font draws wider than the font its template was laid
// out for, grows each static text, button, check box, radio button and group
// box whose text would be cut, moves what lies beside and below it and grows
// the dialog to hold them (common/dialog_fit.h); a dialog whose texts fit is
// left as it is. The texts are those the controls hold when it is called.
// Given the dialog's template, it first checks the texts from the template
// alone and asks the control windows only when one does not fit.
void fit_dialog_to_font(HWND dialog, int template_id = 0);

// The bytes of dialog template `template_id` of the program's resources
// (null and 0 when it has none), as the resource compiler wrote them.
struct TemplateBytes {
    const unsigned char* bytes = nullptr;
    DWORD size = 0;
};
TemplateBytes template_bytes(int template_id);

// The record kept with the dialog at WM_INITDIALOG (null before it).
template <typename Record>
Record* dialog_record(HWND dialog) {
    return reinterpret_cast<Record*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

namespace detail {
// Runs dialog `template_id` of the program's resources modally over `owner`
// (nullptr: none), handing `record` to its procedure. Returns the value the
// dialog ended with, or -1 when it could not be made.
INT_PTR run_dialog_box(int template_id, HWND owner, DLGPROC procedure, void* record);
}  // namespace detail

// Ends a dialog with one of its run function's results.
template <typename Result>
void end_dialog(HWND dialog, Result result) {
    static_assert(std::is_enum_v<Result>, "a dialog ends with a result named by its enum");
    EndDialog(dialog, static_cast<INT_PTR>(result));
}

// Runs dialog `template_id` of the program's resources modally over `owner`
// (nullptr: none), handing `record` to its procedure, which ends it with
// end_dialog. Returns the result it ended with, or Result::NotShown when the
// dialog could not be made.
template <typename Result>
Result run_dialog(int template_id, HWND owner, DLGPROC procedure, void* record) {
    static_assert(std::is_enum_v<Result>, "a dialog ends with a result named by its enum");
    const INT_PTR ended = detail::run_dialog_box(template_id, owner, procedure, record);
    return ended == -1 ? Result::NotShown : static_cast<Result>(ended);
}

// A window's text, all of it, or at most `max` characters.
inline std::string window_text(HWND window, std::size_t max = std::string::npos) {
    const int length = GetWindowTextLengthA(window);
    const std::size_t room = std::min(length > 0 ? static_cast<std::size_t>(length) : 0, max);
    std::string text(room + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(room + 1))));
    return text;
}

// The controls of a dialog, by id. Inline, so that a program that uses only
// these links nothing else of this file's (Pommick's settings window).

inline std::string control_text(HWND dialog, int id, std::size_t max = std::string::npos) {
    return window_text(GetDlgItem(dialog, id), max);
}

inline void set_control_text(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
}

// A check box's or radio button's state: checked or not.
inline bool control_checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

inline void set_control_checked(HWND dialog, int id, bool checked) {
    CheckDlgButton(dialog, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

inline void enable_control(HWND dialog, int id, bool enabled) {
    EnableWindow(GetDlgItem(dialog, id), enabled);
}

}  // namespace vimbrel
