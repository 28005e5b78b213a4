// The help compiler: source texts in, help files out, and a reader of our
// own that takes each file apart again the way a viewer does (the directory,
// the system header, the topic chain and its character count, the context
// trees, the titles).
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "menu/help.h"
#include "migrate/help.h"
#include "tools/helpc/helpc.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One of these is made for a topic header record that carries a title; the text records after it
// in the chain add their paragraphs and links here. The offset is the topic's character position,
// not its byte position in the file.
struct ReadTopic {
    std::uint32_t offset = 0;
    std::string title;                                        // the header's title
    std::vector<std::string> paragraphs;                      // text records, as shown
    std::vector<std::pair<std::int32_t, std::string>> links;  // hash and words of each jump
};

// A help file taken apart; `why` says where it could not be read.
struct ReadFile {
    // An empty string means the file was read to the end. The tests check this first, since the
    // other fields may be half filled after a failure.
    std::string why;
    std::vector<std::string> directory;  // internal file names in stored order
    std::string title, caption;
    // Keeps this value when the system file holds no contents record.
    std::uint32_t contents = 0xFFFFFFFF;
    std::vector<ReadTopic> topics;
    std::map<std::int32_t, std::uint32_t> context;  // hash -> topic offset
    // Kept in stored order as pairs of context number and topic offset, so topic_of_number takes
    // the first entry that matches.
    std::vector<std::pair<std::int32_t, std::uint32_t>> ctxomap;
    std::map<std::uint32_t, std::string> titles;

    // The topic a topic offset selects: the last one not after it.
    const ReadTopic* topic_at(std::uint32_t offset) const {
        // Relies on the topics standing in ascending offset order, as the chain gives them. With
        // topics at 0 and 300, offset 299 selects the first and 300 the second. An offset before
        // the first topic gives null. The pointer goes into this object's own vector, so it is
        // good while the ReadFile lives and its topics are unchanged.
        const ReadTopic* found = nullptr;
        for (const ReadTopic& t : topics)
            if (t.offset <= offset) found = &t;
        return found;
    }
    // Null when the number is not in the map, which the tests use to tell a missing number from
    // one that lands in the wrong topic.
    const ReadTopic* topic_of_number(std::int32_t n) const {
        for (auto [number, offset] : ctxomap)
            if (number == n) return topic_at(offset);
        return nullptr;
    }
};

// Works from the outside in: the file header leads to the directory, the directory to the internal
// files, and those are parsed one after another into a ReadFile. The helpers return false on
// failure and may leave the reason empty. The byte vector is held by reference and must outlive
// the Reader; the ReadFile holds copies and does not depend on either.
class Reader {
public:
    explicit Reader(const Bytes& b) : b_(b) {}

    ReadFile read() {
        ReadFile f;
        // Plain bounds failures return false without a reason, so a general one is filled in here
        // and a failed read can't look like a good one.
        if (!read_all(f) && f.why.empty()) f.why = "past the end";
        return f;
    }

private:
    // The order matters: the subtraction can't wrap once the position is known to be within the
    // file, while adding the two numbers could.
    bool in(std::size_t at, std::size_t n) const { return at <= b_.size() && n <= b_.size() - at; }
    // Little-endian, with no bounds check: the caller makes sure four bytes are there. The top
    // byte is cast before its shift because it would otherwise be shifted as a signed int and
    // could reach the sign bit.
    std::uint32_t u32(const Bytes& b, std::size_t at) const {
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
               static_cast<std::uint32_t>(b[at + 3]) << 24;
    }
    unsigned u16(const Bytes& b, std::size_t at) const { return b[at] | b[at + 1] << 8; }
    // Reads a zero-terminated string and moves the position past the zero. If the data ends before
    // a zero is found the result is false, so a cut-off string is not taken for a whole one.
    bool string_at(const Bytes& b, std::size_t& at, std::string& s) const {
        s.clear();
        while (at < b.size() && b[at]) s += static_cast<char>(b[at++]);
        if (at >= b.size()) return false;
        ++at;
        return true;
    }

    // An internal file starts with a nine-byte header: the reserved size, the used size and one
    // more byte that is skipped here. The reserved size counts the header too, so 100 used bytes
    // need at least 109 reserved. The content handed back is the used part alone.
    bool internal_file(std::uint32_t at, Bytes& content, std::string& why) const {
        if (!in(at, 9)) return false;
        const std::uint32_t reserved = u32(b_, at), used = u32(b_, at + 4);
        if (reserved < used + 9 || !in(at, reserved)) {
            why = "an internal file runs past the end";
            return false;
        }
        content.assign(b_.begin() + at + 9, b_.begin() + at + 9 + used);
        return true;
    }

    // The leaf entries of a one-level tree, as the bytes after its headers.
    bool leaf(const Bytes& t, const char* structure, unsigned page_size, Bytes& page, int& count,
              std::string& why) const {
        // The 38-byte tree header is followed by the pages. Requiring root page 0 and one level
        // means the first page is itself the leaf, so no index pages have to be walked.
        if (t.size() < 38 + page_size || u16(t, 0) != 0x293B || u16(t, 4) != page_size ||
            std::string(reinterpret_cast<const char*>(&t[6])) != structure || u16(t, 26) != 0 ||
            u16(t, 32) != 1) {
            why = std::string("a bad ") + structure + " tree header";
            return false;
        }
        count = static_cast<std::int16_t>(u16(t, 38 + 2));
        // The leaf page has eight bytes of its own header, with the entry count at byte 2. A
        // 1024-byte page thus leaves 1016 bytes of entries, and positions in the result start at
        // the first entry.
        page.assign(t.begin() + 38 + 8, t.begin() + 38 + page_size);
        return true;
    }

    bool read_all(ReadFile& f) {
        // The comma expression stores the reason and then yields false, a form used throughout the
        // reader to fail in one statement.
        if (!in(0, 16) || u32(b_, 0) != 0x00035F3F) return (f.why = "no help file magic"), false;
        if (u32(b_, 12) != b_.size())
            return (f.why = "the size field is not the file's size"), false;
        Bytes dir;
        if (!internal_file(u32(b_, 4), dir, f.why)) return false;
        Bytes page;
        int count = 0;
        // The directory's entries are a zero-terminated name followed by a four-byte file offset,
        // which the loop below reads in that order.
        if (!leaf(dir, "z4", 1024, page, count, f.why)) return false;
        std::map<std::string, Bytes> files;
        std::size_t at = 0;
        for (int i = 0; i < count; ++i) {
            std::string name;
            if (!string_at(page, at, name) || at + 4 > page.size()) return false;
            // A viewer searches the tree by key, so order matters as much as content. Comparing
            // with >= also refuses a name that appears twice.
            if (!f.directory.empty() && f.directory.back() >= name)
                return (f.why = "the directory is not sorted"), false;
            f.directory.push_back(name);
            if (!internal_file(u32(page, at), files[name], f.why)) return false;
            at += 4;
        }
        // A name missing from the directory yields an empty byte vector here, and the parser for
        // that file then refuses it by its size checks. The order also decides which failure is
        // reported first.
        return system(files["|SYSTEM"], f) && topic(files["|TOPIC"], f) && trees(files, f);
    }

    bool system(const Bytes& s, ReadFile& f) {
        if (s.size() < 12 || u16(s, 0) != 0x036C || u16(s, 2) != 21 || u16(s, 4) != 1 ||
            u16(s, 10) != 0)
            return (f.why = "a bad system header"), false;
        // After the 12-byte header come records of type, length and data. Types not handled below
        // are stepped over by their length, so additional records do no harm.
        for (std::size_t at = 12; at + 4 <= s.size();) {
            const unsigned type = u16(s, at), n = u16(s, at + 2);
            if (at + 4 + n > s.size()) return false;
            const Bytes data(s.begin() + at + 4, s.begin() + at + 4 + n);
            if (type == 1) {
                std::size_t p = 0;
                string_at(data, p, f.title);
            }
            if (type == 3 && n == 4) f.contents = u32(data, 0);
            // The caption is a fixed 51-byte field at byte 21 of the window record, and the flag
            // bit tells that it is set. Going through c_str() cuts the string at its first zero;
            // otherwise the padding would become part of it and the comparison with the title
            // would fail. A title of 50 characters still leaves room for that zero.
            if (type == 6 && n == 90 && (u16(data, 0) & 4))
                f.caption = std::string(reinterpret_cast<const char*>(&data[21]), 51).c_str();
            at += 4 + n;
        }
        return true;
    }

    // The lowest bit of the first byte tells the width, and the value is what remains after
    // shifting it out. In the short form, 5 is the single byte 0x0A, while 200 takes two bytes,
    // 0x91 0x01: 0x0191 shifted right by one is 200. The long form uses two or four bytes in the
    // same way. The position moves only on success.
    static bool compressed(const Bytes& d, std::size_t& at, bool long_kind, std::uint32_t& v) {
        if (at >= d.size()) return false;
        const bool wide = d[at] & 1;
        const std::size_t n = long_kind ? (wide ? 4 : 2) : (wide ? 2 : 1);
        if (at + n > d.size()) return false;
        v = 0;
        for (std::size_t i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(d[at + i]) << (8 * i);
        v >>= 1;
        at += n;
        return true;
    }

    // Follows the record chain from its first record to the end mark, gathering topics and
    // paragraphs. Topic offsets are recomputed here from the text lengths rather than taken from
    // the file, so the offsets stored in the trees can be tested against an independent count.
    bool topic(const Bytes& t, ReadFile& f) {
        if (t.size() % 4096) return (f.why = "the topic file is not whole blocks"), false;
        Bytes stream;  // the block data, headers removed
        // Drops the 12-byte header of each 4096-byte block and joins the remaining 4084 bytes, so
        // that a record running over a block boundary can be read as one piece.
        for (std::size_t b = 0; b < t.size(); b += 4096)
            stream.insert(stream.end(), t.begin() + b + 12, t.begin() + b + 4096);
        std::uint32_t block = 0, count = 0, previous = 0xFFFFFFFF;
        for (std::uint32_t pos = 12; pos != 0xFFFFFFFF;) {
            // A record position holds the block number in units of 0x4000 and the byte within the
            // block, block header included. Position 12 is stream byte 0, and 0x400C, the first
            // record place of block 1, is 4084 + 12 - 12 = 4084.
            const std::size_t at = (pos / 0x4000) * 4084 + (pos % 0x4000) - 12;
            if (pos % 0x4000 < 12 || at + 21 > stream.size())
                return (f.why = "a record outside the topic file"), false;
            const std::uint32_t size = u32(stream, at), len2 = u32(stream, at + 4),
                                d1end = u32(stream, at + 16);
            // Besides checking the back link, this keeps the loop finite: a chain that returned to
            // an earlier record would need that record to have two different predecessors.
            if (u32(stream, at + 8) != previous) return (f.why = "a broken previous link"), false;
            // The record is a 21-byte header, the formatting part up to d1end, and then the text
            // part. With d1end 71 and a size of 121, the stored text length must be 50, which
            // means that the text is not compressed.
            if (size < d1end || d1end < 21 || at + size > stream.size() || size - d1end != len2)
                return (f.why = "bad record sizes"), false;
            const Bytes d1(stream.begin() + at + 21, stream.begin() + at + d1end);
            const Bytes d2(stream.begin() + at + d1end, stream.begin() + at + size);
            // Character counts start again in each block, and a record counts for the block it
            // starts in, even if it runs on into the next. After 300 characters in block 2, a
            // topic header gets the offset 2 * 0x8000 + 300 = 65836.
            if (pos / 0x4000 != block) {
                block = pos / 0x4000;
                count = 0;
            }
            const unsigned char type = stream[at + 20];
            if (type == 0x02) {
                if (d1.size() != 28) return (f.why = "a bad topic header"), false;
                // A header without a title adds no topic. A titled one takes the count as it
                // stands, before any of its own text is added.
                if (!d2.empty())
                    f.topics.push_back(
                        {block * 0x8000 + count, std::string(d2.begin(), d2.end()), {}, {}});
            } else if (type == 0x20) {
                if (f.topics.empty()) return (f.why = "text before the first topic"), false;
                std::uint32_t text_length = 0;
                if (!text(d1, d2, f.topics.back(), text_length))
                    return (f.why = "a bad text record"), false;
                count += text_length;
            } else {
                return (f.why = "an unknown record type"), false;
            }
            previous = pos;
            pos = u32(stream, at + 12);
        }
        return true;
    }

    // Checks one text record and turns it into a paragraph as a reader would see it, noting its
    // links. The formatting part holds two packed numbers, the paragraph settings and then
    // commands; the text part holds the strings shown between those commands.
    bool text(const Bytes& d1, const Bytes& d2, ReadTopic& t, std::uint32_t& text_length) {
        std::size_t at = 0;
        std::uint32_t ignored = 0;
        if (!compressed(d1, at, true, ignored) || !compressed(d1, at, false, text_length))
            return false;
        // Only "space after" may be set, and its value is a compressed
        // signed short of the short form.
        if (text_length != d2.size() || at + 7 > d1.size() || u16(d1, at + 4) != 0x0004 ||
            (d1[at + 6] & 1))
            return false;
        at += 7;
        std::vector<std::string> strings;
        for (std::size_t p = 0; p < d2.size();) {
            std::string s;
            if (!string_at(d2, p, s)) return false;
            strings.push_back(s);
        }
        std::string shown;
        std::size_t next = 0;
        std::int32_t open_link = 0;
        bool in_link = false;
        std::string link_words;
        // One string is shown before each command, so strings and commands must run out together.
        // The strings "See ", "the first topic" and "" with the commands 0xE3, 0x89 and 0xFF read
        // as "See the first topic" with one link on the last three words.
        for (;;) {
            if (next >= strings.size() || at >= d1.size()) return false;
            shown += strings[next];
            if (in_link) link_words += strings[next];
            ++next;
            const unsigned char cmd = d1[at++];
            if (cmd == 0xFF) break;
            if (cmd == 0x80) {
                if (at + 2 > d1.size() || u16(d1, at) > 1) return false;  // two fonts
                at += 2;
            } else if (cmd == 0xE3) {
                // A jump opens with the target's four-byte context hash and stays open until 0x89.
                // A second one inside it is refused, as there is a single open link to remember.
                if (at + 4 > d1.size() || in_link) return false;
                open_link = static_cast<std::int32_t>(u32(d1, at));
                at += 4;
                in_link = true;
                link_words.clear();
            } else if (cmd == 0x89) {
                if (!in_link) return false;
                t.links.emplace_back(open_link, link_words);
                in_link = false;
            } else if (cmd != 0x82) {
                return false;
            }
        }
        // Left-over strings would be text that is never shown, and an open link would be one whose
        // end is lost, so both make the record bad.
        if (next != strings.size() || in_link) return false;
        t.paragraphs.push_back(shown);
        return true;
    }

    bool trees(std::map<std::string, Bytes>& files, ReadFile& f) {
        Bytes page;
        int count = 0;
        if (!leaf(files["|CONTEXT"], "L4", 2048, page, count, f.why)) return false;
        // Wider than the hashes, so that the first one passes whatever its value. The order is
        // that of signed numbers: -1940090225 stands before 17. Equal hashes are refused too,
        // since a link could not tell two such topics apart.
        std::int64_t last = INT64_MIN;
        for (int i = 0; i < count; ++i) {
            const auto hash = static_cast<std::int32_t>(u32(page, i * 8));
            if (hash <= last) return (f.why = "the context tree is not sorted"), false;
            last = hash;
            f.context[hash] = u32(page, i * 8 + 4);
        }
        const Bytes& map = files["|CTXOMAP"];
        // The map is a two-byte count and eight bytes per entry, with nothing after them: three
        // entries make exactly 26 bytes.
        if (map.size() < 2 || map.size() != 2 + 8 * u16(map, 0))
            return (f.why = "a bad context map"), false;
        for (unsigned i = 0; i < u16(map, 0); ++i)
            f.ctxomap.emplace_back(static_cast<std::int32_t>(u32(map, 2 + 8 * i)),
                                   u32(map, 6 + 8 * i));
        if (!leaf(files["|TTLBTREE"], "Lz", 2048, page, count, f.why)) return false;
        std::size_t at = 0;
        for (int i = 0; i < count; ++i) {
            // The entries here have the offset first and the zero-terminated title after it, so
            // they vary in length and must be walked in order.
            const std::uint32_t offset = u32(page, at);
            at += 4;
            if (!string_at(page, at, f.titles[offset])) return false;
        }
        return true;
    }

    const Bytes& b_;
};

// Runs a source text through parser, writer and reader. A failure in any of the three ends up in
// the reason field, so a test needs one check before it looks at the rest.
ReadFile compile_and_read(const std::string& text) {
    ReadFile refused;
    const helpc::ParseResult parsed = helpc::parse_help_source(text);
    if (!parsed.source) {
        refused.why =
            "refused at line " + std::to_string(parsed.error.line) + ": " + parsed.error.message;
        return refused;
    }
    std::string why;
    const Bytes bytes = helpc::write_help_file(*parsed.source, &why);
    if (bytes.empty()) {
        refused.why = "not written: " + why;
        return refused;
    }
    return Reader(bytes).read();
}

// The number is worked into each word, so a paragraph that is lost, repeated or put under the
// wrong topic shows up in the comparison. The empty line at the end closes the paragraph in the
// source text.
std::string long_paragraph(int n) {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "word" + std::to_string(n) + " ";
    return s + "end" + std::to_string(n) + "\n\n";
}

struct Expected {
    std::string name;
    int number;  // -1: none
    std::string title;
    std::vector<std::string> paragraphs;  // after the title paragraph
};

struct SourceCase {
    const char* what;
    std::string source;
    std::string title;
    std::vector<Expected> topics;
};

// LinksJumpToTheirTopics picks the links case by its index 2, so new cases belong after it.
std::vector<SourceCase> source_cases() {
    std::vector<SourceCase> cases{
        {"one topic",
         "help One\ntopic only 5 Only topic\nHello.\n",
         "One",
         {{"only", 5, "Only topic", {"Hello."}}}},
        {"lines join, comments and CR LF",
         "# leading comment\r\nhelp Two topics\r\n\r\ntopic a.b_1 -  The contents \r\n  first "
         "line\r\n"
         "second\tline\r\n# not text\r\n\r\nnext paragraph\r\ntopic Z 41000 Zed\r\n",
         "Two topics",
         {{"a.b_1", -1, "The contents", {"first line second\tline", "next paragraph"}},
          {"Z", 41000, "Zed", {}}}},
        {"links",
         "help Links\ntopic contents - Contents\nSee [[first|the first topic]] and [[second|the "
         "second]].\n"
         "topic first 41001 First\nBack to [[contents|Contents]].\ntopic second 41002 "
         "Second\nNothing.\n",
         "Links",
         {{"contents", -1, "Contents", {"See the first topic and the second."}},
          {"first", 41001, "First", {"Back to Contents."}},
          {"second", 41002, "Second", {"Nothing."}}}},
    };
    // Enough text for several topic blocks: records start in later blocks.
    SourceCase big{"several blocks", "help Big\n", "Big", {}};
    // The thirty paragraphs come to 5 * 364 + 25 * 425 = 12445 characters, more than the 12252
    // that three blocks of 4084 bytes can hold.
    for (int t = 0; t < 6; ++t) {
        Expected e{"t" + std::to_string(t), 100 + t, "Topic " + std::to_string(t), {}};
        big.source += "topic " + e.name + " " + std::to_string(e.number) + " " + e.title + "\n";
        for (int p = 0; p < 5; ++p) {
            std::string para = long_paragraph(t * 10 + p);
            big.source += para;
            // Takes off the two newlines that end the paragraph in the source, as they are not
            // part of the shown text.
            e.paragraphs.push_back(para.substr(0, para.size() - 2));
        }
        big.topics.push_back(e);
    }
    cases.push_back(big);
    return cases;
}

TEST(HelpCompiler, FilesReadBackTopicByTopic) {
    for (const SourceCase& c : source_cases()) {
        SCOPED_TRACE(c.what);
        const ReadFile f = compile_and_read(c.source);
        ASSERT_EQ(f.why, "");
        EXPECT_EQ(f.directory, (std::vector<std::string>{"|CONTEXT", "|CTXOMAP", "|FONT", "|SYSTEM",
                                                         "|TOPIC", "|TTLBTREE"}));
        EXPECT_EQ(f.title, c.title);
        EXPECT_EQ(f.caption, c.title);
        // Must stop the test on a mismatch, because the loop below indexes both lists with the
        // same number.
        ASSERT_EQ(f.topics.size(), c.topics.size());
        std::vector<std::uint32_t> offsets;
        for (std::size_t i = 0; i < c.topics.size(); ++i) {
            const Expected& e = c.topics[i];
            SCOPED_TRACE(e.name);
            const ReadTopic& t = f.topics[i];
            offsets.push_back(t.offset);
            EXPECT_EQ(t.title, e.title);
            // The compiler shows the title as the topic's first paragraph, so even a topic without
            // text, such as Z, has one.
            std::vector<std::string> shown{e.title};
            shown.insert(shown.end(), e.paragraphs.begin(), e.paragraphs.end());
            EXPECT_EQ(t.paragraphs, shown);
            // Each way to the topic arrives at it: its name, its number, its title entry.
            const auto by_name = f.context.find(helpc::context_hash(e.name));
            ASSERT_NE(by_name, f.context.end());
            EXPECT_EQ(f.topic_at(by_name->second), &t);
            if (e.number >= 0) {
                EXPECT_EQ(f.topic_of_number(e.number), &t);
            }
            EXPECT_EQ(f.titles.at(t.offset), e.title);
            for (const auto& [hash, words] : t.links) {
                ASSERT_TRUE(f.context.count(hash)) << words;
                EXPECT_NE(f.topic_at(f.context.at(hash)), nullptr);
            }
        }
        EXPECT_EQ(f.contents, offsets.front());
        // With each name found above, equal sizes mean that the tree has no entries beyond the
        // topics' own.
        EXPECT_EQ(f.context.size(), c.topics.size());
        // topic_at depends on this: two topics at the same offset could not be told apart.
        for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_LT(offsets[i - 1], offsets[i]);
    }
}

TEST(HelpCompiler, LinksJumpToTheirTopics) {
    const ReadFile f = compile_and_read(source_cases()[2].source);
    ASSERT_EQ(f.why, "");
    ASSERT_EQ(f.topics[0].links.size(), 2u);
    EXPECT_EQ(f.topics[0].links[0].second, "the first topic");
    EXPECT_EQ(f.topic_at(f.context.at(f.topics[0].links[0].first)), &f.topics[1]);
    EXPECT_EQ(f.topic_at(f.context.at(f.topics[0].links[1].first)), &f.topics[2]);
    EXPECT_EQ(f.topic_at(f.context.at(f.topics[1].links[0].first)), &f.topics[0]);
}

// The expected values fit a hash that multiplies by 43 and adds a value per character: 10 for "0",
// 12 for ".", 13 for "_", and 17 to 42 for the letters. Eight times "z" then gives 43 to the 8th
// power less 1, 11688200277600, whose low 32 bits are 1594265184. These values are part of the
// file format, as a viewer computes the same hash.
TEST(HelpCompiler, ContextHashIgnoresCaseAndWraps) {
    EXPECT_EQ(helpc::context_hash("a"), 17);
    EXPECT_EQ(helpc::context_hash("A"), 17);
    EXPECT_EQ(helpc::context_hash("0"), 10);
    EXPECT_EQ(helpc::context_hash("_."), 13 * 43 + 12);
    // 32-bit wrap, read as signed.
    EXPECT_EQ(helpc::context_hash("zzzzzzzz"), 1594265184);
    EXPECT_EQ(helpc::context_hash("icon_properties"), -1940090225);
    EXPECT_EQ(helpc::context_hash("ICON_properties"), -1940090225);
}

TEST(HelpCompiler, MalformedSourcesAreRefusedAtTheirLine) {
    struct Case {
        const char* source;
        int line;
        const char* says;
    } cases[] = {
        {"", 1, "no \"help\" line"},
        {"help T\n", 1, "no topic"},
        {"topic a 1 A\n", 1, "before the \"help\" line"},
        {"text\n", 1, "before the \"help\" line"},
        {"help T\nwords\n", 2, "before the first \"topic\""},
        {"help T\nhelp U\n", 2, "a second \"help\""},
        {"help\n", 1, "no title"},
        {"help 123456789012345678901234567890123456789012345678901\n", 1, "longer than 50"},
        {"help T\ntopic a 1\n", 2, "topic NAME NUMBER TITLE"},
        {"help T\ntopic a-b 1 A\n", 2, "only letters"},
        {"help T\ntopic a 12x A\n", 2, "digits or"},
        {"help T\ntopic a 99999999999 A\n", 2, "context number"},
        {"help T\ntopic a 1 A\ntopic b 1 B\n", 3, "number 1"},
        {"help T\ntopic a 1 A\n\ntopic A 2 B\n", 4, "a second topic named"},
        {"help T\ntopic a 1 A\nsee [[b|B]\n", 3, "without \"]]\""},
        {"help T\ntopic a 1 A\nsee [[b]]\n", 3, "[[NAME|words]]"},
        {"help T\ntopic a 1 A\nsee [[|B]]\n", 3, "[[NAME|words]]"},
        {"help T\ntopic a 1 A\n\nok\nsee [[nowhere|B]]\n", 5, "unknown topic \"nowhere\""},
        {"help T\ntopic a 1 A\nbad\x01here\n", 3, "control character"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const helpc::ParseResult r = helpc::parse_help_source(c.source);
        ASSERT_FALSE(r.source);
        EXPECT_EQ(r.error.line, c.line);
        EXPECT_NE(r.error.message.find(c.says), std::string::npos) << r.error.message;
    }
    std::string huge = "help T\ntopic a 1 A\n\n" + std::string(3100, 'x') + "\n";
    const helpc::ParseResult r = helpc::parse_help_source(huge);
    ASSERT_FALSE(r.source);
    EXPECT_EQ(r.error.line, 4);
}

TEST(HelpCompiler, HtmlPagesOnePerTopicLinkedByFileNameAndAnchor) {
    const helpc::ParseResult parsed = helpc::parse_help_source(
        "help Links\ntopic contents - Contents\nSee [[first|a <b> & c]].\ntopic first 41001 "
        "First\nx\n"
        "topic loose - Loose\ny\n");
    ASSERT_TRUE(parsed.source);
    const std::vector<helpc::HtmlPage> pages = helpc::write_html_pages(*parsed.source);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].file_name, "index.html");
    EXPECT_EQ(pages[1].file_name, "41001.html");
    EXPECT_EQ(pages[2].file_name, "loose.html");
    // A link names the page and the topic's anchor there, its heading.
    EXPECT_NE(pages[0].text.find("<a href=\"41001.html#first\">a &lt;b&gt; &amp; c</a>"),
              std::string::npos);
    EXPECT_NE(pages[1].text.find("<h1 id=\"first\">First</h1>"), std::string::npos);
    // This topic's own text is just "x", so the link back to the contents comes from the page
    // writer.
    EXPECT_NE(pages[1].text.find("<a href=\"index.html#contents\">Contents</a>"),
              std::string::npos);
    EXPECT_NE(pages[2].text.find("<title>Loose - Links</title>"), std::string::npos);
}

// The programs' own help texts: every context number a program asks for
// reaches a topic of its own, and the contents topic reaches them all.
TEST(HelpTexts, EveryContextNumberOfTheProgramsHasItsTopic) {
    struct Case {
        const char* file;
        std::string title;
        std::vector<unsigned> numbers;
    } cases[] = {
        {"vimbrel.help",
         "Vimbrel Help",
         {vimbrel::help::welcome, vimbrel::help::setup, vimbrel::help::add_to_which_menu,
          vimbrel::help::menu_configuration, vimbrel::help::preferences,
          vimbrel::help::icon_properties, vimbrel::help::menu_window}},
        {"vlmigrat.help",
         "Vimbrel Migrate Utility Help",
         {vimbrel::migrate_help::main_dialog, vimbrel::migrate_help::group_icons,
          vimbrel::migrate_help::new_menu, vimbrel::migrate_help::desktop_icons}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Opened as binary so that the parser gets the bytes and line ends as they are stored.
        std::ifstream in(std::string(VIMBREL_HELP_DIR) + "/" + c.file, std::ios::binary);
        ASSERT_TRUE(in);
        const ReadFile f = compile_and_read({std::istreambuf_iterator<char>(in), {}});
        ASSERT_EQ(f.why, "");
        EXPECT_EQ(f.title, c.title);
        std::set<const ReadTopic*> reached;
        for (unsigned n : c.numbers) {
            const ReadTopic* t = f.topic_of_number(static_cast<std::int32_t>(n));
            ASSERT_NE(t, nullptr) << n;
            // A number must not land in the contents topic, and the next check asks for text
            // beyond the title paragraph.
            EXPECT_NE(t, &f.topics.front()) << n;
            EXPECT_GE(t->paragraphs.size(), 2u) << n;
            reached.insert(t);
        }
        // The set drops repeats, so equal sizes mean that no two numbers share a topic.
        EXPECT_EQ(reached.size(), c.numbers.size());
        std::set<const ReadTopic*> linked;
        for (const auto& [hash, words] : f.topics.front().links)
            linked.insert(f.topic_at(f.context.at(hash)));
        for (const ReadTopic* t : reached) EXPECT_TRUE(linked.count(t)) << t->title;
    }
}

}  // namespace
