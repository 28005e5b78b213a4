#include "menu/caption_help.h"

#include <string>

#include "common/menu_settings.h"
#include "menu/icon_source.h"

namespace vimbrel {

namespace {

// The anchor of the keyboard selection within its cell, indexed by
// direction - expand_left: the middle of the cell along the menu, the far
// edge of the menu across it.
constexpr Point key_anchor_in_cell[] = {
    {cell_size / 2, cell_size},  // Left
    {cell_size / 2, cell_size},  // Right
    {cell_size, cell_size / 2},  // Top
    {cell_size, cell_size / 2},  // Bottom
};

// The label sits this far below its anchor, and the anchor of the pointer
// this far above the bottom of its row: one empty pixel row between the
// menu and the label.
constexpr int label_gap = 3;
constexpr int anchor_above_row_bottom = 2;
// The label stands this much left of centre on its anchor.
constexpr int label_shift_left = 2;
// Text margin left and right, plus the one-pixel border all round.
constexpr int label_extra_width = 6;
constexpr int label_extra_height = 2;

}  // namespace

bool caption_mouse_moved(CaptionHelp& c, Point window_point) {
    if (window_point == c.last_pointer) return false;
    c.ticks = 0;
    c.source = CaptionSource::Pointer;
    return true;
}

void caption_key_pressed(CaptionHelp& c) {
    c.ticks = 0;
    c.source = CaptionSource::Keyboard;
}

bool caption_tick(CaptionHelp& c, bool slot_taken) {
    // The count stops once past the delay, so a pointer left resting for
    // days cannot overflow it.
    if (c.ticks <= c.delay) ++c.ticks;
    if (c.ticks <= c.delay) return false;
    return !slot_taken;
}

Point caption_pointer_anchor(Point window_point) {
    return {window_point.x,
            cell_size * (window_point.y / cell_size) + cell_size - anchor_above_row_bottom};
}

Point caption_keyboard_anchor(int k, int icon_count, int direction) {
    const Point cell = cell_position(k, icon_count, direction);
    const Point in_cell = key_anchor_in_cell[normalize_direction(direction) - expand_left];
    return {cell.x + in_cell.x, cell.y + in_cell.y};
}

Rect caption_label_rect(Extent text, Point anchor, Rect work) {
    Rect r;
    r.width = text.width + label_extra_width;
    r.height = text.height + label_extra_height;
    r.left = anchor.x - r.width / 2 - label_shift_left;
    r.top = anchor.y + label_gap;
    return fit_in_work_area(r, work);
}

std::optional<std::string> caption_label_text(const SectionView& menu, int k, bool full_path,
                                              std::string_view config_text) {
    if (k == 0) return std::string(config_text.substr(0, max_caption_text));
    const std::optional<char> slot = cell_slot_letter(menu, k);
    if (!slot) return std::nullopt;
    const char letter = *slot;

    std::string text = menu.text(icon_key(letter, IconField::Description), "", max_caption_text);
    if (!text.empty()) return text;
    text = menu.text(icon_key(letter, IconField::Program), "", max_caption_text);
    if (full_path) return text;
    const std::size_t backslash = text.rfind('\\');
    return backslash == std::string::npos ? text : text.substr(backslash + 1);
}

}  // namespace vimbrel
