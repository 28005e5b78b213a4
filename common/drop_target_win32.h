// Files dragged onto a window through the platform's drag and drop (OLE): a
// drop target of our own on the window. It answers each position of a drag
// with what the program says it takes there, and hands the program the
// files' block (CF_HDROP) of a drop it takes.
//
// Why beside WM_DROPFILES: a drag of the shell on Windows, and under Wine a
// drag of the X desktop inside a virtual desktop, reach a window through
// its drop target. Under Wine the desktop's own process calls the target
// across processes, where its WM_DROPFILES would carry a handle of its own
// process that means nothing here. A window with a target gets a drag
// through the target only (on Windows, and under Wine whenever the target
// takes the drop), so nothing arrives twice.
//
// ole32 is loaded at the first registration and kept: a program that never
// registers pays nothing for it.
#pragma once

#include <windows.h>

namespace vimbrel {

// What the program decides. Both are called on the window's thread, also
// after the window has gone (a caller may hold the target a moment longer),
// so each looks the window up again.
struct FileDropRoutes {
    // Whether files let go on `hwnd` at this screen point would be taken.
    bool (*takes)(HWND hwnd, POINT screen) = nullptr;
    // Files let go at this screen point where `takes` said yes: `block` is
    // the drop block (the shell's DROPFILES layout), a global block of this
    // process, released after the call. Called inside the drag's own call:
    // the program keeps the files and acts on them later (a message box or
    // a start would hold up the program the drag came from).
    void (*dropped)(HWND hwnd, HGLOBAL block, POINT screen) = nullptr;
};

// Registers a drop target on the window, OLE initialized for the thread
// at the first one. False when ole32 or OLE cannot be had or the window has
// a target already: the window then takes files through WM_DROPFILES alone.
bool register_file_drop(HWND hwnd, const FileDropRoutes& routes);
// Revokes the target that register_file_drop put on the window (nothing
// otherwise). Called before the window is destroyed.
void revoke_file_drop(HWND hwnd);
// Uninitializes OLE for the thread, once its message loop has ended
// (revoking what is still registered). Not earlier: the program a drop came
// from may still release its hold on a target a moment after the drop, and
// under Wine 8 such a call that reaches a thread which has uninitialized
// OLE but still dispatches messages crashes it.
void end_file_drops();
// Whether register_file_drop's target is on the window.
bool file_drop_registered(HWND hwnd);

}  // namespace vimbrel
