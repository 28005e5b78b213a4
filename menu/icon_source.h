// Where the image of a menu cell comes from: the Config icon for cell 0, an
// icon of a file for the others, or nothing.
#pragma once

#include <string>
#include <string_view>

#include "common/menu_settings.h"
#include "common/section_view.h"

namespace vimbrel {

struct IconSource {
    enum class Kind { Config, File, None };
    Kind kind = Kind::None;
    std::string file;  // Kind::File: program, library or icon file
    int index = 0;     // Kind::File: icon number within the file, from 0
    bool operator==(const IconSource&) const = default;
};

// The path whose icon stands for a program when no IconFile is given: a
// bare file name is taken to live in the working directory.
std::string icon_default_path(std::string_view program, std::string_view working_dir);

// The image source of cell k of the menu whose section `menu` holds.
IconSource icon_source(const SectionView& menu, int k);

}  // namespace vimbrel
