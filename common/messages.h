// The fixed messages of the shared operations on the settings files, asked
// through Ui (common/ui.h) by both programs.
#pragma once

#include "common/message.h"

namespace vimbrel::messages {

inline constexpr Message remove_confirmation{
    "Is it OK to remove this icon from your menu?",
    captions::confirmation,
    {.buttons = MessageButtons::OkCancel, .icon = MessageIcon::Question}};

}  // namespace vimbrel::messages
