/*
 * Binds the in-memory ProfileDocument to a file on disk. A read parses the whole file and asks the
 * document; a change loads, edits the copy, and lets store() turn the edit's outcome into the
 * answer, writing only when the text changed. No document is kept between calls, so one call's
 * edit reaches the next only through the file.
 */
#include "common/profile_file.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace vimbrel {

std::optional<ProfileDocument> FileProfile::load() const {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path_, ec);
    // This test comes before the one of ec, because a missing file may set ec as well. A missing
    // folder also ends here, and a write then fails when its temporary file is opened.
    if (st.type() == fs::file_type::not_found) return ProfileDocument();
    if (ec || st.type() == fs::file_type::directory) return std::nullopt;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return std::nullopt;
    // Read in blocks: the file is read afresh at every call.
    std::string bytes;
    char block[16384];
    // The last, short block makes read() fail but still counts its bytes: 20000 bytes come as
    // 16384, then 3616 with a failed read, then 0, which ends the loop.
    while (in.read(block, sizeof block) || in.gcount() > 0)
        bytes.append(block, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets the fail bit too, so only bad() tells a read error from a normal end.
    if (in.bad()) return std::nullopt;
    return ProfileDocument(bytes);
}

ProfileDocument FileProfile::load_to_read() const { return load().value_or(ProfileDocument()); }

bool FileProfile::store(ProfileDocument::Edit edit, const ProfileDocument& doc) const {
    switch (edit) {
    case ProfileDocument::Edit::Refused:
        return false;
    case ProfileDocument::Edit::Unchanged:
        return true;
    case ProfileDocument::Edit::Changed:
        return save(doc);
    }
    return false;
}

bool FileProfile::save(const ProfileDocument& doc) const {
    namespace fs = std::filesystem;
    // A name of its own for each writer: processes write the file unlocked.
    static std::atomic<unsigned> counter{0};
    // The salt is drawn once per process and the counter tells apart the saves within it.
    static const unsigned salt = std::random_device{}();
    const std::string tmp =
        path_ + ".~" + std::to_string(salt) + "-" + std::to_string(counter.fetch_add(1)) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        const std::string bytes = doc.bytes();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a full disk may show only here; hence the
        // test after it, before the rename.
        out.close();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path_, ec);
    if (!ec) return true;
    // The answer is false whether or not this removal works.
    fs::remove(tmp, ec);
    return false;
}

std::string FileProfile::read_text(std::string_view section, std::string_view key,
                                   std::string_view def, std::size_t limit) {
    return load_to_read().read_text(section, key, def, limit);
}

int FileProfile::read_int(std::string_view section, std::string_view key, int def) {
    return load_to_read().read_int(section, key, def);
}

bool FileProfile::write_text(std::string_view section, std::string_view key,
                             std::string_view value) {
    std::optional<ProfileDocument> doc = load();
    if (!doc) return false;
    const ProfileDocument::Edit edit = doc->write_text(section, key, value);
    return store(edit, *doc);
}

bool FileProfile::delete_key(std::string_view section, std::string_view key) {
    std::optional<ProfileDocument> doc = load();
    if (!doc) return false;
    const ProfileDocument::Edit edit = doc->delete_key(section, key);
    return store(edit, *doc);
}

bool FileProfile::delete_section(std::string_view section) {
    std::optional<ProfileDocument> doc = load();
    // With no file, the document is empty and the edit comes back Unchanged: the answer is true
    // and no file is created.
    if (!doc) return false;
    const ProfileDocument::Edit edit = doc->delete_section(section);
    return store(edit, *doc);
}

std::vector<std::string> FileProfile::list_keys(std::string_view section) {
    return load_to_read().list_keys(section);
}

SectionEntries FileProfile::read_section(std::string_view section) {
    return load_to_read().read_section(section);
}

}  // namespace vimbrel
