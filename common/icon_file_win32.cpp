/*
 * Opens an icon file by name and feeds its bytes to the portable icon reader through a
 * seek-and-read callback. Counting chains the two: the handle from open_icon_file stays owned by
 * the caller while the callback borrows it.
 */
#include "common/icon_file_win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace vimbrel {

namespace {

bool fully_qualified(const std::string& path) {
    // "C:\a.ico" passes, but "C:a.ico" depends on the drive's current directory and goes through
    // the search.
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || path.starts_with("\\\\");
}

}  // namespace

OwnedHandle open_icon_file(const std::string& name) {
    if (name.empty()) return {};
    char found[MAX_PATH];
    const char* path = name.c_str();
    if (!fully_qualified(name)) {
        const DWORD n = SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, found, nullptr);
        // A result of MAX_PATH or more is the size needed, and then `found` holds no path.
        if (n == 0 || n >= MAX_PATH) return {};
        path = found;
    }
    OwnedHandle file(CreateFileA(path, GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Pipes, consoles and other devices have no file position to seek to.
    if (file.get() == INVALID_HANDLE_VALUE || GetFileType(file.get()) != FILE_TYPE_DISK) return {};
    return file;
}

// Not through OVERLAPPED offsets: under Wine such a read costs ten times as
// much as a seek and a read (measured).
ReadIconFile icon_file_reader(HANDLE file) {
    // The handle must outlive this reader, and each call moves its shared file position.
    return [file](std::uint64_t offset, std::size_t size, std::uint8_t* out) -> std::size_t {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        // A larger offset would turn negative in the signed QuadPart.
        if (offset > static_cast<std::uint64_t>(LLONG_MAX) ||
            !SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
            return 0;
        std::size_t done = 0;
        while (done < size) {
            // ReadFile takes a 32-bit count, so larger requests go in pieces of at most 1 GiB.
            const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(file, out + done, ask, &got, nullptr) || got == 0) break;
            done += got;
        }
        return done;
    };
}

IconFileCount count_file_icons(const std::string& name) {
    OwnedHandle file = open_icon_file(name);
    if (!file) return {};
    return count_file_icons(icon_file_reader(file.get()));
}

}  // namespace vimbrel
