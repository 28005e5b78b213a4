#include "common/profile_file.h"
#include "common/profile_scan_win32.h"
#include "common/profile_win32.h"
#include "tests/contract/profile_contract.h"

namespace vimbrel::contract {

// Under Wine the platform's functions set the answers; our own reader and
// writer, and our one-pass reader with the platform's writes, run beside
// them on the same cases.
std::vector<Implementation> implementations() {
    return {{"Win32Profile",
             [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<Win32Profile>(path);
             }},
            {"FileProfile",
             [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<FileProfile>(path);
             }},
            {"ScanProfile", [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<ScanProfile>(path);
             }}};
}

}  // namespace vimbrel::contract
