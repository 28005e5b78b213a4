// Reads of one section answered from a copy of it taken in one go
// (Profile::read_section), with the answers key-by-key reads would give:
// keys match without regard to case, the first of equal keys counts, texts
// are cut to the reader's limit, absent keys give the reader's default.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vimbrel {

using SectionEntries = std::vector<std::pair<std::string, std::string>>;

class SectionView {
public:
    explicit SectionView(const SectionEntries& entries) : entries_(entries) {}

    std::string text(std::string_view key, std::string_view def, std::size_t limit) const;
    int integer(std::string_view key, int def) const;

private:
    const std::string* find(std::string_view key) const;
    const SectionEntries& entries_;
};

}  // namespace vimbrel
