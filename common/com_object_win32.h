// The IUnknown part of a COM object of ours that the platform holds (a
// drop target, an accessible object): its reference count, deleted at the
// last release, and the interfaces it answers for. `Object` derives from
// ComObject<Object, Interface, Also...>, implements `Interface` (the one
// its pointer is handed out as) and answers for IUnknown, `Interface` and
// each of `Also` (interfaces `Interface` derives from). An object starts
// with one reference, its maker's.
#pragma once

#include <windows.h>

#include <unknwn.h>

namespace vimbrel {

template <class Object, class Interface, class... Also>
class ComObject : public Interface {
public:
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) noexcept override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(Interface)) ||
            (IsEqualIID(riid, __uuidof(Also)) || ...)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        const ULONG n = InterlockedDecrement(&refs_);
        if (n == 0) delete static_cast<Object*>(this);
        return n;
    }

protected:
    ComObject() = default;
    ~ComObject() = default;

private:
    LONG refs_ = 1;
};

}  // namespace vimbrel
