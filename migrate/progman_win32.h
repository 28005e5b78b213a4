// The conversation with Program Manager ("PROGMAN" / "PROGMAN") over DDEML:
// one connection per round of requests, synchronous requests only.
#pragma once

#include <windows.h>

#include <ddeml.h>

#include <string>

namespace vimbrel {

// 0 when Program Manager does not answer.
HCONV open_progman_conversation(DWORD dde_instance);

struct ProgmanText {
    enum class Outcome { Text, Failed, NoMemory, NoConversation };
    Outcome outcome = Outcome::Failed;
    std::string text;  // Text: the reply, up to its first NUL
};

// Requests `item` ("GROUPS" or a group's name) as text, within the
// conversation's time bound.
ProgmanText request_progman_text(DWORD dde_instance, HCONV conversation, const std::string& item);

void close_progman_conversation(HCONV conversation);

// One round as the dialogs hold it: a conversation opened, `item` requested,
// the conversation ended. The answer comes as soon as the request has one or
// has failed at its bound (NoConversation when none could be opened), never
// later than that bound and a little more. The round is held on a thread of
// the utility's own, with a DDEML instance of that thread, because ending a
// conversation waits for the server to agree (10 s under Wine when it
// hangs): that wait is the round thread's alone. Meanwhile the calling
// thread handles the messages other threads send it (the connection itself
// sends one to every top-level window); input and posted messages wait
// until the answer is there. Called from one thread only.
ProgmanText progman_round(const std::string& item);

// Makes the first round thread ahead of the first round, so that no dialog
// waits for its DDEML to start.
void start_progman_rounds();

}  // namespace vimbrel
