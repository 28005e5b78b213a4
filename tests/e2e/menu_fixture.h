// The menu of an end-to-end test: one record of a menu as VIMBREL.INI holds
// it, written into the file, opened with an exact command line, and its
// window and cells where the placement table puts them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/winlib/winlib.h"

namespace e2e {

using namespace winlib;

// The Expand values: the way a menu unrolls from its origin. Any other value
// unrolls to the left.
constexpr int expand_left = 1003, expand_right = 1004, expand_top = 1005, expand_bottom = 1006;
// A cell is a square of this side; the window starts this far from the
// origin and is centred on it across the direction.
constexpr int cell_side = 40;
constexpr int origin_gap = 20;

// Settings keys with their values, written in this order.
using Keys = std::vector<std::pair<std::string, std::string>>;

struct Icon {
    std::string program;  // the "Icon A" key
    Keys keys;            // further keys of the icon: {"Arguments", "-x"} is "Icon A Arguments=-x"
    char letter = 0;      // 0: by place, 'A' for the first icon

    Icon(std::string program = {}, Keys keys = {}, char letter = 0)
        : program(std::move(program)), keys(std::move(keys)), letter(letter) {}
};

struct Menu {
    std::string name = "Tools";
    int direction = expand_left;
    POINT origin{500, 300};
    std::vector<Icon> icons;
    Keys preferences;  // the [Preferences] section that write_menu writes
};

inline char icon_letter(const Menu& m, std::size_t i) {
    return m.icons[i].letter ? m.icons[i].letter : static_cast<char>('A' + i);
}

inline int icon_count(const Menu& m) { return static_cast<int>(m.icons.size()); }

// ---------------------------------------------------------------- the settings file

// VIMBREL.INI holding `preferences`, the menu list and one section per menu.
inline std::string settings_text(const Keys& preferences, const std::vector<Menu>& menus) {
    std::string t = "[Preferences]\r\n";
    for (const auto& [k, v] : preferences) t += k + "=" + v + "\r\n";
    t += "[Vimbrel menu list]\r\nNumMenus=" + std::to_string(menus.size()) + "\r\n";
    for (std::size_t i = 0; i < menus.size(); ++i)
        t += "Menu " + std::to_string(i + 1) + "=" + menus[i].name + "\r\n";
    for (const Menu& m : menus) {
        std::string order;
        for (std::size_t i = 0; i < m.icons.size(); ++i) order += icon_letter(m, i);
        t += "[" + m.name + "]\r\nExpand=" + std::to_string(m.direction) +
             "\r\nOriginX=" + std::to_string(m.origin.x) +
             "\r\nOriginY=" + std::to_string(m.origin.y) +
             "\r\nNumIcons=" + std::to_string(m.icons.size()) + "\r\nIcon Order=" + order + "\r\n";
        for (std::size_t i = 0; i < m.icons.size(); ++i) {
            const std::string key = std::string("Icon ") + icon_letter(m, i);
            t += key + "=" + m.icons[i].program + "\r\n";
            for (const auto& [k, v] : m.icons[i].keys) t += key + " " + k + "=" + v + "\r\n";
        }
    }
    return t;
}

// True once VIMBREL.INI holds exactly these menus.
inline bool write_settings(const Keys& preferences, const std::vector<Menu>& menus) {
    return write_file(vimbrel_ini_path(), settings_text(preferences, menus));
}

inline bool write_menu(const Menu& m) { return write_settings(m.preferences, {m}); }

// ---------------------------------------------------------------- where it stands

inline std::string describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// "StickyMenus=1, StayForeground=1", for traces.
inline std::string describe(const Keys& keys) {
    std::string s;
    for (const auto& [k, v] : keys) s += (s.empty() ? "" : ", ") + k + "=" + v;
    return s.empty() ? "no keys" : s;
}

// The window's rectangle from the placement table: one cell for the Config
// icon and one per icon in a row or column that starts `origin_gap` from
// the origin on the side of the direction.
inline RECT menu_rect(const Menu& m) {
    const int length = cell_side * (icon_count(m) + 1);
    const int half = cell_side / 2;
    const POINT o = m.origin;
    switch (m.direction) {
    case expand_right:
        return {o.x + origin_gap, o.y - half, o.x + origin_gap + length, o.y + half};
    case expand_top:
        return {o.x - half, o.y - origin_gap - length, o.x + half, o.y - origin_gap};
    case expand_bottom:
        return {o.x - half, o.y + origin_gap, o.x + half, o.y + origin_gap + length};
    default:
        return {o.x - origin_gap - length, o.y - half, o.x - origin_gap, o.y + half};
    }
}

inline bool is_horizontal(const Menu& m) {
    return m.direction != expand_top && m.direction != expand_bottom;
}

// The screen rectangle of the slot-th cell from the left or top end.
inline RECT slot_rect(const Menu& m, int slot) {
    const RECT w = menu_rect(m);
    const int x = w.left + (is_horizontal(m) ? cell_side * slot : 0);
    const int y = w.top + (is_horizontal(m) ? 0 : cell_side * slot);
    return {x, y, x + cell_side, y + cell_side};
}

// Cells count from the Config icon (cell 0), which stands at the end far
// from the origin: the left end of a Left menu, the top of a Top menu, the
// right end of a Right menu and the bottom of a Bottom one.
inline int slot_of_cell(const Menu& m, int k) {
    const bool config_first = m.direction != expand_right && m.direction != expand_bottom;
    return config_first ? k : icon_count(m) - k;
}

inline RECT cell_rect(const Menu& m, int k) { return slot_rect(m, slot_of_cell(m, k)); }
inline POINT cell_centre(const Menu& m, int k) { return rect_centre(cell_rect(m, k)); }
// The centre of cell k in the window's client coordinates (the window has
// no frame), as file drops take it.
inline POINT cell_client_centre(const Menu& m, int k) {
    const RECT w = menu_rect(m), c = cell_rect(m, k);
    return {c.left - w.left + cell_side / 2, c.top - w.top + cell_side / 2};
}

// ---------------------------------------------------------------- opening it

inline std::string menu_title(const std::string& name) { return "Vimbrel menu: \"" + name + "\""; }

// How the menu program is started.
struct Start {
    std::string program;         // a full path; empty: VIMBREL.EXE of the bin directory
    std::string work_dir;        // empty: this program's current directory
    std::optional<Button> held;  // a button held down from before the start...
    POINT held_at{};             // ...at this point, until the test lets it go
};

inline Start started_in(const std::string& work_dir) {
    Start s;
    s.work_dir = work_dir;
    return s;
}

inline Start holding(Button b, POINT at) {
    Start s;
    s.held = b;
    s.held_at = at;
    return s;
}

// Starts the program with exactly `"<program>" "<menu name>"` as its
// command line.
inline Process start_menu(const Menu& m, const Start& s = {}) {
    const std::string program = s.program.empty() ? program_path("VIMBREL.EXE") : s.program;
    if (s.held && !hold_button(s.held_at, *s.held)) return Process::failed(ERROR_GEN_FAILURE);
    return start_process(program, in_quotes(program) + " " + in_quotes(m.name), s.work_dir);
}

// Waits for the menu's window of process `p` and for it to stand where the
// placement table says; nullptr (and a failure at the caller's line, with
// what was seen) when it does not.
inline HWND expect_menu_window(const Menu& m, const Process& p, Where where = Where::current()) {
    if (!p.valid()) {
        ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
            << "the menu program for \"" << m.name << "\" did not start (error " << p.start_error()
            << ")";
        return nullptr;
    }
    HWND w = expect_window("Vimbrel", menu_title(m.name), p.pid(), default_timeout_ms, where);
    if (!w) return nullptr;
    const RECT want = menu_rect(m);
    const bool placed = expect_until(
        [&] {
            const RECT r = window_rect(w);
            return EqualRect(&r, &want) != 0;
        },
        "the window of menu \"" + m.name + "\" at " + describe(want),
        [&] { return "the window at " + describe(window_rect(w)); }, default_timeout_ms, where);
    return placed ? w : nullptr;
}

struct OpenMenu {
    Process process;
    HWND window = nullptr;  // nullptr when it did not come or stands elsewhere
};

inline OpenMenu open_menu(const Menu& m, const Start& s = {}, Where where = Where::current()) {
    OpenMenu o;
    o.process = start_menu(m, s);
    o.window = expect_menu_window(m, o.process, where);
    return o;
}

// A real click on cell k with `mods` held from before the press until
// `launched` says the launch has happened: the menu reads the keys when it
// starts the icon, which may be after the button is up again.
inline void click_cell(const Menu& m, int k, unsigned mods = 0,
                       const std::function<bool()>& launched = {}) {
    ASSERT_TRUE(move_to(cell_centre(m, k)));
    if (mods) {
        ASSERT_TRUE(press_modifiers(mods));
    }
    EXPECT_TRUE(press());
    EXPECT_TRUE(release());
    if (mods) {
        if (launched) {
            EXPECT_TRUE(wait_until(launched)) << "the launch did not happen";
        }
        release_modifiers(mods);
    }
}

}  // namespace e2e
