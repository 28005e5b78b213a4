// A profile file: the Windows settings-file format of [sections] and
// key=value lines. Two implementations exist: the platform's private-profile
// functions (profile_win32.cpp) and a reader and writer of our own for native
// builds (profile_file.cpp). Both must give the same answers; the contract
// tests hold them to it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vimbrel {

// The settings files by their bare names: the platform keeps them in the
// Windows directory. The names of their sections and keys are in
// settings_names.h.
inline constexpr char vimbrel_ini[] = "VIMBREL.INI";  // the menus
inline constexpr char pommick_ini[] = "POMMICK.INI";  // the desktop's icons

// One line of a section as a section read lists it: the name and the value
// as the file stores them (blanks around them dropped, quotes kept), so that
// a reader cuts and unquotes the value as a key read would (SectionView). A
// line without '=' has no value: a key read of its name gives the default,
// and the line hides later lines of that name from key reads.
struct SectionEntry {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const SectionEntry&) const = default;
};
using SectionEntries = std::vector<SectionEntry>;

class Profile {
public:
    virtual ~Profile() = default;

    // The key's text, cut to `limit` characters (a reader's buffer size less
    // one). Absent key: `def`. Present and empty: "".
    virtual std::string read_text(std::string_view section, std::string_view key,
                                  std::string_view def, std::size_t limit) = 0;

    // The key's value read as the platform's GetPrivateProfileInt reads it.
    virtual int read_int(std::string_view section, std::string_view key, int def) = 0;

    // The changes answer whether the file now holds the change: false when
    // the names or the value cannot be stored (see profile_text.h) or the
    // file could not be written. A value that was there already, or a key or
    // section that was not there to delete, counts as done.

    // Writes one key; the file and the section are created by the first write.
    [[nodiscard]] virtual bool write_text(std::string_view section, std::string_view key,
                                          std::string_view value) = 0;

    [[nodiscard]] virtual bool delete_key(std::string_view section, std::string_view key) = 0;
    [[nodiscard]] virtual bool delete_section(std::string_view section) = 0;

    // The names of a section's keys, in file order.
    virtual std::vector<std::string> list_keys(std::string_view section) = 0;

    // Every key line of a section, in file order, in one read: an operation
    // that needs many keys of one menu (a paint) reads it once. Lines without
    // '=' are listed without a value (comments are not listed).
    virtual SectionEntries read_section(std::string_view section) = 0;
};

}  // namespace vimbrel
