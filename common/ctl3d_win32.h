// CTL3D.DLL, the optional library that gives dialogs the 3-D look. It is
// loaded by name only when the "Use3D" preference asks for it; both programs
// load and release it the same way and differ only in the message shown
// when it is missing.
#pragma once

#include <windows.h>

namespace vimbrel {

struct Ctl3d {
    using InstanceEntry = BOOL(WINAPI*)(HINSTANCE);
    using ColorEntry = BOOL(WINAPI*)();

    int enabled = 0;                 // the 3-D flag: non-zero once loaded
    HMODULE module = nullptr;
    InstanceEntry register_app = nullptr;    // Ctl3dRegister
    InstanceEntry auto_subclass = nullptr;   // Ctl3dAutoSubclass
    InstanceEntry unregister_app = nullptr;  // Ctl3dUnregister
    ColorEntry color_change = nullptr;       // Ctl3dColorChange
};

// The menu program's text when the library cannot be loaded.
inline constexpr const char* ctl3d_missing_text =
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, enter Config mode, choose Preferences, and disable Use 3-D Dialog Boxes.";

// With `use3d` non-zero: loads the library (from the program's own
// directory or the system directory) and registers the instance with it; when it cannot be loaded, the flag stays 0 and `missing_text` is shown
// (no owner, information icon) under `caption`. Nothing is written back.
void ctl3d_start(Ctl3d& c, HINSTANCE instance, int use3d, const char* missing_text,
                 const char* caption);

// A system colour change, passed on when the library is in use.
void ctl3d_color_change(const Ctl3d& c);

// Unregisters the instance and unloads the library, if it was loaded.
void ctl3d_end(Ctl3d& c, HINSTANCE instance);

}  // namespace vimbrel
