// The icon-source rule (icon_source_rule.h) with the system's answers, and
// the icons of files made for dialogs' previews.
#pragma once

#include <windows.h>

#include <string>

#include "common/icon_source_rule.h"

namespace vimbrel {

// The rule for `path` with the icon-file reader's counts, the shell's
// associated application (FindExecutable in the directory ".") and this
// program's own path.
IconChoice icon_source_rule(const std::string& path, int index);

// The program's own full path, as GetModuleFileName gives it.
std::string own_program_path();

// Icon `index` of `file` as an icon object at the system icon size, made by
// the platform from the image's bytes as the icon reader finds them (never
// ExtractIcon, which does not check what it reads); the caller destroys it.
// nullptr when the file holds no such icon or its image is not whole.
HICON load_file_icon(const std::string& file, int index);

}  // namespace vimbrel
