// What every dialog of both programs does alike, so that each dialog's
// procedure holds only its own controls. A dialog is three pieces: a record
// of its fields (portable, with the functions that read it from the settings
// and write it back), one procedure in a _win32 file that fills the controls
// from the record at WM_INITDIALOG and reads them back on OK, and one
// run_..._dialog(owner, record) function, all that its callers see.
//
// The 3-D look needs nothing here: ctl3d_start registers the instance with
// CTL3D.DLL once, and its automatic subclassing reaches every dialog.
#pragma once

#include <windows.h>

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
void fit_dialog_to_font(HWND dialog);

// The record kept with the dialog at WM_INITDIALOG (null before it).
template <typename Record>
Record* dialog_record(HWND dialog) {
    return reinterpret_cast<Record*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// Runs dialog `template_id` of the program's resources modally over `owner`
// (nullptr: none), handing `record` to its procedure. Returns the value the
// dialog ended with, or -1 when it could not be made.
INT_PTR run_dialog(int template_id, HWND owner, DLGPROC procedure, void* record);

}  // namespace vimbrel
