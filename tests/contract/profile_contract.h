// The profile contract: one table of cases that every Profile implementation
// must pass with the same answers. Each build names the implementations it
// has (contract_native.cpp, contract_win32.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/profile.h"

namespace vimbrel::contract {

struct Implementation {
    std::string name;
    std::unique_ptr<Profile> (*open)(const std::string& path);
};

std::vector<Implementation> implementations();

}  // namespace vimbrel::contract
