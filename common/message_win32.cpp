#include "common/message_win32.h"

#include "common/callback_guard_win32.h"

#include "common/settings_lock_win32.h"

namespace vimbrel {

namespace {

// Each part of the style has bits of its own, so the parts combine with OR.
UINT message_box_style(const MessageStyle& s) {
    UINT style = 0;
    switch (s.buttons) {
    case MessageButtons::Ok:
        style |= MB_OK;
        break;
    case MessageButtons::OkCancel:
        style |= MB_OKCANCEL;
        break;
    case MessageButtons::YesNo:
        style |= MB_YESNO;
        break;
    }
    switch (s.icon) {
    case MessageIcon::None:
        break;
    case MessageIcon::Exclamation:
        style |= MB_ICONEXCLAMATION;
        break;
    case MessageIcon::Information:
        style |= MB_ICONINFORMATION;
        break;
    case MessageIcon::Question:
        style |= MB_ICONQUESTION;
        break;
    case MessageIcon::Stop:
        style |= MB_ICONSTOP;
        break;
    }
    if (s.second_default) style |= MB_DEFBUTTON2;
    if (s.task_modal) style |= MB_TASKMODAL;
    return style;
}

// Under Wine a message box is activated while it is still hidden (it gives
// its default button the focus before it is shown). When no window of this
// thread is the foreground window then (the box is the program's first
// window), the platform tells the box that it is inactive, and the box keeps
// an inactive caption after it has become the foreground window. Taking the
// foreground at that first activation, as a box of MB_SETFOREGROUND does on
// Windows, makes the activation an active one.
thread_local bool taking_foreground = false;

LRESULT CALLBACK box_activation(int code, WPARAM wp, LPARAM lp) noexcept try {
    if (code == HCBT_ACTIVATE && !taking_foreground) {
        HWND box = reinterpret_cast<HWND>(wp);
        char cls[8] = "";
        GetClassNameA(box, cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") == 0 && !IsWindowVisible(box) &&
            GetWindowThreadProcessId(GetForegroundWindow(), nullptr) != GetCurrentThreadId()) {
            taking_foreground = true;  // the foreground's own activation comes through here
            SetForegroundWindow(box);
            taking_foreground = false;
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
} catch (...) {
    return hook_failed(code, wp, lp);
}

}  // namespace

int show(HWND owner, const Message& m) {
    // No other program waits for the settings while the user reads.
    const SettingsLockPause pause;
    HHOOK hook = SetWindowsHookExA(WH_CBT, box_activation, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxA(owner, m.text, m.caption, message_box_style(m.style));
    if (hook) UnhookWindowsHookEx(hook);
    return answer;
}

// A box that could not be shown answers 0, which counts as a refusal like Cancel or No.
bool ask(HWND owner, const Message& m) {
    const int answer = show(owner, m);
    return answer == IDOK || answer == IDYES;
}

}  // namespace vimbrel
