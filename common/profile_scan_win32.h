// The settings files read by our own one-pass reader (profile_scan.h) instead
// of the platform's functions, which parse the whole file at every read (and
// under Wine parse it again at every read while it is a few seconds old):
// each read here is one pass over one open handle of the file, in pieces,
// that stops at the end of the sections it wants. Nothing is kept between
// reads. The answers are the platform's (the contract tests hold them to
// it); a file that is not in the one-byte form the reader knows (a UTF-16 or
// UTF-8 byte order mark), or that cannot be opened although it is there, or
// that keeps changing while read, is left to the platform's functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/profile.h"
#include "common/profile_win32.h"
#include "common/section_view.h"

namespace vimbrel {

// The wanted sections of `file` (a bare name is a file in the Windows
// directory, as for the platform), each as Profile::read_section lists it.
std::vector<SectionEntries> read_profile_sections(const std::string& file,
                                                  const std::vector<std::string_view>& names);
SectionEntries read_profile_section(const std::string& file, std::string_view name);
// The wanted sections read so, as a profile that answers from them and
// refuses every change: for an operation that reads a few sections.
SectionsProfile read_sections_profile(const std::string& file,
                                      const std::vector<std::string_view>& names);

// Reads by our reader, changes by the platform's functions.
class ScanProfile : public Win32Profile {
public:
    using Win32Profile::Win32Profile;

    std::string read_text(std::string_view section, std::string_view key, std::string_view def,
                          std::size_t limit) override;
    int read_int(std::string_view section, std::string_view key, int def) override;
    std::vector<std::string> list_keys(std::string_view section) override;
    SectionEntries read_section(std::string_view section) override;
};

}  // namespace vimbrel
