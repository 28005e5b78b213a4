// Icon files opened and read for the icon-file reader (icon_file.h), the
// same way wherever a program shows an icon from a file.
#pragma once

#include <windows.h>

#include <string>

#include "common/handles_win32.h"
#include "common/icon_file.h"

namespace vimbrel {

// The file found as the shell finds it (a bare or relative name along the
// search path), opened for reading; none for a file that is not on a disk:
// a device or a pipe named in the settings would make the caller wait for
// its input.
OwnedHandle open_icon_file(const std::string& name);

// Reads at a file position of an open file.
ReadIconFile icon_file_reader(HANDLE file);

// count_file_icons of a file by name; a file that cannot be opened is no
// container.
IconFileCount count_file_icons(const std::string& name);

}  // namespace vimbrel
