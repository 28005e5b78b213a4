// The migrate utility's help file and the places in it that its dialogs open.
#pragma once

namespace vimbrel::migrate_help {

inline constexpr const char* file = "VLMIGRAT.HLP";

inline constexpr unsigned main_dialog = 41000;
inline constexpr unsigned group_icons = 41001;
inline constexpr unsigned new_menu = 41002;  // also the location picker
inline constexpr unsigned desktop_icons = 41003;

}  // namespace vimbrel::migrate_help
