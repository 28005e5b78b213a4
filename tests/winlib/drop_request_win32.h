// The drop request that drop_files leaves for winlib_drop_hook.dll in a named file
// mapping: the test program writes it, the hook in the target's thread reads
// it, makes the drop block there and marks the request taken.
#pragma once

#include <windows.h>

namespace winlib::drop {

// Posted to the target window to wake its thread; the hook turns this very
// message into the WM_DROPFILES. wParam carries the request's sequence.
constexpr const char* wake_message = "Winlib drop wake";
// The mapping's name is this prefix and the target thread id in decimal.
constexpr const char* mapping_prefix = "WinlibDropRequest";
constexpr const char* hook_export = "winlib_drop_hook";
constexpr const char* hook_dll = "winlib_drop_hook.dll";

// Room for the paths, each ended by a NUL, with one more NUL after the last.
constexpr DWORD paths_capacity = 32768;

struct Request {
    LONG sequence;     // which request this is; never 0
    LONG taken;        // set to `sequence` by the hook once the drop is made
    UINT64 target;     // the window that gets the drop (an HWND)
    LONG x, y;         // drop point, client coordinates of `target`
    DWORD paths_size;  // bytes used in `paths`
    char paths[paths_capacity];
};

}  // namespace winlib::drop
