// State of a menu program instance and of its one menu window (Win32 layer),
// and the operations on the window that other parts of the program use.
// Plain records: the window procedure and the operations of launching, the
// application-properties conversation and the caption help all work on them.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ctl3d_win32.h"
#include "common/handles_win32.h"
#include "common/menu_window_name.h"
#include "common/section_view.h"
#include "menu/caption_help.h"
#include "menu/geometry.h"
#include "menu/menu_input.h"

namespace vimbrel {

// What start-up reads once for the whole instance; everything of the menu
// window itself is in its MenuWindow.
struct App {
    HINSTANCE instance = nullptr;
    // [Preferences] as read once at start, in one go: start-up and the
    // window's creation take their preferences from it.
    SectionView preferences{{}};
    Ctl3d ctl3d;                    // the 3-D flag and the library's entry points
    int dos_icon_method = 0;        // [Preferences] SetDOSIcon
    bool class_icon_given = false;  // the class has its icon (after the first picture)
};
extern App g_app;

// What start-up hands the window it creates (its creation parameter).
struct MenuStart {
    std::string menu_name;
    bool icon_borders = true;  // [Preferences] IconBorders
    bool sticky = false;       // [Preferences] StickyMenus, after the right-button toggle
    // The menu's section, read with "Preferences" in start-up's one pass
    // over the settings file; creation and the first paint use it.
    SectionEntries menu_section;
};

// What the last successful launch started; the conversation answers from it.
struct LaunchRecord {
    DWORD process_id = 0;     // the started process (0: nothing launched yet)
    OwnedHandle process;      // its handle, to see it end; may be null
    std::string description;  // caption of the launched icon
    std::string working_dir;  // directory passed to the shell
    OwnedIcon icon;           // the launched cell's image, as painted
    int icon_method = 0;      // SetDOSIcon at the moment of the launch
};

// The SHELL / APPPROPERTIES conversation.
struct Conversation {
    bool opened = false;
    unsigned pending = 0;     // 4 description, 2 working directory, 1 icon
    HWND client = nullptr;    // the client window of the latest initiate
    bool terminated = false;  // that client has ended the conversation
    unsigned answered = 0;    // requests of the launched program answered
};

// One per instance; made when the window is created (its creation parameter
// is a MenuStart) and released when it is destroyed.
struct MenuWindow {
    HWND hwnd = nullptr;
    std::string menu_name;     // at most 31 characters
    bool icon_borders = true;  // from start-up; on while config mode lasts
    // The open's one read of the menu's section, until the first paint has
    // drawn from it; every later paint reads the file again.
    std::optional<SectionView> opening_section;
    InputState input;  // mode, N, direction, Sticky Menus, presses, selection
    // Where the placement table, or the user's drag in config mode, puts the
    // window. It is shown there moved inside the work area of the monitor
    // that holds its origin; a resize starts from here, and the origin
    // written after a drag is this one's.
    Rect wanted;
    OwnedBitmap normal_bitmap;
    OwnedBitmap selection_bitmap;  // loaded on first use
    // Without icon borders: a copy of what lay below the window when it was
    // moved there. Window surfaces (Wine's, a compositor's) do not keep the
    // old screen pixels, so the cells are painted from this copy instead.
    OwnedBitmap backdrop;
    Rect backdrop_rect;  // screen rectangle the copy shows
    // Config mode turns icon borders on; this keeps that they are off
    // outside it, so that the copy above still follows every move.
    bool borders_off_outside_config = false;
    // While such a config mode lasts: the earlier copies and where they
    // were taken. With borders the window is moved with a repaint, and the
    // place it left is repainted by other programs when they get to it; a
    // copy that met that place unrepainted would keep the window's own
    // look, so every place it has stood on is taken from its older copy.
    struct Backdrop {
        OwnedBitmap picture;
        Rect rect;
    };
    std::vector<Backdrop> earlier_backdrops;
    // Config mode's drag looks, loaded on the first icon drag.
    OwnedBitmap drag_source_bitmap;
    OwnedBitmap drop_target_bitmap;
    HCURSOR move_cursor = nullptr;    // pointer inside the menu
    HCURSOR delete_cursor = nullptr;  // pointer beside it
    HCURSOR saved_cursor = nullptr;   // the shape before the first icon drag
    // For the length of one icon drag: every cell in the normal and in the
    // drop-target look, drawn at the press, so that a pointer move costs
    // two cells' blits rather than two reads of the settings and icon files.
    OwnedBitmap drag_normal_cells;
    OwnedBitmap drag_target_cells;
    // The first paint is out: the drop target may be registered (it waits
    // for that, see menu_input_win32.h).
    bool painted = false;
    // Files the drop target has taken, each waiting for its posted message.
    struct TakenDrop {
        std::vector<std::string> paths;
        Point point;  // client coordinates
    };
    std::deque<TakenDrop> taken_drops;
    // Config mode's dialog runs with this record in hand: a window destroyed
    // meanwhile leaves the record for enter_config_mode to free.
    bool config_running = false;
    bool destroyed = false;
    CaptionHelp caption;
    HWND caption_window = nullptr;    // the open caption help label, if any
    bool caption_slot_taken = false;  // the icon properties dialog is open: no label
    LaunchRecord launch;
    Conversation conversation;
    // Inside a launch or the close wait the record is in use: a close that
    // arrives then (another program may send one) is carried out afterwards.
    int waits = 0;
    bool close_requested = false;
};

// Marks a stretch of code that runs other messages while it still uses the
// window's record.
class WaitScope {
public:
    explicit WaitScope(MenuWindow& w) : w_(w) { ++w_.waits; }
    ~WaitScope() { --w_.waits; }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

private:
    MenuWindow& w_;
};

// The window class and title by which a menu window is known
// (menu_window_title is there too).
inline constexpr const char* menu_class_name = menu_window_class;

// Sent to a menu's open windows by an instance that has added icons to the
// menu: the window takes up the file's icon count and order, resizes and
// repaints. Any program may send it; it only makes the window read the
// settings file again.
constexpr UINT msg_icons_added = WM_APP + 44;

// Registers the class "Vimbrel"; false when it cannot be registered.
bool register_menu_class(HINSTANCE instance);

// The window's record; nullptr for a window that is not a menu window.
MenuWindow* menu_window_of(HWND hwnd);

// Where the placement table puts the window of a menu: beside its origin,
// as long as its icons make it, in its direction (as creation reads them).
Rect menu_window_rect(const SectionView& menu);
// Where a window that is wanted at `wanted` is shown: inside the work area
// of the monitor that holds its origin.
Rect shown_menu_rect(const Rect& wanted, int direction);
// The work area the menu is kept in: of the monitor that holds its origin.
Rect menu_work_area(const MenuWindow& w);
// Moves and sizes the window from the menu's "OriginX" and "OriginY".
void place_menu_window(MenuWindow& w);
// One cell more or less on the side away from the origin; the caller
// changes N.
void resize_menu_window(MenuWindow& w, Resize how);
// Wants the window at a screen rectangle and shows it there, inside the
// work area, repainting it as the icon borders ask: erased and painted with
// borders, painted over what lies below without.
void move_menu_window(MenuWindow& w, const Rect& wanted);
// The same for the moves of a drag in config mode, without the work area:
// the window follows the pointer. The release shows it inside again.
void move_menu_window_as_dragged(MenuWindow& w, const Rect& r);

LRESULT CALLBACK menu_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace vimbrel
