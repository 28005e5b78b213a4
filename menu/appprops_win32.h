// The server side of the SHELL / APPPROPERTIES conversation: a program that
// a menu launched asks it for its caption, working directory and icon. The
// menu window procedure hands the DDE messages here in normal mode and then
// gives them the default processing.
#pragma once

#include <windows.h>

namespace vimbrel {

struct MenuWindow;

// How long a menu waits for the program it launched: first until that
// program is ready for input, then, when the menu closes, until it has
// fetched what it was expected to fetch. A program that opens the
// conversation and never asks must not keep the menu alive.
constexpr DWORD conversation_wait_ms = 5000;

void appprops_initiate(MenuWindow& w, HWND client, LPARAM lp);
void appprops_request(MenuWindow& w, HWND client, LPARAM lp);
void appprops_terminate(MenuWindow& w, HWND client);
// A request the menu does not answer (config mode): its atom is released.
void appprops_ignore_request(LPARAM lp);

// Right after a successful launch: the started program runs on its own, so
// the menu answers its initiate while it waits (bounded) for the program to
// reach its message loop, as the shell used to before returning.
void await_started_program(MenuWindow& w);

// The close request: dispatches only DDE messages for the menu window until
// nothing is pending, the client has ended the conversation or its process,
// or the wait bound has passed.
void appprops_close_wait(MenuWindow& w);

}  // namespace vimbrel
