// A profile whose changes can be taken back, for a sequence of writes that
// must leave nothing behind when one of them fails (a new menu and its
// desktop icon: half of one would stay listed, or an icon would open no
// menu).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"

namespace vimbrel {

// Before the first change of a key it keeps the key's value, and before the
// first change in a section that section's lines. Reads and changes go
// through to the file. Only a change the file took is taken back: one it
// refused left it as it was, and what was kept for it may come from a read
// that failed as well. So a sequence stops at its first refused change: a
// later one in the same section would be taken back to what that read gave.
class KeptProfile : public Profile {
public:
    explicit KeptProfile(Profile& inner) : inner_(inner) {}

    std::string read_text(std::string_view s, std::string_view k, std::string_view def,
                          std::size_t limit) override;
    int read_int(std::string_view s, std::string_view k, int def) override;
    bool write_text(std::string_view s, std::string_view k, std::string_view v) override;
    bool delete_key(std::string_view s, std::string_view k) override;
    bool delete_section(std::string_view s) override;
    std::vector<std::string> list_keys(std::string_view s) override;
    SectionEntries read_section(std::string_view s) override;

    // Puts every changed key back as it was, the last changed first (a key
    // that was not there is deleted), then deletes each section that held
    // no line before and holds none again. A change the file refuses is
    // passed over: the others are still put back. Afterwards nothing is
    // kept: the changes made until then stand from here on.
    void take_back();

private:
    struct Section {
        std::string name;
        SectionEntries before;
        bool changed = false;  // the file took a change in it
    };
    struct Key {
        std::size_t section;  // in sections_
        std::string name;
        std::optional<std::string> was;  // as a key read gave it; none: not there
        bool taken = false;              // the file took a change of it
    };

    std::size_t section(std::string_view s);
    std::size_t keep(std::string_view s, std::string_view k);
    bool taken(std::size_t key, bool done);

    Profile& inner_;
    std::vector<Section> sections_;
    std::vector<Key> keys_;
};

}  // namespace vimbrel
