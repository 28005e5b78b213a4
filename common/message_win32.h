// The one way the programs tell the user something: a message box with one
// of the fixed captions. Every failure is reported through here and the
// operation that failed ends.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vimbrel {

// Captions of the menu program's message boxes.
inline constexpr const char* caption_error = "Vimbrel error";
inline constexpr const char* caption_ctl3d_error = "Vimbrel error:";
inline constexpr const char* caption_warning = "Vimbrel warning";
inline constexpr const char* caption_confirmation = "Vimbrel confirmation";

// MessageBoxA with a text that need not be terminated; returns its answer.
int show_message(HWND owner, std::string_view text, const char* caption, UINT style);

}  // namespace vimbrel
