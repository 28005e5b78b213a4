// Every fixed message of the menu program: text, caption and style. The
// shared operations' questions are in common/messages.h.
#pragma once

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

// The icon properties dialog

// The preferences dialog

// First-run setup

}  // namespace vimbrel::messages
