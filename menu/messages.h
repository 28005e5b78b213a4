// Every fixed message of the menu program: text, caption and style. The
// shared operations' questions are in common/messages.h.
#pragma once

#include <string>

#include "common/message.h"

namespace vimbrel::messages {

// Start-up
inline constexpr Message no_such_menu{"Bad command line parameter.  Cannot display menu.",
                                      captions::error,
                                      {.icon = MessageIcon::Exclamation}};
// Names are never cut: a cut name could open or change another menu.
inline constexpr Message name_too_long{
    "Bad command line parameter.  A menu name has at most 31 characters.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
inline constexpr Message no_window{
    "Unable to create window", captions::error, {.icon = MessageIcon::Exclamation}};
inline constexpr Message ctl3d_missing{
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, enter Config mode, choose Preferences, and disable Use 3-D Dialog Boxes.",
    captions::ctl3d_error,
    {.icon = MessageIcon::Information}};

// Launching
inline constexpr Message no_application{"Unable to find an application for that document.",
                                        captions::error,
                                        {.icon = MessageIcon::Exclamation, .task_modal = true}};
inline constexpr Message launch_failed{
    "An error has occurred.  Unable to load that application or document.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};

// Dropped files
inline constexpr Message no_drops{"That icon doesn't accept dropped files.", captions::error, {}};

// Adding files to a menu
inline constexpr Message no_menus{
    "This Vimbrel menu has not been properly initialized.  Simply click on it to do so.",
    captions::cannot_add_file,
    {.icon = MessageIcon::Information}};
// The readers' buffers hold 254 characters: a longer name would come back
// cut and launch another file.
inline constexpr Message file_name_too_long{
    "A file name has more than 254 characters.  That file cannot be added to the menu.",
    captions::cannot_add_file,
    {.icon = MessageIcon::Exclamation}};
// Several names of one list too long: one message for them all, counting
// them, with file_name_too_long's caption and style. The text is made for
// the count (menu/add_files.h tells it).
inline std::string file_names_too_long_text(int count) {
    return std::to_string(count) +
           " file names have more than 254 characters.  Those files cannot be added to the menu.";
}
inline constexpr Message add_not_written{
    "Unable to write VIMBREL.INI.  Not every file has been added to the menu.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
// A move, a new order or a removal in config mode that the settings file
// did not take: the menu shows what the file will give back next time.
inline constexpr Message config_change_not_written{
    "Unable to write VIMBREL.INI.  The change to the menu has not been saved.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
// Files dropped on the open menu in config mode: the same text as the
// shared full-menu message, as an error over the menu window.
inline constexpr Message menu_full_in_place{
    "This menu is now full.  No more icons can be added to it.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};

// The icon properties dialog
inline constexpr Message new_icon_needs_program{
    "You must enter a filename for the new icon.", captions::error, {}};
// A file chosen in a file dialog whose path the settings file cannot hold.
inline constexpr Message chosen_path_too_long{
    "The path of that file is longer than 254 characters.  Choose a file with a shorter path.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
// OK when the settings file refuses a write: the dialog stays open, so that
// nothing typed is lost.
inline constexpr Message icon_not_saved{
    "Unable to write VIMBREL.INI.  The icon has not been saved.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};

// The preferences dialog
// Shown over the dialog when Sticky Menus is first checked in an opening.
inline constexpr Message sticky_warning{
    "With Sticky Menus enabled, you can drop files on Vimbrel icons, but since switching to "
    "other applications is allowed, clicking away from the menu will not hide it.  To hide the "
    "menu, press Escape or right-click the Config icon.  For more information, see Help.",
    captions::sticky_warning,
    {.icon = MessageIcon::Information}};
// The dialog stays open when OK's writes do not reach the file, so that
// nothing the user chose is lost without a word.
inline constexpr Message preferences_not_saved{
    "Unable to save the preferences in VIMBREL.INI.  Try OK again later, or choose Cancel.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
// Asked before Pommick is made to save its settings, unless
// "ConfirmSavePommick" is 0.
inline constexpr Message save_pommick_confirmation{
    "This action will require saving Pommick settings.  Do you want to continue?",
    captions::confirmation,
    {.buttons = MessageButtons::OkCancel, .icon = MessageIcon::Question}};

// First-run setup
inline constexpr Message no_dialog_resource{"Could not load dialog box resource.  Cannot continue",
                                            captions::error,
                                            {.icon = MessageIcon::Exclamation}};
inline constexpr Message close_pommick_for_setup{
    "To continue, Vimbrel needs to kill Pommick and reload it.  This will result in Pommick "
    "settings being saved.",
    captions::confirmation,
    {.buttons = MessageButtons::OkCancel, .icon = MessageIcon::Question}};
inline constexpr Message no_unconfigured_icon{
    "Unable to find an unconfigured menu icon.  Configuration unnecessary.  Please run this "
    "instance of Vimbrel from Pommick, and your menu will appear properly.",
    captions::plain,
    {}};
inline constexpr Message menu_name_empty{"You must specify a name for the new menu.",
                                         captions::error,
                                         {.icon = MessageIcon::Exclamation}};
// The name stands in double quotes in its Pommick icon's arguments.
inline constexpr Message menu_name_quote{
    "A menu name cannot contain a double quote (\").  Please choose another name.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
inline constexpr Message menu_exists{
    "A menu with this name already exists.  Please choose another name.",
    captions::setup_error,
    {.icon = MessageIcon::Stop}};
inline constexpr Message menu_name_in_use{
    "The menu name you have selected is already in use.  Please select another.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
inline constexpr Message no_icons_in_file{
    "The specified file does not contain any icons.  Vimbrel will use the default icon unless "
    "you specify a different file.",
    captions::error,
    {.icon = MessageIcon::Information}};
inline constexpr Message not_an_icon_file{
    "The specifed file does not exist or is not a file type that can contain icons.  Vimbrel "
    "will use the default icon unless you specify a different file.",
    captions::error,
    {.icon = MessageIcon::Information}};
inline constexpr Message setup_not_written{
    "Vimbrel could not write its settings, so the new menu may not be complete.  Remove it and "
    "set it up again.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};

// The menu configuration dialog
inline constexpr Message remove_menu_question{
    "This action will permanently remove this menu and all the icons it contains.  It will also "
    "require killing and restarting Pommick.\n\nDo you want to continue?",
    captions::remove_menu,
    {.buttons = MessageButtons::YesNo, .icon = MessageIcon::Stop, .second_default = true}};
// Auto Position without a Pommick icon of the menu: there is no position to
// go by, so the menu stays and nothing is written.
inline constexpr Message no_menu_icon_to_position{
    "Vimbrel cannot find the Pommick icon of this menu, so it cannot place the menu next to "
    "it.  The menu stays where it is.",
    captions::plain,
    {.icon = MessageIcon::Information}};
inline constexpr Message origin_not_saved{
    "Unable to write VIMBREL.INI.  The menu has not been moved.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
inline constexpr Message expand_not_saved{
    "Unable to write VIMBREL.INI.  The expand direction has not been saved.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};
// Every step of the removal is one that a second removal finds done, so
// the dialog stays for the user to try again.
inline constexpr Message menu_not_removed{
    "Unable to write the settings files.  The menu has not been completely removed.  Choose "
    "Remove menu again to finish.",
    captions::error,
    {.icon = MessageIcon::Exclamation}};

}  // namespace vimbrel::messages
