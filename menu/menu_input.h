// What the menu window does with a mouse button, a key or a drop in normal
// mode. Pure decisions over the window's input state: the window procedure
// takes the message apart, calls one of these, and carries out the answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "menu/config_mode.h"
#include "menu/geometry.h"

namespace vimbrel {

enum class MenuMode { Normal, Config };

// Keyboard selection when no cell is selected.
constexpr int no_selection = -1;

// What the left button has done so far in normal mode. Only a release
// beside the menu goes back to None.
enum class LeftPress {
    None,
    HeldAtOpen,  // the press that opened the menu is still down: its release starts a cell
    Inside,  // a press inside has been seen (single-click launch): a release on its cell starts it
};

struct InputState {
    MenuMode mode = MenuMode::Normal;
    int count = 0;  // N: icons; cells 0 to N
    int direction = expand_left;
    bool sticky = false;       // Sticky Menus: no capture, drops accepted
    bool single_click = true;  // a click starts an icon, else a double click
    LeftPress left = LeftPress::None;
    int hit_cell = 0;  // cell of the last left press, release, double click or drop
    int right_press_cell = 0;
    int selection = no_selection;  // also the drag source in config mode
    // The opening press's release can come twice (hook and capture): the
    // time stamp of the one answered.
    bool held_release_seen = false;
    std::uint32_t held_release_time = 0;
    ConfigDrag drag;  // config mode: the window move or icon drag under way
    // The menu's desktop icon, the cell-sized square around its origin, in
    // window coordinates. The placement table never puts the menu over it;
    // a menu moved inside the work area can cover it, and the release of
    // the opening press there is a click on that icon, not a choice.
    Rect desktop_icon;
};

enum class Action {
    None,     // handled, nothing to do
    Default,  // hand the message to the default window handling
    Close,    // send WM_CLOSE to the menu window
    EnterConfig,
    Launch,          // launch icon `cell` with an empty dropped-file list
    IconProperties,  // icon properties dialog for `cell`
    HelpThenClose,   // help file at the menu window's context, then close
    MoveSelection,   // `old_cell` (if not no_selection) to normal look, `cell` to selection look
};

struct Decision {
    Action action = Action::None;
    int cell = 0;
    int old_cell = no_selection;
    bool release_capture = false;  // release the mouse capture before acting
    bool operator==(const Decision&) const = default;
};

enum class Button { Left, Right };
enum class Press { Down, Up, DoubleClick };

struct MouseEvent {
    Button button = Button::Left;
    Press press = Press::Down;
    Point point;    // window coordinates; beside it via the capture or the hook
    int width = 0;  // the window's client size
    int height = 0;
    std::uint32_t time = 0;  // the input's time stamp (message time)
};

// Virtual-key codes the menu window answers; the values are the platform's.
namespace vkey {
constexpr unsigned tab = 0x09;
constexpr unsigned enter = 0x0D;
constexpr unsigned escape = 0x1B;
constexpr unsigned space = 0x20;
constexpr unsigned left = 0x25;
constexpr unsigned up = 0x26;
constexpr unsigned right = 0x27;
constexpr unsigned down = 0x28;
constexpr unsigned f1 = 0x70;
}  // namespace vkey

struct KeyEvent {
    unsigned key = 0;
    bool ctrl = false;
    bool shift = false;
};

bool inside_menu(Point p, int width, int height);

// Both buttons. The left button is answered in normal mode only (config
// mode has its own drag handling); the right button in both modes.
Decision on_mouse(InputState& s, const MouseEvent& e);

// The in-process low-level mouse hook that stands beside the capture. Under
// Wine, input that comes from the X server is not routed by the capture: a
// press beside the menu goes to the desktop or to the window under it, and
// the release of the press that opened the menu goes to the window where
// that press began. The hook sees both and posts them to the menu window,
// which answers them with on_mouse.
enum class HookUse {
    Pass,  // not the hook's: the window gets it, or it is not the menu's
    Take,  // discard it and post it: it then reaches no window, the capture's
           // included, so it is answered once and nothing beside the menu
           // sees a click that closed it
    Copy,  // post it and let it go on: discarding a release would leave the
           // button down in the system's key state; the capture may deliver
           // it too, and on_mouse drops that copy by its time stamp
};
// What the hook sees of the window besides its state.
struct HookView {
    bool inside = false;         // the event's screen point lies in the window's rectangle
    bool holds_capture = false;  // the window has the capture (a dialog of its own may have
                                 // it, or the menu let it go to start something)
    bool enabled = true;         // false while a modal dialog of the menu is open
};
HookUse hook_use(const InputState& s, Button b, Press p, const HookView& v);

// Whether the hook is needed at all: while presses beside a capturing menu
// close it, and while the release of the opening press is awaited.
bool hook_wanted(const InputState& s, bool holds_capture);

// Key presses. Config mode: Default.
Decision on_key(InputState& s, const KeyEvent& e);

// System keys: Alt+Enter opens the properties of a selected icon; every
// other system key (Alt+F4 among them) goes to the default handling.
Decision on_system_key(const InputState& s, unsigned key);

// Whether the window takes dropped files now: it registered for them (Sticky
// Menus, or config mode), and a drop message that comes otherwise was
// posted by someone else and is not looked at.
bool accepts_drops(const InputState& s);

// Files dropped in normal mode: the cell they are for (none for the Config
// icon). Sets the hit cell.
int drop_target_cell(InputState& s, Point drop_point, int width, int height);

// Files dragged over the window, before they are let go (the platform's
// drag and drop asks at every move): whether the window would take them at
// point p. Config mode takes them anywhere on the menu; normal mode (with
// drops accepted) only on an icon, and only when that icon takes drops
// ("AcceptsDropped", which the caller reads for `cell`). Nothing else does.
enum class DragAnswer { Refuse, Take, IfIconTakes };
struct DragOver {
    DragAnswer answer = DragAnswer::Refuse;
    int cell = 0;  // the cell at the point (IfIconTakes: the icon, 1 to N)
};
DragOver drag_over(const InputState& s, Point p, int width, int height);

// After the icon properties dialog for cell k has closed (with N as it is
// now: the dialog may have deleted the icon).
struct AfterProperties {
    bool redraw_cell = false;  // draw cell k in the normal look
    bool recapture = false;    // the dialog took the capture away
};
AfterProperties after_icon_properties(const InputState& s, int k);

// The dropped-file list handed to the launch: each path and one blank, the
// whole text with its terminator in 512 bytes. A path that does not fit is
// left out and the next one is tried. A path longer than the 254 characters
// an icon's path may have is left out rather than cut, and a path with a
// blank is put in double quotes so that it stays one argument.
constexpr std::size_t dropped_list_buffer = 512;
constexpr std::size_t max_dropped_path = 254;
std::string build_dropped_list(const std::vector<std::string>& paths);

}  // namespace vimbrel
