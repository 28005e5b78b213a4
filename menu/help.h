// The menu program's help file and the places in it that the program opens,
// one context number for each dialog with a Help button and one for the
// menu window's F1.
#pragma once

namespace vimbrel::help {

inline constexpr const char* file = "VIMBREL.HLP";

inline constexpr unsigned welcome = 41000;
inline constexpr unsigned setup = 41001;
inline constexpr unsigned add_to_which_menu = 41002;
inline constexpr unsigned menu_configuration = 41003;
inline constexpr unsigned preferences = 41004;
inline constexpr unsigned icon_properties = 41005;
inline constexpr unsigned menu_window = 41006;

}  // namespace vimbrel::help
