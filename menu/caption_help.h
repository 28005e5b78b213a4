// Caption help: the small label with an icon's caption that comes up below
// a cell when the pointer or the keyboard selection has rested on it for a
// while. The decisions and the arithmetic live here; caption_help_win32 does
// the windows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "menu/geometry.h"
#include "common/section_view.h"

namespace vimbrel {

// The menu window's timer for the caption help, and its period: the delay
// preference counts in tenths of a second, one tick each.
constexpr unsigned caption_timer_id = 41;
constexpr unsigned caption_timer_period_ms = 100;
constexpr int default_caption_delay = 5;  // [Preferences] ShowDescriptions

// The label window keeps its text in a 255-character buffer.
constexpr std::size_t max_caption_text = 254;

enum class CaptionSource { Pointer, Keyboard };

struct CaptionHelp {
    int delay = default_caption_delay;  // ticks to rest before the label; 0 = off
    int ticks = 0;                      // ticks since the last reset
    CaptionSource source = CaptionSource::Pointer;
    Point last_pointer;  // window coordinates when the last label came
};

// A mouse move (window coordinates) in normal mode. A move to the place of
// the last label is ignored (false): the label's own appearance makes the
// platform report the unmoved pointer. Otherwise the count starts again, the
// label follows the pointer, and the caller closes an open label (true).
bool caption_mouse_moved(CaptionHelp& c, Point window_point);

// A key press in normal mode: the count starts again and the label follows
// the keyboard selection; the caller closes an open label.
void caption_key_pressed(CaptionHelp& c);

// A timer tick in normal mode: true when a label is due now. With the delay d
// that is the (d + 1)-th tick after the last reset, and never while a label
// is open or the icon properties dialog holds its place (`slot_taken`).
bool caption_tick(CaptionHelp& c, bool slot_taken);

// Where the label hangs, in window coordinates: under the pointer's own x,
// 2 pixels above the bottom of the row of cells under it...
Point caption_pointer_anchor(Point window_point);
// ...or, for the keyboard selection k, at the middle of the cell along the
// menu and on the menu's far edge across it.
Point caption_keyboard_anchor(int k, int icon_count, int direction);

struct Extent {
    int width = 0;
    int height = 0;
};

// The label's screen rectangle for a text of `text` pixels: 2 pixels of
// margin and the thin border around it, 3 pixels below the anchor and
// centred on it, moved back inside `work`, the work area of the monitor
// that holds the anchor (its left and top edge first, should it be larger).
Rect caption_label_rect(Extent text, Point anchor, Rect work);

// Text of the label for cell k of the menu whose section `menu` holds: for
// the Config icon (cell 0) the caller's `config_text`; otherwise the icon's
// description, or when that is absent or empty its program path, cut to the
// part after the last backslash unless `full_path` ([Preferences]
// CaptionFullPathname). None when "Icon Order" has no k-th letter (a file in
// which it and "NumIcons" disagree).
std::optional<std::string> caption_label_text(const SectionView& menu, int k, bool full_path,
                                              std::string_view config_text);

}  // namespace vimbrel
