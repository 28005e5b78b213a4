/*
 * Hands each message, with the owner window, to free functions.
 */
#include "common/ui_win32.h"

#include "common/message_win32.h"

namespace vimbrel {

void MessageBoxUi::tell(const Message& m) { show(owner_, m); }

// Unqualified, ask would name this member.
bool MessageBoxUi::ask(const Message& m) { return vimbrel::ask(owner_, m); }

}  // namespace vimbrel
