// helpc SOURCE OUTPUT.HLP [HTML-FOLDER]: compiles a help source text (see
// helpc.h) into a Windows 3.1 help file and, when a folder is named, the
// same topics as HTML pages in it.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/helpc/helpc.h"

namespace {

// The flush comes before the check because buffered bytes may fail only when they reach the disk.
// A file that could not be opened leaves the stream failed, so that case returns false here too.
bool write_file(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out.flush());
}

}  // namespace

// Exit codes: 2 for a wrong argument count, 1 for a failed step, 0 when all is written. The help
// file goes out before the pages, so a failing page leaves it in place.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: helpc SOURCE OUTPUT.HLP [HTML-FOLDER]\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const helpc::ParseResult parsed = helpc::parse_help_source(text);
    if (!parsed.source) {
        std::cerr << argv[1] << ":" << parsed.error.line << ": " << parsed.error.message << "\n";
        return 1;
    }
    std::string why;
    // An empty result is the failure signal, and `why` then holds the reason.
    const std::vector<unsigned char> file = helpc::write_help_file(*parsed.source, &why);
    if (file.empty()) {
        std::cerr << argv[1] << ": " << why << "\n";
        return 1;
    }
    if (!write_file(argv[2], file.data(), file.size())) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    if (argc == 4) {
        // With `ec` passed, a folder that cannot be made raises no exception; the first page
        // written into it then fails and is reported.
        std::error_code ec;
        std::filesystem::create_directories(argv[3], ec);
        for (const helpc::HtmlPage& page : helpc::write_html_pages(*parsed.source)) {
            const std::filesystem::path path = std::filesystem::path(argv[3]) / page.file_name;
            if (!write_file(path, page.text.data(), page.text.size())) {
                std::cerr << path.string() << ": cannot be written\n";
                return 1;
            }
        }
    }
    return 0;
}
