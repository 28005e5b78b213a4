#include "common/profile_win32.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "common/profile_text.h"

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
    return static_cast<int>(
        GetPrivateProfileIntA(c_text(section).c_str(), c_text(key).c_str(), def, file_.c_str()));
}

// The platform answers FALSE when it cannot open or rewrite the file (a
// folder that is not there, a file that another program holds open without
// sharing it); deleting what is not there succeeds.
bool Win32Profile::write_text(std::string_view section, std::string_view key,
                              std::string_view value) {
    if (!profile_section_writable(section) || !profile_key_writable(key)) return false;
    const std::optional<std::string> v = encode_profile_value(value);
    if (!v) return false;
    return WritePrivateProfileStringA(c_text(section).c_str(), c_text(key).c_str(), v->c_str(),
                                      file_.c_str()) != FALSE;
}

bool Win32Profile::delete_key(std::string_view section, std::string_view key) {
    if (!fits(section) || !fits(key)) return false;
    return WritePrivateProfileStringA(c_text(section).c_str(), c_text(key).c_str(), nullptr,
                                      file_.c_str()) != FALSE;
}

bool Win32Profile::delete_section(std::string_view section) {
    if (!fits(section)) return false;
    return WritePrivateProfileStringA(listed_section(section).c_str(), nullptr, nullptr,
                                      file_.c_str()) != FALSE;
}

std::vector<std::string> Win32Profile::list_keys(std::string_view section) {
    if (!fits(section)) return {};
    const std::string s = listed_section(section);
    return fetch_list([&](char* buf, DWORD size) {
        return GetPrivateProfileStringA(s.c_str(), nullptr, "", buf, size, file_.c_str());
    });
}

SectionEntries Win32Profile::read_section(std::string_view section) {
    SectionEntries out;
    if (!fits(section)) return out;
    const std::string s = listed_section(section);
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
