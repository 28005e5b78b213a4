#include "common/profile_file.h"
#include "tests/contract/profile_contract.h"

namespace vimbrel::contract {

std::vector<Implementation> implementations() {
    return {{"FileProfile", [](const std::string& path) -> std::unique_ptr<Profile> {
                 return std::make_unique<FileProfile>(path);
             }}};
}

}  // namespace vimbrel::contract
