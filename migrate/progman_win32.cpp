#include "migrate/progman_win32.h"

#include <process.h>

#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace vimbrel {

namespace {

constexpr char progman_name[] = "PROGMAN";  // the service and the topic

// How long a request may take before it counts as failed.
constexpr DWORD request_timeout_ms = 3000;

// How long a round may take beyond its request's bound: starting DDEML on
// the round's thread and connecting take milliseconds, but the connection
// is a message sent to every top-level window, and a window that hangs can
// hold it.
constexpr DWORD connect_allowance_ms = 2000;

HSZ make_string(DWORD dde, const char* text) {
    return DdeCreateStringHandleA(dde, text, CP_WINANSI);
}

// The rounds make synchronous requests only: the callback is never asked for
// anything it could answer.
HDDEDATA CALLBACK no_answers(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

// What a round's thread and its caller share; the last of the two to let go
// of it frees it.
struct Round {
    std::string item;
    ProgmanText answer;           // written by the round's thread before `answered` is set
    HANDLE answered = nullptr;    // a manual-reset event
    volatile LONG connected = 0;  // 1 once the conversation is open
    volatile LONG holders = 2;
};

void let_go(Round* round) {
    if (InterlockedDecrement(&round->holders) != 0) return;
    CloseHandle(round->answered);
    delete round;
}

unsigned __stdcall run_round(void* p) noexcept {
    Round* round = static_cast<Round*>(p);
    DWORD dde = 0;
    HCONV conversation = nullptr;
    if (DdeInitializeA(&dde, no_answers, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) dde = 0;
    if (dde) conversation = open_progman_conversation(dde);
    if (conversation) {
        InterlockedExchange(&round->connected, 1);
        round->answer = request_progman_text(dde, conversation, round->item);
    } else {
        round->answer.outcome = ProgmanText::Outcome::NoConversation;
    }
    SetEvent(round->answered);  // `answer` is the caller's from here on
    close_progman_conversation(conversation);
    if (dde) DdeUninitialize(dde);
    let_go(round);
    return 0;
}

// Waits up to `bound_ms` for `event`, handling the messages sent to this
// thread meanwhile (PeekMessage handles them); nothing posted is taken.
bool wait_handling_sent_messages(HANDLE event, DWORD bound_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD spent = GetTickCount() - start;
        const DWORD left = spent < bound_ms ? bound_ms - spent : 0;
        const DWORD woken = MsgWaitForMultipleObjects(1, &event, FALSE, left, QS_SENDMESSAGE);
        if (woken == WAIT_OBJECT_0) return true;
        if (woken != WAIT_OBJECT_0 + 1) return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

HCONV open_progman_conversation(DWORD dde_instance) {
    if (dde_instance == 0) return nullptr;
    HSZ service = make_string(dde_instance, progman_name);
    HSZ topic = make_string(dde_instance, progman_name);
    HCONV conversation = nullptr;
    if (service && topic) conversation = DdeConnect(dde_instance, service, topic, nullptr);
    if (service) DdeFreeStringHandle(dde_instance, service);
    if (topic) DdeFreeStringHandle(dde_instance, topic);
    return conversation;
}

ProgmanText request_progman_text(DWORD dde_instance, HCONV conversation, const std::string& item) {
    ProgmanText result;
    if (dde_instance == 0 || !conversation) return result;
    HSZ item_handle = make_string(dde_instance, item.c_str());
    if (!item_handle) return result;
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation, item_handle, CF_TEXT,
                                         XTYP_REQUEST, request_timeout_ms, nullptr);
    if (data) {
        DWORD size = 0;
        const BYTE* bytes = DdeAccessData(data, &size);
        if (bytes) {
            // The reply is a C text: it ends at its first NUL, or with the
            // data when the server sent none.
            const char* text = reinterpret_cast<const char*>(bytes);
            const void* nul = std::memchr(text, '\0', size);
            const std::size_t length =
                nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : size;
            try {
                result.text.assign(text, length);
                result.outcome = ProgmanText::Outcome::Text;
            } catch (const std::bad_alloc&) {
                result.text.clear();
                result.outcome = ProgmanText::Outcome::NoMemory;
            }
            DdeUnaccessData(data);
        }
        DdeFreeDataHandle(data);
    }
    DdeFreeStringHandle(dde_instance, item_handle);
    return result;
}

void close_progman_conversation(HCONV conversation) {
    if (conversation) DdeDisconnect(conversation);
}

ProgmanText progman_round(const std::string& item) {
    ProgmanText failed;
    Round* round = new (std::nothrow) Round;
    if (!round) {
        failed.outcome = ProgmanText::Outcome::NoMemory;
        return failed;
    }
    try {
        round->item = item;
    } catch (const std::bad_alloc&) {
        delete round;
        failed.outcome = ProgmanText::Outcome::NoMemory;
        return failed;
    }
    round->answered = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!round->answered) {
        delete round;
        return failed;
    }
    const std::uintptr_t thread = _beginthreadex(nullptr, 0, run_round, round, 0, nullptr);
    if (thread)
        CloseHandle(reinterpret_cast<HANDLE>(thread));
    else
        run_round(round);  // no thread to be had: the round on this one, as it always could be
    ProgmanText answer;
    if (wait_handling_sent_messages(round->answered, request_timeout_ms + connect_allowance_ms))
        answer = std::move(round->answer);
    else if (!InterlockedCompareExchange(&round->connected, 0, 0))
        answer.outcome = ProgmanText::Outcome::NoConversation;
    let_go(round);
    return answer;
}

}  // namespace vimbrel
