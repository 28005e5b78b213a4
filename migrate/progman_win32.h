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
    enum class Outcome { Text, Failed, NoMemory };
    Outcome outcome = Outcome::Failed;
    std::string text;  // Text: the reply, up to its first NUL
};

// Requests `item` ("GROUPS" or a group's name) as text, within the
// conversation's time bound.
ProgmanText request_progman_text(DWORD dde_instance, HCONV conversation, const std::string& item);

void close_progman_conversation(HCONV conversation);

}  // namespace vimbrel
