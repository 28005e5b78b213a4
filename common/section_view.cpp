#include "common/section_view.h"

#include "common/profile_text.h"

namespace vimbrel {

const std::string* SectionView::find(std::string_view key) const {
    // The key as a key read takes it: up to a NUL, without the blanks around
    // it; one the platform would refuse finds nothing.
    if (cut_at_nul(key).size() > profile_text_max) return nullptr;
    key = trim_profile_blanks(cut_at_nul(key));
    for (const auto& [name, value] : entries_)
        if (same_profile_name(name, key)) return value ? &*value : nullptr;
    return nullptr;
}

std::string SectionView::text(std::string_view key, std::string_view def, std::size_t limit) const {
    const std::string* value = find(key);
    return value ? copy_profile_value(*value, limit) : copy_profile_default(def, limit);
}

int SectionView::integer(std::string_view key, int def) const {
    const std::string* value = find(key);
    return value ? parse_profile_int(copy_profile_value(*value, profile_int_text_limit), def) : def;
}

}  // namespace vimbrel
