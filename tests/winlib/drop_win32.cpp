// Real file drops: see drop_files in winlib.h and winlib_drop_hook.dll.
#include "tests/winlib/winlib.h"

#include <cstdio>
#include <cstring>

#include "tests/winlib/drop_request_win32.h"

namespace winlib {

namespace {

// The window that takes a drop at `w`: itself or the nearest ancestor that
// accepts files, as the system picks it for a real drop.
HWND accepting_window(HWND w) {
    for (; w; w = GetAncestor(w, GA_PARENT)) {
        // The parent of a top-level window is the desktop, so the walk ends here when no window on
        // the way up accepts files.
        if (w == GetDesktopWindow()) return nullptr;
        if (window_ex_style(w) & WS_EX_ACCEPTFILES) return w;
    }
    return nullptr;
}

HOOKPROC hook_proc(HMODULE dll) {
    FARPROC p = GetProcAddress(dll, drop::hook_export);
    return reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(p));
}

}  // namespace

bool drop_files(HWND target, POINT client_point, const std::vector<std::string>& paths,
                DWORD timeout_ms) {
    // The point comes in client coordinates of `target` but the request needs those of `taker`:
    // with `target` 10 pixels right of and 20 below the taker's client origin, (5, 5) becomes (15,
    // 25).
    HWND taker = accepting_window(target);
    if (!taker || paths.empty()) return false;
    POINT screen = client_to_screen(target, client_point);
    POINT at = screen;
    ScreenToClient(taker, &at);

    static LONG last_sequence = 0;
    // Counting starts at 1, because the hook takes a sequence of 0 for no request.
    LONG seq = ++last_sequence;
    DWORD tid = GetWindowThreadProcessId(taker, nullptr);
    char name[64];
    std::snprintf(name, sizeof name, "%s%lu", drop::mapping_prefix, tid);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(drop::Request), name);
    if (!mapping) return false;
    auto* req = static_cast<drop::Request*>(
        MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(drop::Request)));
    if (!req) {
        CloseHandle(mapping);
        return false;
    }
    std::memset(req, 0, sizeof *req);
    req->target = reinterpret_cast<UINT_PTR>(taker);
    req->x = at.x;
    req->y = at.y;
    bool fits = true;
    DWORD used = 0;
    for (const std::string& p : paths) {
        // An empty path would read as the end of the list. The 2 is this path's NUL and the final
        // one, so a first path of 32766 bytes just fits.
        if (p.empty() || p.find('\0') != std::string::npos ||
            used + p.size() + 2 > drop::paths_capacity) {
            fits = false;
            break;
        }
        std::memcpy(req->paths + used, p.c_str(), p.size() + 1);
        used += static_cast<DWORD>(p.size()) + 1;
    }
    // The final NUL is already there from the memset: one path of 4 bytes gives `used` 5 and a
    // size of 6.
    req->paths_size = used + 1;
    // Set last, so that the hook never matches a half-written request.
    InterlockedExchange(&req->sequence, seq);

    bool taken = false;
    // On any failure from here on the handles stay null, and control still reaches the cleanup
    // below.
    HMODULE dll = fits ? LoadLibraryA(program_path(drop::hook_dll).c_str()) : nullptr;
    HOOKPROC proc = dll ? hook_proc(dll) : nullptr;
    HHOOK hook = proc ? SetWindowsHookExA(WH_GETMESSAGE, proc, dll, tid) : nullptr;
    if (hook) {
        // The pointer is where the files are let go, as with a real drop.
        move_to(screen);
        static const UINT wake = RegisterWindowMessageA(drop::wake_message);
        if (PostMessageA(taker, wake, static_cast<WPARAM>(seq), 0))
            taken = wait_until([&] { return InterlockedCompareExchange(&req->taken, 0, 0) == seq; },
                               timeout_ms);
        UnhookWindowsHookEx(hook);
    }
    if (dll) FreeLibrary(dll);
    UnmapViewOfFile(req);
    CloseHandle(mapping);
    // True means that the hook has turned the wake message into WM_DROPFILES; the program may not
    // have handled it yet.
    return taken;
}

}  // namespace winlib
