#include "menu/menu_input.h"

#include <algorithm>

namespace vimbrel {

namespace {

// The press or release that chose the hit cell starts it: the Config icon
// enters config mode, any other cell is launched. Without Sticky Menus the
// capture goes first, so that the dialog or the started program gets the
// mouse.
Decision start_hit_cell(const InputState& s) {
    Decision d;
    d.action = s.hit_cell == 0 ? Action::EnterConfig : Action::Launch;
    d.cell = s.hit_cell;
    d.release_capture = !s.sticky;
    return d;
}

Decision close_releasing_capture() {
    Decision d;
    d.action = Action::Close;
    d.release_capture = true;
    return d;
}

bool within(Point p, const Rect& r) {
    return p.x >= r.left && p.x < r.left + r.width && p.y >= r.top && p.y < r.top + r.height;
}

Decision on_left(InputState& s, const MouseEvent& e, bool inside, int cell) {
    switch (e.press) {
    case Press::Down:
        if (!inside) return close_releasing_capture();
        if (s.single_click) {
            // The opening press's release keeps its own rule.
            if (s.left != LeftPress::HeldAtOpen) s.left = LeftPress::Inside;
            s.hit_cell = cell;
        }
        return {};
    case Press::Up:
        if (s.held_release_seen && e.time == s.held_release_time) return {};
        if (s.left == LeftPress::HeldAtOpen) {
            s.held_release_seen = true;
            s.held_release_time = e.time;
        }
        // On the desktop icon under the menu it counts as beside the menu.
        if (!inside || (s.left == LeftPress::HeldAtOpen && within(e.point, s.desktop_icon))) {
            s.left = LeftPress::None;
            return {};
        }
        if (s.left == LeftPress::HeldAtOpen) {
            s.hit_cell = cell;
            return start_hit_cell(s);
        }
        if (s.single_click && s.left == LeftPress::Inside && cell == s.hit_cell)
            return start_hit_cell(s);
        return {};
    case Press::DoubleClick:
        if (!inside || s.single_click) return {};
        s.hit_cell = cell;
        return start_hit_cell(s);
    }
    return {};
}

Decision on_right(InputState& s, const MouseEvent& e, bool inside, int cell) {
    switch (e.press) {
    case Press::Down:
        if (inside) {
            s.right_press_cell = cell;
            if (cell == 0) return {Action::Close};
            return {};
        }
        if (s.mode == MenuMode::Normal) return close_releasing_capture();
        s.right_press_cell = 0;
        return {};
    case Press::Up:
        if (inside && cell == s.right_press_cell && cell != 0) {
            return {Action::IconProperties, cell};
        }
        return {};
    case Press::DoubleClick:
        break;
    }
    return {Action::Default};
}

// Arrow keys after Tab has become Right or Left.
Decision move_selection(InputState& s, unsigned key) {
    bool toward_zero = key == vkey::left || key == vkey::up;
    // Right and Bottom menus run their indexes against the screen: swapping
    // the keys keeps the screen direction of every key.
    if (s.direction == expand_right || s.direction == expand_bottom) toward_zero = !toward_zero;

    Decision d;
    d.action = Action::MoveSelection;
    if (s.selection == no_selection) {
        d.cell = toward_zero ? s.count : 0;
    } else {
        // A selection left beyond N by a deleted icon is no longer drawn.
        if (s.selection <= s.count) d.old_cell = s.selection;
        d.cell = std::clamp(s.selection + (toward_zero ? -1 : 1), 0, s.count);
    }
    s.selection = d.cell;
    return d;
}

}  // namespace

bool inside_menu(Point p, int width, int height) {
    return p.x >= 0 && p.x < width && p.y >= 0 && p.y < height;
}

Decision on_mouse(InputState& s, const MouseEvent& e) {
    const bool inside = inside_menu(e.point, e.width, e.height);
    const int cell = inside ? cell_at_point(e.point, s.count, s.direction) : 0;
    if (e.button == Button::Right) return on_right(s, e, inside, cell);
    if (s.mode != MenuMode::Normal) return {Action::Default};
    return on_left(s, e, inside, cell);
}

HookUse hook_use(const InputState& s, Button b, Press p, const HookView& v) {
    if (s.mode != MenuMode::Normal) return HookUse::Pass;
    // Presses beside a menu that holds the capture: they close it.
    if (p == Press::Down && !v.inside && !s.sticky)
        return v.holds_capture ? HookUse::Take : HookUse::Pass;
    // Every left release while the opening press is still held, inside or
    // beside: inside it starts a cell, beside it ends the held state; but
    // with a modal dialog of the menu open, the release is the dialog's.
    if (p == Press::Up && b == Button::Left && s.left == LeftPress::HeldAtOpen)
        return v.enabled ? HookUse::Copy : HookUse::Pass;
    return HookUse::Pass;
}

bool hook_wanted(const InputState& s, bool holds_capture) {
    if (s.mode != MenuMode::Normal) return false;
    return s.left == LeftPress::HeldAtOpen || (!s.sticky && holds_capture);
}

Decision on_key(InputState& s, const KeyEvent& e) {
    if (s.mode != MenuMode::Normal) return {Action::Default};
    if (e.key == vkey::f1) return {Action::HelpThenClose};
    if (e.key > vkey::f1) return {};
    switch (e.key) {
    case vkey::escape:
        return {Action::Close};
    case vkey::enter:
    case vkey::space:
        if (e.key == vkey::enter && e.ctrl) {
            // Config mode holds no capture outside a drag.
            Decision d{Action::EnterConfig};
            d.release_capture = !s.sticky;
            return d;
        }
        if (s.selection == no_selection || s.selection > s.count) return {};
        if (s.selection == 0) {
            Decision d{Action::EnterConfig};
            d.release_capture = !s.sticky;
            return d;
        }
        return {Action::Launch, s.selection};
    case vkey::tab:
        return move_selection(s, e.shift ? vkey::left : vkey::right);
    case vkey::left:
    case vkey::up:
    case vkey::right:
    case vkey::down:
        return move_selection(s, e.key);
    default:
        return {};
    }
}

Decision on_system_key(const InputState& s, unsigned key) {
    if (s.mode == MenuMode::Normal && key == vkey::enter && s.selection >= 1 &&
        s.selection <= s.count) {
        return {Action::IconProperties, s.selection};
    }
    return {Action::Default};
}

bool accepts_drops(const InputState& s) { return s.mode == MenuMode::Config || s.sticky; }

int drop_target_cell(InputState& s, Point drop_point, int width, int height) {
    // A drop point off the window can only come from a confused sender:
    // it is for no icon.
    if (!inside_menu(drop_point, width, height)) return 0;
    s.hit_cell = cell_at_point(drop_point, s.count, s.direction);
    return s.hit_cell;
}

DragOver drag_over(const InputState& s, Point p, int width, int height) {
    if (!accepts_drops(s) || !inside_menu(p, width, height)) return {};
    const int cell = cell_at_point(p, s.count, s.direction);
    if (s.mode == MenuMode::Config) return {DragAnswer::Take, cell};
    if (cell == 0) return {};  // the Config icon takes no files
    return {DragAnswer::IfIconTakes, cell};
}

AfterProperties after_icon_properties(const InputState& s, int k) {
    AfterProperties a;
    a.redraw_cell = k >= 0 && k <= s.count;
    a.recapture = s.mode == MenuMode::Normal && !s.sticky;
    return a;
}

std::string build_dropped_list(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) {
        // A cut path would name another file; a quote cannot be part of a
        // file name and would unbalance the quoting.
        if (path.empty() || path.size() > max_dropped_path || path.find('"') != std::string::npos) {
            continue;
        }
        const bool quote = path.find(' ') != std::string::npos;
        const std::size_t item = path.size() + (quote ? 2 : 0);
        // The item, its blank and the terminator must still fit.
        if (list.size() + item + 1 + 1 > dropped_list_buffer) continue;
        if (quote) list += '"';
        list += path;
        if (quote) list += '"';
        list += ' ';
    }
    return list;
}

}  // namespace vimbrel
