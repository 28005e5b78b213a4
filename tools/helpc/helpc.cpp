/*
 * Turns one plain-text help source into two outputs: a Windows 3.1 style help file as a block of
 * bytes, and a set of linked HTML pages. Parser reads the text line by line into a HelpSource or
 * stops at the first error with its line number; its final check guarantees that links name
 * existing topics, and both writers rely on that. The help writer builds records first, places
 * them into fixed-size blocks, then fills in the fields that need the final positions, and lastly
 * wraps the pieces as internal files behind a directory. The order of topics matters throughout:
 * the first one becomes the contents topic and index.html.
 */
#include "tools/helpc/helpc.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace helpc {

namespace {

// Limits that keep every record inside one 4096-byte topic block and every
// tree on one page (see write_help_file).
constexpr std::size_t max_paragraph = 3000;
constexpr std::size_t max_title = 50;  // the window record's caption holds 50

bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_';
}

// Strips blanks and tabs only; a carriage return at the end of a line is removed in Parser::run
// before this is used.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The next blank-separated word of `s`, taken off it.
std::string_view next_word(std::string_view& s) {
    // The rest is trimmed before and after the word is taken, so whatever remains after the last
    // call is usable as a title. For "topic intro 10 Getting started", three calls give "topic",
    // "intro" and "10" and leave "Getting started". With no word left the result is empty.
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    s = trim(s);
    return word;
}

// True only when a blank or tab follows the word, so "helpful" is not taken for "help". A line
// holding just the word gives false, which is why take_line compares for that case separately.
bool starts_with_word(std::string_view line, std::string_view word) {
    return line.size() > word.size() && line.substr(0, word.size()) == word &&
           (line[word.size()] == ' ' || line[word.size()] == '\t');
}

// Extends the last span when it is plain text and opens a new one after a link, so neighbouring
// plain pieces never become two spans and text after a link does not become part of the jump.
void add_text(Paragraph& p, std::string_view text) {
    if (text.empty()) return;
    if (!p.empty() && p.back().link.empty())
        p.back().text += text;
    else
        p.push_back({std::string(text), {}});
}

// A link seen in the text, kept with its line until the whole source is read, because it may point
// to a topic that comes later.
struct PendingLink {
    std::string name;
    int line;
};

// Holds the state of a single parse. It is not reset between runs, so parse_help_source makes a
// new one for each call.
class Parser {
public:
    ParseResult run(std::string_view text) {
        int line_no = 0;
        while (!text.empty() || line_no == 0) {
            ++line_no;
            std::size_t nl = text.find('\n');
            std::string_view line = text.substr(0, nl);
            text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (!take_line(line, line_no)) return fail();
            if (text.empty()) break;
        }
        // The last paragraph has no blank line or topic line after it to close it, so it is stored
        // here.
        if (!end_paragraph()) return fail();
        if (!has_title_)
            return error(line_no, "no \"help\" line: the file starts with \"help TITLE\"");
        if (source_.topics.empty()) return error(line_no, "no topic: a \"topic\" line is missing");
        // Names are compared as written: a link to "Intro" fails when the topic is "intro", since
        // both writers look topics up by the exact name.
        for (const PendingLink& l : links_)
            if (!names_.count(l.name))
                return error(l.line, "link to an unknown topic \"" + l.name + "\"");
        return {std::move(source_), {}};
    }

private:
    ParseResult error(int line, std::string message) {
        error_ = {line, std::move(message)};
        return fail();
    }
    ParseResult fail() { return {std::nullopt, error_}; }
    bool refuse(int line, std::string message) {
        error_ = {line, std::move(message)};
        return false;
    }

    bool take_line(std::string_view raw, int line_no) {
        // The cast keeps characters from 0x80 up out of this test where char is signed; they would
        // otherwise be negative and refused. Comment lines are checked too.
        for (char c : raw)
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                return refuse(line_no, "a control character in the text");
        // Tested on the untrimmed line, so "#" starts a comment only in the first column; an
        // indented one is text. A comment inside a paragraph does not end it.
        if (!raw.empty() && raw.front() == '#') return true;
        std::string_view line = trim(raw);
        if (line.empty()) return end_paragraph();
        // These words are directives wherever they start a line, even in the middle of a
        // paragraph, so running text must not be wrapped with "help" or "topic" first on a line.
        if (starts_with_word(line, "help") || line == "help") return help_line(line, line_no);
        if (starts_with_word(line, "topic") || line == "topic") return topic_line(line, line_no);
        if (!has_title_) return refuse(line_no, "text before the \"help\" line");
        if (source_.topics.empty()) return refuse(line_no, "text before the first \"topic\" line");
        return text_line(line, line_no);
    }

    bool help_line(std::string_view line, int line_no) {
        if (has_title_) return refuse(line_no, "a second \"help\" line");
        next_word(line);
        if (line.empty()) return refuse(line_no, "the help file has no title");
        if (line.size() > max_title)
            return refuse(line_no, "the title is longer than 50 characters");
        source_.title = std::string(line);
        has_title_ = true;
        return true;
    }

    bool topic_line(std::string_view line, int line_no) {
        // Must come before the new topic is added: end_paragraph appends to the last topic, and
        // the open paragraph still belongs to the previous one.
        if (!end_paragraph()) return false;
        if (!has_title_) return refuse(line_no, "a topic before the \"help\" line");
        next_word(line);
        std::string_view name = next_word(line);
        std::string_view number = next_word(line);
        if (name.empty() || number.empty() || line.empty())
            return refuse(line_no, "a topic line is \"topic NAME NUMBER TITLE\"");
        for (char c : name)
            if (!is_name_char(c))
                return refuse(line_no, "a topic name holds only letters, digits, \".\" and \"_\"");
        Topic t;
        t.name = std::string(name);
        std::string upper = t.name;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (upper_names_.count(upper))
            return refuse(line_no, "a second topic named \"" + t.name + "\"");
        // The help file finds topics by hash alone, so two names with the same hash could not be
        // told apart. Names that differ only in case also share a hash, but the check above
        // catches them first with a clearer message.
        const std::int32_t hash = context_hash(t.name);
        if (hashes_.count(hash))
            return refuse(line_no, "the name \"" + t.name + "\" hashes like another topic's");
        if (number != "-") {
            std::int64_t n = 0;
            for (char c : number) {
                // Testing n before each multiplication keeps it from overflowing: it is at most
                // 0x7FFFFFFF here, and ten times that plus 9 fits in 64 bits. The last digit's
                // result is tested after the loop.
                if (c < '0' || c > '9' || n > 0x7FFFFFFF)
                    return refuse(line_no, "the context number is digits or \"-\"");
                n = n * 10 + (c - '0');
            }
            if (n > 0x7FFFFFFF) return refuse(line_no, "the context number is too large");
            // Compared as values, so "007" and "7" count as the same number.
            if (numbers_.count(n))
                return refuse(line_no, "a second topic with the number " + std::string(number));
            numbers_.insert(n);
            t.number = static_cast<std::int32_t>(n);
        }
        if (line.size() > 255) return refuse(line_no, "the title is longer than 255 characters");
        t.title = std::string(line);
        names_.insert(t.name);
        upper_names_.insert(upper);
        hashes_.insert(hash);
        source_.topics.push_back(std::move(t));
        return true;
    }

    // Adds one line to the open paragraph or starts a new one; lines of a paragraph are joined by
    // one blank. "See [[a|this]] now" becomes three spans: "See ", "this" with link a, and " now".
    bool text_line(std::string_view line, int line_no) {
        if (!in_paragraph_) {
            paragraph_ = {};
            paragraph_line_ = line_no;
            in_paragraph_ = true;
        } else {
            add_text(paragraph_, " ");
        }
        while (!line.empty()) {
            std::size_t open = line.find("[[");
            add_text(paragraph_, line.substr(0, open));
            if (open == std::string_view::npos) break;
            line.remove_prefix(open + 2);
            // The search covers the current line only, so a link has to open and close on the same
            // line.
            std::size_t close = line.find("]]");
            if (close == std::string_view::npos) return refuse(line_no, "a link without \"]]\"");
            std::string_view inside = line.substr(0, close);
            line.remove_prefix(close + 2);
            std::size_t bar = inside.find('|');
            if (bar == std::string_view::npos) return refuse(line_no, "a link is [[NAME|words]]");
            std::string_view name = trim(inside.substr(0, bar));
            std::string_view words = trim(inside.substr(bar + 1));
            if (name.empty() || words.empty()) return refuse(line_no, "a link is [[NAME|words]]");
            paragraph_.push_back({std::string(words), std::string(name)});
            links_.push_back({std::string(name), line_no});
        }
        std::size_t size = 0;
        // Each span counts one more than its text for the zero byte that ends its string in the
        // record. The sum is taken again after every line, and an excess is reported at the
        // paragraph's first line.
        for (const Span& s : paragraph_) size += s.text.size() + 1;
        if (size > max_paragraph)
            return refuse(paragraph_line_, "a paragraph longer than 3000 characters");
        return true;
    }

    // Does nothing when no paragraph is open, so repeated blank lines leave no empty paragraphs.
    // topics.back() exists here because take_line refuses text before the first topic.
    bool end_paragraph() {
        if (!in_paragraph_) return true;
        in_paragraph_ = false;
        source_.topics.back().paragraphs.push_back(std::move(paragraph_));
        return true;
    }

    HelpSource source_;
    bool has_title_ = false;
    bool in_paragraph_ = false;
    Paragraph paragraph_;
    int paragraph_line_ = 0;
    std::set<std::string> names_;        // as written: links name them exactly
    std::set<std::string> upper_names_;  // context strings ignore case
    std::set<std::int32_t> hashes_;
    std::set<std::int64_t> numbers_;
    std::vector<PendingLink> links_;
    SourceError error_;
};

// ---- bytes

using Bytes = std::vector<unsigned char>;

void u8(Bytes& b, unsigned v) { b.push_back(static_cast<unsigned char>(v)); }
// Numbers go out low byte first, here and in u32 and put_u32.
void u16(Bytes& b, unsigned v) {
    u8(b, v & 0xFF);
    u8(b, (v >> 8) & 0xFF);
}
void u32(Bytes& b, std::uint32_t v) {
    u16(b, v & 0xFFFF);
    u16(b, v >> 16);
}
// Overwrites four bytes that must already exist; it serves fields whose values are known only
// after the bytes behind them are laid out.
void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
void str(Bytes& b, std::string_view s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}
// Writes exactly n bytes, cutting a longer text and filling a shorter one with zeros. A text of n
// bytes or more gets no ending zero, so callers need n above the longest text: 51 for the
// 50-character title.
void fixed(Bytes& b, std::string_view s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        b.push_back(i < s.size() ? static_cast<unsigned char>(s[i]) : 0);
}

constexpr std::uint32_t none = 0xFFFFFFFF;

// A B+ tree of one leaf page that is also the root.
bool one_page_tree(Bytes& out, unsigned flags, unsigned page_size, std::string_view structure,
                   const std::vector<Bytes>& entries, std::string* why) {
    Bytes page;
    for (const Bytes& e : entries) page.insert(page.end(), e.begin(), e.end());
    // The 8 bytes are the page's own header: free space, entry count and two neighbour links. A
    // 2048-byte page therefore has room for 2040 bytes of entries, which is 255 topics in the
    // context tree at 8 bytes each. Entries are stored in the order given, so the caller must have
    // them sorted by key.
    if (page.size() + 8 > page_size) {
        if (why) *why = "too many entries for one page of the " + std::string(structure) + " tree";
        return false;
    }
    u16(out, 0x293B);
    u16(out, flags);
    u16(out, page_size);
    fixed(out, structure, 16);
    u16(out, 0);       // must be zero
    u16(out, 0);       // page splits
    u16(out, 0);       // root page
    u16(out, 0xFFFF);  // must be -1
    u16(out, 1);       // pages
    u16(out, 1);       // levels
    u32(out, static_cast<std::uint32_t>(entries.size()));
    u16(out, static_cast<unsigned>(page_size - 8 - page.size()));
    u16(out, static_cast<unsigned>(entries.size()));
    u16(out, 0xFFFF);
    u16(out, 0xFFFF);
    out.insert(out.end(), page.begin(), page.end());
    // Pads with the same number of bytes that was written above as free space, making the page
    // exactly page_size long.
    out.resize(out.size() + (page_size - 8 - page.size()), 0);
    return true;
}

// Compressed numbers of the text records.
void compressed_unsigned_short(Bytes& b, unsigned v) {
    // The low bit tells the reader the length: even is one byte, odd is two. 100 becomes 0xC8; 300
    // becomes 601, stored as 59 02. The value must stay below 32768.
    if (v < 128)
        u8(b, v * 2);
    else
        u16(b, v * 2 + 1);
}
// Always the two-byte form, valid from -16384 to 16383, with the low bit clear. 40 becomes (40 +
// 16384) * 2 = 0x8050, stored as 50 80.
void compressed_signed_long(Bytes& b, int v) { u16(b, static_cast<unsigned>((v + 16384) * 2)); }

constexpr std::size_t block_size = 4096;
// Each block starts with a 12-byte header of three 32-bit positions, leaving 4084 bytes for
// records.
constexpr std::size_t block_data = block_size - 12;
// Five 32-bit fields and the type byte, as written near the end of write_help_file; the two must
// change together.
constexpr std::size_t record_header = 21;

// A record of the topic stream before it is placed.
struct Record {
    unsigned char type = 0;
    Bytes data1;
    Bytes data2;
    std::size_t topic = 0;       // index of its topic (the final header: topics.size())
    std::size_t stream = 0;      // where it starts in the block data, headers removed
    std::uint32_t position = 0;  // its topic position
    std::uint32_t offset = 0;    // the character count's topic offset at its start
    unsigned text_length = 0;    // its share of the character count
    std::size_t size() const { return record_header + data1.size() + data2.size(); }
};

// The room below each paragraph, in half points: a line's worth of air
// between paragraphs, which the viewer otherwise sets close together.
constexpr unsigned space_after = 12;

// Builds one paragraph as two parallel lists, strings in data2 and commands in data1, with exactly
// one string before each command. "See [[a|this]] now" gives the strings "", "See ", "this", "
// now", "" and five commands: font, jump, end of jump, and the two closing ones. `font` is the
// index of a descriptor in the font file.
Record text_record(const Paragraph& p, unsigned font,
                   const std::map<std::string, std::int32_t>& hashes, std::size_t topic) {
    Bytes commands;
    std::vector<std::string> strings;
    std::string current;
    auto emit = [&](const Bytes& cmd) {
        strings.push_back(current);
        current.clear();
        commands.insert(commands.end(), cmd.begin(), cmd.end());
    };
    emit({0x80, static_cast<unsigned char>(font), 0});
    for (const Span& s : p) {
        if (s.link.empty()) {
            current += s.text;
            continue;
        }
        Bytes jump{0xE3};
        // at() throws for an unknown name, so a HelpSource that did not come from the parser must
        // also have only links to its own topics.
        u32(jump, static_cast<std::uint32_t>(hashes.at(s.link)));
        emit(jump);
        current += s.text;
        emit({0x89});
    }
    emit({0x82});
    emit({0xFF});
    Record r;
    r.type = 0x20;
    r.topic = topic;
    for (const std::string& s : strings) str(r.data2, s);
    // Counts the strings with their ending zeros, 17 in the example above. The placement loop adds
    // these counts up to get topic offsets.
    r.text_length = static_cast<unsigned>(r.data2.size());
    Bytes rest;
    compressed_unsigned_short(rest, r.text_length);
    u8(rest, 0x00);
    u8(rest, 0x80);
    u16(rest, 0);  // id
    // Left aligned, with room below: one value follows, the space after the
    // paragraph in half points (a compressed signed short).
    u16(rest, 0x0004);
    // One-byte compressed form: 64 is added and the result doubled, so 12 is stored as 152. It
    // holds only -64 to 63; a larger space needs the two-byte form.
    u8(rest, (space_after + 64) * 2);
    rest.insert(rest.end(), commands.begin(), commands.end());
    // The size of everything after it comes first, which is why `rest` is completed separately.
    compressed_signed_long(r.data1, static_cast<int>(rest.size()));
    r.data1.insert(r.data1.end(), rest.begin(), rest.end());
    return r;
}

// Puts the 9-byte header before the content: the size including this header, the size without it,
// and one flag byte.
Bytes internal_file(const Bytes& content) {
    Bytes b;
    u32(b, static_cast<std::uint32_t>(content.size() + 9));
    u32(b, static_cast<std::uint32_t>(content.size()));
    u8(b, 4);
    b.insert(b.end(), content.begin(), content.end());
    return b;
}

// Works character by character on the input, so an "&" it has written is not escaped again.
// Characters outside the four cases pass unchanged.
std::string html_escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

ParseResult parse_help_source(std::string_view text) { return Parser{}.run(text); }

// Reads the name as a number in base 43, modulo 2 to the 32nd, with upper and lower case letters
// equal. "a1" and "A1" both give 17 * 43 + 1 = 732. Different long names can meet after the wrap,
// which the parser checks for.
std::int32_t context_hash(std::string_view name) {
    std::uint32_t hash = 0;
    for (char c : name) {
        unsigned v = 0;
        if (c >= '1' && c <= '9')
            v = static_cast<unsigned>(c - '0');
        else if (c == '0')
            v = 10;
        else if (c == '.')
            v = 12;
        else if (c == '_')
            v = 13;
        else if (c >= 'A' && c <= 'Z')
            v = static_cast<unsigned>(c - 'A' + 17);
        else if (c >= 'a' && c <= 'z')
            v = static_cast<unsigned>(c - 'a' + 17);
        hash = hash * 43 + v;
    }
    return static_cast<std::int32_t>(hash);
}

// Returns an empty vector on failure, with the reason in `why` when that is not null. Links must
// name topics of `source`.
std::vector<unsigned char> write_help_file(const HelpSource& source, std::string* why) {
    std::map<std::string, std::int32_t> hashes;
    for (const Topic& t : source.topics) hashes[t.name] = context_hash(t.name);

    // The records: per topic a header, its title as the first paragraph (the
    // viewer shows text records only), then its paragraphs; last an empty
    // header that ends the last topic.
    std::vector<Record> records;
    for (std::size_t i = 0; i < source.topics.size(); ++i) {
        const Topic& t = source.topics[i];
        Record header;
        header.type = 0x02;
        header.topic = i;
        // Reserves the final size of the header fields now, because placement depends on it. The
        // seven 32-bit values that fill it are known only afterwards and must add up to the same
        // 28 bytes.
        header.data1.resize(28);
        header.data2.assign(t.title.begin(), t.title.end());
        records.push_back(header);
        records.push_back(text_record({{t.title, {}}}, 1, hashes, i));
        for (const Paragraph& p : t.paragraphs) records.push_back(text_record(p, 0, hashes, i));
    }
    Record end;
    end.type = 0x02;
    end.topic = source.topics.size();
    end.data1.resize(28);
    records.push_back(end);

    // Placement: a record that would cross into the next block starts there
    // instead, so that no question of how a crossing record is counted arises.
    std::size_t stream = 0;
    std::size_t block = 0;
    std::uint32_t count = 0;
    for (Record& r : records) {
        // Each link adds six command bytes that the parser's paragraph limit does not count, so a
        // paragraph dense with links can pass the parser and still be stopped here.
        if (r.size() > block_data) {
            if (why) *why = "a paragraph too long for one topic block";
            return {};
        }
        if (stream % block_data + r.size() > block_data)
            stream = (stream / block_data + 1) * block_data;
        // Also catches a record that starts a new block because the previous one was filled
        // exactly, so the character count restarts in either case.
        if (stream / block_data != block) {
            block = stream / block_data;
            count = 0;
        }
        r.stream = stream;
        // Two ways to address the same record: by byte and by character count, each with its own
        // step per block. With the stream at 4000, a record of 200 bytes does not fit in 4084, so
        // it moves to 4084: block 1, position 0x400C, offset 0x8000.
        r.position = static_cast<std::uint32_t>(block * 0x4000 + 12 + stream % block_data);
        r.offset = static_cast<std::uint32_t>(block * 0x8000 + count);
        count += r.text_length;
        stream += r.size();
    }
    const std::size_t blocks = stream / block_data + 1;

    // Topic header fields, now that the positions are known.
    std::vector<std::size_t> header_of;  // the record index of each topic header
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].type == 0x02) header_of.push_back(i);
    // The closing header goes through the same loop: it has no records after it, so its size is 0
    // and its links are `none`, while the last real topic gets it as its next header.
    for (std::size_t h = 0; h < header_of.size(); ++h) {
        const std::size_t i = header_of[h];
        const bool last = h + 1 == header_of.size();
        const std::size_t next_header = last ? records.size() : header_of[h + 1];
        std::uint32_t topic_size = 0;
        // Sums the records between two headers, without the header itself and without gaps left at
        // block ends.
        for (std::size_t j = i + 1; j < next_header; ++j)
            topic_size += static_cast<std::uint32_t>(records[j].size());
        Bytes d;
        u32(d, topic_size);
        u32(d, none);  // browse sequence: none
        u32(d, none);
        u32(d, static_cast<std::uint32_t>(h));
        u32(d, none);  // no non-scrolling region
        u32(d, i + 1 < next_header ? records[i + 1].position : none);
        u32(d, last ? none : records[next_header].position);
        records[i].data1 = d;
    }

    Bytes topic(blocks * block_size, 0);
    for (std::size_t b = 0; b < blocks; ++b) {
        // The three values of a block's header: the last record of earlier blocks, the first
        // record in this block, and the last topic header of earlier blocks. For block 0 the first
        // and third stay `none`.
        std::uint32_t last_earlier = none, first_here = none, running = none;
        for (const Record& r : records) {
            const std::size_t rb = r.stream / block_data;
            if (rb < b) {
                last_earlier = r.position;
                if (r.type == 0x02) running = r.position;
            }
            if (rb == b && first_here == none) first_here = r.position;
        }
        put_u32(topic, b * block_size, last_earlier);
        put_u32(topic, b * block_size + 4, first_here);
        put_u32(topic, b * block_size + 8, running);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        Bytes b;
        u32(b, static_cast<std::uint32_t>(r.size()));
        u32(b, static_cast<std::uint32_t>(r.data2.size()));
        u32(b, i == 0 ? none : records[i - 1].position);
        u32(b, i + 1 == records.size() ? none : records[i + 1].position);
        // Where data2 begins, counted from the start of the record.
        u32(b, static_cast<std::uint32_t>(record_header + r.data1.size()));
        u8(b, r.type);
        b.insert(b.end(), r.data1.begin(), r.data1.end());
        b.insert(b.end(), r.data2.begin(), r.data2.end());
        // Converts the stream place to a byte place by adding back the block headers: stream 4084
        // lands at 4096 + 12 = 4108. Gaps keep the zeros the buffer was created with.
        const std::size_t at = (r.stream / block_data) * block_size + 12 + r.stream % block_data;
        std::copy(b.begin(), b.end(), topic.begin() + static_cast<std::ptrdiff_t>(at));
    }

    std::vector<std::uint32_t> topic_offset;
    // Has one entry per topic in source order, plus one at the end for the closing header. A topic
    // header has no text, so its offset equals that of its title paragraph.
    for (std::size_t i : header_of) topic_offset.push_back(records[i].offset);

    Bytes system;
    u16(system, 0x036C);
    u16(system, 21);  // Windows 3.1
    u16(system, 1);
    u32(system, 0);  // build time
    u16(system, 0);  // uncompressed 4096-byte topic blocks
    u16(system, 1);  // the title, before the window record that copies it
    u16(system, static_cast<unsigned>(source.title.size() + 1));
    str(system, source.title);
    u16(system, 3);  // the contents topic
    u16(system, 4);
    u32(system, topic_offset[0]);
    u16(system, 6);  // the main window, with the title as its caption
    // Byte length of the data that follows: 2 + 10 + 9 + 51 + 18 = 90. It has to be changed along
    // with any of those fields.
    u16(system, 90);
    u16(system, 0x0002 | 0x0004);
    fixed(system, "", 10);
    fixed(system, "main", 9);
    fixed(system, source.title, 51);
    system.resize(system.size() + 18, 0);

    Bytes font;
    u16(font, 1);       // faces
    u16(font, 2);       // descriptors: 0 body, 1 bold title
    u16(font, 8);       // face names
    u16(font, 8 + 20);  // descriptors
    fixed(font, "Arial", 20);
    // The order sets the indexes that text_record is given: 0 for body paragraphs, 1 for titles.
    for (unsigned attributes : {0u, 1u}) {
        u8(font, attributes);
        u8(font, attributes ? 24 : 20);  // half points: 12 and 10 pt
        u8(font, 3);                     // swiss
        u16(font, 0);
        fixed(font, "", 6);
    }

    std::vector<std::pair<std::int32_t, std::uint32_t>> by_hash;
    for (std::size_t i = 0; i < source.topics.size(); ++i)
        by_hash.emplace_back(hashes[source.topics[i].name], topic_offset[i]);
    // Sorted as signed numbers, so hashes with the top bit set come first; the cast to unsigned
    // happens only when they are written.
    std::sort(by_hash.begin(), by_hash.end());
    std::vector<Bytes> context_entries;
    for (auto [hash, offset] : by_hash) {
        Bytes e;
        u32(e, static_cast<std::uint32_t>(hash));
        u32(e, offset);
        context_entries.push_back(e);
    }
    Bytes context;
    if (!one_page_tree(context, 0x0002, 2048, "L4", context_entries, why)) return {};

    Bytes ctxomap;
    std::vector<std::pair<std::int32_t, std::uint32_t>> numbered;
    for (std::size_t i = 0; i < source.topics.size(); ++i)
        if (source.topics[i].number)
            numbered.emplace_back(*source.topics[i].number, topic_offset[i]);
    // Topics with "-" as their number are left out, so this count can be smaller than the number
    // of topics, even 0.
    u16(ctxomap, static_cast<unsigned>(numbered.size()));
    for (auto [number, offset] : numbered) {
        u32(ctxomap, static_cast<std::uint32_t>(number));
        u32(ctxomap, offset);
    }

    std::vector<Bytes> title_entries;
    // No sort is needed: the key is the topic offset, which rises with source order because every
    // topic has at least its title text.
    for (std::size_t i = 0; i < source.topics.size(); ++i) {
        Bytes e;
        u32(e, topic_offset[i]);
        str(e, source.topics[i].title);
        title_entries.push_back(e);
    }
    Bytes titles;
    if (!one_page_tree(titles, 0x0002, 2048, "Lz", title_entries, why)) return {};

    // The internal files in the directory's order (names as raw bytes).
    const std::vector<std::pair<std::string, const Bytes*>> files{
        {"|CONTEXT", &context}, {"|CTXOMAP", &ctxomap}, {"|FONT", &font},
        {"|SYSTEM", &system},   {"|TOPIC", &topic},     {"|TTLBTREE", &titles}};
    // Room for the file header, filled in at the end. It is part of out.size(), so the offsets
    // stored in the directory count from the start of the whole file; the first internal file is
    // at 16.
    Bytes out(16, 0);
    std::vector<Bytes> directory_entries;
    for (const auto& [name, content] : files) {
        Bytes e;
        str(e, name);
        u32(e, static_cast<std::uint32_t>(out.size()));
        directory_entries.push_back(e);
        Bytes f = internal_file(*content);
        out.insert(out.end(), f.begin(), f.end());
    }
    Bytes directory;
    if (!one_page_tree(directory, 0x0402, 1024, "z4", directory_entries, why)) return {};
    const std::size_t directory_at = out.size();
    Bytes d = internal_file(directory);
    out.insert(out.end(), d.begin(), d.end());
    put_u32(out, 0, 0x00035F3F);
    put_u32(out, 4, static_cast<std::uint32_t>(directory_at));
    put_u32(out, 8, none);
    // The total size is right only once the directory has been appended.
    put_u32(out, 12, static_cast<std::uint32_t>(out.size()));
    return out;
}

std::string html_page_name(const HelpSource& source, const Topic& topic) {
    // Compares addresses, not contents: `topic` must be an element of source.topics itself, as a
    // copy of the first topic would not get index.html.
    if (&topic == &source.topics.front()) return "index.html";
    if (topic.number) return std::to_string(*topic.number) + ".html";
    return topic.name + ".html";
}

// The look of every page, inside the page: a page needs nothing from outside.
// Laid out for the reader's own screen width (a phone's browser would
// otherwise shrink a desktop's layout), with lines kept to a readable length
// on a wide screen and long words (file names) broken rather than pushed out.
constexpr char html_head[] =
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<style>\n"
    "body { font-family: sans-serif; line-height: 1.5; max-width: 40em; margin: 0 auto;"
    " padding: 0.5em 1em 1em; overflow-wrap: break-word; }\n"
    "h1 { font-size: 1.5em; line-height: 1.25; }\n"
    "</style>\n";

std::vector<HtmlPage> write_html_pages(const HelpSource& source) {
    // A link names the target's page and the anchor of its topic there (the
    // heading), as a jump in the help file names the topic.
    std::map<std::string, std::string> page_of;
    for (const Topic& t : source.topics) page_of[t.name] = html_page_name(source, t);
    auto href = [&](const Topic& t) { return page_of[t.name] + "#" + t.name; };
    std::map<std::string, const Topic*> topic_of;
    // The pointers refer to the elements of `source`, which stays unchanged while the pages are
    // built.
    for (const Topic& t : source.topics) topic_of[t.name] = &t;
    std::vector<HtmlPage> pages;
    for (const Topic& t : source.topics) {
        std::string s = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"windows-1252\">\n";
        s += html_head;
        // Titles are escaped, but the topic name goes into the id as it is, since the parser
        // allows only letters, digits, "." and "_" in it.
        s += "<title>" + html_escape(t.title) + " - " + html_escape(source.title) +
             "</title>\n</head>\n<body>\n<h1 id=\"" + t.name + "\">" + html_escape(t.title) +
             "</h1>\n";
        for (const Paragraph& p : t.paragraphs) {
            s += "<p>";
            for (const Span& span : p) {
                if (span.link.empty())
                    s += html_escape(span.text);
                else
                    s += "<a href=\"" + href(*topic_of[span.link]) + "\">" +
                         html_escape(span.text) + "</a>";
            }
            s += "</p>\n";
        }
        // Every page but the first ends with a link back to the first topic, labelled with that
        // topic's title.
        if (&t != &source.topics.front())
            s += "<p><a href=\"" + href(source.topics.front()) + "\">" +
                 html_escape(source.topics.front().title) + "</a></p>\n";
        s += "</body>\n</html>\n";
        pages.push_back({page_of[t.name], s});
    }
    return pages;
}

}  // namespace helpc
