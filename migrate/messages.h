// The migrate utility's fixed messages: its start-up and the Program Manager
// conversation. Captions are the utility's two (common/message.h).
#pragma once

#include "common/message.h"

namespace vimbrel::migrate_messages {

inline constexpr Message ctl3d_missing{
    "Unable to find CTL3D.DLL.  3-D dialog boxes are disabled.  To stop this message from "
    "appearing, run Vimbrel, enter Config mode, choose Preferences, and disable Use 3-D Dialog "
    "Boxes.",
    captions::migrate_error,
    {.icon = MessageIcon::Information}};

inline constexpr Message no_window{"Unable to create window", captions::migrate_error, {}};

inline constexpr Message no_dde{
    "Unable to communicate with Program Manager (unable to initialize DDE client connection).  "
    "You will be unable to migrate icons from Program Manager.",
    captions::migrate_error,
    {.icon = MessageIcon::Exclamation}};

// A dialog that starts without a Program Manager to talk to.
inline constexpr Message no_progman{
    "Unable to create DDE connection to Program Manager.  Cannot migrate from Program Manager.",
    captions::migrate,
    {.icon = MessageIcon::Stop}};

// A request that failed or was not answered in time.
inline constexpr Message progman_error{"Error communicating with Program Manager.",
                                       captions::migrate_error,
                                       {.icon = MessageIcon::Stop}};

}  // namespace vimbrel::migrate_messages
