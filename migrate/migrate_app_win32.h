// What the running utility keeps for all its dialogs.
#pragma once

#include <windows.h>

#include <string>

#include "common/ctl3d_win32.h"

namespace vimbrel {

struct MigrateApp {
    HINSTANCE instance = nullptr;
    std::string error_caption;  // string 2
    std::string plain_caption;  // string 6
    Ctl3d ctl3d;
    DWORD dde = 0;  // the DDEML client instance; 0 when DDEML could not start
    HWND main_dialog = nullptr;
};

extern MigrateApp g_migrate;

// String `id` of the utility's string table.
std::string migrate_string(int id);

}  // namespace vimbrel
