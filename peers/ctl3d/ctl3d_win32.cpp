// CTL3D.DLL: gives the dialogs of a registered program the 3-D look, a
// chiselled gray face and sunken frames around edit fields and lists.
//
// Ctl3dRegister(instance)      the program takes part; the colours are loaded
// Ctl3dAutoSubclass(instance)  a hook on the calling thread subclasses every
//                              dialog made from then on, and its edit fields
//                              and lists
// Ctl3dUnregister(instance)    the hook goes and every window still
//                              subclassed gets its own procedure and frame back
// Ctl3dColorChange()           the colours are loaded again from the system
//                              ones and the subclassed windows redrawn
//
// Two named events tell a test what happened, when it has created them
// (without them nothing happens): "CTL3D colours <process id>" is set after
// each reload of the colours, "CTL3D unregistered <process id>" when the last
// program has unregistered and nothing is left subclassed or hooked.
#include <windows.h>

#include "common/callback_guard_win32.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

enum class Kind { Dialog, Framed };

struct Subclassed {
    HWND hwnd;
    WNDPROC original;
    Kind kind;
    bool border_moved;   // WS_BORDER was replaced by the sunken client edge
    bool active = true;  // false: only passes messages on (subclassed again
                         // by another after us, so it could not be undone)
};

struct Registration {
    HINSTANCE instance;
    DWORD thread;
    HHOOK hook;  // set by Ctl3dAutoSubclass
};

// The look's colours, as brushes; reloaded by Ctl3dColorChange.
struct Colours {
    HBRUSH face = nullptr;
    HBRUSH shadow = nullptr;
    HBRUSH highlight = nullptr;
    HBRUSH dark_shadow = nullptr;
    HBRUSH light = nullptr;
    COLORREF face_colour = 0;
    COLORREF text_colour = 0;
};

CRITICAL_SECTION g_lock;
std::vector<Registration> g_registrations;
std::vector<Subclassed> g_windows;
Colours g_colours;
// Messages our procedures are handling now: an unregister from inside one
// (a program that unregisters on a button of its dialog) must not unload
// the code it returns into.
LONG g_depth = 0;

struct InOurProcedure {
    InOurProcedure() { InterlockedIncrement(&g_depth); }
    ~InOurProcedure() { InterlockedDecrement(&g_depth); }
    InOurProcedure(const InOurProcedure&) = delete;
    InOurProcedure& operator=(const InOurProcedure&) = delete;
};

struct Lock {
    Lock() { EnterCriticalSection(&g_lock); }
    ~Lock() { LeaveCriticalSection(&g_lock); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
};

void free_colours() {
    for (HBRUSH b : {g_colours.face, g_colours.shadow, g_colours.highlight, g_colours.dark_shadow,
                     g_colours.light})
        if (b) DeleteObject(b);
    g_colours = Colours{};
}

void load_colours() {
    free_colours();
    g_colours.face_colour = GetSysColor(COLOR_BTNFACE);
    g_colours.text_colour = GetSysColor(COLOR_BTNTEXT);
    g_colours.face = CreateSolidBrush(g_colours.face_colour);
    g_colours.shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    g_colours.highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    g_colours.dark_shadow = CreateSolidBrush(GetSysColor(COLOR_3DDKSHADOW));
    g_colours.light = CreateSolidBrush(GetSysColor(COLOR_3DLIGHT));
}

Subclassed* find_window_entry(HWND hwnd) {
    for (Subclassed& s : g_windows)
        if (s.hwnd == hwnd) return &s;
    return nullptr;
}

const Subclassed* entry_of(HWND hwnd, Subclassed& copy) {
    Lock lock;
    const Subclassed* s = find_window_entry(hwnd);
    if (!s) return nullptr;
    copy = *s;
    return &copy;
}

void fill(HDC dc, HBRUSH brush, int left, int top, int right, int bottom) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, brush);
}

// A bevel of one pixel inside r: `top_left` on the top and left edges,
// `bottom_right` on the others.
void bevel(HDC dc, const RECT& r, HBRUSH top_left, HBRUSH bottom_right) {
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    fill(dc, top_left, r.left, r.top, r.right - 1, r.top + 1);
    fill(dc, top_left, r.left, r.top, r.left + 1, r.bottom - 1);
    fill(dc, bottom_right, r.left, r.bottom - 1, r.right, r.bottom);
    fill(dc, bottom_right, r.right - 1, r.top, r.right, r.bottom);
}

// The dialog's face: gray, raised by a bevel at the client area's edge.
void paint_face(HWND hwnd, HDC dc) {
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, g_colours.face);
    bevel(dc, r, g_colours.highlight, g_colours.shadow);
}

// A sunken frame of two pixels in the window's border.
void paint_sunken_frame(HWND hwnd) {
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    OffsetRect(&r, -r.left, -r.top);
    bevel(dc, r, g_colours.shadow, g_colours.highlight);
    InflateRect(&r, -1, -1);
    bevel(dc, r, g_colours.dark_shadow, g_colours.light);
    ReleaseDC(hwnd, dc);
}

bool has_client_edge(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// Gives the window its own procedure back, and its flat border if we moved
// it. False when another has subclassed it after us: taking ours out then
// would cut theirs off.
bool restore(const Subclassed& s, WNDPROC ours) {
    if (!IsWindow(s.hwnd)) return true;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(s.hwnd, GWLP_WNDPROC)) != ours) return false;
    SetWindowLongPtrA(s.hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.original));
    if (s.border_moved) {
        SetWindowLongA(s.hwnd, GWL_EXSTYLE,
                       GetWindowLongA(s.hwnd, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
        SetWindowLongA(s.hwnd, GWL_STYLE, GetWindowLongA(s.hwnd, GWL_STYLE) | WS_BORDER);
        SetWindowPos(s.hwnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(s.hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    return true;
}

// Forgets a window that is going away, after its own procedure has seen the
// message.
LRESULT forward_and_forget(HWND hwnd, WNDPROC original, UINT msg, WPARAM wp, LPARAM lp) {
    {
        Lock lock;
        g_windows.erase(std::remove_if(g_windows.begin(), g_windows.end(),
                                       [&](const Subclassed& s) { return s.hwnd == hwnd; }),
                        g_windows.end());
    }
    return CallWindowProcA(original, hwnd, msg, wp, lp);
}

LRESULT CALLBACK dialog_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    Subclassed copy;
    const Subclassed* s = entry_of(hwnd, copy);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    const InOurProcedure here;
    const WNDPROC original = s->original;
    if (!s->active) {
        if (msg == WM_NCDESTROY) return forward_and_forget(hwnd, original, msg, wp, lp);
        return CallWindowProcA(original, hwnd, msg, wp, lp);
    }
    switch (msg) {
    case WM_ERASEBKGND:
        paint_face(hwnd, reinterpret_cast<HDC>(wp));
        return 1;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        HDC dc = reinterpret_cast<HDC>(wp);
        SetBkColor(dc, g_colours.face_colour);
        SetTextColor(dc, g_colours.text_colour);
        return reinterpret_cast<LRESULT>(g_colours.face);
    }
    case WM_NCDESTROY:
        return forward_and_forget(hwnd, original, msg, wp, lp);
    }
    return CallWindowProcA(original, hwnd, msg, wp, lp);
} catch (...) {
    return vimbrel::window_message_failed(hwnd, msg, wp, lp);
}

LRESULT CALLBACK framed_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept try {
    Subclassed copy;
    const Subclassed* s = entry_of(hwnd, copy);
    if (!s) return DefWindowProcA(hwnd, msg, wp, lp);
    const InOurProcedure here;
    const WNDPROC original = s->original;
    if (!s->active) {
        if (msg == WM_NCDESTROY) return forward_and_forget(hwnd, original, msg, wp, lp);
        return CallWindowProcA(original, hwnd, msg, wp, lp);
    }
    switch (msg) {
    case WM_NCPAINT: {
        const LRESULT r = CallWindowProcA(original, hwnd, msg, wp, lp);
        if (has_client_edge(hwnd)) paint_sunken_frame(hwnd);
        return r;
    }
    case WM_NCDESTROY:
        return forward_and_forget(hwnd, original, msg, wp, lp);
    }
    return CallWindowProcA(original, hwnd, msg, wp, lp);
} catch (...) {
    return vimbrel::window_message_failed(hwnd, msg, wp, lp);
}

void subclass(HWND hwnd, Kind kind, bool border_moved) {
    const WNDPROC proc = kind == Kind::Dialog ? dialog_proc : framed_proc;
    Lock lock;
    if (find_window_entry(hwnd)) return;
    // Entered first, so that messages the new procedure gets at once find it.
    g_windows.push_back({hwnd, nullptr, kind, border_moved, true});
    const LONG_PTR old = SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc));
    g_windows.back().original = reinterpret_cast<WNDPROC>(old);
    if (!old) g_windows.pop_back();
}

bool is_subclassed_dialog(HWND hwnd) {
    Lock lock;
    const Subclassed* s = find_window_entry(hwnd);
    return s && s->kind == Kind::Dialog;
}

bool class_is(HWND hwnd, const char* name) {
    char cls[32] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

LRESULT CALLBACK cbt_hook(int code, WPARAM wp, LPARAM lp) noexcept try {
    if (code == HCBT_CREATEWND) {
        HWND hwnd = reinterpret_cast<HWND>(wp);
        CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lp)->lpcs;
        if (class_is(hwnd, "#32770")) {
            subclass(hwnd, Kind::Dialog, false);
        } else if ((class_is(hwnd, "Edit") || class_is(hwnd, "ListBox")) &&
                   is_subclassed_dialog(cs->hwndParent)) {
            // A flat border becomes the sunken edge of two pixels, before
            // the control measures its frame.
            const bool move = (cs->style & WS_BORDER) && !(cs->dwExStyle & WS_EX_CLIENTEDGE);
            if (move) {
                cs->style &= ~WS_BORDER;
                cs->dwExStyle |= WS_EX_CLIENTEDGE;
                SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) & ~WS_BORDER);
                SetWindowLongA(hwnd, GWL_EXSTYLE,
                               GetWindowLongA(hwnd, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
            }
            subclass(hwnd, Kind::Framed, move);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
} catch (...) {
    return vimbrel::hook_failed(code, wp, lp);
}

Registration* find_registration(HINSTANCE instance) {
    for (Registration& r : g_registrations)
        if (r.instance == instance) return &r;
    return nullptr;
}

// Sets the named event "CTL3D <what> <process id>" of a test that waits for it.
void mark(const char* what) {
    char name[64];
    std::snprintf(name, sizeof name, "CTL3D %s %lu", what, GetCurrentProcessId());
    HANDLE e = OpenEventA(EVENT_MODIFY_STATE, FALSE, name);
    if (!e) return;
    SetEvent(e);
    CloseHandle(e);
}

}  // namespace

extern "C" {

BOOL WINAPI Ctl3dRegister(HINSTANCE instance) {
    Lock lock;
    if (find_registration(instance)) return TRUE;
    if (g_registrations.empty()) load_colours();
    g_registrations.push_back({instance, GetCurrentThreadId(), nullptr});
    return TRUE;
}

BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance) {
    Lock lock;
    Registration* r = find_registration(instance);
    if (!r) return FALSE;
    if (r->hook) return TRUE;
    r->hook = SetWindowsHookExA(WH_CBT, cbt_hook, nullptr, GetCurrentThreadId());
    return r->hook != nullptr;
}

BOOL WINAPI Ctl3dUnregister(HINSTANCE instance) {
    std::vector<Subclassed> windows;
    bool unhooked = true;
    bool last = false;
    {
        Lock lock;
        Registration* r = find_registration(instance);
        if (!r) return FALSE;
        if (r->hook) unhooked = UnhookWindowsHookEx(r->hook) != 0;
        g_registrations.erase(g_registrations.begin() + (r - g_registrations.data()));
        last = g_registrations.empty();
        if (last) windows = g_windows;
    }
    if (!last) return TRUE;
    // Outside the lock: the restored windows' procedures run at once. Each
    // entry stays until its window has its own procedure back, so that the
    // messages it gets meanwhile still find their way.
    for (const Subclassed& s : windows) {
        const bool restored = restore(s, s.kind == Kind::Dialog ? dialog_proc : framed_proc);
        Lock lock;
        if (restored) {
            g_windows.erase(std::remove_if(g_windows.begin(), g_windows.end(),
                                           [&](const Subclassed& e) { return e.hwnd == s.hwnd; }),
                            g_windows.end());
        } else if (Subclassed* e = find_window_entry(s.hwnd)) {
            e->active = false;
        }
    }
    bool empty;
    {
        Lock lock;
        empty = g_windows.empty();
    }
    free_colours();
    if (!empty || g_depth > 0) {
        // A window left passing messages through us, or a message of ours
        // still being handled, must never find the library gone: it stays
        // loaded for the rest of the process.
        HMODULE self = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCSTR>(&Ctl3dUnregister), &self);
    }
    if (unhooked && empty) mark("unregistered");
    return TRUE;
}

BOOL WINAPI Ctl3dColorChange() {
    std::vector<HWND> windows;
    {
        Lock lock;
        if (g_registrations.empty()) return FALSE;
        load_colours();
        for (const Subclassed& s : g_windows)
            if (s.active) windows.push_back(s.hwnd);
    }
    for (HWND hwnd : windows)
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    mark("colours");
    return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) InitializeCriticalSection(&g_lock);
    if (reason == DLL_PROCESS_DETACH) DeleteCriticalSection(&g_lock);
    return TRUE;
}

}  // extern "C"
