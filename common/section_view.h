// Reads of one section answered from a copy of it taken in one go
// (Profile::read_section), with the answers key-by-key reads would give:
// keys match without regard to case, the first line of a name counts (one
// without a value gives the default, as it does for a key read), values are
// unquoted and cut to the reader's limit by the key read's own rule
// (copy_profile_value), absent keys give the reader's default. Lines that
// begin with ';' are comments to a section read and so not in the copy; no
// reader asks for such a name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/profile.h"

namespace vimbrel {

class SectionView {
public:
    // The view keeps its own copy: a section read straight into it lives as
    // long as the view.
    explicit SectionView(SectionEntries entries) : entries_(std::move(entries)) {}

    std::string text(std::string_view key, std::string_view def, std::size_t limit) const;
    int integer(std::string_view key, int def) const;

private:
    const std::string* find(std::string_view key) const;
    SectionEntries entries_;
};

// A profile that answers from sections read before in one pass (each as
// Profile::read_section lists it, `names[i]` for `sections[i]`), as reads of
// the file would have answered then: an operation that needs a few
// sections reads the file once. A section it does not hold reads as empty;
// every change is refused.
class SectionsProfile : public Profile {
public:
    SectionsProfile(const std::vector<std::string_view>& names, std::vector<SectionEntries> sections);

    std::string read_text(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t limit) override;
    int read_int(std::string_view section, std::string_view key, int def) override;
    bool write_text(std::string_view, std::string_view, std::string_view) override { return false; }
    bool delete_key(std::string_view, std::string_view) override { return false; }
    bool delete_section(std::string_view) override { return false; }
    std::vector<std::string> list_keys(std::string_view section) override;
    SectionEntries read_section(std::string_view section) override;

    // The held section's view; an empty one for a section not held.
    const SectionView& view(std::string_view section) const;

private:
    struct Held {
        std::string name;
        SectionEntries entries;
        SectionView view;
    };
    const Held* find(std::string_view section) const;
    std::vector<Held> held_;
};

}  // namespace vimbrel
