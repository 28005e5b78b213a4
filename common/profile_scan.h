// Sections of a profile file read in one pass over its bytes, fed in pieces
// of any size: only the lines of the wanted sections are kept, so that a read
// costs one piece of memory besides its answer however big the file is, and
// the pass can stop at the end of the last wanted section. The answers are
// those of ProfileDocument::read_section (the platform's, see profile_text.h):
// the first section of a name wins, names match without regard to ASCII
// case, an empty-named key right after another one is dropped.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"

namespace vimbrel {

// The size of one piece a reader of the file asks for: big enough that a
// settings file of a few menus comes in one read, small against the 1 MB
// file of a user with a thousand menus.
constexpr std::size_t profile_piece_size = 64 * 1024;

class SectionScan {
public:
    // The sections by the names a caller gives them (cut at a NUL, blanks
    // around them dropped, as every section read takes them). A name too long
    // for the platform finds nothing. With `comments`, lines beginning with
    // ';' are kept too: a section read leaves them out, a key read finds them.
    explicit SectionScan(const std::vector<std::string_view>& names, bool comments = false);

    void feed(std::string_view piece);
    // The end of the file.
    void finish();
    // Whether every wanted section has been found and has ended: the rest of
    // the file cannot change the answers.
    bool done() const { return open_ == 0; }

    // The lines of the i-th wanted section, as read_section lists them.
    std::vector<SectionEntries> take();

private:
    // The line being read: where it stands after its leading blanks.
    enum class Line { Start, Skip, Keep, Header };
    void line_byte(char c);
    void end_line();
    void end_header();
    void kept_line(std::string_view line);
    void enter_section(std::string_view name, bool may_match = true);

    std::vector<std::string> names_;     // as compared
    std::vector<bool> usable_;           // a name that can be found at all
    std::vector<std::size_t> alias_;     // the first slot of the same name (itself if none)
    std::vector<bool> seen_;             // its first section has begun
    std::vector<SectionEntries> found_;  // per name
    std::size_t open_ = 0;               // names whose first section has not yet ended
    std::size_t longest_ = 0;            // the longest name: longer headers need not be kept
    bool comments_ = false;

    std::string head_;  // the first bytes until it is known whether they are a byte order mark
    bool head_done_ = false;

    int current_ = -1;  // the wanted name whose section is being read, or -1
    bool have_prev_key_ = false, prev_key_named_ = false;

    Line line_ = Line::Start;
    std::string text_;  // a kept line; of a header outside, its name's first bytes
    // A header line outside the wanted sections, by offsets from its name's
    // first byte: only those up to the longest wanted name are kept.
    std::size_t header_len_ = 0;        // bytes seen after the name began
    bool header_name_started_ = false;  // a byte other than a blank came after '['
    std::size_t header_nul_ = 0;        // first NUL (npos: none)
    std::size_t header_close_end_ = 0;  // name's end before the last ']' seen
    bool header_closed_ = false;        // a ']' was seen
    std::size_t header_nonblank_ = 0;   // one past the last byte that is not a blank
};

// The wanted sections of a file's bytes read from `in` in pieces; a stream
// that fails part way reads as what came before (profile_scan_stream.cpp).
std::vector<SectionEntries> scan_sections(std::istream& in,
                                          const std::vector<std::string_view>& names,
                                          bool comments = false,
                                          std::size_t piece = profile_piece_size);

}  // namespace vimbrel
