/*
 * Passes reads and changes straight to the wrapped profile and keeps enough of the earlier state
 * to undo the changes. Each change first records the old value through keep(), then goes to the
 * file, and taken() marks the record only if the file accepted it. take_back() replays the marked
 * records in reverse and then forgets them all. Records refer to their sections by index, so both
 * lists only grow until that clearing.
 */
#include "common/kept_profile.h"

#include <utility>

#include "common/profile_text.h"
#include "common/section_view.h"

namespace vimbrel {

std::string KeptProfile::read_text(std::string_view s, std::string_view k, std::string_view def,
                                   std::size_t limit) {
    return inner_.read_text(s, k, def, limit);
}

int KeptProfile::read_int(std::string_view s, std::string_view k, int def) {
    return inner_.read_int(s, k, def);
}

bool KeptProfile::write_text(std::string_view s, std::string_view k, std::string_view v) {
    // The old value must be read before the write. With A=1, writing 2 and then 3 keeps 1, as the
    // second call finds the existing record.
    const std::size_t key = keep(s, k);
    return taken(key, inner_.write_text(s, k, v));
}

bool KeptProfile::delete_key(std::string_view s, std::string_view k) {
    const std::size_t key = keep(s, k);
    return taken(key, inner_.delete_key(s, k));
}

bool KeptProfile::delete_section(std::string_view s) {
    const SectionEntries before = sections_[section(s)].before;
    std::vector<std::size_t> keys;
    // Deleting a section counts as a change of each key it held, so take_back() can write them
    // again one by one.
    for (const SectionEntry& e : before) keys.push_back(keep(s, e.name));
    const bool done = inner_.delete_section(s);
    for (const std::size_t key : keys) taken(key, done);
    return done;
}

std::vector<std::string> KeptProfile::list_keys(std::string_view s) { return inner_.list_keys(s); }

SectionEntries KeptProfile::read_section(std::string_view s) { return inner_.read_section(s); }

void KeptProfile::take_back() {
    for (auto k = keys_.rbegin(); k != keys_.rend(); ++k) {
        if (!k->taken) continue;
        const std::string& s = sections_[k->section].name;
        (void)(k->was ? inner_.write_text(s, k->name, *k->was) : inner_.delete_key(s, k->name));
    }
    // This runs after the keys are back, since only then can a section filled by the changes read
    // as empty.
    for (const Section& in : sections_)
        if (in.changed && in.before.empty() && inner_.read_section(in.name).empty())
            (void)inner_.delete_section(in.name);
    keys_.clear();
    sections_.clear();
}

// The section's place in sections_, its lines read at its first change.
std::size_t KeptProfile::section(std::string_view s) {
    for (std::size_t i = 0; i < sections_.size(); ++i)
        if (same_profile_name(sections_[i].name, s)) return i;
    sections_.push_back({std::string(s), inner_.read_section(s)});
    return sections_.size() - 1;
}

// The key's place in keys_, its value kept at its first change.
std::size_t KeptProfile::keep(std::string_view s, std::string_view k) {
    const std::size_t at = section(s);
    const Section& in = sections_[at];
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].section == at && same_profile_name(keys_[i].name, k)) return i;
    // The first line of the name is the one key reads see; one without a
    // value reads as absent.
    std::optional<std::string> was;
    for (const SectionEntry& e : in.before) {
        if (!same_profile_name(e.name, k)) continue;
        // The value comes from the kept lines, not from the file, which may have changed since.
        if (e.value) was = SectionView(in.before).text(k, "", profile_text_max);
        break;
    }
    keys_.push_back({at, std::string(k), std::move(was)});
    return keys_.size() - 1;
}

bool KeptProfile::taken(std::size_t key, bool done) {
    // A later refusal never clears the mark, because an earlier accepted change still has to be
    // undone.
    if (done) keys_[key].taken = sections_[keys_[key].section].changed = true;
    return done;
}

}  // namespace vimbrel
