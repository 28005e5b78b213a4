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

}  // namespace vimbrel::messages
