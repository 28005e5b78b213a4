// Opening a program's help at a topic: every Help button and F1 of both
// programs goes through open_help.
#pragma once

#include <windows.h>

namespace vimbrel {

// Shows topic `context` of help file `file` ("VIMBREL.HLP"), owned by
// `owner` (nullptr: none). The help file beside the program is named by its
// full path, so that the viewer finds it wherever the program is installed;
// otherwise the viewer looks for the bare name itself (in the Windows
// directory, among others). Where a viewer of such files is expected, WinHelp
// shows it, asked once more when the first call fails while starting the
// viewer (Wine's viewer, just started, can miss the first call). Where none is expected (Windows
// Vista and later), or WinHelp failed twice, the topic's HTML page beside the program is opened by
// the shell. False when neither could be shown.
bool open_help(HWND owner, const char* file, DWORD context);

}  // namespace vimbrel
