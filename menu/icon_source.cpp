#include "menu/icon_source.h"

#include "common/menu_settings.h"

namespace vimbrel {

std::string icon_default_path(std::string_view program, std::string_view working_dir) {
    if (program.find('\\') != std::string_view::npos || working_dir.empty())
        return std::string(program);
    std::string path(working_dir);
    if (path.back() != '\\') path += '\\';
    path += program;
    return path;
}

IconSource icon_source(const SectionView& menu, int k) {
    if (k == 0) return {IconSource::Kind::Config, "", 0};
    const std::string order =
        normalize_icon_order(menu.text("Icon Order", "", settings_value_limit));
    if (k < 0 || static_cast<std::size_t>(k) > order.size()) return {};
    const char letter = order[k - 1];
    const std::string program = menu.text(icon_key(letter, IconField::Program), "",
                                          settings_value_limit);
    const std::string working_dir = menu.text(icon_key(letter, IconField::WorkingDir), "",
                                              settings_value_limit);
    std::string file = menu.text(icon_key(letter, IconField::IconFile),
                                 icon_default_path(program, working_dir), settings_value_limit);
    const int index = menu.integer(icon_key(letter, IconField::IconIndex), 0);
    // A negative index would ask the shell for a count or a resource id,
    // not for an icon of the file.
    if (file.empty() || index < 0) return {};
    return {IconSource::Kind::File, std::move(file), index};
}

}  // namespace vimbrel
