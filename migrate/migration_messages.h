// The fixed messages of the three migration dialogs. The texts of the
// utility's string table (no menus, a menu's room, a full menu, no desktop
// icons) are loaded from its resources instead.
#pragma once

#include "common/message.h"

namespace vimbrel::migrate_messages {

inline constexpr Message menu_open{
    "The selected Vimbrel menu is already displayed.  Please close it before attempting to "
    "migrate icons to it.",
    captions::migrate_error,
    {.icon = MessageIcon::Stop}};

// A write that the settings file did not take: the migration stops there.
inline constexpr Message not_written{
    "Unable to write the settings file.  Not every icon has been migrated.",
    captions::migrate_error,
    {.icon = MessageIcon::Exclamation}};

// The new menu dialog
inline constexpr Message new_menu_question{
    "Creation of menus will require saving Pommick settings and reloading Pommick.  Is this OK?",
    captions::migrate,
    {.buttons = MessageButtons::YesNo, .icon = MessageIcon::Question}};
inline constexpr Message menu_exists{
    "A menu with this name already exists.  Please choose another name.",
    captions::migrate_error,
    {.icon = MessageIcon::Stop}};
// The name stands in double quotes in its desktop icon's arguments.
inline constexpr Message menu_name_quote{
    "A menu name cannot contain a double quote (\").  Please choose another name.",
    captions::migrate_error,
    {.icon = MessageIcon::Stop}};
inline constexpr Message menu_name_reserved{
    "The menu name you have selected is already in use.  Please choose another name.",
    captions::migrate_error,
    {.icon = MessageIcon::Stop}};
inline constexpr Message no_icons_in_file{
    "The specified file contains no icons.  Enter a different filename (suggestions: "
    "C:\\WINDOWS\\PROGMAN.EXE or C:\\WINDOWS\\MORICONS.DLL); otherwise the default icon will be "
    "used.",
    captions::migrate_error,
    {.icon = MessageIcon::Information}};
inline constexpr Message out_of_memory{
    "Fatal error: out of memory.", captions::migrate_error, {.icon = MessageIcon::Exclamation}};
// The new menu's desktop icon or its section was not written.
inline constexpr Message new_menu_not_written{
    "Unable to write the settings files.  The new menu may not be complete.",
    captions::migrate_error,
    {.icon = MessageIcon::Exclamation}};

// The desktop icons dialog
inline constexpr Message save_pommick_question{
    "Icon information may be incorrect if you have changed Pommick settings since last saving "
    "them.  Do you wish to save Pommick settings now?",
    captions::migrate,
    {.buttons = MessageButtons::YesNo, .icon = MessageIcon::Question}};
inline constexpr Message removal_unavailable{
    "The option to remove icons from the desktop is disabled because you did not opt to save "
    "Pommick settings.  The POMMICK.INI file may not be up to date. If you want to remove icons "
    "from the desktop after migrating them, click Done, then reselect Migrate and choose to save "
    "Pommick settings.",
    captions::migrate,
    {.icon = MessageIcon::Information}};
inline constexpr Message all_migrated{
    "All Pommick icons migrated.", captions::migrate, {.icon = MessageIcon::Information}};

}  // namespace vimbrel::migrate_messages
