// winlib_drop_hook.dll: a WH_GETMESSAGE hook that drop_files plants in the thread of
// a target window. It runs inside the target's process, so the drop block it
// makes with GlobalAlloc is the target's own memory, as with a drop from a
// file manager; a handle made in another process would mean nothing there.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>

#include "tests/winlib/drop_request_win32.h"

namespace {

using winlib::drop::Request;

// A DROPFILES block with the paths as wide text, as a file manager of this
// system makes it. fNC tells whether the point lies outside the client area.
HGLOBAL make_drop(const Request& req) {
    HWND target = reinterpret_cast<HWND>(static_cast<UINT_PTR>(req.target));
    DWORD size = req.paths_size > winlib::drop::paths_capacity ? winlib::drop::paths_capacity
                                                               : req.paths_size;
    // Count the wide characters first; every path keeps its NUL.
    size_t wide_chars = 1;  // the final NUL
    for (DWORD i = 0; i < size && req.paths[i];) {
        size_t len = strnlen(req.paths + i, size - i);
        int n = MultiByteToWideChar(CP_ACP, 0, req.paths + i, static_cast<int>(len), nullptr, 0);
        wide_chars += static_cast<size_t>(n) + 1;
        i += static_cast<DWORD>(len) + 1;
    }
    SIZE_T bytes = sizeof(DROPFILES) + wide_chars * sizeof(WCHAR);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!mem) return nullptr;
    auto* drop = static_cast<DROPFILES*>(GlobalLock(mem));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt.x = req.x;
    drop->pt.y = req.y;
    RECT client{};
    GetClientRect(target, &client);
    drop->fNC = !PtInRect(&client, drop->pt);
    drop->fWide = TRUE;
    auto* out = reinterpret_cast<WCHAR*>(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES));
    size_t left = wide_chars;
    for (DWORD i = 0; i < size && req.paths[i];) {
        size_t len = strnlen(req.paths + i, size - i);
        int n = MultiByteToWideChar(CP_ACP, 0, req.paths + i, static_cast<int>(len), out,
                                    static_cast<int>(left));
        out += n;
        *out++ = 0;
        left -= static_cast<size_t>(n) + 1;
        i += static_cast<DWORD>(len) + 1;
    }
    *out = 0;
    GlobalUnlock(mem);
    return mem;
}

// Turns the wake message into the drop when a request for it is waiting.
void take_request(MSG* msg) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%lu", winlib::drop::mapping_prefix, GetCurrentThreadId());
    HANDLE mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
    if (!mapping) return;
    auto* req =
        static_cast<Request*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Request)));
    if (req) {
        LONG seq = req->sequence;
        bool mine = seq != 0 && static_cast<WPARAM>(seq) == msg->wParam &&
                    reinterpret_cast<HWND>(static_cast<UINT_PTR>(req->target)) == msg->hwnd &&
                    InterlockedCompareExchange(&req->taken, 0, 0) != seq;
        if (mine) {
            HGLOBAL drop = make_drop(*req);
            if (drop) {
                msg->message = WM_DROPFILES;
                msg->wParam = reinterpret_cast<WPARAM>(drop);
                msg->lParam = 0;
                InterlockedExchange(&req->taken, seq);
            }
        }
        UnmapViewOfFile(req);
    }
    CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK winlib_drop_hook(int code, WPARAM wp, LPARAM lp) {
    static const UINT wake = RegisterWindowMessageA(winlib::drop::wake_message);
    // Only a message being taken off the queue: a peek that leaves it there
    // would otherwise make a second drop block.
    if (code == HC_ACTION && wp == PM_REMOVE) {
        MSG* msg = reinterpret_cast<MSG*>(lp);
        if (msg->message == wake) take_request(msg);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}
