/*
 * Answers profile reads from sections already in memory. A section name picks a held section,
 * whose view finds the key and applies the value or default rules. The sections are filled in
 * once, at construction, and no method here changes them, so repeated reads agree.
 */
#include "common/section_view.h"

#include "common/profile_text.h"

namespace vimbrel {

const std::string* SectionView::find(std::string_view key) const {
    // The key as a key read takes it: up to a NUL, without the blanks around
    // it; one the platform would refuse finds nothing.
    if (cut_at_nul(key).size() > profile_text_max) return nullptr;
    // The length was checked before this trim, so surrounding blanks count towards the limit.
    key = trim_profile_blanks(cut_at_nul(key));
    // The first match ends the search even without a value: with "A" then "A=5", the reader gets
    // its default, not 5.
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
    // The text is unquoted and cut first, so the number is parsed from what a text read would
    // give.
    return value ? parse_profile_int(copy_profile_value(*value, profile_int_text_limit), def) : def;
}

SectionsProfile::SectionsProfile(const std::vector<std::string_view>& names,
                                 std::vector<SectionEntries> sections) {
    // Stops at the shorter list; a name or section without its partner is dropped.
    for (std::size_t i = 0; i < names.size() && i < sections.size(); ++i) {
        SectionEntries entries = std::move(sections[i]);
        // The view copies the entries, so it must be built before the next line moves them away.
        SectionView view(entries);
        held_.push_back({std::string(names[i]), std::move(entries), std::move(view)});
    }
}

const SectionsProfile::Held* SectionsProfile::find(std::string_view section) const {
    // Names as a key read takes them: up to a NUL, without the blanks around.
    const std::string_view wanted = trim_profile_blanks(cut_at_nul(section));
    for (const Held& h : held_)
        if (same_profile_name(trim_profile_blanks(cut_at_nul(h.name)), wanted)) return &h;
    return nullptr;
}

std::string SectionsProfile::read_text(std::string_view section, std::string_view key,
                                       std::string_view def, std::size_t limit) {
    const Held* h = find(section);
    return h ? h->view.text(key, def, limit) : copy_profile_default(def, limit);
}

int SectionsProfile::read_int(std::string_view section, std::string_view key, int def) {
    const Held* h = find(section);
    return h ? h->view.integer(key, def) : def;
}

std::vector<std::string> SectionsProfile::list_keys(std::string_view section) {
    std::vector<std::string> out;
    // Lines without a value are left out here, though read_section still returns them; a repeated
    // key is listed each time.
    if (const Held* h = find(section))
        for (const auto& [name, value] : h->entries)
            if (value) out.push_back(name);
    return out;
}

const SectionView& SectionsProfile::view(std::string_view section) const {
    // Static, so the returned reference stays valid after the call.
    static const SectionView none{SectionEntries{}};
    const Held* h = find(section);
    return h ? h->view : none;
}

SectionEntries SectionsProfile::read_section(std::string_view section) {
    const Held* h = find(section);
    return h ? h->entries : SectionEntries{};
}

}  // namespace vimbrel
