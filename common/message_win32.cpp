#include "common/message_win32.h"

namespace vimbrel {

int show_message(HWND owner, std::string_view text, const char* caption, UINT style) {
    const std::string terminated(text);
    return MessageBoxA(owner, terminated.c_str(), caption, style);
}

}  // namespace vimbrel
