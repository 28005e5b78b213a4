#include "menu/config_mode_win32.h"

#include <optional>

#include "common/icon_source_rule_win32.h"
#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_scan_win32.h"
#include "common/settings_lock_win32.h"
#include "common/settings_names.h"
#include "common/shell_win32.h"
#include "common/ui_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/config_dialog_win32.h"
#include "menu/config_mode.h"
#include "menu/menu_input_win32.h"
#include "menu/menu_place_win32.h"
#include "menu/menu_record_win32.h"
#include "menu/messages.h"
#include "menu/paint_win32.h"
#include "menu/screen_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

struct ClientSize {
    int width = 0;
    int height = 0;
};

ClientSize client_size(HWND hwnd) {
    RECT c;
    GetClientRect(hwnd, &c);
    return {c.right, c.bottom};
}

bool inside(const MenuWindow& w, Point at) {
    const ClientSize c = client_size(w.hwnd);
    return inside_menu(at, c.width, c.height);
}

Point screen_point(const MenuWindow& w, Point at) {
    POINT p{at.x, at.y};
    ClientToScreen(w.hwnd, &p);
    return {p.x, p.y};
}

void load_drag_looks(ConfigModeRecord& c) {
    if (c.move_cursor) return;
    c.move_cursor = LoadCursorA(g_app.instance, MAKEINTRESOURCEA(IDC_MOVE_DRAG));
    c.delete_cursor = LoadCursorA(g_app.instance, MAKEINTRESOURCEA(IDC_DELETE_DRAG));
    c.drag_source_bitmap.reset(LoadBitmapA(g_app.instance, MAKEINTRESOURCEA(IDB_DRAG_SOURCE)));
    c.drop_target_bitmap.reset(LoadBitmapA(g_app.instance, MAKEINTRESOURCEA(IDB_DROP_TARGET)));
    // The shape in effect before the first drag is the one every drag
    // gives back.
    c.saved_cursor = SetCursor(c.move_cursor);
}

// The shape of an icon drag: delete beside the menu, move on it.
HCURSOR drag_cursor(const MenuWindow& w) {
    return w.input.drag.beside ? w.config->delete_cursor : w.config->move_cursor;
}

// The window to the size of `count` icons, one cell at a time on the side
// away from the origin, as the count in memory changes.
void fit_to_count(MenuWindow& w, int count) {
    Rect r = w.wanted;
    int n = w.input.count;
    for (; n < count; ++n) r = resize_by_one_cell(r, Resize::Grow, w.input.direction);
    for (; n > count; --n) r = resize_by_one_cell(r, Resize::Shrink, w.input.direction);
    w.input.count = count;
    if (w.input.selection > count) w.input.selection = no_selection;
    move_menu_window(w, r);
}

void repaint_all(MenuWindow& w) { InvalidateRect(w.hwnd, nullptr, TRUE); }

// While the Config icon is dragged the window follows the pointer, past the
// work area too: keeping it inside would hold it back from the hand.
void move_window_to_pointer(MenuWindow& w, Point at) {
    const Rect now = window_rect(w.hwnd);
    const Point corner = moved_window_corner(w.input.drag, screen_point(w, at));
    if (corner.x == now.left && corner.y == now.top) return;
    move_menu_window_as_dragged(w, {corner.x, corner.y, now.width, now.height});
}

// The end of a window move: the origin of where the user dropped the
// window, OriginX first. The window is then shown where the menu will open
// from that origin, inside the work area of the monitor that holds it; the
// origin stays the one dropped, so that a menu that later fits (fewer
// icons, another screen) stands where the user put it.
void end_window_move(MenuWindow& w) {
    const Rect& r = w.wanted;
    const Point origin = origin_from_window({r.left, r.top}, w.input.count, w.input.direction);
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(w.hwnd, lock, captions::error)) return;
    Win32Profile profile(vimbrel_ini);
    if (!write_int_key(profile, w.menu_name, origin_x_key, origin.x) ||
        !write_int_key(profile, w.menu_name, origin_y_key, origin.y))
        show(w.hwnd, messages::config_change_not_written);
    move_menu_window(w, w.wanted);
}

void remove_dragged_icon(MenuWindow& w, int cell) {
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(w.hwnd, lock, captions::error)) return;
    ScanProfile profile(vimbrel_ini);
    MessageBoxUi unowned;
    if (!confirm_remove(profile, unowned)) return;
    const std::optional<char> letter = cell_slot_letter(profile, w.menu_name, cell);
    if (!letter) return;  // a count past the order: the cell has no record
    const RemovedIcon removed = remove_icon_record(profile, w.menu_name, *letter);
    if (removed.change == Change::Failed) show(w.hwnd, messages::config_change_not_written);
    // The count follows the order as the file now holds it.
    fit_to_count(w, removed.count);
}

void drop_drag_pictures(MenuWindow& w) {
    w.config->drag_normal_cells.reset();
    w.config->drag_target_cells.reset();
}

void end_icon_drag(MenuWindow& w, bool is_inside, int cell) {
    const ConfigDrag d = w.input.drag;
    w.input.drag.kind = DragKind::None;
    drop_drag_pictures(w);
    SetCursor(w.config->saved_cursor);
    if (GetCapture() == w.hwnd) ReleaseCapture();
    switch (icon_release(d, is_inside, cell)) {
    case IconRelease::Restore:
        redraw_cell(w, d.source, w.normal_bitmap.get());
        return;
    case IconRelease::Move: {
        const SettingsLock lock(vimbrel_ini);
        if (!held_or_told(w.hwnd, lock, captions::error)) break;
        ScanProfile profile(vimbrel_ini);
        if (move_icon_to_cell(profile, w.menu_name, d.source, cell) == Change::Failed)
            show(w.hwnd, messages::config_change_not_written);
        break;
    }
    case IconRelease::Remove:
        remove_dragged_icon(w, d.source);
        break;
    }
    // Also after a declined removal: the source and the target show their
    // drag looks until the cells are painted again.
    repaint_all(w);
}

void leave_config_mode(MenuWindow& w) {
    w.input.mode = MenuMode::Normal;
    if (!w.input.sticky) {
        drag_accept_files(w.hwnd, FALSE);
        SetCapture(w.hwnd);
    }
    settle_drop_target(w);
    const bool borders_off = w.config->borders_off_outside;
    // Everything config mode kept goes with it.
    w.config.reset();
    if (borders_off) {
        w.icon_borders = false;
        // Painted over the copy of what lies below, which the moves kept.
        InvalidateRect(w.hwnd, nullptr, FALSE);
        UpdateWindow(w.hwnd);
    }
}

}  // namespace

bool enter_config_mode(MenuWindow& w) {
    // The dialog, and the drags, drops and boxes it lets through, run the
    // window's messages with the record in hand.
    RecordInUse busy(w);
    HWND hwnd = w.hwnd;
    w.input.mode = MenuMode::Config;
    w.config.emplace();
    w.input.left = LeftPress::None;  // the press that led here is over
    w.input.drag = {};
    close_caption_help(w);
    // Config mode holds the capture only during a drag.
    if (GetCapture() == hwnd) ReleaseCapture();
    if (!w.input.sticky) drag_accept_files(hwnd, TRUE);
    settle_drop_target(w);
    if (!w.icon_borders) {
        w.icon_borders = true;
        w.config->borders_off_outside = true;
        repaint_all(w);
        UpdateWindow(hwnd);
    }
    const ConfigResult end = run_config_dialog(nullptr, w);
    // Closed while the dialog ran (a right press on the Config icon, a
    // removed menu, anyone's WM_CLOSE): the window is gone, and its record
    // goes as this stretch ends.
    if (busy.window_gone()) return busy.end();
    if (end == ConfigResult::KeepOpen)
        leave_config_mode(w);
    else
        // Still in config mode, so the window goes at once.
        SendMessageA(hwnd, WM_CLOSE, 0, 0);
    return busy.end();
}

void config_on_left_button(MenuWindow& w, bool down, Point at) {
    const bool is_inside = inside(w, at);
    const int cell = is_inside ? cell_at_point(at, w.input.count, w.input.direction) : 0;
    ConfigDrag& d = w.input.drag;
    if (down) {
        if (!is_inside || d.kind != DragKind::None) return;
        start_drag(d, at, cell);
        if (d.kind == DragKind::Icon) {
            w.input.selection = cell;
            ConfigModeRecord& c = *w.config;
            load_drag_looks(c);
            SetCursor(c.move_cursor);
            redraw_cell(w, cell, c.drag_source_bitmap.get());
            c.drag_normal_cells.reset(draw_cells_picture(w, w.normal_bitmap.get()));
            c.drag_target_cells.reset(draw_cells_picture(w, c.drop_target_bitmap.get()));
        }
        SetCapture(w.hwnd);
        return;
    }
    switch (d.kind) {
    case DragKind::None:
        return;
    case DragKind::MoveWindow:
        move_window_to_pointer(w, at);
        d.kind = DragKind::None;
        if (GetCapture() == w.hwnd) ReleaseCapture();
        end_window_move(w);
        return;
    case DragKind::Icon:
        end_icon_drag(w, is_inside, cell);
        return;
    }
}

bool config_on_set_cursor(MenuWindow& w) {
    if (w.input.mode != MenuMode::Config || w.input.drag.kind != DragKind::Icon) return false;
    // Only a shape that another call has put up is set again: setting it
    // costs Wine more than reading it (a shape change to pass on).
    const HCURSOR want = drag_cursor(w);
    if (GetCursor() != want) SetCursor(want);
    return true;
}

bool config_on_mouse_move(MenuWindow& w, Point at) {
    if (w.input.mode != MenuMode::Config) return false;
    ConfigDrag& d = w.input.drag;
    switch (d.kind) {
    case DragKind::None:
        return false;
    case DragKind::MoveWindow:
        move_window_to_pointer(w, at);
        return true;
    case DragKind::Icon:
        break;
    }
    // Set where the pointer crosses the edge. Between crossings the shape is
    // kept by the answer to WM_SETCURSOR, which Wine sends before every move
    // even to the capture (Windows sends none to it, and nothing else
    // changes the shape then): a call per move here as well costs a round
    // trip to Wine's server and a shape change to pass on.
    const bool beside = !inside(w, at);
    if (beside != d.beside) {
        d.beside = beside;
        SetCursor(drag_cursor(w));
    }
    if (beside) return true;
    const TargetChange c =
        track_drop_target(d, cell_at_point(at, w.input.count, w.input.direction));
    if (c.unmark != no_drop_target)
        show_picture_cell(w, c.unmark, w.config->drag_normal_cells.get());
    if (c.mark != no_drop_target) show_picture_cell(w, c.mark, w.config->drag_target_cells.get());
    return true;
}

void config_on_capture_lost(MenuWindow& w) {
    // Another window took the capture during a drag (a box of another
    // program, the system's task switch): no release will come. A window
    // move ends where the window stands, as a release there would end it;
    // an icon drag ends without a change.
    ConfigDrag& d = w.input.drag;
    if (w.input.mode != MenuMode::Config || d.kind == DragKind::None) return;
    if (d.kind == DragKind::MoveWindow) {
        d.kind = DragKind::None;
        end_window_move(w);
        return;
    }
    d.kind = DragKind::None;
    drop_drag_pictures(w);
    SetCursor(w.config->saved_cursor);
    repaint_all(w);
}

void config_on_drop_files(MenuWindow& w, const std::vector<std::string>& paths, Point at) {
    const SettingsLock lock(vimbrel_ini);
    if (!held_or_told(w.hwnd, lock, captions::error)) return;
    ScanProfile profile(vimbrel_ini);
    MessageBoxUi unowned;
    if (!confirm_add(profile, unowned)) return;
    const ClientSize c = client_size(w.hwnd);
    const int cell = config_drop_cell(at, c.width, c.height, w.input.count, w.input.direction);
    MessageBoxUi over_menu(w.hwnd);
    const DroppedIcons got =
        add_dropped_icons(profile, over_menu, w.menu_name, paths, cell, w.input.count,
                          icon_source_rule, [&w] { fit_to_count(w, w.input.count + 1); });
    if (got.added > 0 && got.count != w.input.count) fit_to_count(w, got.count);
    repaint_all(w);
}

}  // namespace vimbrel
