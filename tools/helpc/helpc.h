// The help compiler: a plain source text of topics in, a Windows 3.1 help
// file (and the same topics as HTML pages) out. Portable: the build runs it
// on the build machine.
//
// The source text, line by line:
//
//   # a comment (only at the start of a line)
//   help Title of the help file
//   topic NAME NUMBER Title of the topic
//   text of a paragraph, over as many lines as it needs,
//   with links written [[NAME|the words shown]]
//
//   another paragraph (paragraphs are parted by empty lines)
//
// "help" comes first, once. Each "topic" line starts a topic: NAME is its
// context string (letters, digits, "." and "_"), NUMBER the context number
// a program asks for, or "-" for a topic reached only by links. The first
// topic is the contents topic. A link names a topic of the same file. Text
// is taken as Windows-1252; tabs count as blanks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace helpc {

// A piece of a paragraph: plain words, or words that jump to a topic.
struct Span {
    std::string text;
    std::string link;  // the target topic's name; empty for plain text
};

using Paragraph = std::vector<Span>;

struct Topic {
    std::string name;
    std::optional<std::int32_t> number;
    std::string title;
    std::vector<Paragraph> paragraphs;
};

struct HelpSource {
    std::string title;
    std::vector<Topic> topics;  // the first is the contents topic
};

// A source text refused: the line (from 1) and what is wrong there.
struct SourceError {
    int line = 0;
    std::string message;
};

// Either the topics or the first error.
struct ParseResult {
    std::optional<HelpSource> source;
    SourceError error;
};

ParseResult parse_help_source(std::string_view text);

// The context-string hash that links and the context tree use.
std::int32_t context_hash(std::string_view name);

// The Windows 3.1 help file of `source`, byte by byte. Empty when the topics
// do not fit the file's one-page trees (`why` says so).
std::vector<unsigned char> write_help_file(const HelpSource& source, std::string* why);

// The same topics as HTML pages: a file name (index.html for the contents
// topic, NUMBER.html for a numbered topic, NAME.html otherwise) and its text.
struct HtmlPage {
    std::string file_name;
    std::string text;
};
std::vector<HtmlPage> write_html_pages(const HelpSource& source);
std::string html_page_name(const HelpSource& source, const Topic& topic);

}  // namespace helpc
