// Apart from the scanner itself: a program that reads files by its own
// means (the menu program does) then links none of the stream library.
#include <algorithm>
#include <istream>
#include <string>

#include "common/profile_scan.h"

namespace vimbrel {

std::vector<SectionEntries> scan_sections(std::istream& in,
                                          const std::vector<std::string_view>& names, bool comments,
                                          std::size_t piece) {
    SectionScan scan(names, comments);
    std::string buf(std::max<std::size_t>(piece, 1), '\0');
    while (!scan.done()) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        scan.feed(std::string_view(buf).substr(0, got));
    }
    scan.finish();
    return scan.take();
}

}  // namespace vimbrel
