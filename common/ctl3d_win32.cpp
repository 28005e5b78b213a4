#include "common/ctl3d_win32.h"

#include "common/message_win32.h"
#include "common/system_library_win32.h"

namespace vimbrel {

namespace {

// From the program's own directory and the system directory only, never
// from the current one, where anyone could have put a file of that name.
HMODULE load_library() {
    HMODULE m = LoadLibraryExA("CTL3D.DLL", nullptr,
                               LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (m || GetLastError() != ERROR_INVALID_PARAMETER) return m;
    // A system that predates those flags refuses them. There, an empty DLL
    // directory takes the current directory out of the usual search (Wine,
    // which has the flags, keeps it in).
    SetDllDirectoryA("");
    return LoadLibraryA("CTL3D.DLL");
}

}  // namespace

void ctl3d_start(Ctl3d& c, HINSTANCE instance, int use3d, const Message& missing) {
    c = Ctl3d{};
    if (use3d == 0) return;
    c.module = load_library();
    if (!c.module) {
        show(nullptr, missing);
        return;
    }
    c.enabled = use3d;
    c.register_app = library_entry<Ctl3d::InstanceEntry>(c.module, "Ctl3dRegister");
    c.auto_subclass = library_entry<Ctl3d::InstanceEntry>(c.module, "Ctl3dAutoSubclass");
    c.unregister_app = library_entry<Ctl3d::InstanceEntry>(c.module, "Ctl3dUnregister");
    c.color_change = library_entry<Ctl3d::ColorEntry>(c.module, "Ctl3dColorChange");
    // A library of that name without an entry point must not crash us.
    if (c.register_app) c.register_app(instance);
    if (c.auto_subclass) c.auto_subclass(instance);
}

void ctl3d_color_change(const Ctl3d& c) {
    if (c.enabled && c.color_change) c.color_change();
}

void ctl3d_end(Ctl3d& c, HINSTANCE instance) {
    if (c.enabled) {
        if (c.unregister_app) c.unregister_app(instance);
        FreeLibrary(c.module);
    }
    c = Ctl3d{};
}

}  // namespace vimbrel
