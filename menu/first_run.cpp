#include "menu/first_run.h"

#include <vector>

#include "common/desktop_icons.h"
#include "common/profile_text.h"
#include "common/section_view.h"
#include "common/settings_names.h"

namespace vimbrel {

namespace {

// Values of POMMICK.INI are written whole: Pommick reads them whole, and a
// path cut by a reader's buffer would name another file.
constexpr std::size_t whole_value = profile_text_max;

// A preference taken over from Pommick's own setting, when it is absent.
struct Seed {
    const char* preference;
    const char* pommick_key;
    int pommick_default;
};
constexpr Seed seeds[] = {
    {single_click_launch_key, pommick_single_click_key, 0},
    {use_3d_key, pommick_ctl3d_key, 0},
    {icon_borders_key, pommick_icon_borders_key, 1},
};

// A profile whose changes can be taken back: before the first change of a
// key it keeps the key's value, and before the first change in a section
// that section's lines. Reads and changes go through to the file. Only a
// change the file took is taken back: one it refused left it as it was, and
// what was kept for it may come from a read that failed as well.
class KeptProfile : public Profile {
public:
    explicit KeptProfile(Profile& inner) : inner_(inner) {}

    std::string read_text(std::string_view s, std::string_view k, std::string_view def,
                          std::size_t limit) override {
        return inner_.read_text(s, k, def, limit);
    }
    int read_int(std::string_view s, std::string_view k, int def) override {
        return inner_.read_int(s, k, def);
    }
    bool write_text(std::string_view s, std::string_view k, std::string_view v) override {
        const std::size_t key = keep(s, k);
        return taken(key, inner_.write_text(s, k, v));
    }
    bool delete_key(std::string_view s, std::string_view k) override {
        const std::size_t key = keep(s, k);
        return taken(key, inner_.delete_key(s, k));
    }
    bool delete_section(std::string_view s) override {
        const SectionEntries before = sections_[section(s)].before;
        std::vector<std::size_t> keys;
        for (const SectionEntry& e : before) keys.push_back(keep(s, e.name));
        const bool done = inner_.delete_section(s);
        for (const std::size_t key : keys) taken(key, done);
        return done;
    }
    std::vector<std::string> list_keys(std::string_view s) override { return inner_.list_keys(s); }
    SectionEntries read_section(std::string_view s) override { return inner_.read_section(s); }

    // Puts every changed key back as it was, the last changed first (a key
    // that was not there is deleted), then deletes each section that held
    // no line before and holds none again. A change the file refuses is
    // passed over: the others are still put back.
    void take_back() {
        for (auto k = keys_.rbegin(); k != keys_.rend(); ++k) {
            if (!k->taken) continue;
            const std::string& s = sections_[k->section].name;
            (void)(k->was ? inner_.write_text(s, k->name, *k->was) : inner_.delete_key(s, k->name));
        }
        for (const Section& in : sections_)
            if (in.changed && in.before.empty() && inner_.read_section(in.name).empty())
                (void)inner_.delete_section(in.name);
        keys_.clear();
        sections_.clear();
    }

private:
    struct Section {
        std::string name;
        SectionEntries before;
        bool changed = false;  // the file took a change in it
    };
    struct Key {
        std::size_t section;             // in sections_
        std::string name;
        std::optional<std::string> was;  // as a key read gave it; none: not there
        bool taken = false;              // the file took a change of it
    };

    // The section's place in sections_, its lines read at its first change.
    std::size_t section(std::string_view s) {
        for (std::size_t i = 0; i < sections_.size(); ++i)
            if (same_profile_name(sections_[i].name, s)) return i;
        sections_.push_back({std::string(s), inner_.read_section(s)});
        return sections_.size() - 1;
    }

    // The key's place in keys_, its value kept at its first change.
    std::size_t keep(std::string_view s, std::string_view k) {
        const std::size_t at = section(s);
        const Section& in = sections_[at];
        for (std::size_t i = 0; i < keys_.size(); ++i)
            if (keys_[i].section == at && same_profile_name(keys_[i].name, k)) return i;
        // The first line of the name is the one key reads see; one without
        // a value reads as absent.
        std::optional<std::string> was;
        for (const SectionEntry& e : in.before) {
            if (!same_profile_name(e.name, k)) continue;
            if (e.value) was = SectionView(in.before).text(k, "", profile_text_max);
            break;
        }
        keys_.push_back({at, std::string(k), std::move(was)});
        return keys_.size() - 1;
    }

    bool taken(std::size_t key, bool done) {
        if (done) keys_[key].taken = sections_[keys_[key].section].changed = true;
        return done;
    }

    Profile& inner_;
    std::vector<Section> sections_;
    std::vector<Key> keys_;
};

bool write_icon_image(Profile& pommick, const std::string& s, const SetupRecord& r,
                      std::string_view own_path) {
    if (r.default_icon)
        return write_settings_value(pommick, s, pommick_icon_from_key, own_path, whole_value) &&
               pommick.write_text(s, pommick_icon_index_key,
                                  std::to_string(default_menu_icon_index));
    return write_int_key(pommick, s, pommick_icon_index_key, r.icon_index) &&
           write_settings_value(pommick, s, pommick_icon_from_key, r.icon_file, whole_value);
}

// The new menu's writes in their order, stopping at the first that fails.
Change write_menu(Profile& vimbrel, Profile& pommick, const SetupRecord& r, int icon,
                  std::string_view own_path) {
    const std::string& menu = r.menu_name;
    const std::string s = pommick_icon_section(icon);
    if (!write_int_key(vimbrel, menu, expand_key, r.expand_id)) return Change::Failed;
    if (!vimbrel.write_text(menu, icon_count_key, "0")) return Change::Failed;
    // A list whose count cannot grow cannot list the menu either.
    if (add_menu_to_list(vimbrel, menu) != Change::Made) return Change::Failed;
    if (!write_settings_value(pommick, s, pommick_arguments_key, menu_icon_arguments(menu),
                              whole_value))
        return Change::Failed;
    if (!write_icon_image(pommick, s, r, own_path)) return Change::Failed;
    if (!write_int_key(vimbrel, menu, origin_x_key, pommick.read_int(s, pommick_x_pos_key, 0)) ||
        !write_int_key(vimbrel, menu, origin_y_key, pommick.read_int(s, pommick_y_pos_key, 0)))
        return Change::Failed;
    for (const char* key : {pommick_locked_key, pommick_run_once_key})
        if (!pommick.write_text(s, key, "1")) return Change::Failed;
    if (!pommick.write_text(s, pommick_hide_on_run_key, "0")) return Change::Failed;
    for (const char* key : {pommick_path_name_key, pommick_accept_files_key})
        if (!pommick.write_text(s, key, "1")) return Change::Failed;
    for (const Seed& seed : seeds) {
        if (vimbrel.read_int(preferences_section, seed.preference, absent_preference) !=
            absent_preference)
            continue;
        const int value =
            pommick.read_int(pommick_general_section, seed.pommick_key, seed.pommick_default);
        if (!write_int_key(vimbrel, preferences_section, seed.preference, value))
            return Change::Failed;
    }
    return Change::Made;
}

}  // namespace

NameProblem check_new_menu_name(Profile& vimbrel, std::string_view name) {
    if (name.empty()) return NameProblem::Empty;
    if (name.find('"') != std::string_view::npos) return NameProblem::HasQuote;
    if (vimbrel.read_int(name, origin_x_key, no_origin) != no_origin)
        return NameProblem::MenuExists;
    if (!vimbrel.list_keys(name).empty()) return NameProblem::SectionInUse;
    return NameProblem::None;
}

Change write_new_menu(Profile& vimbrel_file, Profile& pommick_file, const SetupRecord& r,
                      int icon, std::string_view own_path) {
    KeptProfile vimbrel(vimbrel_file), pommick(pommick_file);
    if (write_menu(vimbrel, pommick, r, icon, own_path) == Change::Made) return Change::Made;
    // Half a menu would stay listed without its desktop icon, its name
    // refused from then on, or leave an icon that opens no menu.
    pommick.take_back();
    vimbrel.take_back();
    return Change::Failed;
}

}  // namespace vimbrel
