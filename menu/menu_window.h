// State of a menu program instance and of its one menu window (Win32 layer).
// Plain records: the window procedure and the operations of launching, the
// application-properties conversation and the caption help all work on them.
#pragma once

#include <windows.h>

#include <string>

#include "common/ctl3d_win32.h"

namespace vimbrel {

// What start-up reads once for the whole instance.
struct App {
    HINSTANCE instance = nullptr;
    Ctl3d ctl3d;                  // the 3-D flag and the library's entry points
    int icon_borders = 1;         // [Preferences] IconBorders
    int sticky = 0;               // [Preferences] StickyMenus, after the right-button toggle
    int dos_icon_method = 0;      // [Preferences] SetDOSIcon
    HWND menu_window = nullptr;
    HWND caption_window = nullptr;  // the open caption help label, if any
    bool caption_slot_taken = false;  // the icon properties dialog is open: no label
};
extern App g_app;

enum class MenuMode { Normal, Config };

// What the last successful launch started; the conversation answers from it.
struct LaunchRecord {
    DWORD process_id = 0;         // the started process (0: nothing launched yet)
    std::string description;      // caption of the launched icon
    std::string working_dir;      // directory passed to the shell
    HICON icon = nullptr;         // the launched cell's image, as painted
    int icon_method = 0;          // SetDOSIcon at the moment of the launch
};

// The SHELL / APPPROPERTIES conversation.
struct Conversation {
    bool opened = false;
    unsigned pending = 0;         // 4 description, 2 working directory, 1 icon
    HWND client = nullptr;        // the client window of the latest initiate
};

enum class CaptionSource { Pointer, Keyboard };

struct CaptionHelp {
    int delay = 5;                // ticks of 100 ms; 0 = off
    int ticks = 0;
    CaptionSource source = CaptionSource::Pointer;
    POINT last_pointer{0, 0};     // window coordinates at the last label
};

struct MenuWindow {
    HWND hwnd = nullptr;
    MenuMode mode = MenuMode::Normal;
    std::string menu_name;        // at most 31 characters
    int count = 0;                // N: icons; the window has N + 1 cells
    int direction = 1003;         // 1003 Left, 1004 Right, 1005 Top, 1006 Bottom
    bool single_click = true;
    bool held_at_open = false;
    bool pressed = false;
    int hit_cell = 0;
    int right_press_cell = 0;
    int selection = -1;           // keyboard selection, -1 for none
    HBITMAP normal_bitmap = nullptr;
    HBITMAP selection_bitmap = nullptr;  // loaded on first use
    CaptionHelp caption;
    LaunchRecord launch;
    Conversation conversation;
};

}  // namespace vimbrel
