// How a menu window is known from outside its program: its class and its
// title. The menu program names its window so, and the migrate utility looks
// for a menu's window by them before it writes into that menu.
#pragma once

#include <string>
#include <string_view>

namespace vimbrel {

inline constexpr char menu_window_class[] = "Vimbrel";

// Vimbrel menu: "NAME"
inline std::string menu_window_title(std::string_view menu_name) {
    std::string title = "Vimbrel menu: \"";
    title += menu_name;
    title += '"';
    return title;
}

}  // namespace vimbrel
