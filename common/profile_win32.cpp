#include "common/profile_win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/handles_win32.h"
#include "common/profile_document.h"
#include "common/profile_text.h"
#include "common/settings_lock_win32.h"

namespace vimbrel {

namespace {

// The platform's functions take C strings: an argument ends at its first NUL.
std::string c_text(std::string_view s) { return std::string(cut_at_nul(s)); }

bool fits(std::string_view s) { return cut_at_nul(s).size() <= profile_text_max; }

// The platform's key reads and writes drop the blanks around a section's
// name; its section reads, key lists and section deletes do not (measured).
// Those get the name as key reads see it, so that all find the same section.
std::string listed_section(std::string_view s) {
    return std::string(trim_profile_blanks(cut_at_nul(s)));
}

// Lists (the key names, a whole section) are fetched into a buffer that grows
// until the answer fits. The platform reports a cut answer as the buffer's
// size less two, and also an answer that fills the buffer exactly, so both
// count as cut.
constexpr DWORD list_first_size = 4096;
constexpr DWORD list_max_size = 64u << 20;

template <class Fetch>
std::vector<std::string> fetch_list(Fetch fetch) {
    std::vector<char> buf;
    DWORD got = 0;
    for (DWORD size = list_first_size;; size *= 2) {
        buf.assign(size, '\0');
        got = fetch(buf.data(), size);
        if (got + 2 < size || size >= list_max_size) break;
    }
    // Only the `got` characters the platform counted are read: a cut answer
    // may leave the rest of the buffer unwritten.
    got = std::min<DWORD>(got, static_cast<DWORD>(buf.size()));
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < got) {
        const char* p = buf.data() + i;
        const std::size_t n = static_cast<std::size_t>(std::find(p, p + (got - i), '\0') - p);
        out.emplace_back(p, n);
        i += n + 1;
    }
    return out;
}

}  // namespace

std::string Win32Profile::read_text(std::string_view section, std::string_view key,
                                    std::string_view def, std::size_t limit) {
    // A buffer of one byte makes the platform write before the buffer when the
    // value is an empty pair of quotes; the answer is empty anyway.
    if (limit == 0) return "";
    const std::string d = c_text(cut_at_nul(def).substr(0, profile_text_max));
    if (!fits(section) || !fits(key)) return copy_profile_default(d, limit);
    const std::string s = c_text(section), k = c_text(key);
    // Read into limit + 1 bytes; a huge limit grows a buffer instead. The
    // platform may drop the last character of a quoted value that just fits,
    // so an answer counts as whole only with two bytes to spare.
    limit = std::min<std::size_t>(limit, list_max_size - 1);
    // A read goes on without the lock when another program keeps it too
    // long: the file it finds is always whole.
    const SettingsLock lock(file_);
    std::vector<char> buf;
    for (std::size_t size = std::min<std::size_t>(limit, 65535) + 1;;
         size = std::min(limit + 1, size * 2)) {
        buf.assign(size, '\0');
        const DWORD got = GetPrivateProfileStringA(s.c_str(), k.c_str(), d.c_str(), buf.data(),
                                                   static_cast<DWORD>(size), file_.c_str());
        const std::size_t n = std::min<std::size_t>(got, size - 1);
        if (size == limit + 1 || n + 2 < size) return std::string(buf.data(), n);
    }
}

int Win32Profile::read_int(std::string_view section, std::string_view key, int def) {
    if (!fits(section) || !fits(key)) return def;
    const SettingsLock lock(file_);
    return static_cast<int>(
        GetPrivateProfileIntA(c_text(section).c_str(), c_text(key).c_str(), def, file_.c_str()));
}

namespace {

// The file's bytes, or none when it is there but cannot be read (held by a
// program without sharing, a folder of that name): a change must then not
// replace it. A file that is not there reads as empty.
std::optional<std::string> read_whole_file(const std::string& path) {
    HANDLE raw = CreateFileA(path.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e == ERROR_FILE_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    const OwnedHandle h(raw);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(raw, &size) || size.QuadPart > LONGLONG{256} << 20) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - got, 1u << 20));
        if (!ReadFile(raw, bytes.data() + got, want, &n, nullptr)) return std::nullopt;
        if (n == 0) break;
        got += n;
    }
    bytes.resize(got);
    return bytes;
}

// What tells one state of the file from another: a replacement or a
// rewrite changes its size or its last-write time. None: no file.
struct FileStamp {
    DWORD size_high = 0, size_low = 0;
    FILETIME written{};
    bool operator==(const FileStamp& o) const {
        return size_high == o.size_high && size_low == o.size_low &&
               CompareFileTime(&written, &o.written) == 0;
    }
};

std::optional<FileStamp> stamp_of(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return std::nullopt;
    return FileStamp{a.nFileSizeHigh, a.nFileSizeLow, a.ftLastWriteTime};
}

bool write_all(HANDLE h, const std::string& bytes) {
    std::size_t put = 0;
    while (put < bytes.size()) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - put, 1u << 20));
        if (!WriteFile(h, bytes.data() + put, want, &n, nullptr) || n == 0) return false;
        put += n;
    }
    return true;
}

// The file rewritten where it stands, for when another program holds it
// open and so it cannot be replaced (a rename over an open file fails under
// Wine even when the holder shares it for deleting). The new text has just
// been written whole beside it, so the room is there; should a write fail
// all the same, the old text goes back, which needs no more room than it
// had.
bool rewrite_in_place(const std::string& path, const std::string& bytes,
                      const std::string& old_bytes) {
    HANDLE raw = CreateFileA(path.c_str(), GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (raw == INVALID_HANDLE_VALUE) return false;
    const OwnedHandle h(raw);
    const auto put = [raw](const std::string& text) {
        return SetFilePointer(raw, 0, nullptr, FILE_BEGIN) == 0 && write_all(raw, text) &&
               SetEndOfFile(raw);
    };
    if (put(bytes)) return true;
    (void)put(old_bytes);
    return false;
}

// Writes the whole text beside the file and puts it in the file's place in
// one step, so that a reader finds the old file or the new one, never part
// of either. A write that does not reach the disk whole (a full disk, a
// quota) leaves the file as it was and answers none; else the new file's
// stamp. The text is not flushed to the disk at each write (the platform's
// writer does not either, and on a disk that spins a flush costs more than
// the write): the rename comes after the whole text was taken.
// The written copy put in the file's place through its own handle: under
// Wine half the time of MoveFileEx, which opens the copy again (0.16 ms
// against 0.29 ms). False when the system refuses it; the caller then
// closes the copy and moves it by name.
bool rename_over(HANDLE copy, const std::string& path) {
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    std::vector<unsigned char> info(sizeof(FILE_RENAME_INFO) + sizeof(WCHAR) * n);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(info.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(sizeof(WCHAR) * (n - 1));
    if (MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, rename->FileName, n) != n) return false;
    return SetFileInformationByHandle(copy, FileRenameInfo, rename,
                                      static_cast<DWORD>(info.size())) != FALSE;
}

std::optional<FileStamp> replace_whole_file(const std::string& path, const std::string& bytes,
                                            const std::string& old_bytes) {
    const std::string tmp = path + ".~" + std::to_string(GetCurrentProcessId()) + ".tmp";
    FileStamp stamp;
    {
        HANDLE raw = CreateFileA(tmp.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw == INVALID_HANDLE_VALUE) return std::nullopt;
        OwnedHandle h(raw);
        // The rename keeps the time of the last write.
        if (!write_all(raw, bytes) || !GetFileTime(raw, nullptr, nullptr, &stamp.written)) {
            h.reset();
            DeleteFileA(tmp.c_str());
            return std::nullopt;
        }
        const std::uint64_t size = bytes.size();
        stamp.size_high = static_cast<DWORD>(size >> 32);
        stamp.size_low = static_cast<DWORD>(size);
        if (rename_over(raw, path)) return stamp;
    }
    if (MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return stamp;
    DeleteFileA(tmp.c_str());
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ||
        !rewrite_in_place(path, bytes, old_bytes))
        return std::nullopt;
    return stamp_of(path);
}

bool has_wide_byte_order_mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

// A change is made on the file's text in memory and the whole text put in
// place of the file (see replace_whole_file), under the file's lock. The
// platform's writer would rewrite the file in place and, on a full disk,
// leave it cut short while answering success. A file in one of the wide
// forms (a UTF-16 byte order mark), which our document does not read, is
// left to the platform's writer.
// The file as a sequence's last write left it: the next write of the same
// hold edits it without reading and parsing the file again, unless a
// program outside the lock changed it meanwhile.
struct KeptFile {
    std::optional<FileStamp> stamp;
    std::string bytes;
    ProfileDocument doc;
};

template <class Edit, class Platform>
bool change_file(const std::string& file, Edit edit, Platform platform) {
    SettingsLock lock(file);
    if (!lock.held()) return false;
    const std::string path = settings_file_path(file);
    std::shared_ptr<KeptFile> kept = std::static_pointer_cast<KeptFile>(lock.kept());
    const std::optional<FileStamp> stamp = stamp_of(path);
    if (!kept || kept->stamp != stamp) {
        lock.kept().reset();
        std::optional<std::string> bytes = read_whole_file(path);
        if (!bytes) return false;
        if (has_wide_byte_order_mark(*bytes)) return platform() != FALSE;
        ProfileDocument doc(*bytes);
        kept = std::make_shared<KeptFile>(KeptFile{stamp, std::move(*bytes), std::move(doc)});
    }
    switch (edit(kept->doc)) {
    case ProfileDocument::Edit::Refused:
        return false;
    case ProfileDocument::Edit::Unchanged:
        lock.kept() = kept;
        return true;
    case ProfileDocument::Edit::Changed:
        break;
    }
    std::string bytes = kept->doc.bytes();
    const std::optional<FileStamp> now = replace_whole_file(path, bytes, kept->bytes);
    if (!now) {
        // The kept document holds the change the file did not take.
        lock.kept().reset();
        return false;
    }
    kept->bytes = std::move(bytes);
    kept->stamp = now;
    lock.kept() = kept;
    return true;
}

}  // namespace

bool Win32Profile::write_text(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (!profile_section_writable(section) || !profile_key_writable(key)) return false;
    const std::optional<std::string> v = encode_profile_value(value);
    if (!v) return false;
    return change_file(
        file_, [&](ProfileDocument& d) { return d.write_text(section, key, value); },
        [&] {
            return WritePrivateProfileStringA(c_text(section).c_str(), c_text(key).c_str(),
                                              v->c_str(), file_.c_str());
        });
}

bool Win32Profile::delete_key(std::string_view section, std::string_view key) {
    if (!fits(section) || !fits(key)) return false;
    return change_file(
        file_, [&](ProfileDocument& d) { return d.delete_key(section, key); },
        [&] {
            return WritePrivateProfileStringA(c_text(section).c_str(), c_text(key).c_str(), nullptr,
                                              file_.c_str());
        });
}

bool Win32Profile::delete_section(std::string_view section) {
    if (!fits(section)) return false;
    return change_file(
        file_, [&](ProfileDocument& d) { return d.delete_section(section); },
        [&] {
            return WritePrivateProfileStringA(listed_section(section).c_str(), nullptr, nullptr,
                                              file_.c_str());
        });
}

std::vector<std::string> Win32Profile::list_keys(std::string_view section) {
    if (!fits(section)) return {};
    const std::string s = listed_section(section);
    const SettingsLock lock(file_);
    return fetch_list([&](char* buf, DWORD size) {
        return GetPrivateProfileStringA(s.c_str(), nullptr, "", buf, size, file_.c_str());
    });
}

SectionEntries Win32Profile::read_section(std::string_view section) {
    SectionEntries out;
    if (!fits(section)) return out;
    const std::string s = listed_section(section);
    const SettingsLock lock(file_);
    const std::vector<std::string> lines = fetch_list([&](char* buf, DWORD size) {
        return GetPrivateProfileSectionA(s.c_str(), buf, size, file_.c_str());
    });
    // Lines without '=' come too (trimmed): they have no value, but they hide
    // a later key of their name from key reads. The values come as stored,
    // quotes and all.
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            out.push_back({line, std::nullopt});
            continue;
        }
        out.push_back({line.substr(0, eq), line.substr(eq + 1)});
    }
    return out;
}

}  // namespace vimbrel
