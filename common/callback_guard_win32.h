// What a procedure the system calls (a window, dialog or hook procedure, a
// DDE callback) answers when its handling throws. An exception must not
// unwind through the system's frames: the message dispatch between the
// system and the procedure is not ours, and on Windows an exception that
// crosses it is lost or ends the program at the system's will. Each such
// procedure therefore ends in a catch that leaves the message as if it had
// not been handled. The one failure these programs can meet there is
// running out of memory.
#pragma once

#include <windows.h>
#include <ddeml.h>

namespace vimbrel {

inline void note_callback_failure() noexcept {
    OutputDebugStringA("Vimbrel: a message could not be handled (out of memory)\n");
}

inline LRESULT window_message_failed(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
    note_callback_failure();
    return DefWindowProcA(hwnd, msg, wp, lp);
}

inline INT_PTR dialog_message_failed() noexcept {
    note_callback_failure();
    return FALSE;
}

inline LRESULT hook_failed(int code, WPARAM wp, LPARAM lp) noexcept {
    note_callback_failure();
    return CallNextHookEx(nullptr, code, wp, lp);
}

inline HDDEDATA dde_callback_failed() noexcept {
    note_callback_failure();
    return nullptr;
}

}  // namespace vimbrel
