// Profiles for tests: our own reader on a scratch file that is removed
// afterwards, a profile that records every change made through it, and two
// files whose changes go into one log that can refuse any of them.
#pragma once

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/profile_file.h"
#include "common/profile_text.h"

namespace vimbrel::testing_support {

class ScratchFile {
public:
    explicit ScratchFile(const std::string& text = "", bool create = true) {
        static std::mt19937 rng{std::random_device{}()};
        dir_ = std::filesystem::temp_directory_path() / ("vimbrel-test-" + std::to_string(rng()));
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "VIMBREL.INI").string();
        if (create) write(text);
    }
    ~ScratchFile() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return path_; }
    const std::filesystem::path& dir() const { return dir_; }
    void write(const std::string& text) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
    std::string path_;
};

// What key reads of a file's text give: "SECTION/KEY" (in upper case) ->
// value, for every key that reads as present. Two texts that map alike
// answer every key read alike.
inline std::map<std::string, std::string> key_reads(const std::string& text) {
    const auto upper = [](std::string n) {
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return n;
    };
    const ProfileDocument doc(text);
    std::map<std::string, std::string> all;
    for (const std::string& s : doc.section_names())
        for (const std::string& k : doc.list_keys(s)) {
            // A line feed is no value a file can hold.
            const std::string v = doc.read_text(s, k, "\n", profile_text_max);
            if (v != "\n") all.emplace(upper(s) + "/" + upper(k), v);
        }
    return all;
}

// Passes every call on and logs the changes: "write [S] k=v",
// "delete [S] k", "delete [S]". With `fail_change` set to n, the n-th change
// (from 1) is logged with " (failed)" and not passed on, and answers false,
// as a file that cannot be written does.
class RecordingProfile : public Profile {
public:
    explicit RecordingProfile(Profile& inner) : inner_(inner) {}

    std::vector<std::string> changes;
    std::size_t fail_change = 0;

    std::string read_text(std::string_view s, std::string_view k, std::string_view def,
                          std::size_t limit) override {
        return inner_.read_text(s, k, def, limit);
    }
    int read_int(std::string_view s, std::string_view k, int def) override {
        return inner_.read_int(s, k, def);
    }
    bool write_text(std::string_view s, std::string_view k, std::string_view v) override {
        return log("write [" + std::string(s) + "] " + std::string(k) + "=" + std::string(v)) &&
               inner_.write_text(s, k, v);
    }
    bool delete_key(std::string_view s, std::string_view k) override {
        return log("delete [" + std::string(s) + "] " + std::string(k)) && inner_.delete_key(s, k);
    }
    bool delete_section(std::string_view s) override {
        return log("delete [" + std::string(s) + "]") && inner_.delete_section(s);
    }
    std::vector<std::string> list_keys(std::string_view s) override { return inner_.list_keys(s); }
    SectionEntries read_section(std::string_view s) override { return inner_.read_section(s); }

private:
    // Logs a change; false when it is the one to fail.
    bool log(std::string change) {
        const bool fails = changes.size() + 1 == fail_change;
        changes.push_back(std::move(change) + (fails ? " (failed)" : ""));
        return !fails;
    }

    Profile& inner_;
};

// A settings file on disk, our reader over it and a log of the changes
// made through `p`: what the write-order tests start from.
struct RecordedFile {
    explicit RecordedFile(const std::string& text) : file(text), disk(file.path()), p(disk) {}
    ScratchFile file;
    FileProfile disk;
    RecordingProfile p;
};

// How the change numbered `fail` (from 1) is refused, as a file that cannot
// be written refuses it.
enum class Refusal {
    Alone,   // that change only
    Held,    // its file refuses every change from then on, as one that
             // another program holds open
    Moment,  // that change only, and the reads just before it fail as well:
             // a file held for a moment, and free again for what follows
};

// Both files' changes in one log, in the order they were made, each marked
// with its file.
struct ChangeLog {
    std::vector<std::string> changes;
    std::size_t fail = 0;
    Refusal refusal = Refusal::Alone;
    std::string refusing;  // the held file, once it refuses
    bool take(const std::string& file, const std::string& change) {
        if (changes.size() + 1 == fail && refusal == Refusal::Held) refusing = file;
        const bool fails = changes.size() + 1 == fail || file == refusing;
        changes.push_back(file + " " + change + (fails ? " (failed)" : ""));
        return !fails;
    }
    // Reads answer as from a file that cannot be opened.
    bool reads_fail() const { return refusal == Refusal::Moment && changes.size() + 1 == fail; }
    // Whether `file` is the held one and took a change before it was held:
    // that change cannot be taken back while it is held.
    bool held_after_a_change(const std::string& file) const {
        if (refusal != Refusal::Held || fail == 0 || changes.size() < fail) return false;
        if (changes[fail - 1].rfind(file + " ", 0) != 0) return false;
        for (std::size_t i = 0; i + 1 < fail; ++i)
            if (changes[i].rfind(file + " ", 0) == 0) return true;
        return false;
    }
};

// Passes every call on, logs its changes as "FILE [S] k=v", "FILE delete
// [S] k" and "FILE delete [S]", and refuses the one the log says.
class LoggedProfile : public Profile {
public:
    LoggedProfile(Profile& inner, ChangeLog& log, std::string file)
        : inner_(inner), log_(log), file_(std::move(file)) {}

    std::string read_text(std::string_view s, std::string_view k, std::string_view def,
                          std::size_t limit) override {
        if (log_.reads_fail()) return std::string(def.substr(0, limit));
        return inner_.read_text(s, k, def, limit);
    }
    int read_int(std::string_view s, std::string_view k, int def) override {
        return log_.reads_fail() ? def : inner_.read_int(s, k, def);
    }
    bool write_text(std::string_view s, std::string_view k, std::string_view v) override {
        return log_.take(file_,
                         "[" + std::string(s) + "] " + std::string(k) + "=" + std::string(v)) &&
               inner_.write_text(s, k, v);
    }
    bool delete_key(std::string_view s, std::string_view k) override {
        return log_.take(file_, "delete [" + std::string(s) + "] " + std::string(k)) &&
               inner_.delete_key(s, k);
    }
    bool delete_section(std::string_view s) override {
        return log_.take(file_, "delete [" + std::string(s) + "]") && inner_.delete_section(s);
    }
    std::vector<std::string> list_keys(std::string_view s) override {
        if (log_.reads_fail()) return {};
        return inner_.list_keys(s);
    }
    SectionEntries read_section(std::string_view s) override {
        if (log_.reads_fail()) return {};
        return inner_.read_section(s);
    }

private:
    Profile& inner_;
    ChangeLog& log_;
    std::string file_;
};

// VIMBREL.INI and POMMICK.INI on disk, their changes logged as "V" and "P".
struct LoggedFiles {
    LoggedFiles(const std::string& vimbrel_text, const std::string& pommick_text)
        : vimbrel_file(vimbrel_text),
          pommick_file(pommick_text),
          vimbrel_disk(vimbrel_file.path()),
          pommick_disk(pommick_file.path()),
          vimbrel(vimbrel_disk, log, "V"),
          pommick(pommick_disk, log, "P") {}
    ScratchFile vimbrel_file, pommick_file;
    FileProfile vimbrel_disk, pommick_disk;
    ChangeLog log;
    LoggedProfile vimbrel, pommick;
};

}  // namespace vimbrel::testing_support
