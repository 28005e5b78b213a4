// The records of a menu program instance and of its one menu window (Win32
// layer), the private messages that reach the window, and the rule that
// keeps the window's record alive while a piece runs other messages.
// Every piece of the window (input, launch, conversation, caption help,
// config mode, painting, placement) includes this header and works on the
// records; the window procedure (menu_window_win32.*) includes the pieces.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <string>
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

// What config mode keeps beside the window's record: made as it begins and
// released as one as it ends.
struct ConfigModeRecord {
    // Config mode turns icon borders on; this keeps that they are off
    // outside it, so that the copy of what lies below still follows every
    // move.
    bool borders_off_outside = false;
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
    // The drag looks, loaded on the first icon drag.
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
};

// How long the window's record lives; RecordInUse below keeps it.
struct RecordLife {
    int in_use = 0;                // stretches that run other messages with the record in hand
    bool close_requested = false;  // a WM_CLOSE came during one: the outermost carries it out
    bool close_now = false;        // that WM_CLOSE, sent by the outermost: not noted again
    bool window_gone = false;      // WM_NCDESTROY came during one: the outermost deletes the record
};

// One per instance; made when the window is created (its creation parameter
// is a MenuStart, menu_window_win32.h) and released when it is destroyed,
// or after that by the last stretch that uses it (RecordInUse).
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
    // There exactly while config mode lasts (input.mode is Config).
    std::optional<ConfigModeRecord> config;
    // The first paint is out: the drop target may be registered (it waits
    // for that, see menu_input_win32.h).
    bool painted = false;
    // The icon files the first paint read, closed once its picture is out:
    // under Wine each close is a round trip to the server, and the painted
    // pixels reach the screen only when the thread next waits for messages.
    std::vector<OwnedHandle> first_paint_files;
    // Files the drop target has taken, each waiting for its posted message.
    struct TakenDrop {
        std::vector<std::string> paths;
        Point point;  // client coordinates
    };
    std::deque<TakenDrop> taken_drops;
    CaptionHelp caption;
    HWND caption_window = nullptr;    // the open caption help label, if any
    bool caption_slot_taken = false;  // the icon properties dialog is open: no label
    LaunchRecord launch;
    Conversation conversation;
    RecordLife life;
};

// The window's record; nullptr for a window that is not a menu window, and
// for a menu window once it has been destroyed.
MenuWindow* menu_window_of(HWND hwnd);

// One rule for every stretch of code that runs other messages (a dialog, a
// message box, the shell, a wait for another program) while it uses the
// window's record: it holds a RecordInUse for as long as it does.
// Meanwhile a WM_CLOSE (any program may send one) is noted and carried out
// as the outermost stretch ends; in config mode the window goes at once,
// as it has no conversation to wait for, and its record stays. A window
// destroyed meanwhile leaves its record to the outermost stretch, so the
// record is deleted by the last of the window's WM_NCDESTROY and the end of
// the outermost stretch. Stretches nest: a launch from a drop while the
// icon properties dialog is up is one inside another.
class RecordInUse {
public:
    explicit RecordInUse(MenuWindow& w);
    // Ends the stretch unless end() has.
    ~RecordInUse();
    RecordInUse(const RecordInUse&) = delete;
    RecordInUse& operator=(const RecordInUse&) = delete;

    // The window closes as the outermost stretch ends (a launch without
    // Ctrl, the help asked for).
    void close_at_end();
    // The window has been destroyed meanwhile; the record is still there
    // until the outermost stretch ends.
    bool window_gone() const;
    // Ends the stretch. The outermost carries out a close noted meanwhile
    // and deletes the record of a window that has gone. True while the
    // window is open; false once it has gone, and the caller then touches
    // the record no more.
    bool end();

private:
    MenuWindow* w_;
    bool open_ = true;  // the answer of end(), once ended
};

// The window class and title by which a menu window is known
// (menu_window_title is there too).
inline constexpr const char* menu_class_name = menu_window_class;

// The window's private messages.
// Posted by the input's mouse hook (menu_input_win32.h): wParam the input's
// time stamp, lParam the screen point (x in the low, y in the high signed
// 16 bits).
constexpr UINT msg_hook_left_down = WM_APP + 41;
constexpr UINT msg_hook_right_down = WM_APP + 42;
constexpr UINT msg_hook_left_up = WM_APP + 43;
// Sent to a menu's open windows by an instance that has added icons to the
// menu: the window takes up the file's icon count and order, resizes and
// repaints. Any program may send it; it only makes the window read the
// settings file again.
constexpr UINT msg_icons_added = WM_APP + 44;
// Posted by the drop target (menu_input_win32.h); any program may post it,
// and a message with no files waiting does nothing.
constexpr UINT msg_files_dropped = WM_APP + 45;

}  // namespace vimbrel
