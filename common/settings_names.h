// The names of the sections and keys of both settings files, each spelled
// once: VIMBREL.INI, the menu program's and the migrate utility's, and
// POMMICK.INI, the desktop's. Names match without regard to case in the
// files, but they are written as spelled here. The names that hold a slot
// letter or a number are put together here too.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vimbrel {

// ---- VIMBREL.INI (the file: vimbrel_ini in profile.h) ----

inline constexpr char preferences_section[] = "Preferences";
inline constexpr char menu_list_section[] = "Vimbrel menu list";
// Every other section is a menu's, named by the menu's name.

// [Preferences]: the settings shared by all menus and both programs.
inline constexpr char use_3d_key[] = "Use3D";
inline constexpr char icon_borders_key[] = "IconBorders";
inline constexpr char sticky_menus_key[] = "StickyMenus";
inline constexpr char stay_foreground_key[] = "StayForeground";
inline constexpr char set_dos_icon_key[] = "SetDOSIcon";
inline constexpr char single_click_launch_key[] = "SingleClickLaunch";
inline constexpr char show_descriptions_key[] = "ShowDescriptions";
inline constexpr char caption_full_pathname_key[] = "CaptionFullPathname";
inline constexpr char confirm_add_icon_key[] = "ConfirmAddIcon";
inline constexpr char confirm_remove_key[] = "ConfirmRemove";
inline constexpr char confirm_save_pommick_key[] = "ConfirmSavePommick";

// [Vimbrel menu list]: the count, and one entry "Menu <n>" per menu from 1.
inline constexpr char menu_count_key[] = "NumMenus";
inline constexpr char menu_entry_key_prefix[] = "Menu ";
inline std::string menu_entry_key(int n) { return menu_entry_key_prefix + std::to_string(n); }

// A menu's section.
inline constexpr char expand_key[] = "Expand";
inline constexpr char origin_x_key[] = "OriginX";
inline constexpr char origin_y_key[] = "OriginY";
inline constexpr char icon_count_key[] = "NumIcons";
inline constexpr char icon_order_key[] = "Icon Order";

// An icon's record: "Icon <letter>" and "Icon <letter> <field>". The fields
// stand in the order in which removing an icon deletes them.
enum class IconField {
    Program,
    Description,
    Arguments,
    WorkingDir,
    IconFile,
    IconIndex,
    RunMin,
    AcceptsDropped
};
inline constexpr IconField icon_fields[] = {
    IconField::Program,  IconField::Description, IconField::Arguments, IconField::WorkingDir,
    IconField::IconFile, IconField::IconIndex,   IconField::RunMin,    IconField::AcceptsDropped};
inline constexpr char icon_key_prefix[] = "Icon ";
// Indexed by IconField.
inline constexpr std::array<std::string_view, 8> icon_key_suffixes = {
    "",          " Description", " Arguments", " WorkingDir",
    " IconFile", " IconIndex",   " RunMin",    " AcceptsDropped"};

// "Icon A", "Icon A Description", ...
inline std::string icon_key(char letter, IconField field) {
    std::string key = icon_key_prefix;
    key += letter;
    key += icon_key_suffixes[static_cast<std::size_t>(field)];
    return key;
}

// ---- POMMICK.INI (the file: pommick_ini in profile.h) ----

// [General]
inline constexpr char pommick_general_section[] = "General";
inline constexpr char pommick_icon_count_key[] = "NumIcons";
inline constexpr char pommick_single_click_key[] = "SingleClick";
inline constexpr char pommick_ctl3d_key[] = "Ctl3d";
inline constexpr char pommick_icon_borders_key[] = "IconBorders";

// One section per desktop icon, "Icon<k>" for k from 0, in decimal.
inline constexpr char pommick_icon_section_prefix[] = "Icon";
inline std::string pommick_icon_section(int k) {
    return pommick_icon_section_prefix + std::to_string(k);
}

// The keys of an icon's section that the system reads or writes.
inline constexpr char pommick_caption_key[] = "Caption";
inline constexpr char pommick_executable_key[] = "Executable";
inline constexpr char pommick_arguments_key[] = "Arguments";
inline constexpr char pommick_directory_key[] = "Directory";
inline constexpr char pommick_icon_from_key[] = "IconFrom";
inline constexpr char pommick_icon_index_key[] = "IconIndex";
inline constexpr char pommick_x_pos_key[] = "XPos";
inline constexpr char pommick_y_pos_key[] = "YPos";
inline constexpr char pommick_iconized_key[] = "Iconized";
inline constexpr char pommick_accept_files_key[] = "AcceptFiles";
inline constexpr char pommick_locked_key[] = "Locked";
inline constexpr char pommick_run_once_key[] = "RunOnce";
inline constexpr char pommick_hide_on_run_key[] = "HideOnRun";
inline constexpr char pommick_dir_from_file_key[] = "DirFromFile";
inline constexpr char pommick_show_caption_key[] = "ShowCaption";
inline constexpr char pommick_double_click_key[] = "DoubleClick";
// One key, spelled two ways: first-run setup writes "PathName" into the icon
// it configures, the migrate utility "Pathname" into the icons it makes.
inline constexpr char pommick_path_name_key[] = "PathName";
inline constexpr char pommick_path_name_key_of_new_icon[] = "Pathname";

}  // namespace vimbrel
