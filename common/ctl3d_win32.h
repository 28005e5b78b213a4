// CTL3D.DLL, the optional library that gives dialogs the 3-D look. It is
// loaded by name only when the "Use3D" preference asks for it; both programs
// load and release it the same way and differ only in the message shown
// when it is missing.
#pragma once

#include <windows.h>

#include "common/message.h"

namespace vimbrel {

struct Ctl3d {
    using InstanceEntry = BOOL(WINAPI*)(HINSTANCE);
    using ColorEntry = BOOL(WINAPI*)();

    int enabled = 0;  // the 3-D flag: non-zero once loaded
    HMODULE module = nullptr;
    InstanceEntry register_app = nullptr;    // Ctl3dRegister
    InstanceEntry auto_subclass = nullptr;   // Ctl3dAutoSubclass
    InstanceEntry unregister_app = nullptr;  // Ctl3dUnregister
    ColorEntry color_change = nullptr;       // Ctl3dColorChange
};

// With `use3d` non-zero: loads the library (from the program's own
// directory or the system directory) and registers the instance with it, so
// that every dialog of the instance gets the 3-D look with nothing done per
// dialog. When it cannot be loaded, the flag stays 0 and the program's
// `missing` message is shown without owner. Nothing is written back.
void ctl3d_start(Ctl3d& c, HINSTANCE instance, int use3d, const Message& missing);

// A system colour change, passed on when the library is in use.
void ctl3d_color_change(const Ctl3d& c);

// Unregisters the instance and unloads the library, if it was loaded.
void ctl3d_end(Ctl3d& c, HINSTANCE instance);

}  // namespace vimbrel
