#include "common/profile_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "common/profile_text.h"

namespace vimbrel {

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::size_t none = std::string::npos;

bool line_end(char c) { return c == '\r' || c == '\n'; }

// The first CR or LF from `from` on, or the piece's end. Eight bytes are
// looked at a time: the C library's byte search is a plain loop under Wine,
// and two of them (one per line end) went over every byte twice.
std::size_t find_line_end(std::string_view p, std::size_t from) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    constexpr std::uint64_t crs = ones * '\r', lfs = ones * '\n';
    std::size_t j = from;
    for (; j + 8 <= p.size(); j += 8) {
        std::uint64_t w;
        std::memcpy(&w, p.data() + j, 8);
        // A byte of w equal to CR or LF makes the byte of x or y zero; a
        // zero byte sets its high bit in (v - ones) & ~v.
        const std::uint64_t x = w ^ crs, y = w ^ lfs;
        if (((x - ones) & ~x & highs) | ((y - ones) & ~y & highs)) break;
    }
    for (; j < p.size(); ++j)
        if (line_end(p[j])) return j;
    return p.size();
}

}  // namespace

SectionScan::SectionScan(const std::vector<std::string_view>& names, bool comments)
    : comments_(comments) {
    for (std::string_view n : names) {
        const bool usable = cut_at_nul(n).size() <= profile_text_max;
        names_.emplace_back(trim_profile_blanks(cut_at_nul(n)));
        usable_.push_back(usable);
        std::size_t alias = names_.size() - 1;
        for (std::size_t j = 0; j + 1 < names_.size(); ++j)
            if (alias_[j] == j && usable_[j] && same_profile_name(names_[j], names_.back())) {
                alias = j;
                break;
            }
        alias_.push_back(alias);
        const bool primary = usable && alias == names_.size() - 1;
        if (primary) {
            ++open_;
            longest_ = std::max(longest_, names_.back().size());
        }
    }
    seen_.assign(names_.size(), false);
    found_.resize(names_.size());
    // The lines before the first header form the first section, nameless.
    enter_section("");
}

void SectionScan::enter_section(std::string_view name, bool may_match) {
    current_ = -1;
    have_prev_key_ = false;
    prev_key_named_ = false;
    if (!may_match) return;
    for (std::size_t i = 0; i < names_.size(); ++i)
        if (alias_[i] == i && usable_[i] && !seen_[i] && same_profile_name(names_[i], name)) {
            seen_[i] = true;
            current_ = static_cast<int>(i);
            return;
        }
}

// A header ends the section being read: a later one of its name is not read.
void SectionScan::end_header() {
    if (!header_closed_) return;  // no ']': a key line, of a section not wanted
    const std::size_t end = std::min(header_nul_, header_close_end_);
    // A longer name is none of the wanted ones; it still begins a section.
    enter_section(std::string_view(text_).substr(0, std::min(end, text_.size())),
                  end <= text_.size());
}

// A line of a wanted section, parsed as ProfileDocument parses every line.
void SectionScan::kept_line(std::string_view line) {
    const std::string_view t = trim_profile_blanks(line);
    if (t.empty()) return;
    if (t.front() == '[') {
        const std::size_t close = t.rfind(']');
        if (close != std::string_view::npos) {
            --open_;
            enter_section(cut_at_nul(trim_profile_blanks(t.substr(1, close - 1))));
            return;
        }
    }
    std::string_view raw_name = t;
    std::optional<std::string> value;
    const std::size_t eq = t.find('=');
    if (eq != std::string_view::npos) {
        raw_name = trim_profile_blanks(t.substr(0, eq));
        value.emplace(cut_at_nul(trim_profile_blanks(t.substr(eq + 1))));
    }
    const std::string_view name = cut_at_nul(raw_name);
    // The platform keeps an empty-named key only when the key before it has
    // a name.
    if (raw_name.empty() && have_prev_key_ && !prev_key_named_) return;
    have_prev_key_ = true;
    prev_key_named_ = !name.empty();
    if (!comments_ && !name.empty() && name.front() == ';') return;
    found_[static_cast<std::size_t>(current_)].push_back({std::string(name), std::move(value)});
}

void SectionScan::line_byte(char c) {
    switch (line_) {
    case Line::Start:
        if (is_profile_blank(c)) return;
        if (current_ >= 0) {
            line_ = Line::Keep;
            text_.assign(1, c);
        } else if (c == '[') {
            line_ = Line::Header;
            text_.clear();
            header_len_ = 0;
            header_name_started_ = false;
            header_nul_ = none;
            header_close_end_ = 0;
            header_closed_ = false;
            header_nonblank_ = 0;
        } else {
            line_ = Line::Skip;
        }
        return;
    case Line::Header: {
        if (!header_name_started_) {
            if (is_profile_blank(c)) return;
            header_name_started_ = true;
        }
        const std::size_t at = header_len_++;
        if (text_.size() <= longest_) text_ += c;
        if (c == '\0' && header_nul_ == none) header_nul_ = at;
        if (c == ']') {
            header_closed_ = true;
            header_close_end_ = header_nonblank_;
        }
        if (!is_profile_blank(c)) header_nonblank_ = at + 1;
        return;
    }
    case Line::Skip:
    case Line::Keep:
        return;  // feed() takes these lines whole
    }
}

void SectionScan::end_line() {
    switch (line_) {
    case Line::Start:
    case Line::Skip:
        break;
    case Line::Keep:
        kept_line(text_);
        break;
    case Line::Header:
        end_header();
        break;
    }
    line_ = Line::Start;
    text_.clear();
}

void SectionScan::feed(std::string_view p) {
    if (!head_done_) {
        // The byte order mark counts only at the head of the file.
        const std::size_t take = std::min(utf8_bom.size() - head_.size(), p.size());
        head_.append(p.substr(0, take));
        p.remove_prefix(take);
        if (head_.size() < utf8_bom.size()) return;
        head_done_ = true;
        if (head_ != utf8_bom) feed(head_);
    }
    // A CR LF is two line ends here: the empty line between them is blank.
    std::size_t i = 0;
    while (i < p.size() && !done()) {
        if (line_ == Line::Skip || line_ == Line::Keep) {
            const std::size_t j = find_line_end(p, i);
            if (line_ == Line::Keep) text_.append(p.substr(i, j - i));
            if (j == p.size()) return;
            end_line();
            i = j + 1;
            continue;
        }
        const char c = p[i++];
        if (line_end(c))
            end_line();
        else
            line_byte(c);
    }
}

void SectionScan::finish() {
    if (!head_done_) {
        head_done_ = true;
        if (head_ != utf8_bom) feed(head_);
    }
    if (!done()) end_line();
    open_ = 0;
}

std::vector<SectionEntries> SectionScan::take() {
    for (std::size_t i = 0; i < found_.size(); ++i)
        if (alias_[i] != i) found_[i] = found_[alias_[i]];
    return std::move(found_);
}

}  // namespace vimbrel
