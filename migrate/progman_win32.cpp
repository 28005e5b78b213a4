#include "migrate/progman_win32.h"

#include "common/callback_guard_win32.h"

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

// How long a round may take beyond its request's bound: connecting takes
// milliseconds, but the connection is a message sent to every top-level
// window, and a window that hangs holds it.
constexpr DWORD connect_allowance_ms = 2000;

// The caller must free the handle, which is null on failure.
HSZ make_string(DWORD dde, const char* text) {
    return DdeCreateStringHandleA(dde, text, CP_WINANSI);
}

// The rounds make synchronous requests only: the callback is never asked for
// anything it could answer.
HDDEDATA CALLBACK no_answers(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) noexcept try {
    return nullptr;
} catch (...) {
    return dde_callback_failed();
}

DWORD start_ddeml() {
    DWORD dde = 0;
    return DdeInitializeA(&dde, no_answers, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR ? dde : 0;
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

// Connect, request, answer, and only then the end of the conversation.
void hold_round(DWORD& dde, Round* round) {
    if (!dde) dde = start_ddeml();
    HCONV conversation = dde ? open_progman_conversation(dde) : nullptr;
    if (conversation) {
        InterlockedExchange(&round->connected, 1);
        round->answer = request_progman_text(dde, conversation, round->item);
    } else {
        round->answer.outcome = ProgmanText::Outcome::NoConversation;
    }
    SetEvent(round->answered);  // `answer` is the caller's from here on
    close_progman_conversation(conversation);
    let_go(round);
}

// A thread that holds rounds one at a time, with a DDEML instance of its own
// made once (starting DDEML on a thread costs 15 ms under Wine). While it
// waits for a round it dispatches its messages: every connection anywhere
// sends one to each top-level window, its DDEML windows among them.
struct RoundThread {
    HANDLE given = nullptr;  // auto-reset: `round` holds the next round
    Round* round = nullptr;
    volatile LONG available = 0;  // 1 while it may be given a round
};

unsigned __stdcall round_thread(void* p) noexcept {
    RoundThread* t = static_cast<RoundThread*>(p);
    DWORD dde = start_ddeml();
    for (;;) {
        const DWORD woken = MsgWaitForMultipleObjects(1, &t->given, FALSE, INFINITE, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0) {
            hold_round(dde, t->round);
            t->round = nullptr;
            InterlockedExchange(&t->available, 1);
        } else if (woken == WAIT_OBJECT_0 + 1) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        } else {
            return 0;  // cannot wait: it never frees itself again
        }
    }
}

// The round threads, used by the thread that asks for rounds only. One
// whose round's end still waits for a hung server is not free; another is
// made then. They end with the utility.
std::vector<RoundThread*> g_round_threads;

RoundThread* make_round_thread(LONG available) {
    RoundThread* t = new (std::nothrow) RoundThread;
    if (!t) return nullptr;
    t->available = available;
    t->given = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    bool listed = false;
    if (t->given) {
        try {
            g_round_threads.push_back(t);
            listed = true;
        } catch (const std::bad_alloc&) {}
    }
    const std::uintptr_t thread =
        listed ? _beginthreadex(nullptr, 0, round_thread, t, 0, nullptr) : 0;
    if (!thread) {
        if (listed) g_round_threads.pop_back();
        if (t->given) CloseHandle(t->given);
        delete t;
        return nullptr;
    }
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return t;
}

// A round thread taken for one round: a free one, or a new one.
RoundThread* take_round_thread() {
    for (RoundThread* t : g_round_threads)
        if (InterlockedCompareExchange(&t->available, 0, 1) == 1) return t;
    return make_round_thread(0);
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
    // The string handles are needed only for connecting, so they go whether or not it worked.
    if (service) DdeFreeStringHandle(dde_instance, service);
    if (topic) DdeFreeStringHandle(dde_instance, topic);
    return conversation;
}

ProgmanText request_progman_text(DWORD dde_instance, HCONV conversation, const std::string& item) {
    // The outcome starts as Failed, so the early returns need not set it.
    ProgmanText result;
    if (dde_instance == 0 || !conversation) return result;
    HSZ item_handle = make_string(dde_instance, item.c_str());
    if (!item_handle) return result;
    // Waits for the reply, and DDEML may dispatch window messages meanwhile. Null means a refusal,
    // an error or a timeout.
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
            // Caught here so that the data and string handles below are still released when memory
            // runs out.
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

// Accepts null, so a failed open can be closed too.
void close_progman_conversation(HCONV conversation) {
    if (conversation) DdeDisconnect(conversation);
}

void start_progman_rounds() {
    if (g_round_threads.empty()) make_round_thread(1);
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
    if (RoundThread* t = take_round_thread()) {
        t->round = round;
        SetEvent(t->given);
    } else {
        // No thread to be had: the round on this one, as it always could be.
        DWORD dde = 0;
        hold_round(dde, round);
        if (dde) DdeUninitialize(dde);
    }
    ProgmanText answer;
    if (wait_handling_sent_messages(round->answered, request_timeout_ms + connect_allowance_ms))
        answer = std::move(round->answer);
    else if (!InterlockedCompareExchange(&round->connected, 0, 0))
        answer.outcome = ProgmanText::Outcome::NoConversation;
    let_go(round);
    return answer;
}

}  // namespace vimbrel
