// Opening a program's help at a topic: every Help button and F1 of both
// programs goes through open_help.
#pragma once

#include <windows.h>

namespace vimbrel {

// Shows topic `context` of help file `file` ("VIMBREL.HLP"), owned by
// `owner` (nullptr: none), by the road next_help_step (common/help_road.h)
// gives for what this system and the program's folder hold: the help viewer
// (WinHelp, with the help file beside the program by its full path, so that
// the viewer finds it wherever the program is installed, else by its bare
// name), and where no viewer is expected (Windows Vista and later), the help
// file is missing beside the pages, or the viewer failed, the topic's HTML
// page beside the program, opened by the shell. False when neither could
// show it.
bool open_help(HWND owner, const char* file, DWORD context);

}  // namespace vimbrel
