/*
 * Carries out the settings side of two dialog commands and works out where a menu window goes.
 * Removal passes through the menu's section, the menu list and the desktop icon, giving up at the
 * first failure. Auto Position takes two calls: write_auto_position copies the icon's place into
 * the menu's origin, then auto_position_rect turns that place into a window rectangle. The
 * functions share no state beyond the two profiles passed in.
 */
#include "menu/config_dialog.h"

#include "common/desktop_icons.h"
#include "common/settings_names.h"

namespace vimbrel {

Change remove_menu_settings(Profile& vimbrel, Profile& pommick, std::string_view menu) {
    if (!vimbrel.delete_section(menu)) return Change::Failed;
    // Only Failed stops here: a name already gone from the list must still reach the icon step, or
    // a repeated removal would leave the icon behind.
    if (remove_menu_from_list(vimbrel, menu) == Change::Failed) return Change::Failed;
    if (const std::optional<int> icon = find_menu_icon(pommick, menu)) {
        if (remove_desktop_icon(pommick, *icon, DesktopRemoval::MenuProgram) == Change::Failed)
            return Change::Failed;
    }
    return Change::Made;
}

AutoPosition write_auto_position(Profile& vimbrel, Profile& pommick, std::string_view menu) {
    AutoPosition a;
    const std::optional<int> icon = find_menu_icon(pommick, menu);
    if (!icon) return a;
    const std::string section = pommick_icon_section(*icon);
    a.origin = {pommick.read_int(section, pommick_x_pos_key, 0),
                pommick.read_int(section, pommick_y_pos_key, 0)};
    // When the first write fails, && skips the second.
    const bool written = write_int_key(vimbrel, menu, origin_x_key, a.origin.x) &&
                         write_int_key(vimbrel, menu, origin_y_key, a.origin.y);
    a.result = written ? AutoPosition::Result::Moved : AutoPosition::Result::Failed;
    return a;
}

namespace {

// The window's corner from the icon's position: the window's own width or
// height is taken away on the side toward which the menu unrolls.
struct AutoPlacement {
    int direction;
    int width_factor;   // times the window's width
    int height_factor;  // times its height
    int dx;
    int dy;
};

constexpr AutoPlacement auto_placements[] = {
    {expand_left, -1, 0, -origin_gap, -origin_gap},
    {expand_right, 0, 0, origin_gap, -origin_gap},
    {expand_top, 0, -1, -origin_gap, -origin_gap},
    {expand_bottom, 0, 0, -origin_gap, origin_gap},
};

}  // namespace

Rect auto_position_rect(Point icon, int width, int height, int direction) {
    Rect r{icon.x, icon.y, width, height};
    for (const AutoPlacement& a : auto_placements) {
        if (a.direction != direction) continue;
        // With a gap of 20, an icon at (300, 200) and a 160 by 40 window unrolling left, the
        // corner is (300 - 160 - 20, 200 - 20) = (120, 180).
        r.left += a.width_factor * width + a.dx;
        r.top += a.height_factor * height + a.dy;
    }
    return r;
}

}  // namespace vimbrel
