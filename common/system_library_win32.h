// Libraries of the system that a program loads when it first needs them, so
// that a start that never asks for one does not pay for loading it, and
// keeps until it ends (what they hand out may be called until then).
#pragma once

#include <windows.h>

#include <atomic>

namespace vimbrel {

// `name` from the system directory, never from the program's own directory
// or the current one, where anyone could have put a file of that name; null
// when it cannot be loaded.
HMODULE load_system_library(const char* name);

// The entry `name` of `library`, as the function type asked for; null when
// the library or the entry is missing.
template <class Function>
Function library_entry(HMODULE library, const char* name) {
    if (!library) return nullptr;
    // Through void*: the entry's real type is the one asked for.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A library of the system loaded at the first entry asked of it, for a file
// of functions that stand in for the library's own (each asks for its entry
// once and keeps it).
class SystemLibrary {
public:
    explicit constexpr SystemLibrary(const char* name) : name_(name) {}
    SystemLibrary(const SystemLibrary&) = delete;
    SystemLibrary& operator=(const SystemLibrary&) = delete;

    template <class Function>
    Function entry(const char* name) {
        return library_entry<Function>(module(), name);
    }

private:
    HMODULE module();

    const char* name_;
    // Two threads that ask at once may both load it: the second load only
    // counts the library once more.
    std::atomic<HMODULE> module_{nullptr};
};

}  // namespace vimbrel
