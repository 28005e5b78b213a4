#include "menu/add_files_win32.h"

namespace vimbrel {

// Not built yet: nothing is added.
void add_files_to_menu(const std::string&, const std::string&) {}
void choose_menu_for_files(const std::string&) {}

}  // namespace vimbrel
