// Our profile reader on arbitrary file bytes, then changes made to it: no
// crash, no read past a buffer, the bytes it does not change come back as
// they were, a written value reads back, other keys keep their values.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "common/profile_file.h"
#include "common/profile_text.h"

using namespace vimbrel;

namespace {

// Names the broken rule's line before stopping.
#define check(ok) ((ok) ? void() : fail(__LINE__))
[[noreturn]] void fail(int line) {
    std::fprintf(stderr, "profile_fuzz: rule at line %d broken\n", line);
    std::abort();
}

// What every known key reads as, by section name and key name.
using Snapshot = std::map<std::pair<std::string, std::string>, std::string>;

Snapshot snapshot(const ProfileDocument& doc) {
    Snapshot out;
    for (const std::string& s : doc.section_names()) {
        const auto entries = doc.read_section(s);
        const auto names = doc.list_keys(s);
        // The key list is the section's lines that have a value.
        std::vector<std::string> valued;
        for (const auto& e : entries)
            if (e.value) valued.push_back(e.name);
        check(names == valued);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& name = entries[i].name;
            const std::string v = doc.read_text(s, name, "<absent>", std::string::npos);
            // A section's copy answers as key-by-key reads: the first line of
            // a name counts, and one without '=' gives the default. A name
            // that ends in a blank (a NUL stood after it) cannot be asked for:
            // queries are trimmed.
            bool first = trim_profile_blanks(name) == name;
            for (std::size_t j = 0; j < i; ++j)
                if (same_profile_name(entries[j].name, name)) first = false;
            if (first) check(v == entries[i].value.value_or("<absent>"));
            check(doc.read_text(s, name, "", 254).size() <= 254);
            doc.read_int(s, name, 0);
            out.emplace(std::pair{s, name}, v);
        }
    }
    return out;
}

std::string pick_name(FuzzedDataProvider& in, const std::vector<std::string>& known) {
    if (!known.empty() && in.ConsumeBool()) return known[in.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)];
    return in.ConsumeRandomLengthString(16);
}

// Keys of other names (and of other sections) keep what they read.
void check_others(const Snapshot& before, const ProfileDocument& doc, const std::string& section,
                  const std::string* key) {
    for (const auto& [where, value] : before) {
        const bool same_section = same_profile_name(trim_profile_blanks(cut_at_nul(where.first)),
                                                    trim_profile_blanks(cut_at_nul(section)));
        if (same_section && (!key || same_profile_name(trim_profile_blanks(cut_at_nul(where.second)),
                                                       trim_profile_blanks(cut_at_nul(*key)))))
            continue;
        check(doc.read_text(where.first, where.second, "<absent>", std::string::npos) == value);
    }
}

std::string file_path() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("vimbrel-fuzz-" + std::to_string(getpid()) + ".ini")).string();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int ops = in.ConsumeIntegralInRange(0, 6);
    const bool on_disk = in.ConsumeIntegralInRange(0, 7) == 0;
    std::vector<std::uint8_t> script = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 256));
    const std::string file = in.ConsumeRemainingBytesAsString();

    ProfileDocument doc(file);
    check(doc.bytes() == file);

    FuzzedDataProvider steps(script.data(), script.size());
    if (on_disk) {
        std::ofstream(file_path(), std::ios::binary | std::ios::trunc) << file;
    }
    FileProfile disk(file_path());
    for (int i = 0; i < ops; ++i) {
        const Snapshot before = snapshot(doc);
        std::vector<std::string> sections = doc.section_names();
        const std::string section = pick_name(steps, sections);
        const std::vector<std::string> keys = doc.list_keys(section);
        const std::string key = pick_name(steps, keys);
        switch (steps.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            const std::string value = steps.ConsumeRandomLengthString(40);
            doc.write_text(section, key, value);
            if (on_disk) disk.write_text(section, key, value);
            if (profile_section_writable(section) && profile_key_writable(key))
                check(doc.read_text(section, key, "<absent>", std::string::npos) ==
                      storable_profile_value(value));
            check_others(before, doc, section, &key);
            break;
        }
        case 1:
            doc.delete_key(section, key);
            if (on_disk) disk.delete_key(section, key);
            check_others(before, doc, section, &key);
            break;
        default:
            doc.delete_section(section);
            if (on_disk) disk.delete_section(section);
            check_others(before, doc, section, nullptr);
            break;
        }
        // The text written reads back as the same document.
        const std::string bytes = doc.bytes();
        const ProfileDocument again(bytes);
        check(again.bytes() == bytes);
        check(snapshot(again) == snapshot(doc));
        if (on_disk) {
            std::ifstream f(file_path(), std::ios::binary);
            const std::string on_file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
            check(on_file == bytes || (!std::filesystem::exists(file_path()) && bytes.empty()));
        }
    }
    return 0;
}
