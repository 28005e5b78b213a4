#include "common/profile_document.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/profile_text.h"

namespace vimbrel {

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::string_view new_line = "\r\n";

// The names of a call, as the platform sees and compares them.
std::string_view query_name(std::string_view name) { return trim_profile_blanks(cut_at_nul(name)); }

// Spelled out: GCC 12 warns wrongly about "x" + std::string + "x".
std::string enclose(char open, std::string_view s, char close) {
    std::string out;
    out.reserve(s.size() + 2);
    out += open;
    out.append(s);
    out += close;
    return out;
}

bool too_long(std::string_view section, std::string_view key) {
    return cut_at_nul(section).size() > profile_text_max ||
           cut_at_nul(key).size() > profile_text_max;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string_view bytes) {
    if (bytes.substr(0, utf8_bom.size()) == utf8_bom) {
        bom_ = utf8_bom;
        bytes.remove_prefix(utf8_bom.size());
    }
    // Every CR, LF or CR LF ends a line; the platform treats a lone CR as a
    // line end too.
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t brk = bytes.find_first_of("\r\n", i);
        Line line;
        if (brk == std::string_view::npos) {
            line.text = bytes.substr(i);
            i = bytes.size();
        } else {
            const std::size_t len =
                bytes[brk] == '\r' && brk + 1 < bytes.size() && bytes[brk + 1] == '\n' ? 2 : 1;
            line.text = bytes.substr(i, brk - i);
            line.end.assign(len == 2 ? "\r\n" : bytes[brk] == '\r' ? "\r" : "\n");
            i = brk + len;
        }
        lines_.push_back(std::move(line));
    }
    parse();
}

void ProfileDocument::parse() {
    sections_.clear();
    sections_.push_back({"", 0, lines_.size(), false});
    bool have_prev_key = false;
    bool prev_key_named = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& l = lines_[i];
        const std::string_view t = trim_profile_blanks(l.text);
        l.kind = Kind::Blank;
        l.name.clear();
        l.value.clear();
        l.has_value = false;
        l.hidden = false;
        if (t.empty()) continue;
        if (t.front() == '[') {
            const std::size_t close = t.rfind(']');
            if (close != std::string_view::npos) {
                l.kind = Kind::Header;
                l.name = cut_at_nul(trim_profile_blanks(t.substr(1, close - 1)));
                sections_.back().end = i;
                sections_.push_back({l.name, i, lines_.size(), true});
                have_prev_key = false;
                continue;
            }
            // No closing bracket: the platform takes the line as a key.
        }
        l.kind = Kind::Key;
        std::string_view raw_name = t;
        const std::size_t eq = t.find('=');
        if (eq != std::string_view::npos) {
            raw_name = trim_profile_blanks(t.substr(0, eq));
            l.has_value = true;
            l.value = cut_at_nul(trim_profile_blanks(t.substr(eq + 1)));
        }
        l.name = cut_at_nul(raw_name);
        // The platform keeps an empty-named key only when the key before it
        // in the section has a name.
        if (raw_name.empty() && have_prev_key && !prev_key_named) {
            l.hidden = true;
            continue;
        }
        have_prev_key = true;
        prev_key_named = !l.name.empty();
    }
}

std::string ProfileDocument::bytes() const {
    std::string out = bom_;
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

const ProfileDocument::Section* ProfileDocument::find_section(std::string_view name) const {
    name = query_name(name);
    for (const Section& s : sections_)
        if (same_profile_name(s.name, name)) return &s;
    return nullptr;
}

std::size_t ProfileDocument::find_key_index(const Section& s, std::string_view key) const {
    key = query_name(key);
    for (std::size_t i = s.begin; i < s.end; ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Key && !l.hidden && same_profile_name(l.name, key)) return i;
    }
    return lines_.size();
}

const ProfileDocument::Line* ProfileDocument::find_key(const Section& s,
                                                       std::string_view key) const {
    const std::size_t i = find_key_index(s, key);
    return i < lines_.size() ? &lines_[i] : nullptr;
}

std::string ProfileDocument::read_text(std::string_view section, std::string_view key,
                                       std::string_view def, std::size_t limit) const {
    if (!too_long(section, key)) {
        if (const Section* s = find_section(section))
            if (const Line* l = find_key(*s, key); l && l->has_value)
                return copy_profile_value(l->value, limit);
    }
    return copy_profile_default(def, limit);
}

int ProfileDocument::read_int(std::string_view section, std::string_view key, int def) const {
    return parse_profile_int(read_text(section, key, "", profile_int_text_limit), def);
}

std::vector<std::string> ProfileDocument::list_keys(std::string_view section) const {
    std::vector<std::string> out;
    // Lines without '=' are not listed, as on the platform.
    for (auto& [name, value] : read_section(section))
        if (value) out.push_back(std::move(name));
    return out;
}

SectionEntries ProfileDocument::read_section(std::string_view section) const {
    SectionEntries out;
    if (cut_at_nul(section).size() > profile_text_max) return out;
    const Section* s = find_section(section);
    if (!s) return out;
    // Comments are not listed, as on the platform; lines without '=' are,
    // without a value.
    for (std::size_t i = s->begin; i < s->end; ++i) {
        const Line& l = lines_[i];
        if (l.kind != Kind::Key || l.hidden) continue;
        if (!l.name.empty() && l.name.front() == ';') continue;
        if (l.has_value)
            out.push_back({l.name, l.value});
        else
            out.push_back({l.name, std::nullopt});
    }
    return out;
}

std::vector<std::string> ProfileDocument::section_names() const {
    std::vector<std::string> out;
    for (const Section& s : sections_) out.push_back(s.name);
    return out;
}

// After a change the text is split again, so that the lines always are those
// a reader of the written file finds (a CR left before a LF of the next line
// joins them into one line end).
void ProfileDocument::reload() {
    std::string text = bytes();
    // A line that begins with the byte order mark must not come to the head
    // of the file, where it would be read as the mark: a blank line keeps it
    // a line.
    if (bom_.empty() && text.starts_with(utf8_bom)) text.insert(0, new_line);
    *this = ProfileDocument(text);
}

void ProfileDocument::insert_line(std::size_t at, std::string text) {
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = new_line;
    Line l;
    l.text = std::move(text);
    l.end = new_line;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(l));
}

// The platform changes the copy its reader made, which lacks what the reader
// dropped; without this, deleting the first of two empty-named keys would
// bring the second to light. Leaves the keys that can be read as they were.
void ProfileDocument::drop_hidden_lines() {
    if (std::erase_if(lines_, [](const Line& l) { return l.hidden; }) > 0) reload();
}

ProfileDocument::Edit ProfileDocument::write_text(std::string_view section, std::string_view key,
                                                  std::string_view value) {
    if (!profile_section_writable(section) || !profile_key_writable(key)) return Edit::Refused;
    const std::optional<std::string> stored = encode_profile_value(value);
    if (!stored) return Edit::Refused;
    if (const Section* s = find_section(section)) {
        const std::size_t k = find_key_index(*s, key);
        if (k < lines_.size() && lines_[k].has_value && lines_[k].value == *stored)
            return Edit::Unchanged;
    }
    drop_hidden_lines();
    const std::string name(query_name(key));
    const Section* s = find_section(section);
    // A written line is never empty and holds no line break, and neither a
    // section nor a key name begins with the byte order mark: it cannot join
    // its neighbours, so the lines only need their parse again (a reload
    // would split the whole text anew, at every write of a big file).
    if (!s) {
        const std::size_t at = lines_.size();
        insert_line(at, enclose('[', query_name(section), ']'));
        insert_line(at + 1, name + "=" + *stored);
        parse();
        return Edit::Changed;
    }
    const std::size_t k = find_key_index(*s, key);
    if (k < lines_.size()) {
        Line& l = lines_[k];
        l.text = l.name + "=" + *stored;  // the file's spelling of the name stays
        parse();
        return Edit::Changed;
    }
    // A new key goes after the section's last line that is not blank.
    std::size_t at = s->has_header ? s->begin + 1 : s->begin;
    for (std::size_t i = s->end; i > at; --i)
        if (lines_[i - 1].kind != Kind::Blank) {
            at = i;
            break;
        }
    insert_line(at, name + "=" + *stored);
    parse();
    return Edit::Changed;
}

ProfileDocument::Edit ProfileDocument::delete_key(std::string_view section, std::string_view key) {
    if (too_long(section, key)) return Edit::Refused;
    const Section* s = find_section(section);
    if (!s || find_key_index(*s, key) >= lines_.size()) return Edit::Unchanged;
    drop_hidden_lines();
    s = find_section(section);
    const std::size_t k = find_key_index(*s, key);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(k));
    reload();
    return Edit::Changed;
}

ProfileDocument::Edit ProfileDocument::delete_section(std::string_view section) {
    if (too_long(section, "")) return Edit::Refused;
    const Section* s = find_section(section);
    if (!s || s->begin == s->end) return Edit::Unchanged;
    drop_hidden_lines();
    s = find_section(section);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(s->begin),
                 lines_.begin() + static_cast<std::ptrdiff_t>(s->end));
    reload();
    return Edit::Changed;
}

}  // namespace vimbrel
