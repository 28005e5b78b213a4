// A settings file's text in memory, as our own reader and writer and the
// Windows programs' writes edit it. It answers as the platform does (see
// profile_text.h) and keeps every line it does not change as it stood:
// comments, blank lines, unknown keys and sections and their order. Apart
// from the file-bound reader (profile_file.h), so that the programs, which
// edit the text and put it in place themselves, link no file streams.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/profile.h"

namespace vimbrel {

// A profile file's text in memory: parse, query, change, and the bytes back.
class ProfileDocument {
public:
    explicit ProfileDocument(std::string_view bytes = {});

    std::string bytes() const;

    std::string read_text(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t limit) const;
    int read_int(std::string_view section, std::string_view key, int def) const;
    std::vector<std::string> list_keys(std::string_view section) const;
    SectionEntries read_section(std::string_view section) const;
    // Every section's name in file order, the nameless one before the first
    // header included, duplicates too.
    std::vector<std::string> section_names() const;

    // What a change came to. A write that cannot be stored (see
    // profile_text.h) is refused and changes nothing; a value that stands
    // already, or a key or section that is not there to delete, leaves the
    // text as it was.
    enum class Edit { Refused, Unchanged, Changed };
    Edit write_text(std::string_view section, std::string_view key, std::string_view value);
    Edit delete_key(std::string_view section, std::string_view key);
    Edit delete_section(std::string_view section);

private:
    enum class Kind { Blank, Header, Key };
    struct Line {
        std::string text;  // as it stands in the file, without its line end
        std::string end;   // "\r\n", "\n", "\r" or "" for a last line without one
        // Parsed from text:
        Kind kind = Kind::Blank;
        std::string name;  // section or key name, trimmed, cut at a NUL
        bool has_value = false;
        std::string value;    // trimmed, cut at a NUL
        bool hidden = false;  // an empty-named key right after another one: the platform drops it
    };
    struct Section {
        std::string name;
        std::size_t begin;  // its header line (the first section has none: 0)
        std::size_t end;    // one past its last line
        bool has_header;
    };

    void parse();
    const Section* find_section(std::string_view name) const;
    const Line* find_key(const Section& s, std::string_view key) const;
    std::size_t find_key_index(const Section& s, std::string_view key) const;
    void insert_line(std::size_t at, std::string text);
    void drop_hidden_lines();
    void reload();

    std::string bom_;  // a UTF-8 byte order mark, kept as it was
    std::vector<Line> lines_;
    std::vector<Section> sections_;
};

}  // namespace vimbrel
