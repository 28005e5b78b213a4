// Our profile reader on arbitrary file bytes, then changes made to it: no
// crash, no read past a buffer, the bytes it does not change come back as
// they were, a written value reads back, other keys keep their values, a
// section read answers as key reads do, each change tells truly whether
// it was made, and the one-pass section reader, fed in pieces of any size,
// lists every section as the document does. Now and then the same changes go through a real file
// too (on a memory file system, removed after each input).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/profile_file.h"
#include "common/profile_scan.h"
#include "common/profile_text.h"
#include "common/section_view.h"

using namespace vimbrel;

namespace {

// Names the broken rule's line before stopping.
#define check(ok) ((ok) ? void() : fail(__LINE__))
[[noreturn]] void fail(int line) {
    std::fprintf(stderr, "profile_fuzz: rule at line %d broken\n", line);
    std::abort();
}

const std::string absent = "<absent>";

// A name as a query matches it: up to a NUL, blanks around it dropped, ASCII
// letters in one case.
std::string folded(std::string_view name) {
    std::string out(trim_profile_blanks(cut_at_nul(name)));
    for (char& c : out) c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return out;
}

using Where = std::pair<std::string, std::string>;  // folded section and key

// What a key read answers for every key that a section read lists, by
// folded names; built from one section read per section name, so that it
// costs one pass over the document.
using Snapshot = std::map<Where, std::string>;

Snapshot snapshot(const ProfileDocument& doc) {
    Snapshot out;
    std::set<std::string> seen;
    for (const std::string& s : doc.section_names()) {
        // The first section of a name answers for all of them.
        if (!seen.insert(folded(s)).second) continue;
        for (const SectionEntry& e : doc.read_section(s))
            out.emplace(Where{folded(s), folded(e.name)},
                        e.value ? copy_profile_value(*e.value, std::string::npos) : absent);
    }
    return out;
}

// A section read in one go answers as key reads: for a spread of the keys of
// every section, whole and cut at a limit around the value's length.
void check_views(const ProfileDocument& doc, std::size_t cut_shift) {
    constexpr std::size_t keys_checked = 8;
    for (const std::string& s : doc.section_names()) {
        const SectionEntries entries = doc.read_section(s);
        // The key list is the section's lines that have a value.
        std::vector<std::string> valued;
        for (const auto& e : entries)
            if (e.value) valued.push_back(e.name);
        check(doc.list_keys(s) == valued);
        const SectionView view(entries);
        const std::size_t stride = entries.size() / keys_checked + 1;
        for (std::size_t i = 0; i < entries.size(); i += stride) {
            const std::string& name = entries[i].name;
            const std::string whole = doc.read_text(s, name, absent, std::string::npos);
            check(view.text(name, absent, std::string::npos) == whole);
            // From two below the value's length to two above it.
            const std::size_t limit =
                whole.size() + cut_shift >= 2 ? whole.size() + cut_shift - 2 : 0;
            check(view.text(name, absent, limit) == doc.read_text(s, name, absent, limit));
            check(view.integer(name, -7) == doc.read_int(s, name, -7));
        }
    }
}

std::string pick_name(FuzzedDataProvider& in, const std::vector<std::string>& known) {
    if (!known.empty() && in.ConsumeBool())
        return known[in.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    return in.ConsumeRandomLengthString(16);
}

// Keys of other names (and of other sections) keep what they read; the key
// changed (or every key of the section deleted) is left out.
void check_others(const Snapshot& before, const Snapshot& after, const std::string& section,
                  const std::string* key) {
    const std::string s = folded(section), k = key ? folded(*key) : "";
    for (const auto& [where, value] : before) {
        if (where.first == s && (!key || where.second == k)) continue;
        const auto it = after.find(where);
        check(it != after.end() && it->second == value);
    }
}

// The scratch file of the changes made on disk: on a memory file system when
// there is one, named after the process, removed after each input.
const std::string& scratch_path() {
    static const std::string path = [] {
        std::error_code ec;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path dir =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        return (dir / ("vimbrel-profile-fuzz-" + std::to_string(getpid()) + ".ini")).string();
    }();
    return path;
}

struct ScratchFile {
    explicit ScratchFile(const std::string& bytes) {
        std::ofstream(scratch_path(), std::ios::binary | std::ios::trunc) << bytes;
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove(scratch_path(), ec);
    }
    std::string read() const {
        std::ifstream f(scratch_path(), std::ios::binary);
        std::string out;
        char block[4096];
        while (f.read(block, sizeof block) || f.gcount() > 0)
            out.append(block, static_cast<std::size_t>(f.gcount()));
        return out;
    }
};

// The one-pass reader, fed in pieces of a given size, lists every section
// as the document does, many sections in one pass as one at a time; with
// comments kept it lists the same lines and the comments among them.
void check_scan(const std::string& bytes, const ProfileDocument& doc, std::size_t piece,
                const std::string& extra_name) {
    std::vector<std::string> names = doc.section_names();
    names.push_back(extra_name);
    std::vector<std::string_view> views(names.begin(), names.end());
    std::istringstream all(bytes);
    const std::vector<SectionEntries> got = scan_sections(all, views, false, piece);
    check(got.size() == names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const SectionEntries want = doc.read_section(names[i]);
        check(got[i] == want);
        std::istringstream one(bytes);
        SectionEntries with = scan_sections(one, {views[i]}, true, piece).front();
        std::erase_if(with, [](const SectionEntry& e) { return e.name.starts_with(';'); });
        check(with == want);
    }
}

using Edit = ProfileDocument::Edit;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int ops = in.ConsumeIntegralInRange(0, 6);
    const bool on_disk = in.ConsumeIntegralInRange(0, 7) == 0;
    std::vector<std::uint8_t> script =
        in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 256));
    const std::string file = in.ConsumeRemainingBytesAsString();

    ProfileDocument doc(file);
    check(doc.bytes() == file);
    check_scan(file, doc, script.size() % 7 + 1, std::string(file.substr(0, 9)));

    FuzzedDataProvider steps(script.data(), script.size());
    std::optional<ScratchFile> scratch;
    if (on_disk) scratch.emplace(file);
    FileProfile disk(scratch_path());
    Snapshot before = snapshot(doc);
    std::string bytes_before = file;
    for (int i = 0; i < ops; ++i) {
        const std::string section = pick_name(steps, doc.section_names());
        const std::string key = pick_name(steps, doc.list_keys(section));
        const bool writable = profile_section_writable(section) && profile_key_writable(key);
        Edit edit;
        bool stored = false;
        const std::string* changed_key = &key;  // none: the whole section
        switch (steps.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const std::string value = steps.ConsumeRandomLengthString(40);
            edit = doc.write_text(section, key, value);
            if (on_disk) stored = disk.write_text(section, key, value);
            check((edit == Edit::Refused) == !writable);
            if (writable)
                check(doc.read_text(section, key, absent, std::string::npos) ==
                      storable_profile_value(value));
            break;
        }
        case 1:
            edit = doc.delete_key(section, key);
            if (on_disk) stored = disk.delete_key(section, key);
            break;
        default:
            edit = doc.delete_section(section);
            changed_key = nullptr;
            if (on_disk) stored = disk.delete_section(section);
            break;
        }
        // The file on disk holds what the document does, and its answer
        // tells whether it took the change.
        const std::string bytes = doc.bytes();
        if (on_disk) {
            check(stored == (edit != Edit::Refused));
            check(scratch->read() == bytes);
        }

        const Snapshot after = snapshot(doc);
        if (edit == Edit::Changed) {
            check_others(before, after, section, changed_key);
        } else {
            // Nothing to do, or nothing that could be done: not a byte moves.
            check(bytes == bytes_before);
            check(after == before);
        }
        before = after;
        bytes_before = bytes;
    }
    // The text written reads back as the same document.
    const ProfileDocument again(bytes_before);
    check(again.bytes() == bytes_before);
    check(snapshot(again) == before);
    check_scan(bytes_before, again, file.size() % 4096 + 1, pick_name(steps, doc.section_names()));
    check_views(doc, steps.ConsumeIntegralInRange<std::size_t>(0, 4));
    return 0;
}
