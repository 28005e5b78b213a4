#include "common/system_library_win32.h"

#include <string>

namespace vimbrel {

HMODULE load_system_library(const char* name) {
    // The flag also keeps the library's own imports to the system directory.
    HMODULE library = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library || GetLastError() != ERROR_INVALID_PARAMETER) return library;
    // A system that predates the flag refuses it: there the full path.
    char dir[MAX_PATH];
    const UINT n = GetSystemDirectoryA(dir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    return LoadLibraryA((std::string(dir) + "\\" + name).c_str());
}

HMODULE SystemLibrary::module() {
    HMODULE m = module_.load();
    if (!m) {
        m = load_system_library(name_);
        module_.store(m);
    }
    return m;
}

}  // namespace vimbrel
