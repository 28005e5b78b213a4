// Profiles for tests: our own reader on a scratch file that is removed
// afterwards, and a profile that records every change made through it.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/profile_file.h"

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

}  // namespace vimbrel::testing_support
