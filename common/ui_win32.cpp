#include "common/ui_win32.h"

#include <windows.h>

#include <string>

namespace vimbrel {

bool MessageBoxUi::ask_ok_cancel(std::string_view text, std::string_view caption) {
    const std::string t(text), c(caption);
    return MessageBoxA(nullptr, t.c_str(), c.c_str(), MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

}  // namespace vimbrel
