// Owners of the platform's handles that must be released: each releases
// its handle when it goes, so no path out of a function leaks one.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vimbrel {

namespace detail {
struct CloseHandleDeleter {
    void operator()(HANDLE h) const {
        if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};
struct DestroyIconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct DeleteObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
}  // namespace detail

// A process, file or event handle.
using OwnedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, detail::CloseHandleDeleter>;
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, detail::DestroyIconDeleter>;
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, detail::DeleteObjectDeleter>;

// A memory device context with one bitmap selected into it; the bitmap is
// put back out and the context deleted when it goes.
class MemoryDc {
public:
    MemoryDc(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
        if (dc_) old_ = SelectObject(dc_, bitmap);
    }
    ~MemoryDc() {
        if (!dc_) return;
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

}  // namespace vimbrel
