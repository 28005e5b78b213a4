// Which icon a file shows when it becomes an icon of a menu: its own, or one
// of another file (the application of a document, or one of the menu
// program's own icons standing for a kind of file).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/icon_file.h"

namespace vimbrel {

// The menu program's own icons, by the index the shell counts them with.
// Stored icon records address them so: the order is fixed.
inline constexpr int own_icon_about = 0;
inline constexpr int own_icon_main = 1;
inline constexpr int own_icon_config = 2;
inline constexpr int own_icon_document = 3;  // a file whose application gives no icon
inline constexpr int own_icon_program = 4;   // a file that holds no icons
inline constexpr int own_icon_dos = 5;       // a DOS program or batch file

struct IconChoice {
    bool own = true;   // the file shows its own icon `index`
    std::string file;  // not own: the file whose icon it shows
    int index = 0;
    bool operator==(const IconChoice&) const = default;
};

// What the rule asks of the system.
struct IconRuleFacts {
    // The icons a file holds (icon_file.h).
    std::function<IconFileCount(const std::string& file)> count;
    // Whether icon `index` of a file is there to be shown: counted, and its
    // image found (a file cut short may count icons whose images are gone,
    // which the platform's extraction does not give).
    std::function<bool(const std::string& file, int index)> holds;
    // The application the shell associates with a document, when it finds one.
    std::function<std::optional<std::string>(const std::string& file)> application;
    std::string own_path;  // the menu program's full path
};

// The rule for icon `index` of `path`:
// - a file that holds that icon whole shows it (own);
// - a file that can hold icons but does not hold it shows the program icon;
// - other files: .EXE, .COM, .PIF and .BAT (any case) show the DOS icon;
//   others the icon `index` of their application when it holds it, else the
//   document icon.
IconChoice choose_icon_source(const std::string& path, int index, const IconRuleFacts& facts);

}  // namespace vimbrel
