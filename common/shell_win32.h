// The shell functions the programs use, loaded on first use: linking
// the shell library costs several milliseconds at every start (measured
// under Wine), and most menus are shown and closed without needing it.
// Each function behaves as the shell's own; when the library cannot be
// loaded it fails the way the shell's function reports failure.
#pragma once

#include <windows.h>

#include <shellapi.h>

namespace vimbrel {

BOOL shell_execute_ex(SHELLEXECUTEINFOA* info);
HINSTANCE find_executable(const char* file, const char* directory, char* result);

void drag_accept_files(HWND hwnd, BOOL accept);
void drag_finish(HDROP drop);

}  // namespace vimbrel
