/*
 * Works out a menu's rectangle from its stored origin, icon count and direction, then moves the
 * window. The wanted rectangle stays in the record apart from the shown one, which is fitted to
 * the work area; resizing starts from the wanted one, so a fit never builds up over later moves.
 * Each move also renews the desktop icon's square, whose window coordinates depend on where the
 * window lands.
 */
#include "menu/menu_place_win32.h"

#include <windows.h>

#include "common/menu_settings.h"
#include "common/profile_scan_win32.h"
#include "common/settings_names.h"
#include "menu/paint_win32.h"
#include "menu/screen_win32.h"

namespace vimbrel {

namespace {

void show_menu_window_at(MenuWindow& w, const Rect& r) {
    // Must precede SetWindowPos, while the window does not yet cover its new place.
    if (!w.icon_borders || (w.config && w.config->borders_off_outside)) take_backdrop(w, r);
    const UINT redraw = w.icon_borders ? 0 : SWP_NOREDRAW;
    SetWindowPos(w.hwnd, nullptr, r.left, r.top, r.width, r.height,
                 SWP_NOZORDER | SWP_NOACTIVATE | redraw);
    // Without borders nothing is erased: the icons are painted over what
    // lies below the window.
    if (!w.icon_borders) InvalidateRect(w.hwnd, nullptr, FALSE);
}

}  // namespace

Rect menu_window_rect(const SectionView& menu, int count, int direction) {
    const Point origin{menu.integer(origin_x_key, 0), menu.integer(origin_y_key, 0)};
    return place_window(origin, count, direction);
}

// Missing keys count as origin 0,0, no icons and expanding left.
Rect menu_window_rect(const SectionView& menu) {
    return menu_window_rect(menu, clamp_icon_count(menu.integer(icon_count_key, 0)),
                            normalize_direction(menu.integer(expand_key, expand_left)));
}

Rect shown_menu_rect(const Rect& wanted, int direction) {
    return fit_menu_in_work_area(wanted, work_area_at(origin_of_window(wanted, direction)),
                                 direction);
}

Rect menu_work_area(const MenuWindow& w) {
    return work_area_at(origin_of_window(w.wanted, w.input.direction));
}

// The rectangle uses the section's direction but the fit uses w.input.direction, so the two must
// already agree.
void place_menu_window(MenuWindow& w, const SectionView& menu) {
    move_menu_window(w, menu_window_rect(menu));
}

void place_menu_window(MenuWindow& w) {
    place_menu_window(w, SectionView(read_profile_section(vimbrel_ini, w.menu_name)));
}

void resize_menu_window(MenuWindow& w, Resize how) {
    move_menu_window(w, resize_by_one_cell(w.wanted, how, w.input.direction));
}

void move_menu_window(MenuWindow& w, const Rect& wanted) {
    w.wanted = wanted;
    const Rect shown = shown_menu_rect(wanted, w.input.direction);
    w.input.desktop_icon = desktop_icon_in_window(wanted, shown, w.input.direction);
    show_menu_window_at(w, shown);
}

// No fit here: wanted and shown are the same rectangle.
void move_menu_window_as_dragged(MenuWindow& w, const Rect& r) {
    w.wanted = r;
    w.input.desktop_icon = desktop_icon_in_window(r, r, w.input.direction);
    show_menu_window_at(w, r);
}

}  // namespace vimbrel
