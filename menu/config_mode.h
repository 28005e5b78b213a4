// Config mode of the menu window, the portable part: what a left press, a
// pointer move and a left release do while the configuration dialog is up,
// and the changes they make to the menu's settings. The window procedure
// takes the message apart, calls these, and draws what they say.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/menu_settings.h"
#include "common/profile.h"
#include "common/ui.h"
#include "menu/add_files.h"
#include "menu/geometry.h"

namespace vimbrel {

enum class DragKind { None, MoveWindow, Icon };

// No cell in the drop-target look.
constexpr int no_drop_target = -1;

struct ConfigDrag {
    DragKind kind = DragKind::None;
    Point press;                  // window point of the press that moves the window
    int source = 0;               // the dragged icon's cell
    int target = no_drop_target;  // the cell shown in the drop-target look
    bool beside = false;          // the pointer was last seen beside the menu
};

// A left press on cell `cell` (inside the menu) starts a drag: the Config
// icon moves the window, any other cell drags its icon.
void start_drag(ConfigDrag& d, Point at, int cell);

// The pointer has moved to `cell` (inside the menu) during an icon drag:
// which cell goes back to the normal look and which takes the drop-target
// look (no_drop_target: none).
struct TargetChange {
    int unmark = no_drop_target;
    int mark = no_drop_target;
    bool operator==(const TargetChange&) const = default;
};
TargetChange track_drop_target(ConfigDrag& d, int cell);

// Where the window moved by the Config icon stands when the pointer is at
// `pointer` (screen point): the press point stays under the pointer.
Point moved_window_corner(const ConfigDrag& d, Point pointer);

// What the release of a dragged icon does.
enum class IconRelease {
    Restore,  // on its own cell: only its normal look again
    Move,     // on another cell: the icon takes that cell's place
    Remove,   // beside the menu: the icon goes, after the remove confirmation
};
IconRelease icon_release(const ConfigDrag& d, bool inside, int cell);

// Files dropped in config mode at window point `at` of a menu `width` by
// `height` with `icon_count` icons: the cell they go in at. A real drop
// lands on the window; a point beside it (a sender's mistake) counts as the
// nearest cell, so that no file is lost.
int config_drop_cell(Point at, int width, int height, int icon_count, int direction);

// Moves the icon of cell `from` (1 or more) to cell `to`; the Config icon
// (0) stands for the first icon. Writes "Icon Order" only.
[[nodiscard]] Change move_icon_to_cell(Profile& p, std::string_view menu, int from, int to);

// Files dropped on cell `cell` of a menu of `count` icons, after the add
// confirmation: each goes in after the first `cell` letters of the order
// (so a drop of several files stands in the reverse of its order), with
// "Icon Order", "Icon <c>" and the icon source keys written per file;
// "NumIcons" once at the end. A full menu is told once and the files left
// are not added. Paths too long are left out and told once
// (names_that_fit).
// `added` is called after each icon written whole (the window grows).
struct DroppedIcons {
    Change change = Change::None;  // as AddedFiles
    int added = 0;
    int count = 0;  // the icons of the order as the file holds it now
};
DroppedIcons add_dropped_icons(Profile& p, Ui& ui, std::string_view menu,
                               const std::vector<std::string>& paths, int cell, int count,
                               const IconRule& rule, const std::function<void()>& added);

}  // namespace vimbrel
