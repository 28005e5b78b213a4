// A program for the end-to-end tests to launch. It records how it was started
// and can play the client of the SHELL / APPPROPERTIES conversation with raw
// DDE messages, as a script tells it.
//
// Everything it needs sits next to its own file, named after it, so a test
// copies testpeer.exe under a name of its own (say C:\t\alpha.exe) and gets:
//   C:\t\alpha.script  read at start, optional: one command per line
//   C:\t\alpha.record  appended to, one line per fact, flushed at once
// The command line is never read for options: it is recorded exactly.
//
// Script commands:
//   initiate APP TOPIC        broadcast WM_DDE_INITIATE; the first server that
//                             acknowledges becomes the partner
//   target CLASS              make the first window of that class the partner
//                             without an initiate
//   post ITEM [FORMAT]        post WM_DDE_REQUEST (format word default 1)
//   request ITEM [FORMAT [MS]]  post it and wait for its answer (default 20 s)
//   waitfile PATH [MS]        pump messages until the file exists
//   terminate                 post WM_DDE_TERMINATE to the partner
//   sleep MS                  pump messages for MS milliseconds
// and the misbehaviours a server must survive:
//   initiate-stuck APP TOPIC MS  broadcast WM_DDE_INITIATE naming a window
//                             whose thread sleeps MS without running messages
//   postas HWND ITEM          post WM_DDE_REQUEST naming HWND (a number, say
//                             0xFFFF) as the client
//   flood MS                  keep the partner's queue full of DDE messages
//                             for MS milliseconds
//   sendclose                 send WM_CLOSE to the partner (bounded)
//   settings FILE             show a settings window as Pommick's (controls
//                             305 and 306) that records each command; 305
//                             is not answered until FILE exists (at most
//                             120 s): a save that never ends, while the
//                             thread runs messages meanwhile (so it never
//                             looks hung, and later commands still arrive)
// Record lines:
//   start pid=N qpc=N freq=N
//   cmdline=TEXT
//   cwd=TEXT
//   show=N            (wShowWindow, or -1 without STARTF_USESHOWWINDOW)
//   acked server=HEX app=NAME topic=NAME
//   noack
//   data item=NAME flags=HEX format=N size=N hex=BYTES [text=TEXT]
//   ack item=NAME status=HEX
//   timeout item=NAME  (no answer came in time)
//   lost item=NAME     (the partner window is gone: the request could not go)
//   terminated         (the partner ended the conversation)
//   flooded posts=N    (the flood is over)
//   closesent ok=0|1
//   settings shown
//   command N         (a command of the settings window)
//   awake             (the settings window has answered 305)
//   error TEXT
//   done
#include <windows.h>
#include <dde.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

LARGE_INTEGER g_start_counter;

FILE* g_record = nullptr;
HWND g_window = nullptr;
HWND g_partner = nullptr;
bool g_initiating = false;
int g_answers = 0;   // answers of any item seen so far
ATOM g_awaited = 0;  // item atom of the request being waited for
bool g_awaited_answered = false;
bool g_flooding = false;  // acknowledgements of a flood go unrecorded

void record(const std::string& line) {
    if (!g_record) return;
    std::fputs(line.c_str(), g_record);
    std::fputc('\n', g_record);
    std::fflush(g_record);
}

std::string hex(unsigned value) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", value);
    return b;
}

std::string atom_name(ATOM a) {
    char name[256] = "";
    if (a) GlobalGetAtomNameA(a, name, sizeof name);
    return name;
}

void on_data(HWND server, LPARAM lp) {
    UINT_PTR mem = 0, item = 0;
    if (!UnpackDDElParam(WM_DDE_DATA, lp, &mem, &item)) {
        // Not a parameter packed in this process: nothing here may be freed.
        record("error data parameter cannot be unpacked");
        return;
    }
    ATOM a = static_cast<ATOM>(item);
    std::string line = "data item=" + atom_name(a);
    HGLOBAL h = reinterpret_cast<HGLOBAL>(mem);
    bool release = false;
    bool ack_wanted = false;
    const auto* p = h ? static_cast<const unsigned char*>(GlobalLock(h)) : nullptr;
    if (!p) {
        line += " nodata";
    } else {
        SIZE_T size = GlobalSize(h);
        WORD flags = size >= 2 ? static_cast<WORD>(p[0] | p[1] << 8) : 0;
        WORD format = size >= 4 ? static_cast<WORD>(p[2] | p[3] << 8) : 0;
        release = flags & 0x2000;
        ack_wanted = flags & 0x8000;
        line += " flags=" + hex(flags) + " format=" + std::to_string(format) +
                " size=" + std::to_string(size) + " hex=";
        static const char digits[] = "0123456789ABCDEF";
        for (SIZE_T i = 0; i < size; ++i) {
            line += digits[p[i] >> 4];
            line += digits[p[i] & 15];
        }
        if (format == CF_TEXT && size > 4) {
            std::string text;
            for (SIZE_T i = 4; i < size && p[i]; ++i) text += static_cast<char>(p[i]);
            line += " text=" + text;
        }
        GlobalUnlock(h);
    }
    record(line);
    if (ack_wanted) {
        PostMessageA(server, WM_DDE_ACK, reinterpret_cast<WPARAM>(g_window),
                     ReuseDDElParam(lp, WM_DDE_DATA, WM_DDE_ACK, 0x8000, item));
    } else {
        FreeDDElParam(WM_DDE_DATA, lp);
        GlobalDeleteAtom(a);
    }
    if (release && h) GlobalFree(h);
    ++g_answers;
    if (a == g_awaited) g_awaited_answered = true;
}

void on_ack(HWND server, LPARAM lp) {
    if (g_initiating) {
        ATOM app = LOWORD(lp), topic = HIWORD(lp);
        if (!g_partner) {
            g_partner = server;
            char b[32];
            std::snprintf(b, sizeof b, "%llX",
                          static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(server)));
            record(std::string("acked server=") + b + " app=" + atom_name(app) +
                   " topic=" + atom_name(topic));
        }
        // Atoms of an acknowledgement to an initiate belong to the receiver.
        GlobalDeleteAtom(app);
        GlobalDeleteAtom(topic);
        return;
    }
    UINT_PTR status = 0, item = 0;
    if (!UnpackDDElParam(WM_DDE_ACK, lp, &status, &item)) {
        record("error ack parameter cannot be unpacked");
        return;
    }
    FreeDDElParam(WM_DDE_ACK, lp);
    ATOM a = static_cast<ATOM>(item);
    if (g_flooding) return;
    record("ack item=" + atom_name(a) + " status=" + hex(static_cast<unsigned>(status)));
    GlobalDeleteAtom(a);
    ++g_answers;
    if (a == g_awaited) g_awaited_answered = true;
}

LRESULT CALLBACK peer_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_DDE_ACK:
        on_ack(reinterpret_cast<HWND>(wp), lp);
        return 0;
    case WM_DDE_DATA:
        on_data(reinterpret_cast<HWND>(wp), lp);
        return 0;
    case WM_DDE_TERMINATE:
        record("terminated");
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Dispatches messages until `done` holds or `ms` pass; false on timeout.
template <class Done>
bool pump_until(Done done, DWORD ms) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        if (done()) return true;
        DWORD spent = GetTickCount() - start;
        if (spent >= ms) return false;
        DWORD left = ms - spent;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, left < 20 ? left : 20, QS_ALLINPUT);
    }
}

unsigned long number(const std::string& s, unsigned long def) {
    if (s.empty()) return def;
    return std::strtoul(s.c_str(), nullptr, 0);
}

void post_request(const std::string& item, unsigned format, bool wait, DWORD ms) {
    if (!g_partner) {
        record("error no partner for " + item);
        return;
    }
    ATOM a = GlobalAddAtomA(item.c_str());
    if (!PostMessageA(g_partner, WM_DDE_REQUEST, reinterpret_cast<WPARAM>(g_window),
                      MAKELPARAM(format, a))) {
        record("lost item=" + item);
        GlobalDeleteAtom(a);
        return;
    }
    if (!wait) return;
    g_awaited = a;
    g_awaited_answered = false;
    if (!pump_until([] { return g_awaited_answered; }, ms)) record("timeout item=" + item);
    g_awaited = 0;
}

void initiate(const std::string& app, const std::string& topic) {
    ATOM a = app.empty() ? 0 : GlobalAddAtomA(app.c_str());
    ATOM t = topic.empty() ? 0 : GlobalAddAtomA(topic.c_str());
    g_initiating = true;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(g_window),
                        MAKELPARAM(a, t), SMTO_ABORTIFHUNG, 5000, &result);
    g_initiating = false;
    if (a) GlobalDeleteAtom(a);
    if (t) GlobalDeleteAtom(t);
    if (!g_partner) record("noack");
}

// A window of a thread that stops running its messages right away.
HWND stuck_window(DWORD ms) {
    struct Start {
        HANDLE made;
        HWND hwnd;
        DWORD ms;
    };
    static Start start;
    start = {CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr, ms};
    HANDLE t = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            // Message-only, so that the broadcast initiate does not wait on it
            // before it reaches the server.
            start.hwnd = CreateWindowExA(0, "VimbrelTestPeer", "stuck peer", 0, 0, 0, 1, 1,
                                         HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
            SetEvent(start.made);
            Sleep(start.ms);
            return 0;
        },
        nullptr, 0, nullptr);
    if (t) {
        WaitForSingleObject(start.made, 10000);
        CloseHandle(t);
    }
    CloseHandle(start.made);
    return start.hwnd;
}

void initiate_stuck(const std::string& app, const std::string& topic, DWORD ms) {
    HWND stuck = stuck_window(ms);
    if (!stuck) {
        record("error no stuck window");
        return;
    }
    ATOM a = GlobalAddAtomA(app.c_str()), t = GlobalAddAtomA(topic.c_str());
    DWORD_PTR result = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(stuck),
                        MAKELPARAM(a, t), SMTO_ABORTIFHUNG, 5000, &result);
    GlobalDeleteAtom(a);
    GlobalDeleteAtom(t);
    record("initiated stuck");
}

void flood(DWORD ms) {
    if (!g_partner) {
        record("error no partner for flood");
        return;
    }
    // Requests for an item nobody serves, posted without pause: each costs
    // the server more than it costs us, so its queue is never empty. The
    // refusals that come back are not recorded.
    const ATOM item = GlobalAddAtomA("FLOOD");
    unsigned long posts = 0;
    g_flooding = true;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        for (int i = 0; i < 256; ++i)
            if (PostMessageA(g_partner, WM_DDE_REQUEST, reinterpret_cast<WPARAM>(g_window),
                             MAKELPARAM(CF_TEXT, item)))
                ++posts;
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    g_flooding = false;
    record("flooded posts=" + std::to_string(posts));
}

std::string g_save_answer_file;  // what lets the settings window answer 305

LRESULT CALLBACK settings_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_COMMAND) return DefWindowProcA(hwnd, msg, wp, lp);
    record("command " + std::to_string(LOWORD(wp)));
    if (LOWORD(wp) == 305) {
        pump_until(
            [] {
                return GetFileAttributesA(g_save_answer_file.c_str()) != INVALID_FILE_ATTRIBUTES;
            },
            120000);
        record("awake");
    }
    return 0;
}

void show_settings_window(const std::string& answer_file) {
    g_save_answer_file = answer_file;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = settings_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "VimbrelTestPeerSettings";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(0, wc.lpszClassName, "test peer settings",
                             WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100, 200, 100, nullptr,
                             nullptr, instance, nullptr);
    const struct {
        int id;
        const char* text;
    } buttons[] = {{305, "Save"}, {306, "Exit"}};
    for (int i = 0; w && i < 2; ++i)
        CreateWindowExA(0, "BUTTON", buttons[i].text, WS_CHILD | WS_VISIBLE, 10 + 90 * i, 10, 80,
                        24, w, reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttons[i].id)),
                        instance, nullptr);
    record(w ? "settings shown" : "error no settings window");
}

void run_script(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        std::istringstream in(line);
        std::string cmd, a, b, c;
        in >> cmd >> a >> b >> c;
        if (cmd == "initiate") {
            initiate(a, b);
        } else if (cmd == "target") {
            g_partner = FindWindowA(a.c_str(), nullptr);
            if (!g_partner) record("error no window of class " + a);
        } else if (cmd == "post") {
            post_request(a, static_cast<unsigned>(number(b, CF_TEXT)), false, 0);
        } else if (cmd == "request") {
            post_request(a, static_cast<unsigned>(number(b, CF_TEXT)), true,
                         static_cast<DWORD>(number(c, 20000)));
        } else if (cmd == "waitfile") {
            std::string p = a;
            if (!pump_until(
                    [&] { return GetFileAttributesA(p.c_str()) != INVALID_FILE_ATTRIBUTES; },
                    static_cast<DWORD>(number(b, 60000))))
                record("error file did not appear: " + p);
        } else if (cmd == "terminate") {
            if (g_partner)
                PostMessageA(g_partner, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(g_window), 0);
        } else if (cmd == "initiate-stuck") {
            initiate_stuck(a, b, static_cast<DWORD>(number(c, 60000)));
        } else if (cmd == "postas") {
            ATOM item = GlobalAddAtomA(b.c_str());
            if (!g_partner ||
                !PostMessageA(g_partner, WM_DDE_REQUEST, static_cast<WPARAM>(number(a, 0)),
                              MAKELPARAM(CF_TEXT, item))) {
                record("lost item=" + b);
                GlobalDeleteAtom(item);
            }
        } else if (cmd == "flood") {
            flood(static_cast<DWORD>(number(a, 10000)));
        } else if (cmd == "sendclose") {
            DWORD_PTR result = 0;
            const bool ok = g_partner && SendMessageTimeoutA(g_partner, WM_CLOSE, 0, 0, SMTO_NORMAL,
                                                             10000, &result);
            record(std::string("closesent ok=") + (ok ? "1" : "0"));
        } else if (cmd == "settings") {
            show_settings_window(a);
        } else if (cmd == "sleep") {
            pump_until([] { return false; }, static_cast<DWORD>(number(a, 0)));
        } else if (!cmd.empty() && cmd[0] != '#') {
            record("error unknown command " + cmd);
        }
    }
    std::fclose(f);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    QueryPerformanceCounter(&g_start_counter);

    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string base(self);
    if (auto dot = base.rfind('.'); dot != std::string::npos && dot > base.rfind('\\'))
        base.erase(dot);
    g_record = std::fopen((base + ".record").c_str(), "ab");

    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    record("start pid=" + std::to_string(GetCurrentProcessId()) + " qpc=" +
           std::to_string(g_start_counter.QuadPart) + " freq=" + std::to_string(freq.QuadPart));
    record(std::string("cmdline=") + GetCommandLineA());
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, cwd);
    record(std::string("cwd=") + cwd);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    GetStartupInfoA(&si);
    record("show=" + std::to_string((si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : -1));

    WNDCLASSA wc{};
    wc.lpfnWndProc = peer_proc;
    wc.hInstance = instance;
    wc.lpszClassName = "VimbrelTestPeer";
    RegisterClassA(&wc);
    // A hidden top-level window: the client end of the conversation.
    g_window = CreateWindowExA(0, wc.lpszClassName, "test peer", WS_POPUP, 0, 0, 1, 1, nullptr,
                               nullptr, instance, nullptr);

    run_script(base + ".script");
    record("done");
    if (g_record) std::fclose(g_record);
    return 0;
}
