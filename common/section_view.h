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

}  // namespace vimbrel
