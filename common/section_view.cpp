#include "common/section_view.h"

#include "common/profile_text.h"

namespace vimbrel {

const std::string* SectionView::find(std::string_view key) const {
    for (const auto& [name, value] : entries_)
        if (same_profile_name(name, key)) return value ? &*value : nullptr;
    return nullptr;
}

std::string SectionView::text(std::string_view key, std::string_view def,
                              std::size_t limit) const {
    const std::string* value = find(key);
    // The section's values come with their quotes already dropped.
    return value ? value->substr(0, limit) : copy_profile_default(def, limit);
}

int SectionView::integer(std::string_view key, int def) const {
    const std::string* value = find(key);
    return value ? parse_profile_int(value->substr(0, profile_int_text_limit), def) : def;
}

}  // namespace vimbrel
