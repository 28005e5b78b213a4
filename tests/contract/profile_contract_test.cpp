// The profile contract. The expected answers are the platform's, measured
// under Wine; where our own reader answers otherwise, it is the one at fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/section_view.h"
#include "tests/contract/profile_contract.h"

namespace vimbrel::contract {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// A table of small scripts runs against each implementation of the profile, and the answers are
// compared as text. A case gives the bytes of a starting file and a list of steps; the first test
// writes that file, opens it and performs the steps in order, so a later step sees what an earlier
// one changed. The second test takes the same starting files, gathers the names found in them and
// checks that a section read in one go answers as single key reads do. Parameters are pairs of an
// implementation and an index into the table, so a new row is run everywhere without further
// registration. The steps are built by short helper functions, which keep the table readable and
// fix the form of the expected text.
enum class Kind {
    Text,
    Int,
    ViewText,
    ViewInt,
    Write,
    DeleteKey,
    DeleteSection,
    Keys,
    Section,
    Exists,
    Bytes
};

// Which fields count depends on the kind; the helpers below fill the rest with empty text or zero.
// Since every answer is rendered into one string, a single comparison serves reads, writes and
// checks of the file itself.
struct Op {
    Kind kind;
    std::string section, key, arg;  // arg: the default of a read, the value of a write
    std::size_t limit = 0;
    int int_default = 0;
    std::string want;  // the answer, rendered as text
};

// The limit is the greatest number of characters wanted back, without a terminator: "abcdefghij"
// at limit 4 gives "abcd". A quoted value has an odd spot: with "abcdef" in quotes, limit 5 gives
// "abcde", limit 6 still "abcde", and 7 the whole.
Op text(std::string s, std::string k, std::string def, std::size_t limit, std::string want) {
    return {Kind::Text, std::move(s), std::move(k), std::move(def), limit, 0, std::move(want)};
}
// The marker default tells an absent key from one that is present but empty, which must answer
// with empty text.
Op text(std::string s, std::string k, std::string want) {
    return text(std::move(s), std::move(k), "<default>", 254, std::move(want));
}
// The expected numbers follow 32-bit wrapping: 99999999999 leaves 1215752191 after taking away 23
// times 4294967296. A leading zero does not mean octal, so 010 is 10, and prefixes count in lower
// case alone: 0x1F is 31 but 0X10 is 0. An empty value gives the default, while text without a
// leading number gives 0.
Op integer(std::string s, std::string k, int def, int want) {
    return {Kind::Int, std::move(s), std::move(k), "", 0, def, std::to_string(want)};
}
// The same reads answered by a view of the section read in one go.
Op view_text(std::string s, std::string k, std::string want) {
    return {Kind::ViewText, std::move(s), std::move(k), "<default>", 254, 0, std::move(want)};
}
// Put beside integer() with the same names and the same expected number, this shows that the view
// and the key read agree, as in the case of a line without '=' that hides a later key.
Op view_integer(std::string s, std::string k, int def, int want) {
    return {Kind::ViewInt, std::move(s), std::move(k), "", 0, def, std::to_string(want)};
}
// Changes answer "done" when the file holds the change, "refused" when the
// names or the value cannot be stored.
Op write(std::string s, std::string k, std::string v) {
    return {Kind::Write, std::move(s), std::move(k), std::move(v), 0, 0, "done"};
}
// A refused change must leave the file as it was, so the table follows it with reads. Refused are
// names that would not read back as themselves, such as a key "x=y" or one with a line break, and
// texts that are too long: a value of 32766 characters is stored after a short key, one of 32767
// is not. A line break in a value is no reason to refuse; "a\r\nc=d" is stored as "a".
Op refused_write(std::string s, std::string k, std::string v) {
    return {Kind::Write, std::move(s), std::move(k), std::move(v), 0, 0, "refused"};
}
// Deleting what is not there also answers "done", since the file then already is as asked. On a
// missing file it must not create one either.
Op delete_key(std::string s, std::string k) {
    return {Kind::DeleteKey, std::move(s), std::move(k), "", 0, 0, "done"};
}
// Of two sections with the same name just the first goes, so the second one's keys come into view
// afterwards.
Op delete_section(std::string s) {
    return {Kind::DeleteSection, std::move(s), "", "", 0, 0, "done"};
}
// Keys joined by '|'; a section as key=value pairs joined by '|', the values
// as stored (quotes kept).
Op keys(std::string s, std::string want) {
    return {Kind::Keys, std::move(s), "", "", 0, 0, std::move(want)};
}
// Comment lines are left out, and a line without '=' appears as its name alone. keys() leaves such
// lines out altogether. A section that does not exist gives empty text in both, the same as one
// without entries.
Op section(std::string s, std::string want) {
    return {Kind::Section, std::move(s), "", "", 0, 0, std::move(want)};
}
Op exists(bool yes) { return {Kind::Exists, "", "", "", 0, 0, yes ? "yes" : "no"}; }
// The whole file is expected byte for byte, line ends included, so this is used where the layout
// of the result matters and not just what reads make of it.
Op bytes(std::string want) { return {Kind::Bytes, "", "", "", 0, 0, std::move(want)}; }

// The name becomes part of a test's name and must therefore consist of letters, digits and
// underscores, and be unique in the table.
struct Case {
    const char* name;
    // No file and an empty file are different starts: without one, the first write has to create
    // it.
    std::optional<std::string> file;  // none: no file at the start
    std::vector<Op> ops;
    // Whether every key of every section is also read through a view: not
    // for a file of thousands of sections, each read of which parses it all.
    bool views = true;
};

const std::string D = "<default>";

std::string repeat(std::size_t n, char c) { return std::string(n, c); }

// many_keys() below renders the expected answer for this file, so the two must change together.
// For n = 2 the file holds key0=value0 and key1=value1, and the answers are "key0|key1" or
// "key0=value0|key1=value1".
std::string many_keys_file(int n) {
    std::string s = "[S]\r\n";
    for (int i = 0; i < n; ++i)
        s += "key" + std::to_string(i) + "=value" + std::to_string(i) + "\r\n";
    return s;
}
std::string many_keys(int n, bool values) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += "|";
        s += "key" + std::to_string(i);
        if (values) s += "=value" + std::to_string(i);
    }
    return s;
}

// A settings file of a user with many menus (about 1 KB each), the list
// first and the menus after it, a second section of the first menu's name at
// the end (the first wins) and the preferences last, without a line end.
std::string many_menus_file(int menus) {
    // The list section has keys named "Menu 1", "Menu 2" and so on, the same words as the sections
    // that follow. A reader that took a key line for a header would go wrong here.
    std::string s = "[Vimbrel menu list]\r\nNumMenus=" + std::to_string(menus) + "\r\n";
    for (int m = 1; m <= menus; ++m)
        s += "Menu " + std::to_string(m) + "=Menu " + std::to_string(m) + "\r\n";
    for (int m = 1; m <= menus; ++m) {
        const std::string n = std::to_string(m);
        s += "\r\n[Menu " + n +
             "]\r\nExpand=1003\r\nNumIcons=26\r\nIcon Order=" + "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
        // Each value carries the menu's number and the icon's letter, such as "Tool 1000Z.exe", so
        // an answer taken from a neighbouring section shows at once.
        for (char c = 'A'; c <= 'Z'; ++c)
            s += "Icon " + std::string(1, c) + "=C:\\Programs\\Tool " + n + c + ".exe\r\n";
    }
    // The repeated name is in small letters and has a key of its own, Late. Reading Late from
    // "Menu 1" must give the default, which proves that the two sections are not merged.
    return s + "[menu 1]\r\nExpand=1004\r\nLate=1\r\n[Preferences]\r\nIconBorders=0";
}
// The expected section read for menu m of many_menus_file(); order and spelling have to match what
// is written there.
std::string menu_entries(int m) {
    std::string s = "Expand=1003|NumIcons=26|Icon Order=ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char c = 'A'; c <= 'Z'; ++c)
        s += "|Icon " + std::string(1, c) + "=C:\\Programs\\Tool " + std::to_string(m) + c + ".exe";
    return s;
}

// Lines longer than a reader's piece (64 KB), in the sections read and in
// those passed over: headers whose names hold a NUL or end far away, blanks
// that run for a whole piece.
const std::string big = repeat(70000, 'x'), blanks = repeat(70000, ' '), name = repeat(30000, 'n');
std::string long_lines_file() {
    // The s suffix keeps the NUL in "[A\0", which a plain literal would end at; the section is
    // then found as "A". The headers of E and F have no closing bracket, so they count as entries
    // of section D, and their k= lines do as well. The doubled bracket after the long name makes
    // the first one part of that name.
    return "; " + big + "\r\n[" + blanks + name + "]" + blanks + "\r\nk=long\r\n[A\0"s + big +
           "]\r\nk=a\r\n[" + blanks + "B]\r\nk=b\r\n[C" + blanks + "]" + blanks + "\r\nk=c\r\n" +
           blanks + "[D]\r\nk=d\r\n[E\r\nk=e\r\n" + blanks + name + "=v\r\n[ F " + big +
           "\r\nk=f\r\n[" + big + "]]\r\n[G]\r\n" + big + "\r\nk=g\r\nv=" + big + "\r\n;" + big +
           "\r\n";
}

const std::vector<Case>& cases() {
    // Built on the first call and not changed after it, so the indices in the test parameters and
    // the references taken from them stay valid. Steps within a case depend on each other. In
    // DuplicatesTheFirstWins, deleting "K" removes the first k, the next read then finds "second",
    // and once the whole section is deleted the read finds "third" in the section behind it.
    // Inserting a step can therefore change what the later ones should expect.
    static const std::vector<Case> table = {
        {"MissingFileReadsAsEmpty",
         std::nullopt,
         {text("S", "k", "DEF", 254, "DEF"), integer("S", "k", 7, 7), keys("S", ""),
          section("S", ""), delete_key("S", "k"), delete_section("S"), exists(false),
          write("S", "k", "v"), exists(true), text("S", "k", "v")}},
        {"FirstWritesMakeThePlatformsForm",
         std::nullopt,
         {write("A", "k", "v"), write("B", "k", "v"), write("A", "k2", "v2"),
          bytes("[A]\r\nk=v\r\nk2=v2\r\n[B]\r\nk=v\r\n"), delete_section("A"),
          bytes("[B]\r\nk=v\r\n"), delete_key("B", "k"), bytes("[B]\r\n"), keys("B", ""),
          delete_section("B"), bytes(""), exists(true)}},
        {"NamesIgnoreTheCaseOfAsciiLetters",
         "[Vimbrel Menu]\r\nIcon Order=AB\r\n[\xC4]\r\n\xE4=1\r\n",
         {text("vimbrel menu", "icon order", "AB"), write("VIMBREL MENU", "ICON ORDER", "C"),
          text("Vimbrel Menu", "Icon Order", "C"), keys("vimbrel MENU", "Icon Order"),
          text("\xE4", "\xC4", D), text("\xC4", "\xE4", "1"),
          bytes("[Vimbrel Menu]\r\nIcon Order=C\r\n[\xC4]\r\n\xE4=1\r\n")}},
        {"BlanksAroundNamesAndValues",
         "[S]\r\n  key1  =  value1  \r\nkey2\t=\tv2\t\r\n  [  Sec A  ]  \r\nk=v\r\n",
         {text("S", "key1", "value1"), text("S", "  key1  ", "value1"), text("S", "key2", "v2"),
          text("  Sec A ", "k", "v"), keys("S", "key1|key2"), section("S", "key1=value1|key2=v2")}},
        // Every operation finds a section by its name as key reads take it.
        {"BlanksAroundASectionsNameInEveryOperation",
         "[S]\r\nk=1\r\n[Sec A]\r\nk=v\r\n[T]\r\nt=1\r\n",
         {section(" Sec A\t", "k=v"), keys("  Sec A  ", "k"), write(" Sec A ", "j", "2"),
          text("Sec A", "j", "2"), delete_section("  Sec A  "), text("Sec A", "k", D),
          text("S", "k", "1"), text("T", "t", "1"), bytes("[S]\r\nk=1\r\n[T]\r\nt=1\r\n")}},
        {"WhichCharactersAreBlanks",
         "[S]\r\na=\x0B"
         "v\x0C\r\nb=\x1A"
         "v\x1A\r\nc=\xA0"
         "v\xA0\r\nd=\x1C"
         "v\x1C\r\ne=\x01"
         "v\r\n",
         {text("S", "a", "v"), text("S", "b", "v"),
          text("S", "c",
               "\xA0"
               "v\xA0"),
          text("S", "d",
               "\x1C"
               "v\x1C"),
          text("S", "e",
               "\x01"
               "v")}},
        {"PresentEmptyIsEmptyAbsentIsTheDefault",
         "[S]\r\ne=\r\nb=   \r\nq=\"\"\r\n",
         {text("S", "e", ""), text("S", "b", ""), text("S", "q", ""),
          text("S", "x", "DEF", 254, "DEF"), text("S", "x", "  DEF  ", 254, "  DEF"),
          text("S", "x", "   ", 254, " "), text("S", "x", " ", 254, " "),
          text("S", "x", "DEF\t", 254, "DEF\t"), text("S", "x", "\"x\"", 254, "x"),
          text("S", "x", "\"x\"  ", 254, "x"), text("S", "x", "'y'", 254, "y"),
          text("S", "x", "\"", 254, "\""), text("S", "x", "\"abcdef\"", 6, "abcde"),
          text("S", "x", "\"abcdef\"", 7, "abcdef"), text("Nope", "x", "DEF", 254, "DEF"),
          integer("S", "e", 7, 7), keys("S", "e|b|q"), section("S", "e=|b=|q=\"\"")}},
        {"OnePairOfEqualQuotesIsDropped",
         "[S]\r\nq1=\"x\"\r\nq2=\"x\r\nq3=x\"\r\nq4=\"\"\r\nq5=\" x \"\r\nq6=  \"x\"  "
         "\r\nq7='x'\r\n"
         "q8=\"a\"b\"\r\nq9=\"\r\nq10=\"ab'\r\nq11=\"\"x\"\"\r\nn=\"12\"\r\n",
         {text("S", "q1", "x"), text("S", "q4", D, 0, ""), text("S", "q2", "\"x"),
          text("S", "q3", "x\""), text("S", "q4", ""), text("S", "q5", " x "), text("S", "q6", "x"),
          text("S", "q7", "x"), text("S", "q8", "a\"b"), text("S", "q9", "\""),
          text("S", "q10", "\"ab'"), text("S", "q11", "\"x\""), integer("S", "n", 7, 12),
          section("S",
                  "q1=\"x\"|q2=\"x|q3=x\"|q4=\"\"|q5=\" x \"|q6=\"x\"|q7='x'|q8=\"a\"b\"|q9=\"|"
                  "q10=\"ab'|q11=\"\"x\"\"|n=\"12\"")}},
        {"AQuotedValueCutToABuffer",
         "[S]\r\nq=\"abcdef\"\r\n",
         {text("S", "q", D, 2, "ab"), text("S", "q", D, 5, "abcde"), text("S", "q", D, 6, "abcde"),
          text("S", "q", D, 7, "abcdef"), text("S", "q", D, 8, "abcdef")}},
        {"LinesWithoutEqualsAndComments",
         "[S]\r\nnoeq\r\n;comment=c\r\n  ;c2=1\r\n; semi\r\n#hash=h\r\nk=v ; "
         "inline\r\n=emptykey\r\n  \r\n\r\nlast=1\r\n",
         {text("S", "noeq", D), integer("S", "noeq", 7, 7), text("S", ";comment", "c"),
          text("S", ";c2", "1"), text("S", "#hash", "h"), text("S", "k", "v ; inline"),
          text("S", "", "emptykey"), keys("S", "#hash|k||last"),
          section("S", "noeq|#hash=h|k=v ; inline|=emptykey|last=1"), write("S", "noeq", "v"),
          text("S", "noeq", "v"), keys("S", "noeq|#hash|k||last"), delete_key("S", ";comment"),
          text("S", ";comment", D), delete_key("S", "noeq"), keys("S", "#hash|k||last")}},
        // A hand-edited file: painting (a view) and launching (key reads)
        // must see the same menu.
        {"ALineWithoutEqualsHidesALaterKey",
         "[S]\r\nIcon Order\r\nIcon Order=AB\r\nNumIcons\r\nNumIcons=3\r\nk=v\r\n",
         {text("S", "Icon Order", D), view_text("S", "Icon Order", D),
          integer("S", "NumIcons", 7, 7), view_integer("S", "NumIcons", 7, 7), text("S", "k", "v"),
          view_text("S", "k", "v"), keys("S", "Icon Order|NumIcons|k"),
          section("S", "Icon Order|Icon Order=AB|NumIcons|NumIcons=3|k=v")}},
        {"KeysBeforeAnySection",
         "; top\r\nbare=1\r\n[S]\r\nk=v\r\n",
         {text("", "bare", "1"), keys("", "bare"), write("", "n", "2"), text("", "n", "2"),
          text("S", "k", "v"), delete_section(""), text("", "bare", D), text("", "n", D),
          text("S", "k", "v")}},
        {"AHeaderWithoutClosingBracketIsAKey",
         "[Sec B]\r\nk=w\r\n[Sec C\r\nk=x\r\nz=1\r\n[a]b]\r\nk=y\r\n[]\r\nk=e\r\n",
         {text("Sec B", "k", "w"), text("Sec B", "z", "1"), text("Sec C", "k", D),
          keys("Sec B", "k|k|z"), section("Sec B", "k=w|[Sec C|k=x|z=1"), text("a]b", "k", "y"),
          text("a", "k", D), text("", "k", D)}},
        {"DuplicatesTheFirstWins",
         "[S]\r\nk=first\r\nK=second\r\n[s]\r\nk=third\r\nz=z\r\n",
         {text("S", "k", "first"), text("S", "z", D), keys("S", "k|K"),
          section("S", "k=first|K=second"), write("S", "k", "new"), text("S", "k", "new"),
          delete_key("s", "K"), text("S", "k", "second"), delete_key("S", "k"), text("S", "k", D),
          keys("S", ""), delete_section("S"), text("S", "k", "third"), text("S", "z", "z"),
          delete_section("S"), text("S", "z", D)}},
        {"AnEmptyNamedKeyAfterAnotherIsDropped",
         "[S]\r\n=a\r\n=b\r\nk=1\r\n=c\r\n=d\r\n",
         {section("S", "=a|k=1|=c"), text("S", "", "a"), delete_key("S", ""), text("S", "", "c"),
          delete_key("S", ""), text("S", "", D), section("S", "k=1")}},
        {"IntegersAsThePlatformReadsThem",
         "[I]\r\na=  "
         "42\r\nb=-5\r\nc=+7\r\nd=0x1F\r\ne=12abc\r\nf=99999999999\r\ng=\r\nh=abc\r\ni=-0\r\n"
         "j=4294967295\r\nk=-2147483649\r\nl=2147483648\r\nm=65536\r\nn=- 5\r\no=0X10\r\np=010\r\n"
         "q=123456789012345678901234567890123\r\nr=000000000000000000000000000000000012\r\ns=   "
         "\r\n"
         "t=1 2\r\nu=\t9\r\nv=-\r\nw=0x\r\nx=32768\r\ny=-32769\r\nz=1e3\r\n"
         "a2=-0x10\r\nb2=0o17\r\nc2=0b101\r\nd2=0x-5\r\ne2=+-5\r\nf2=\"-5\"\r\ng2=\" 12\"\r\n"
         "h2=0xFFFFFFFF\r\ni2=0x100000005\r\nj2=--5\r\nk2=10000000000000000000000000001\r\n"
         "l2=100000000000000000000000000001\r\nm2=\"100000000000000000000000000001\"\r\nn2=0xg\r\n"
         "o2=0b2\r\np2=0o9\r\nq2=-2147483648\r\nr2=-4294967296\r\ns2=\x01"
         "5\r\nt2=0B11\r\nu2=+0x10\r\n"
         "v2=- 0x10\r\nw2=\"\"\r\nx2=0x7fffffff\r\ny2=x12\r\nz2=\xB2\r\nnoeq\r\n",
         {integer("I", "a", 777, 42),
          integer("I", "b", 777, -5),
          integer("I", "c", 777, 7),
          integer("I", "d", 777, 31),
          integer("I", "e", 777, 12),
          integer("I", "f", 777, 1215752191),
          integer("I", "g", 777, 777),
          integer("I", "h", 777, 0),
          integer("I", "i", 777, 0),
          integer("I", "j", 777, -1),
          integer("I", "k", 777, 2147483647),
          integer("I", "l", 777, -2147483647 - 1),
          integer("I", "m", 777, 65536),
          integer("I", "n", 777, 0),
          integer("I", "o", 777, 0),
          integer("I", "p", 777, 10),
          integer("I", "q", 777, 1849262357),
          integer("I", "r", 777, 0),
          integer("I", "s", 777, 777),
          integer("I", "t", 777, 1),
          integer("I", "u", 777, 9),
          integer("I", "v", 777, 0),
          integer("I", "w", 777, 0),
          integer("I", "x", 777, 32768),
          integer("I", "y", 777, -32769),
          integer("I", "z", 777, 1),
          integer("I", "a2", 777, -16),
          integer("I", "b2", 777, 15),
          integer("I", "c2", 777, 5),
          integer("I", "d2", 777, 0),
          integer("I", "e2", 777, 0),
          integer("I", "f2", 777, -5),
          integer("I", "g2", 777, 12),
          integer("I", "h2", 777, -1),
          integer("I", "i2", 777, 5),
          integer("I", "j2", 777, 0),
          integer("I", "k2", 777, 268435457),
          integer("I", "l2", 777, 268435456),
          integer("I", "m2", 777, 268435456),
          integer("I", "n2", 777, 0),
          integer("I", "o2", 777, 0),
          integer("I", "p2", 777, 0),
          integer("I", "q2", 777, -2147483647 - 1),
          integer("I", "r2", 777, 0),
          integer("I", "s2", 777, 5),
          integer("I", "t2", 777, 0),
          integer("I", "u2", 777, 16),
          integer("I", "v2", 777, 0),
          integer("I", "w2", 777, 777),
          integer("I", "x2", 777, 2147483647),
          integer("I", "y2", 777, 0),
          integer("I", "z2", 777, 0),
          integer("I", "absent", 777, 777),
          integer("I", "absent", -3, -3),
          integer("I", "noeq", 777, 777),
          integer("Nope", "a", -1, -1)}},
        {"ValuesCutToTheReadersLimit",
         "[S]\r\nk=abcdefghij\r\n",
         {text("S", "k", D, 4, "abcd"), text("S", "k", D, 10, "abcdefghij"),
          text("S", "k", D, 9, "abcdefghi"), text("S", "k", D, 1, "a"), text("S", "k", D, 0, ""),
          text("S", "x", "DEFAULT", 2, "DE"), text("S", "x", "DEFAULT", 0, "")}},
        {"VeryLongLines",
         "[S]\r\nq=\"" + repeat(65534, 'q') + "\"\r\nlong=" + repeat(99999, 'x') +
             "y\r\nafter=1\r\n" + repeat(5000, 'k') + "=v\r\n[" + repeat(5000, 's') +
             "]\r\nk=v\r\n",
         {text("S", "long", D, 254, repeat(254, 'x')),
          text("S", "long", D, 200000, repeat(99999, 'x') + "y"), text("S", "after", "1"),
          text("S", repeat(5000, 'k'), "v"), text(repeat(5000, 's'), "k", "v"),
          text("S", "q", D, 100000, repeat(65534, 'q')),
          text("S", "q", D, 65534, repeat(65533, 'q')), refused_write("S", "r", repeat(65534, 'r')),
          text("S", "r", D, 100000, D)}},
        {"WritesOfLongTexts",
         "[S]\r\nk=1\r\n",
         {write("S", "a", repeat(32766, 'v')), text("S", "a", D, 40000, repeat(32766, 'v')),
          refused_write("S", "b", repeat(32767, 'v')), text("S", "b", D),
          refused_write("S", repeat(32767, 'k'), "v"), text("S", repeat(32767, 'k'), D),
          keys("S", "k|a"), refused_write(repeat(40000, 's'), "k", "v"),
          text(repeat(40000, 's'), "k", "DEF", 254, "DEF"), integer(repeat(40000, 's'), "k", 5, 5),
          section(repeat(40000, 's'), ""), text("S", "k", "1")}},
        {"BinaryBytes",
         "[S]\r\nb=a\x01\x7F\x80\xFF"
         "b\r\nz=x\0y\r\nc=v\x1A\r\nafter=1\r\n"s,
         {text("S", "b",
               "a\x01\x7F\x80\xFF"
               "b"),
          text("S", "z", "x"), text("S", "c", "v"), text("S", "after", "1"),
          section("S",
                  "b=a\x01\x7F\x80\xFF"
                  "b|z=x|c=v|after=1"),
          write("S", "h", "\x80\x81\x8D\x9D\xFF"), text("S", "h", "\x80\x81\x8D\x9D\xFF"),
          write("S", "n", "a\0b"s), text("S", "n", "a"), text("S", "after\0zz"s, "1")}},
        {"NulBytesInNames",
         "[S\0junk]\r\nab\0cd=v\r\nk=v2\r\n"s,
         {text("S", "ab", "v"), text("S", "k", "v2"), keys("S", "ab|k"), write("S", "k", "v3"),
          text("S", "k", "v3"), text("S", "ab", "v")}},
        {"LineEnds",
         "\xEF\xBB\xBF[S]\nk=lf\rj=cr\r\nl=crlf\n\n\r\nm=last",
         {text("S", "k", "lf"), text("S", "j", "cr"), text("S", "l", "crlf"),
          text("S", "m", "last"), write("S", "n", "new"), text("S", "n", "new"),
          text("S", "m", "last")}},
        {"WritesKeepWhatTheyDoNotChange",
         "; header comment\r\n\r\n[S]\r\nnoeq\r\n;c\r\nk=v\r\n\r\n[T]\r\nt=1\r\n",
         {write("S", "k", "new"), write("S", "k9", "9"), write("U", "u", "1"),
          text("S", "k", "new"), text("S", "k9", "9"), text("T", "t", "1"), text("U", "u", "1"),
          keys("S", "k|k9"), keys("", ""), section("S", "noeq|k=new|k9=9"), keys("T", "t")}},
        {"WrittenValuesReadBackWhole",
         "[S]\r\n",
         {write("S", "a", "  spaced  "), text("S", "a", "  spaced  "),
          write("S", "q", "\"quoted\""), text("S", "q", "\"quoted\""), write("S", "s", "'x'"),
          text("S", "s", "'x'"), write("S", "e", ""), text("S", "e", ""), write("S", "b", "   "),
          text("S", "b", "   "), write("S", "  k4  ", "x"), text("S", "k4", "x"),
          write("S", "p", "\"C:\\My Files\\a.txt\""), text("S", "p", "\"C:\\My Files\\a.txt\""),
          section("S",
                  "a=\"  spaced  \"|q=\"\"quoted\"\"|s=\"'x'\"|e=|b=\"   \"|k4=x|"
                  "p=\"\"C:\\My Files\\a.txt\"\""),
          write("S", "q", "plain"), text("S", "q", "plain")}},
        {"WritesThatCannotBeStoredChangeNothing",
         "[S]\r\nk=1\r\n",
         {refused_write("S", "x=y", "z"), text("S", "x", D), refused_write("S", "[x]", "v"),
          text("x", "", D), refused_write("a\r\nb", "k", "v"), text("a", "k", D),
          refused_write("S", "k\nj", "v"), text("S", "k", "1"), keys("S", "k"),
          write("S", "nl", "a\r\nc=d"), text("S", "nl", "a"), text("S", "c", D), keys("S", "k|nl"),
          refused_write("S", "\xEF\xBB\xBFk", "v"), refused_write("\xEF\xBB\xBF", "k", "v"),
          keys("S", "k|nl"), text("\xEF\xBB\xBF", "k", D)}},
        {"DeletingKeysAndSections",
         "[S]\r\nk=v\r\nj=1\r\n[T]\r\nt=1\r\n",
         {delete_key("S", "k"), text("S", "k", D), delete_key("S", "nokey"), delete_section("T"),
          text("T", "t", D), keys("S", "j"), delete_key("S", "j"), keys("S", ""),
          delete_section("Z"), write("T", "t", "2"), text("T", "t", "2"), text("S", "j", D)}},
        {"EmptyNamesCanBeWritten",
         "[S]\r\nk=1\r\n",
         {write("", "k", "e"), text("", "k", "e"), text("S", "k", "1"), write("S", "", "f"),
          text("S", "", "f"), keys("S", "k|")}},
        {"AThousandMenus",
         many_menus_file(1000),
         {section("Menu 1", menu_entries(1)), section("Menu 1000", menu_entries(1000)),
          section("MENU 500", menu_entries(500)),
          text("Menu 1000", "Icon Z", D, 254, "C:\\Programs\\Tool 1000Z.exe"),
          integer("Menu 1", "Expand", 7, 1003), text("Menu 1", "Late", D),
          integer("Preferences", "IconBorders", 7, 0), section("Preferences", "IconBorders=0"),
          text("Vimbrel menu list", "Menu 1000", "Menu 1000"), section("Menu 1001", ""),
          write("Menu 1000", "Expand", "1006"), integer("Menu 1000", "Expand", 7, 1006),
          integer("Menu 999", "Expand", 7, 1003)},
         false},
        {"SectionsAtTheVeryEnd",
         "[A]\r\nk=1\r\n[B]\r\nk=2\r\nlast=end",
         {section("B", "k=2|last=end"), text("B", "last", "end"), section("A", "k=1")}},
        {"AHeaderAtTheVeryEnd",
         "[A]\r\nk=1\r\n[B]",
         {section("B", ""), text("B", "k", D), section("A", "k=1"), keys("A", "k")}},
        {"ALoneCrAtTheEnd",
         "[A]\rk=1\r[B]\rk=2\r",
         {section("A", "k=1"), section("B", "k=2"), text("B", "k", "2")}},
        {"LinesLongerThanAPiece",
         long_lines_file(),
         {text(name, "k", "long"), text("A", "k", "a"), section("A", "k=a"), text("B", "k", "b"),
          text("C", "k", "c"), text("D", "k", "d"),
          section("D", "k=d|[E|k=e|" + name + "=v|[ F " + big + "|k=f"), text("D", name, "v"),
          text("E", "k", D), text("G", "k", "g"), section("G", big + "|k=g|v=" + big),
          text("G", "v", D, 100000, big)}},
        {"ManyKeys",
         many_keys_file(3000),
         {keys("S", many_keys(3000, false)), section("S", many_keys(3000, true)),
          text("S", "key2999", "value2999")}},
    };
    return table;
}

// A separator goes before every part but the first, so an empty name still shows: the keys "k" and
// "" give "k|". An empty list gives empty text.
std::string join(const std::vector<std::string>& parts) {
    std::string s;
    for (std::size_t i = 0; i < parts.size(); ++i) s += (i ? "|" : "") + parts[i];
    return s;
}

// A missing file reads as empty here, so a step that expects no bytes needs an exists() step
// beside it to tell the two apart.
std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Long texts are shown by length and ends, so that a failure stays readable.
std::string shown(const std::string& s) {
    if (s.size() <= 200) return s;
    std::ostringstream out;
    // The text is longer than 200 characters at this point, so taking 20 from its end cannot run
    // below zero. A run of 65534 q's appears as its length and two groups of 20.
    out << '<' << s.size() << " chars: " << s.substr(0, 20) << "..." << s.substr(s.size() - 20)
        << '>';
    return out.str();
}

using Param = std::tuple<Implementation, std::size_t>;

// The tests of a suite share one directory, made before the first and removed after the last. The
// derived fixture uses the same static path, which is set afresh when its own suite starts.
class ProfileContract : public testing::TestWithParam<Param> {
protected:
    static void SetUpTestSuite() {
        // The random number keeps test programs that run at the same time out of each other's
        // files.
        dir_ = fs::temp_directory_path() /
               ("vimbrel-contract-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // With an error code the call reports a failure instead of throwing, so a file still held
        // open does not upset the end of the run.
        fs::remove_all(dir_, ec);
    }
    static fs::path dir_;
};
fs::path ProfileContract::dir_;

TEST_P(ProfileContract, AnswersAsThePlatform) {
    const auto& [impl, index] = GetParam();
    const Case& c = cases()[index];
    // A file name of its own for every case: the platform keeps parsed files.
    const std::string path = (dir_ / (impl.name + "-" + std::to_string(index) + ".ini")).string();
    // Without starting contents nothing is created, not even an empty file, and the first steps
    // meet a path that does not exist.
    if (c.file) {
        std::ofstream out(path, std::ios::binary);
        // Writing by length in binary mode keeps NULs and lone line ends as the table has them.
        // The stream closes at the end of this block, so the bytes are on file before the profile
        // opens it.
        out.write(c.file->data(), static_cast<std::streamsize>(c.file->size()));
    }
    // One object serves all the steps of a case, so an implementation that remembered old contents
    // would be caught by the reads after a write.
    std::unique_ptr<Profile> p = impl.open(path);
    int step = 0;
    for (const Op& op : c.ops) {
        ++step;
        std::string got;
        // There is no default branch, which lets a compiler warn when a new kind has no handling
        // here; its answer would otherwise stay empty.
        switch (op.kind) {
        case Kind::Text:
            got = p->read_text(op.section, op.key, op.arg, op.limit);
            break;
        case Kind::Int:
            got = std::to_string(p->read_int(op.section, op.key, op.int_default));
            break;
        case Kind::ViewText:
            // The view is made anew for each step and so includes the changes of the steps before
            // it.
            got = SectionView(p->read_section(op.section)).text(op.key, op.arg, op.limit);
            break;
        case Kind::ViewInt:
            got = std::to_string(
                SectionView(p->read_section(op.section)).integer(op.key, op.int_default));
            break;
        case Kind::Write:
            got = p->write_text(op.section, op.key, op.arg) ? "done" : "refused";
            break;
        case Kind::DeleteKey:
            got = p->delete_key(op.section, op.key) ? "done" : "refused";
            break;
        case Kind::DeleteSection:
            got = p->delete_section(op.section) ? "done" : "refused";
            break;
        case Kind::Keys:
            got = join(p->list_keys(op.section));
            break;
        case Kind::Section: {
            std::vector<std::string> parts;
            // A line without '=' shows as its name alone.
            for (const auto& [k, v] : p->read_section(op.section))
                parts.push_back(v ? k + "=" + *v : k);
            got = join(parts);
            break;
        }
        case Kind::Exists:
            got = fs::exists(path) ? "yes" : "no";
            break;
        case Kind::Bytes:
            // Read straight from the file and not through the profile: a change has to be on disk
            // when the call returns, not just in an object's memory.
            got = read_bytes(path);
            break;
        }
        // A wrong answer does not end the case, so the later steps still run and may fail as a
        // result. The first step reported is the one to look at.
        EXPECT_EQ(shown(got), shown(op.want))
            << "step " << step << " [" << shown(op.section) << "] " << shown(op.key);
    }
}

// The names that a file's lines hold, as whoever edited it wrote them: the
// sections of its headers, and the keys of every other line (the text before
// its '=', or the whole line), each also trimmed and in capitals.
struct FileNames {
    // Ordered sets drop repeated names and give the same order on every run, which the picking of
    // names in the test below depends on.
    std::set<std::string> sections, keys;
};

FileNames names_in(const std::string& file) {
    FileNames out;
    out.sections = {""};  // the lines before the first header, or no section
    // The second name is there so that the default is tried too; it is not expected in a file.
    out.keys = {"", "No such key"};
    std::size_t i = 0;
    // The bound includes the size, so text after the last line end, even none, still counts as a
    // line. In "a=1\r\n" the passes start at 0, 4 and 5, and the next start, 6, ends the loop. The
    // empty line between CR and LF just adds the empty key, which is in the set already.
    while (i <= file.size()) {
        std::size_t end = file.find_first_of("\r\n", i);
        if (end == std::string::npos) end = file.size();
        const std::string line = file.substr(i, end - i);
        i = end + 1;
        // From the first '[' to the last ']': "[a]b]" names the section "a]b". A line such as
        // "[Sec C" has no closing bracket and is taken as a key, as the table expects of the
        // readers.
        const std::size_t open = line.find('['), close = line.rfind(']');
        const bool header = open != std::string::npos && close != std::string::npos &&
                            open < close && line.find_first_not_of(" \t") == open;
        std::string name =
            header ? line.substr(open + 1, close - open - 1) : line.substr(0, line.find('='));
        std::string upper = name;
        // Just a to z change. Bytes above 127 stay as they are, because the names' case is ignored
        // for ASCII letters alone.
        for (char& c : upper) c = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        const std::size_t first = name.find_first_not_of(" \t"),
                          last = name.find_last_not_of(" \t");
        // A name of nothing but blanks has no first character to start from and becomes empty.
        const std::string trimmed =
            first == std::string::npos ? "" : name.substr(first, last - first + 1);
        auto& set = header ? out.sections : out.keys;
        // The three forms ask for the same entry in different ways, so they also try the matching
        // of case and blanks. Where they are equal, the set keeps one.
        set.insert({name, upper, trimmed});
    }
    // A section read leaves comment lines out, so a view cannot answer for
    // their names; no reader asks for a name that begins with ';'.
    std::erase_if(out.keys, [](const std::string& k) {
        // Blanks before the semicolon are skipped, since "  ;c2=1" is a comment line just as
        // ";c2=1" is.
        const std::size_t first = k.find_first_not_of(" \t");
        return first != std::string::npos && k[first] == ';';
    });
    return out;
}

// A section read in one go answers every key as key-by-key reads of the same
// file do: painting and caption help read a view, launching and drops read
// keys, and they must see the same menu in every hand-edited file. Limits
// around each value's length show how a value is cut.
class SectionViewContract : public ProfileContract {};

TEST_P(SectionViewContract, AnswersAsKeyReads) {
    const auto& [impl, index] = GetParam();
    const Case& c = cases()[index];
    const std::string path =
        (dir_ / (impl.name + "-view-" + std::to_string(index) + ".ini")).string();
    {
        std::ofstream out(path, std::ios::binary);
        // The contents are used without a check: params_with_files() passes on no case that lacks
        // them.
        out.write(c.file->data(), static_cast<std::streamsize>(c.file->size()));
    }
    std::unique_ptr<Profile> p = impl.open(path);
    const FileNames names = names_in(*c.file);
    // Each key read parses the whole file again: of a file with thousands of
    // names of one shape, a spread of them is read.
    constexpr std::size_t most_names = 16;
    std::vector<std::string> keys;
    // Rounded up, so that at most 16 keys are taken: 40 names give (40 + 15) / 16 = 3 and every
    // third one, 14 in all. Up to 16 names give 1, and all are read. The empty key is always in
    // the set, so the step cannot be zero.
    const std::size_t stride = (names.keys.size() + most_names - 1) / most_names;
    std::size_t i = 0;
    for (const std::string& k : names.keys)
        if (i++ % stride == 0) keys.push_back(k);
    for (const std::string& s : names.sections) {
        // One view serves all the keys of the section. That is fair because nothing in this test
        // changes the file after the profile is opened.
        const SectionView view(p->read_section(s));
        for (const std::string& k : keys) {
            // The limit of 1 MB is beyond any value in the table, so this is the uncut length. For
            // an absent key it is the length of the default, 9, and the limits tried are then 0,
            // 1, 8, 9, 10 and 254.
            const std::size_t whole = p->read_text(s, k, D, std::size_t{1} << 20).size();
            std::set<std::size_t> limits = {0, 1, 254, whole, whole + 1};
            // For an empty value the subtraction would wrap round to the largest size, hence the
            // condition. One below the length, the length itself and one above are where the
            // handling of quotes shows.
            if (whole > 0) limits.insert(whole - 1);
            for (std::size_t limit : limits)
                EXPECT_EQ(shown(view.text(k, D, limit)), shown(p->read_text(s, k, D, limit)))
                    << "[" << shown(s) << "] " << shown(k) << " limit " << limit;
            // An empty or missing value must come back as 777 from both, and text without a number
            // as 0 from both.
            EXPECT_EQ(view.integer(k, 777), p->read_int(s, k, 777))
                << "[" << shown(s) << "] " << shown(k);
        }
    }
}

// Every implementation is paired with every row. The index is carried instead of the case itself,
// so the table is not copied for each test.
std::vector<Param> all_params() {
    std::vector<Param> out;
    for (const Implementation& impl : implementations())
        for (std::size_t i = 0; i < cases().size(); ++i) out.emplace_back(impl, i);
    return out;
}

std::vector<Param> params_with_files() {
    std::vector<Param> out = all_params();
    std::erase_if(out, [](const Param& p) {
        const Case& c = cases()[std::get<1>(p)];
        // A case without a file has no names to gather. One marked as too large for views is left
        // out because each of its many sections would mean parsing the file again for every key
        // and limit.
        return !c.file || !c.views;
    });
    return out;
}

}  // namespace

// A parameter prints as the implementation and the case's name, not as the
// bytes of the record; argument-dependent lookup finds it here, outside the
// unnamed namespace.
void PrintTo(const std::tuple<Implementation, std::size_t>& p, std::ostream* os) {
    *os << std::get<0>(p).name << " on the case " << cases()[std::get<1>(p)].name;
}

namespace {

// GoogleTest accepts just letters, digits and underscores here and wants each name once, as in
// "FileProfile_LineEnds". An implementation's name has to keep to that too.
std::string param_name(const testing::TestParamInfo<Param>& info) {
    return std::get<0>(info.param).name + "_" + cases()[std::get<1>(info.param)].name;
}

// The two suites are filled separately because the second takes fewer cases; both build their
// names in the same way, so a row is found under the same ending in either.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileContract, testing::ValuesIn(all_params()), param_name);
INSTANTIATE_TEST_SUITE_P(Files, SectionViewContract, testing::ValuesIn(params_with_files()),
                         param_name);

}  // namespace
}  // namespace vimbrel::contract
