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
    bool dde_tried = false;
    HWND main_dialog = nullptr;
};

extern MigrateApp g_migrate;

// Starts the DDEML client, the first time only; a failure is told and
// leaves the main dialog with its desktop choice alone. Start-up has it
// made once the main dialog is on the screen (the client costs about 2 ms
// under Wine, and nothing a user or a server sees comes from it until a
// migration asks Program Manager); Migrate makes it first should it come
// sooner.
void start_dde_once();

// String `id` of the utility's string table.
std::string migrate_string(int id);

}  // namespace vimbrel
