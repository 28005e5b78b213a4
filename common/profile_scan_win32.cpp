#include "common/profile_scan_win32.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "common/handles_win32.h"
#include "common/profile_scan.h"
#include "common/section_view.h"
#include "common/settings_lock_win32.h"

namespace vimbrel {

namespace {

// What tells one state of the file from another: a rewrite changes its size
// or its last-write time. (GetFileInformationByHandle would say the same at
// ten times the cost under Wine: about 0.35 ms a call.)
struct Stamp {
    LARGE_INTEGER size{};
    FILETIME written{};
    bool operator==(const Stamp& o) const {
        return size.QuadPart == o.size.QuadPart && CompareFileTime(&written, &o.written) == 0;
    }
};

std::optional<Stamp> stamp_of(HANDLE h) {
    Stamp s;
    if (!GetFileSizeEx(h, &s.size) || !GetFileTime(h, nullptr, nullptr, &s.written))
        return std::nullopt;
    return s;
}

bool has_byte_order_mark(std::string_view head) {
    return head.starts_with("\xFF\xFE") || head.starts_with("\xFE\xFF") ||
           head.starts_with("\xEF\xBB\xBF");
}

enum class Pass { Read, Changed, Empty, LeaveToPlatform };

// One pass over one open handle: a file replaced meanwhile (by a rename)
// is still read whole from the handle; one rewritten in place shows as a
// changed stamp and is read again.
Pass read_once(const std::string& path, const std::vector<std::string_view>& names, bool comments,
               std::vector<SectionEntries>& out) {
    HANDLE raw = CreateFileA(path.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) {
            out.assign(names.size(), {});
            return Pass::Read;
        }
        return Pass::LeaveToPlatform;
    }
    const OwnedHandle h(raw);
    const std::optional<Stamp> before = stamp_of(raw);
    if (!before) return Pass::LeaveToPlatform;
    // The platform's writer empties the file and then writes it anew: an
    // empty file may be one caught in between.
    if (before->size.QuadPart == 0) {
        out.assign(names.size(), {});
        return Pass::Empty;
    }
    SectionScan scan(names, comments);
    // No larger than the file: a settings file of a few KB is read into as
    // much memory, not into a whole piece's worth.
    std::string piece(static_cast<std::size_t>(std::min<LONGLONG>(
                          before->size.QuadPart, static_cast<LONGLONG>(profile_piece_size))),
                      '\0');
    bool first = true;
    while (!scan.done()) {
        DWORD got = 0;
        if (!ReadFile(raw, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr))
            return Pass::LeaveToPlatform;
        if (got == 0) break;
        const std::string_view p(piece.data(), got);
        if (first && has_byte_order_mark(p)) return Pass::LeaveToPlatform;
        first = false;
        scan.feed(p);
    }
    scan.finish();
    const std::optional<Stamp> after = stamp_of(raw);
    if (!after || !(*after == *before)) return Pass::Changed;
    out = scan.take();
    return Pass::Read;
}

// A file being rewritten this often is rare: a few passes, then the
// platform's own reader, which in this process waits for the platform's
// writer (a file that stays empty costs that too, but is rare: a missing
// file is read at once).
constexpr int most_passes = 3;
// Time for a writer caught between emptying and writing the file to write it.
constexpr DWORD rewrite_wait_ms = 1;

std::vector<SectionEntries> read_sections(const std::string& file,
                                          const std::vector<std::string_view>& names,
                                          bool comments) {
    const std::string path = settings_file_path(file);
    // Read under the file's lock, so that a sequence of another program's
    // writes is found before or after, never in the middle; a read goes on
    // without it when another program keeps it too long.
    const SettingsLock lock(file);
    std::vector<SectionEntries> out;
    for (int pass = 0; pass < most_passes; ++pass) {
        const Pass p = read_once(path, names, comments, out);
        if (p == Pass::Read) return out;
        if (p == Pass::LeaveToPlatform) break;
        Sleep(rewrite_wait_ms);
    }
    out.clear();
    Win32Profile platform(file);
    for (std::string_view name : names) out.push_back(platform.read_section(name));
    return out;
}

}  // namespace

SectionsProfile read_sections_profile(const std::string& file,
                                      const std::vector<std::string_view>& names) {
    return SectionsProfile(names, read_profile_sections(file, names));
}

std::vector<SectionEntries> read_profile_sections(const std::string& file,
                                                  const std::vector<std::string_view>& names) {
    return read_sections(file, names, false);
}

SectionEntries read_profile_section(const std::string& file, std::string_view name) {
    return std::move(read_sections(file, {name}, false).front());
}

// Key reads find comment lines too (a key read of ";x" finds ";x=1"), so
// their pass keeps them.
std::string ScanProfile::read_text(std::string_view section, std::string_view key,
                                   std::string_view def, std::size_t limit) {
    std::vector<SectionEntries> s = read_sections(file(), {section}, true);
    return SectionView(std::move(s.front())).text(key, def, limit);
}

int ScanProfile::read_int(std::string_view section, std::string_view key, int def) {
    std::vector<SectionEntries> s = read_sections(file(), {section}, true);
    return SectionView(std::move(s.front())).integer(key, def);
}

std::vector<std::string> ScanProfile::list_keys(std::string_view section) {
    std::vector<std::string> out;
    for (auto& [name, value] : read_profile_section(file(), section))
        if (value) out.push_back(std::move(name));
    return out;
}

SectionEntries ScanProfile::read_section(std::string_view section) {
    return read_profile_section(file(), section);
}

}  // namespace vimbrel
