// The icon-source rule (icon_source_rule.h) with the system's answers, and
// the icons of files made for dialogs' previews.
#pragma once

#include <windows.h>

#include <string>

#include "common/icon_file.h"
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

// The count of `file`'s icons and icon `index` of it as load_file_icon makes
// it, from one opening of the file and one pass over its headers: a
// preview that shows the icon and steps through the file's icons. No icon
// for an index past the count.
struct FileIconLook {
    IconFileCount count;
    HICON icon = nullptr;  // the caller destroys it
};
FileIconLook look_at_file_icon(const std::string& file, int index);

}  // namespace vimbrel
