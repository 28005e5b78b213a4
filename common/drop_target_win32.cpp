#include "common/drop_target_win32.h"

#include <ole2.h>

#include <algorithm>
#include <vector>

#include "common/com_object_win32.h"
#include "common/system_library_win32.h"

namespace vimbrel {

namespace {

// The functions of ole32 the targets need, found at the first registration.
struct Ole {
    bool tried = false;
    bool ok = false;
    decltype(&OleInitialize) initialize = nullptr;
    decltype(&OleUninitialize) uninitialize = nullptr;
    decltype(&RegisterDragDrop) register_target = nullptr;
    decltype(&RevokeDragDrop) revoke_target = nullptr;
    decltype(&ReleaseStgMedium) release_medium = nullptr;
};
Ole g_ole;

// The windows that carry one of our targets, and whether OLE has been
// initialized for them. One thread (the program's window thread) registers
// and revokes, so plain values will do.
std::vector<HWND> g_registered;
bool g_initialized = false;

// Loaded once and kept: a caller may hold a target until the end.
bool load_ole() {
    Ole& o = g_ole;
    if (o.tried) return o.ok;
    o.tried = true;
    HMODULE ole32 = load_system_library("ole32.dll");
    o.initialize = library_entry<decltype(o.initialize)>(ole32, "OleInitialize");
    o.uninitialize = library_entry<decltype(o.uninitialize)>(ole32, "OleUninitialize");
    o.register_target = library_entry<decltype(o.register_target)>(ole32, "RegisterDragDrop");
    o.revoke_target = library_entry<decltype(o.revoke_target)>(ole32, "RevokeDragDrop");
    o.release_medium = library_entry<decltype(o.release_medium)>(ole32, "ReleaseStgMedium");
    o.ok =
        o.initialize && o.uninitialize && o.register_target && o.revoke_target && o.release_medium;
    return o.ok;
}

// The files of a drag: the shell's drop block in global memory.
FORMATETC files_format() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

class FileDropTarget final : public ComObject<FileDropTarget, IDropTarget> {
public:
    FileDropTarget(HWND hwnd, const FileDropRoutes& routes) : hwnd_(hwnd), routes_(routes) {}

    // IDropTarget. A drag that offers no files is refused everywhere.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL at,
                                        DWORD* effect) noexcept override {
        FORMATETC format = files_format();
        files_ = data && data->QueryGetData(&format) == S_OK;
        return answer(at, effect);
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL at, DWORD* effect) noexcept override {
        return answer(at, effect);
    }
    HRESULT STDMETHODCALLTYPE DragLeave() noexcept override {
        files_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL at,
                                   DWORD* effect) noexcept override {
        files_ = false;
        if (!effect) return E_INVALIDARG;
        const DWORD allowed = *effect;
        *effect = DROPEFFECT_NONE;
        if (!data || !(allowed & DROPEFFECT_COPY) || !routes_.takes(hwnd_, {at.x, at.y}))
            return S_OK;
        FORMATETC format = files_format();
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium))) return S_OK;
        if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
            routes_.dropped(hwnd_, medium.hGlobal, {at.x, at.y});
            *effect = DROPEFFECT_COPY;
        }
        g_ole.release_medium(&medium);
        return S_OK;
    }

private:
    // Copy where the program takes the files: the files stay where they
    // are, the program only takes their names (a move would have the
    // source delete them).
    HRESULT answer(POINTL at, DWORD* effect) const {
        if (!effect) return E_INVALIDARG;
        const bool take =
            files_ && (*effect & DROPEFFECT_COPY) && routes_.takes(hwnd_, {at.x, at.y});
        *effect = take ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return S_OK;
    }

    HWND hwnd_;
    FileDropRoutes routes_;
    bool files_ = false;  // the drag under way offers files
};

}  // namespace

bool register_file_drop(HWND hwnd, const FileDropRoutes& routes) {
    if (!hwnd || !routes.takes || !routes.dropped || file_drop_registered(hwnd)) return false;
    if (!load_ole()) return false;
    if (!g_initialized) {
        if (FAILED(g_ole.initialize(nullptr))) return false;
        g_initialized = true;
    }
    auto* target = new FileDropTarget(hwnd, routes);
    const HRESULT r = g_ole.register_target(hwnd, target);
    target->Release();  // the registration holds its own reference
    if (FAILED(r)) return false;
    g_registered.push_back(hwnd);
    return true;
}

void revoke_file_drop(HWND hwnd) {
    const auto it = std::find(g_registered.begin(), g_registered.end(), hwnd);
    if (it == g_registered.end()) return;
    g_registered.erase(it);
    g_ole.revoke_target(hwnd);
}

void end_file_drops() {
    if (!g_initialized) return;
    for (HWND hwnd : std::vector<HWND>(g_registered)) revoke_file_drop(hwnd);
    g_ole.uninitialize();
    g_initialized = false;
}

bool file_drop_registered(HWND hwnd) {
    return std::find(g_registered.begin(), g_registered.end(), hwnd) != g_registered.end();
}

}  // namespace vimbrel
