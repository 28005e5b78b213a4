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

// The conversation's messages, answered in normal mode only (a request in
// config mode has its atom released and gets no answer).
void conversation_on_initiate(MenuWindow& w, HWND client, LPARAM lp);
void conversation_on_request(MenuWindow& w, HWND client, LPARAM lp);
void conversation_on_terminate(MenuWindow& w, HWND client);

// Right after a successful launch: the started program runs on its own, so
// the menu answers its initiate while it waits (bounded) for the program to
// reach its message loop, as the shell used to before returning.
void await_started_program(MenuWindow& w);

// The close request in normal mode: dispatches only DDE messages for the
// menu window until
// nothing is pending, the client has ended the conversation or its process,
// or the wait bound has passed.
void conversation_close_wait(MenuWindow& w);

}  // namespace vimbrel
