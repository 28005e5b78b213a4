#include "common/ctl3d_win32.h"

#include "common/message_win32.h"

namespace vimbrel {

namespace {

template <typename Entry>
Entry entry_point(HMODULE module, const char* name) {
    return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void ctl3d_start(Ctl3d& c, HINSTANCE instance, int use3d, const char* missing_text,
                 const char* caption) {
    c = Ctl3d{};
    if (use3d == 0) return;
    // The library is found the usual way, but never in the current
    // directory, where anyone could have put a file of that name.
    SetDllDirectoryA("");
    c.module = LoadLibraryA("CTL3D.DLL");
    if (!c.module) {
        show_message(nullptr, missing_text, caption, MB_OK | MB_ICONINFORMATION);
        return;
    }
    c.enabled = use3d;
    c.register_app = entry_point<Ctl3d::InstanceEntry>(c.module, "Ctl3dRegister");
    c.auto_subclass = entry_point<Ctl3d::InstanceEntry>(c.module, "Ctl3dAutoSubclass");
    c.unregister_app = entry_point<Ctl3d::InstanceEntry>(c.module, "Ctl3dUnregister");
    c.color_change = entry_point<Ctl3d::ColorEntry>(c.module, "Ctl3dColorChange");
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
