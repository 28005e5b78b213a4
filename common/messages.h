// The fixed messages of the shared operations on the settings files, asked
// through Ui (common/ui.h) by both programs.
#pragma once

#include "common/message.h"

namespace vimbrel::messages {

inline constexpr Message remove_confirmation{
    "Is it OK to remove this icon from your menu?",
    captions::confirmation,
    {.buttons = MessageButtons::OkCancel, .icon = MessageIcon::Question}};

// Asked before files become icons, unless "ConfirmAddIcon" is 0.
inline constexpr Message add_confirmation{
    "Is it OK to add icons to your menu?",
    captions::confirmation,
    {.buttons = MessageButtons::OkCancel, .icon = MessageIcon::Question}};

// Every path that adds an icon stops with it when no slot letter is free.
inline constexpr Message menu_full{"This menu is now full.  No more icons can be added to it.",
                                   captions::warning,
                                   {.icon = MessageIcon::Exclamation}};

// Another program kept a settings file past the lock's wait: nothing of the
// change was written. The caption is the program's own error caption.
inline constexpr const char* vimbrel_ini_busy =
    "VIMBREL.INI is being changed by another program.  Nothing has been changed; try again in a "
    "moment.";
inline constexpr const char* pommick_ini_busy =
    "POMMICK.INI is being changed by another program.  Nothing has been changed; try again in a "
    "moment.";

}  // namespace vimbrel::messages
