// What the programs tell or ask the user: every fixed message is one record
// of text, caption and style, kept with the other messages of its program
// (menu/messages.h, common/messages.h), so that a call site names the
// message and never spells it out. message_win32.h shows a record.
#pragma once

namespace vimbrel {

// Every caption the two programs' message boxes use.
namespace captions {
// The menu program.
inline constexpr const char* error = "Vimbrel error";
inline constexpr const char* ctl3d_error = "Vimbrel error:";  // only for the CTL3D.DLL message
inline constexpr const char* warning = "Vimbrel warning";
// OK/Cancel questions governed by the "Confirm..." preferences.
inline constexpr const char* confirmation = "Vimbrel confirmation";
inline constexpr const char* setup_error = "Vimbrel setup error";
inline constexpr const char* cannot_add_file = "Vimbrel cannot add file to menu";
inline constexpr const char* plain = "Vimbrel";
inline constexpr const char* remove_menu = "Remove Vimbrel menu?";
inline constexpr const char* sticky_warning = "Sticky Menus warning:";
// The migrate utility.
inline constexpr const char* migrate_error = "Vimbrel Migrate Utility error";
inline constexpr const char* migrate = "Vimbrel Migrate Utility";
}  // namespace captions

enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageIcon { None, Exclamation, Information, Question, Stop };

struct MessageStyle {
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    bool second_default = false;  // the second button is the default one
    bool task_modal = false;      // every window of the program waits for the answer
};

// Text and caption are literals: they live as long as the program. A text
// made for one telling (a count in it) lives through that tell.
struct Message {
    const char* text;
    const char* caption;
    MessageStyle style;
};

}  // namespace vimbrel
