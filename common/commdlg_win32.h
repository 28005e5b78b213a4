// The common dialog library, loaded on first use: most menus are opened and
// closed without a file dialog, and linking the library would make every
// start pay for loading it. Each function behaves as the library's own; when
// the library cannot be loaded it fails as the library reports failure.
#pragma once

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>

namespace vimbrel {

// GetOpenFileName.
BOOL get_open_file_name(OPENFILENAMEA* ofn);
// CommDlgExtendedError: why the last call failed (0: the user cancelled).
DWORD common_dialog_error();

}  // namespace vimbrel
