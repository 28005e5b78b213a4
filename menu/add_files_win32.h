// Files that become new icons of a menu without an open menu window: the
// two start modes that carry files.
#pragma once

#include <string>

namespace vimbrel {

// Adds one icon per file of the list at the end of the named menu.
void add_files_to_menu(const std::string& menu_name, const std::string& file_list);

// Asks in the add-to-which-menu dialog which menu receives the files, and
// adds them to it.
void choose_menu_for_files(const std::string& file_list);

}  // namespace vimbrel
