// The settings files through the platform's private-profile functions. A
// bare file name ("VIMBREL.INI") names a file in the Windows directory.
#pragma once

#include <string>

#include "common/profile.h"

namespace vimbrel {

class Win32Profile : public Profile {
public:
    explicit Win32Profile(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    std::string read_text(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t limit) override;
    int read_int(std::string_view section, std::string_view key, int def) override;
    bool write_text(std::string_view section, std::string_view key,
                    std::string_view value) override;
    bool delete_key(std::string_view section, std::string_view key) override;
    bool delete_section(std::string_view section) override;
    std::vector<std::string> list_keys(std::string_view section) override;
    SectionEntries read_section(std::string_view section) override;

private:
    std::string file_;
};

}  // namespace vimbrel
