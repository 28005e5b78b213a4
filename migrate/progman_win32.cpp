/*
 * Fetches texts from Program Manager over DDEML. A caller opens a conversation, makes its requests
 * one at a time and closes it, all before the DDE instance is uninitialized. The instance and the
 * conversation belong to the caller; string and data handles are released before each call
 * returns.
 */
#include "migrate/progman_win32.h"

#include <cstring>
#include <new>
#include <vector>

namespace vimbrel {

namespace {

constexpr char progman_name[] = "PROGMAN";  // the service and the topic

// How long a request may take before it counts as failed.
constexpr DWORD request_timeout_ms = 3000;

// The caller must free the handle, which is null on failure.
HSZ make_string(DWORD dde, const char* text) {
    return DdeCreateStringHandleA(dde, text, CP_WINANSI);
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

}  // namespace vimbrel
