// What the operations on Pommick tell and ask the user (common/pommick_win32.h).
#pragma once

#include "common/message.h"

namespace vimbrel::messages {

// No timer for the wait: the user says when Pommick has gone.
inline constexpr Message pommick_icons_gone{
    "Click OK when all Pommick icons have disappeared.", captions::plain, {}};

// Commands go only to the running Pommick's own settings window.
inline constexpr Message pommick_no_settings_window{
    "Pommick did not show its settings window, so Vimbrel sent it no command.  Pommick's "
    "settings have not been saved, and POMMICK.INI is left as it is.",
    captions::plain,
    {.icon = MessageIcon::Exclamation}};

inline constexpr Message pommick_no_answer{
    "Pommick did not answer.  Its settings may not have been saved, and POMMICK.INI is left as "
    "it is.",
    captions::plain,
    {.icon = MessageIcon::Exclamation}};

// Pommick was asked to end some seconds ago and still runs.
inline constexpr Message pommick_still_running{
    "Pommick has not ended yet.\n\nClick OK to go on waiting for it, or Cancel to stop; "
    "POMMICK.INI is then left as it is.",
    captions::plain,
    {.buttons = MessageButtons::OkCancel, .icon = MessageIcon::Question}};

}  // namespace vimbrel::messages
