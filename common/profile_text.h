// The text rules of profile files, shared by both Profile implementations:
// what the platform's reader counts as a blank, how it strips quotes and cuts
// a value to a buffer, how it reads an integer, and which names and values a
// write can store at all. The platform's behaviour was measured under Wine;
// the contract tests hold both implementations to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vimbrel {

// The platform's ANSI profile functions garble any argument of 32767
// characters or more (a 16-bit length overflows; one such write crashed the
// process). No longer name or value ever reaches them.
constexpr std::size_t profile_text_max = 32766;

// The platform fetches an integer's text into 30 characters.
constexpr std::size_t profile_int_text_limit = 29;

// Blanks that the reader strips around names and values: space, tab,
// vertical tab, form feed and Ctrl+Z (the old end-of-file mark).
bool is_profile_blank(char c);
std::string_view trim_profile_blanks(std::string_view s);

// Text up to the first NUL: the platform sees arguments as C strings and
// reads a name or value in the file only up to a NUL byte.
std::string_view cut_at_nul(std::string_view s);

// Names compare without regard to the case of ASCII letters only (measured:
// other letters of the code page are not folded).
bool same_profile_name(std::string_view a, std::string_view b);

// A stored value as the reader hands it to a buffer of `limit` + 1 bytes:
// one pair of equal quotes (" or ') around it is dropped; the platform then
// cuts after `limit` characters and, for a quoted value whose text without
// the opening quote is at most `limit` + 1 long, drops the last character
// copied, which is the closing quote unless the cut came first.
std::string copy_profile_value(std::string_view stored, std::size_t limit);

// A caller's default as the reader returns it: trailing spaces dropped, but
// never its first character; then copied like a stored value.
std::string copy_profile_default(std::string_view def, std::size_t limit);

// An integer read from its (already copied) text as the platform reads it:
// skips characters up to ' ', one sign, a lower-case "0x", "0o" or "0b"
// prefix, then digits of that base (letters count as digits 10 to 35) up to
// the first other character; the value wraps like a 32-bit unsigned number.
// An empty text gives the default.
int parse_profile_int(std::string_view text, int def);

// Whether a section or key name can be written: it must fit, it must not
// hold a line break or begin with the UTF-8 byte order mark, and a key must
// not hold '=' or begin with '[' (each would turn the line into something
// else when read back).
bool profile_section_writable(std::string_view section);
bool profile_key_writable(std::string_view key);

// The part of a value that one line can hold: up to the first NUL or line
// break.
std::string_view storable_profile_value(std::string_view value);

// Whether the reader would lose part of the value as it stands (blanks at
// either end, or a pair of equal quotes around it).
bool profile_value_needs_quotes(std::string_view value);

// The text written for a value: cut at the first NUL or line break (the rest
// cannot be stored on the line), and put in double quotes when the reader
// would otherwise lose part of it (blanks at either end, or a pair of equal
// quotes around it). None when it does not fit.
std::optional<std::string> encode_profile_value(std::string_view value);

}  // namespace vimbrel
