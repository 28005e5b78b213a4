// Where things are: the bin directory of the test program (the programs under
// test are built beside it), the Windows directory and the settings files in
// it; reading and writing those files whole, and reading one key of them.
#include "tests/winlib/winlib.h"

#include <cstdio>

namespace winlib {

// Builds full paths from two roots, the running program's directory and the Windows directory, and
// does whole-file access and single-key reads on such paths. The two settings helpers near the end
// only feed an INI path into ini_value. Failure comes back as nullopt, false or an empty string.
// Nothing is cached: each call asks the system again.
std::string program_dir() {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string p(buf, n);
    size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
}

std::string program_path(std::string_view file) {
    std::string p = program_dir();
    p += '\\';
    p += file;
    return p;
}

std::string windows_dir() {
    char buf[MAX_PATH];
    UINT n = GetWindowsDirectoryA(buf, MAX_PATH);
    // When the buffer is too small the call returns the size it needs, not a copied length, so any
    // count of MAX_PATH or more gives an empty string, as does a failure (0).
    return std::string(buf, n < MAX_PATH ? n : 0);
}

std::string vimbrel_ini_path() { return windows_dir() + "\\VIMBREL.INI"; }
std::string pommick_ini_path() { return windows_dir() + "\\POMMICK.INI"; }

std::string in_quotes(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    out += s;
    out += '"';
    return out;
}

std::optional<std::string> read_file(const std::string& path) {
    // Sharing write and delete as well lets the read work while another program still has the file
    // open for writing.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string text;
    char buf[8192];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(f, buf, sizeof buf, &got, nullptr)) && got > 0) text.append(buf, got);
    CloseHandle(f);
    // A successful read of 0 bytes is the end of the file and leaves ok true, so an empty file
    // gives "". A failed read drops the part already collected.
    if (!ok) return std::nullopt;
    return text;
}

bool write_file(const std::string& path, std::string_view text) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    // CREATE_ALWAYS has already cut the file to nothing, so empty text needs no write.
    bool ok = text.empty() ||
              (WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr) &&
               put == text.size());
    CloseHandle(f);
    return ok;
}

bool delete_file(const std::string& path) {
    if (DeleteFileA(path.c_str())) return true;
    // A file that was never there counts as deleted.
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

bool file_exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void reset_settings() {
    delete_file(vimbrel_ini_path());
    delete_file(pommick_ini_path());
}

std::optional<std::string> ini_value(const std::string& path, const std::string& section,
                                     const std::string& key) {
    // No settings file holds this default, so it can only mean "no such key".
    constexpr char absent[] = "\x01(absent)";
    std::string buf(1024, '\0');
    // Doubles the buffer until the value fits, up to 1 MiB. A value of 1500 characters first
    // returns 1023, which fills the 1024 bytes; with 2048 bytes it returns 1500 and the string is
    // trimmed to that.
    for (;;) {
        const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), absent, buf.data(),
                                                 static_cast<DWORD>(buf.size()), path.c_str());
        // A value cut to the buffer comes back one short of it.
        if (n + 1 < buf.size() || buf.size() >= 1u << 20) {
            buf.resize(n);
            break;
        }
        buf.resize(buf.size() * 2);
    }
    if (buf == absent) return std::nullopt;
    return buf;
}

std::optional<std::string> menu_ini_value(const std::string& section, const std::string& key) {
    return ini_value(vimbrel_ini_path(), section, key);
}

std::optional<std::string> pommick_ini_value(const std::string& section, const std::string& key) {
    return ini_value(pommick_ini_path(), section, key);
}

// Share mode 0 refuses later opens while the handle lives. OPEN_EXISTING creates nothing, so a
// missing file leaves held() false.
HeldFile::HeldFile(const std::string& path)
    : h_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {}

void HeldFile::release() {
    if (held()) CloseHandle(h_);
    // Makes a second release(), such as the destructor's after an explicit one, do nothing.
    h_ = INVALID_HANDLE_VALUE;
}

}  // namespace winlib
