#include "common/dialog_win32.h"

#include "common/help_win32.h"

namespace vimbrel {

bool shared_dialog_message(HWND dialog, UINT msg, WPARAM wp, LPARAM lp, const DialogHelp* help) {
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        return false;
    case WM_HELP:
        // F1, wherever the focus is in the dialog: the controls pass it up.
        if (!help) return false;
        open_help(dialog, help->file, help->context);
        return true;
    case WM_COMMAND:
        if (!help || LOWORD(wp) != help->button || HIWORD(wp) != BN_CLICKED) return false;
        open_help(dialog, help->file, help->context);
        return true;
    }
    return false;
}

INT_PTR run_dialog(int template_id, HWND owner, DLGPROC procedure, void* record) {
    // The resources are the program's own, whichever module runs the code.
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(template_id), owner,
                           procedure, reinterpret_cast<LPARAM>(record));
}

}  // namespace vimbrel
