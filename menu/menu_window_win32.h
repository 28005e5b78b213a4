// The menu window: its class and its one procedure for both modes. The
// procedure takes each message to the piece that answers it (input, launch,
// conversation, caption help, config mode, painting, placement); the
// pieces work on the records of menu_record_win32.h.
#pragma once

#include <windows.h>

#include <string>

#include "common/section_view.h"
#include "menu/menu_record_win32.h"

namespace vimbrel {

// What start-up hands the window it creates (its creation parameter).
struct MenuStart {
    std::string menu_name;
    bool icon_borders = true;  // [Preferences] IconBorders
    bool sticky = false;       // [Preferences] StickyMenus, after the right-button toggle
    // The menu's section, read with "Preferences" in start-up's one pass
    // over the settings file; creation and the first paint use it.
    SectionEntries menu_section;
    // With icon borders: where it is made, inside the work area (each
    // question to the monitors costs a round trip under Wine).
    Rect shown;
};

// Registers the class "Vimbrel"; false when it cannot be registered.
bool register_menu_class(HINSTANCE instance);

LRESULT CALLBACK menu_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;

}  // namespace vimbrel
