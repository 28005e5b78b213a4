// Room for a dialog's texts in the font at hand. The templates are laid out
// for the font they name; a font drawn wider (the face a system gives in its
// place) can need more room than a control has. Each control is then grown
// to what its text needs, what lies beside or below it is moved along so that
// nothing overlaps, a group box or frame grows around what it holds, and the
// dialog grows when its controls pass its edge. A dialog whose texts all fit
// is left exactly as the template has it.
//
// Pure arithmetic over pixel rectangles of the dialog's client area and the
// text extents measured in the dialog's font; common/dialog_win32.cpp
// measures and moves the controls.
#pragma once

#include <vector>

namespace vimbrel {

// A rectangle of the client area in pixels; right and bottom exclusive.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Box&) const = default;
};

struct Extent {
    int width = 0;
    int height = 0;
    bool operator==(const Extent&) const = default;
};

enum class FitKind {
    fixed,      // no text to fit (fields, lists, icons, lines): only moved
    line,       // a button, check box or radio button: its text on one line
    text,       // a static text, word-wrapped at its width
    container,  // a group box or frame: holds the controls that lie inside it
};

struct FitControl {
    Box box;  // where the template puts it
    FitKind kind = FitKind::fixed;
    // line, container: the size the control needs for its text on one line
    // (glyph, edges, caption indents included; 0 for a container without
    // caption). text: its text with only its own line breaks.
    Extent one_line;
    Extent wrapped;       // text: its text wrapped at the box's width
    int line_height = 0;  // text: the height of one line
};

// Spaces kept, in pixels. Across, a control pushed aside keeps the space it
// had from the control that pushed it, but no more than `gap_x`, so a text
// first takes the free room beside it (fields in a column stay aligned while
// their labels fit beside them); a control that grew or moved keeps its
// space to the dialog's right edge, up to `margin_keep_x` and at least
// `margin_min_x`. Downward, what lies below a control that grew moves down by
// as much as that control's bottom did, keeping every space of the template
// (a column of buttons stays evenly spaced), and the bottom margin of a
// control that grew or moved is kept, at least `margin_min_y`.
struct FitSpacing {
    int gap_x = 0;
    int margin_min_x = 0;
    int margin_keep_x = 0;
    int margin_min_y = 0;
};

// The size a control needs for its text, at its place: a static with room
// for one line widens to its text's length, one with room for more lines
// grows downward by the lines its wrapped text needs; buttons, check boxes,
// radio buttons and captions widen to one line. Never smaller than the box.
Box needed_box(const FitControl& c);

struct DialogFit {
    std::vector<Box> boxes;  // each control's new place, in the order given
    int client_width = 0;
    int client_height = 0;
    bool changed = false;  // anything differs from the template
};

// Every control at the size its text needs (needed_box), then moved right
// and down, never left or up, until it keeps its space (FitSpacing) from what
// lay left of it or above it in the template (controls whose rows, or
// columns, overlap), and until every control keeps its place inside the
// group box or frame that held it, which grows to hold it; the client area
// grows to keep the margins.
DialogFit fit_dialog(const std::vector<FitControl>& controls, int client_width, int client_height,
                     const FitSpacing& spacing);

}  // namespace vimbrel
