/*
 * Builds paths as text alone, without looking at the disk; a page's path is the same join made
 * twice.
 */
#include "common/help_page.h"

namespace vimbrel {

std::string path_beside(std::string_view directory, std::string_view name) {
    std::string path(directory);
    // After an empty directory, a backslash would mean the drive's root.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + std::string(name);
}

std::string help_page_path(std::string_view directory, std::string_view file,
                           unsigned long context) {
    // Only the last extension goes: A.B.HLP gives A.B-help.
    const std::size_t dot = file.rfind('.');
    const std::string_view stem = dot == std::string_view::npos ? file : file.substr(0, dot);
    return path_beside(path_beside(directory, std::string(stem) + "-help"),
                       std::to_string(context) + ".html");
}

}  // namespace vimbrel
