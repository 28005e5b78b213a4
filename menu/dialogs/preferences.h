// The preferences dialog's record: the settings of [Preferences] that apply
// to all menus, as the dialog shows them, read from the file and written back
// on OK. The dialog passes defaults of its own, which differ from those of
// some other readers: an absent "ConfirmAddIcon" or "SingleClickLaunch" shows
// unchecked here, while the add confirmation and the menu window take it as 1.
#pragma once

#include <string_view>

#include "common/menu_settings.h"
#include "common/profile.h"
#include "common/ui.h"

namespace vimbrel {

// The methods of "SetDOSIcon" that the dialog's list offers, "1" to "3".
constexpr int dos_icon_methods = 3;

struct Preferences {
    bool confirm_add_icon = false;       // "ConfirmAddIcon"
    bool confirm_remove = true;          // "ConfirmRemove"
    bool confirm_save_pommick = true;    // "ConfirmSavePommick"
    bool caption_full_pathname = false;  // "CaptionFullPathname": Pathname, else Filename
    // "ShowDescriptions": the check box and the delay field beside it. The
    // field keeps its number while the box is unchecked; OK then stores 0.
    bool show_caption_help = true;
    unsigned caption_help_delay = 5;   // tenths of a second, as the field shows it
    bool single_click_launch = false;  // "SingleClickLaunch"
    bool sticky_menus = false;         // "StickyMenus"
    bool use_3d = false;               // "Use3D"
    bool stay_foreground = false;      // "StayForeground"
    bool icon_borders = true;          // "IconBorders"
    // "SetDOSIcon": the check box, and the method selected in the list (1 to
    // dos_icon_methods; 0: none selected). The list keeps its selection while
    // the box is unchecked; OK then stores 0.
    bool set_dos_icon = false;
    int dos_icon_method = 1;
};

// The record as the dialog opens on it: every key of [Preferences] read
// with the dialog's defaults. A stored "SetDOSIcon" outside 0 to 3 checks the
// box and selects no method.
Preferences read_preferences(Profile& p);

// The delay field's text as a number: blanks before it skipped, an optional
// plus sign, then digits up to the first other character. No digit, a minus
// sign, or a number beyond 32 bits is no number and gives 0, which turns
// caption help off. (The platform's GetDlgItemInt under Wine takes "-5" for
// 4294967291, a delay of hours.)
unsigned delay_of_field(std::string_view text);

// The values OK stores. A delay beyond the integer keys' range is stored as
// their largest value, 32767, so that the caption help keeps a long delay
// rather than a negative one.
int stored_show_descriptions(const Preferences& r);
int stored_set_dos_icon(const Preferences& r);

// Writes every key of [Preferences], in the dialog's order, through
// write_int_key; stops at the first write that the file does not take.
[[nodiscard]] Change write_preferences(Profile& p, const Preferences& r);

// The menu program's question before Pommick is made to save its settings,
// asked as ask_before_saving_pommick (common/pommick_rules.h) decides.
bool confirm_save_pommick(Profile& p, Ui& ui);

}  // namespace vimbrel
