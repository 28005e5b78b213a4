// First-run setup as the settings files see it: the record that the setup
// dialog fills, the checks of a new menu's name, and what a new menu writes
// into VIMBREL.INI and into its Pommick icon's section of POMMICK.INI, in
// its order. The dialogs and Pommick's closing and restart are in
// first_run_win32.cpp.
#pragma once

#include <string>
#include <string_view>

#include "common/expand_directions.h"
#include "common/menu_settings.h"
#include "common/profile.h"

namespace vimbrel {

// The icon file field holds at most this many characters.
constexpr std::size_t setup_icon_file_max = 255;
// The program's second icon, its default menu icon, as the shell counts.
constexpr int default_menu_icon_index = 1;
// Read for a preference seed: a preference that reads as this is absent.
constexpr int absent_preference = -73;
// Read for "OriginX" of a section: this means no menu of that name.
constexpr int no_origin = 32767;

// What the setup dialog fills in.
struct SetupRecord {
    std::string icon_file;     // the icon file field as last taken
    int icon_index = 0;        // the image within it
    bool default_icon = true;  // the menu icon is the program's own default one
    std::string menu_name;     // the new menu's name and section
    int expand_id = expand_left;  // the checked direction button's id, stored as "Expand"
};

// Why a name cannot be a new menu's, checked in this order.
enum class NameProblem {
    None,
    Empty,
    // A double quote would end the name early in the icon's arguments: the
    // icon would open, or add files to, the menu named by the text before it.
    HasQuote,
    MenuExists,    // its section has "OriginX": a menu of any case of the name
    SectionInUse,  // its section holds any key ("Preferences", "Vimbrel menu list")
};
NameProblem check_new_menu_name(Profile& vimbrel, std::string_view name);

// Writes the new menu and turns icon `icon` of the desktop into its icon:
// "Expand", "NumIcons" = 0, the menu list, the icon's "Arguments", its
// image ("IconFrom" first with the default icon, else "IconIndex" first),
// "OriginX"/"OriginY" from its "XPos"/"YPos", its fixed options, then the
// preference seeds from Pommick's "General" section. `own_path` is the
// program's own full path. Stops at the first write that fails and then
// puts back every key that either file took, and deletes the sections it
// made: nothing of the new menu stays, but what a file refuses to take
// back.
[[nodiscard]] Change write_new_menu(Profile& vimbrel, Profile& pommick, const SetupRecord& r,
                                    int icon, std::string_view own_path);

}  // namespace vimbrel
