#include <fstream>

#include "common/profile_file.h"
#include "common/profile_scan.h"
#include "common/section_view.h"
#include "tests/contract/profile_contract.h"

namespace vimbrel::contract {

namespace {

// Our one-pass section reader over a stream of the file, in pieces of a
// given size (a tiny one cuts every line and every line end), with our own
// writer for the changes: as ScanProfile does with the platform's file
// functions.
class StreamScanProfile : public FileProfile {
public:
    StreamScanProfile(std::string path, std::size_t piece)
        : FileProfile(std::move(path)), piece_(piece) {}

    std::string read_text(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t limit) override {
        return SectionView(scan(section, true)).text(key, def, limit);
    }
    int read_int(std::string_view section, std::string_view key, int def) override {
        return SectionView(scan(section, true)).integer(key, def);
    }
    std::vector<std::string> list_keys(std::string_view section) override {
        std::vector<std::string> out;
        for (auto& [name, value] : scan(section, false))
            if (value) out.push_back(std::move(name));
        return out;
    }
    SectionEntries read_section(std::string_view section) override { return scan(section, false); }

private:
    SectionEntries scan(std::string_view section, bool comments) const {
        std::ifstream in(path(), std::ios::binary);
        return std::move(scan_sections(in, {section}, comments, piece_).front());
    }
    std::size_t piece_;
};

}  // namespace

std::vector<Implementation> implementations() {
    return {{"FileProfile",
             [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<FileProfile>(path);
             }},
            {"ScanProfile",
             [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<StreamScanProfile>(path, profile_piece_size);
             }},
            {"ScanProfileInPiecesOf2", [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<StreamScanProfile>(path, 2);
             }}};
}

}  // namespace vimbrel::contract
