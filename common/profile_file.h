// The profile reader and writer of our own, for builds without the
// platform's private-profile functions. It answers as the platform does
// (see profile_text.h) and keeps every line it does not change as it stood:
// comments, blank lines, unknown keys and sections and their order.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/profile.h"
#include "common/profile_document.h"

namespace vimbrel {

// A profile file bound to a path. Every call reads the file afresh (other
// processes write it too); every change rewrites it through a temporary file
// in the same folder and a rename, so that the file is never half written.
// When the temporary file or the rename cannot be made (a full disk, a
// folder that is not there or not writable, a file that another program
// holds open on Windows) the file stays as it was and the change answers
// false. A missing file reads as empty and is created by the first write.
class FileProfile : public Profile {
public:
    explicit FileProfile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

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
    // The file's text: empty when there is no file, none when it is there
    // but cannot be read (a change must then not replace it).
    std::optional<ProfileDocument> load() const;
    // Reads of a file that cannot be read give every default.
    ProfileDocument load_to_read() const;
    // Whether the file holds the document after an edit of it.
    bool store(ProfileDocument::Edit edit, const ProfileDocument& doc) const;
    bool save(const ProfileDocument& doc) const;

    std::string path_;
};

}  // namespace vimbrel
