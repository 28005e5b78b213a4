/*
 * Turns presses, moves and releases in config mode into drag state and into changes to the menu's
 * settings; drawing and capture stay with the caller. A press fills the ConfigDrag that the later
 * move and release calls read, so start_drag comes first. Cell 0 is the Config icon, so cell n
 * stands for place n - 1 in the icon order.
 */
#include "menu/config_mode.h"

#include <algorithm>

#include "common/settings_names.h"
#include "menu/messages.h"

namespace vimbrel {

void start_drag(ConfigDrag& d, Point at, int cell) {
    d.target = no_drop_target;
    d.beside = false;
    if (cell == 0) {
        d.kind = DragKind::MoveWindow;
        d.press = at;
    } else {
        d.kind = DragKind::Icon;
        d.source = cell;
    }
}

TargetChange track_drop_target(ConfigDrag& d, int cell) {
    TargetChange c;
    if (d.kind != DragKind::Icon || cell == d.target) return c;
    c.unmark = d.target;
    d.target = no_drop_target;
    // The source cell is not marked as a target: with source 2 and target 3, moving to cell 2
    // unmarks 3 and marks none.
    if (cell != d.source) {
        c.mark = cell;
        d.target = cell;
    }
    return c;
}

Point moved_window_corner(const ConfigDrag& d, Point pointer) {
    return {pointer.x - d.press.x, pointer.y - d.press.y};
}

IconRelease icon_release(const ConfigDrag& d, bool inside, int cell) {
    // Tested first, because the cell means nothing beside the menu.
    if (!inside) return IconRelease::Remove;
    return cell == d.source ? IconRelease::Restore : IconRelease::Move;
}

int config_drop_cell(Point at, int width, int height, int icon_count, int direction) {
    // std::clamp needs low <= high, so an empty window gets the range 0 to 0; with width 100, x
    // 130 becomes 99.
    const Point on{std::clamp(at.x, 0, std::max(width - 1, 0)),
                   std::clamp(at.y, 0, std::max(height - 1, 0))};
    return cell_at_point(on, icon_count, direction);
}

Change move_icon_to_cell(Profile& p, std::string_view menu, int from, int to) {
    if (from < 1) return Change::None;
    if (to < 1) to = 1;  // onto the Config icon: the first icon
    return move_icon(p, menu, from - 1, to - 1);
}

DroppedIcons add_dropped_icons(Profile& p, Ui& ui, std::string_view menu,
                               const std::vector<std::string>& paths, int cell, int count,
                               const IconRule& rule, const std::function<void()>& added) {
    DroppedIcons result;
    result.count = count;
    for (const std::string& path : names_that_fit(ui, paths)) {
        const NewIcon icon = insert_icon(p, menu, cell);
        if (icon.change == Change::None) {
            ui.tell(messages::menu_full_in_place);
            break;
        }
        if (!write_file_icon(p, menu, icon, path, rule)) {
            result.change = Change::Failed;
            ui.tell(messages::add_not_written);
            return result;
        }
        // The order, read afresh for every file, counts what another
        // program may have added meanwhile.
        result.count = icon.count;
        result.change = Change::Made;
        ++result.added;
        if (added) added();
    }
    // Also reached when a full menu ends the loop, so the icons added before that are counted.
    if (result.added > 0 && !write_icon_count(p, menu, result.count)) {
        result.change = Change::Failed;
        ui.tell(messages::add_not_written);
    }
    return result;
}

}  // namespace vimbrel
