// The one way the programs tell the user something: a message record of
// common/message.h shown in a message box. Every failure is reported through
// here and the operation that failed ends.
#pragma once

#include <windows.h>

#include "common/message.h"

namespace vimbrel {

// Shows the message over `owner` (nullptr: none); returns its answer
// (IDOK, IDCANCEL, IDYES, IDNO, or 0 when no box could be shown).
int show(HWND owner, const Message& m);

// Shows a question; true when the user chose OK or Yes.
bool ask(HWND owner, const Message& m);

}  // namespace vimbrel
