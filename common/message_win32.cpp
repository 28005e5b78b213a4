#include "common/message_win32.h"

#include "common/settings_lock_win32.h"

namespace vimbrel {

namespace {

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

}  // namespace

int show(HWND owner, const Message& m) {
    // No other program waits for the settings while the user reads.
    const SettingsLockPause pause;
    return MessageBoxA(owner, m.text, m.caption, message_box_style(m.style));
}

bool ask(HWND owner, const Message& m) {
    const int answer = show(owner, m);
    return answer == IDOK || answer == IDYES;
}

}  // namespace vimbrel
