/*
 * Finds the picture for a menu cell: the Config icon for cell 0, otherwise a file and index read
 * from the keys of the cell's slot, with a path built from the program as the default file.
 */
#include "menu/icon_source.h"

#include <optional>

#include "common/menu_settings.h"

namespace vimbrel {

std::string icon_default_path(std::string_view program, std::string_view working_dir) {
    // Any backslash keeps the program as it stands, even in a relative path. A bare a.exe with
    // C:\W gives C:\W\a.exe.
    if (program.find('\\') != std::string_view::npos || working_dir.empty())
        return std::string(program);
    std::string path(working_dir);
    if (path.back() != '\\') path += '\\';
    path += program;
    return path;
}

IconSource icon_source(const SectionView& menu, int k) {
    if (k == 0) return {IconSource::Kind::Config, "", 0};
    // Keys are named by slot letter, not by cell number. A cell without a letter gets Kind::None.
    const std::optional<char> slot = cell_slot_letter(menu, k);
    if (!slot) return {};
    const char letter = *slot;
    const std::string program =
        menu.text(icon_key(letter, IconField::Program), "", settings_value_limit);
    const std::string working_dir =
        menu.text(icon_key(letter, IconField::WorkingDir), "", settings_value_limit);
    std::string file = menu.text(icon_key(letter, IconField::IconFile),
                                 icon_default_path(program, working_dir), settings_value_limit);
    const int index = menu.integer(icon_key(letter, IconField::IconIndex), 0);
    // A negative index would ask the shell for a count or a resource id,
    // not for an icon of the file.
    if (file.empty() || index < 0) return {};
    return {IconSource::Kind::File, std::move(file), index};
}

}  // namespace vimbrel
