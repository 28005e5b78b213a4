#include "menu/icon_properties_win32.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "common/menu_settings.h"
#include "common/profile_scan_win32.h"
#include "common/section_view.h"
#include "common/settings_names.h"
#include "menu/caption_help_win32.h"
#include "menu/dialogs/icon_properties_dialog_win32.h"
#include "menu/menu_place_win32.h"

namespace vimbrel {

bool open_icon_properties(MenuWindow& w, int k) {
    // One pass over the settings file gives the cell's letter and the
    // dialog's record.
    SectionsProfile sections =
        read_sections_profile(vimbrel_ini, {preferences_section, w.menu_name});
    std::optional<IconProperties> record = read_cell_properties(sections, w.menu_name, k);
    if (!record) return true;  // a count past the order: the cell has no record
    close_caption_help(w);
    // The dialog's clicks are its own; the caller takes the capture back.
    if (GetCapture() == w.hwnd) ReleaseCapture();
    const int before = w.input.count;
    // The dialog runs the window's messages: a close that comes meanwhile
    // waits until it has gone, and the count it changes is the window's
    // own, which another instance's added icons may also change.
    RecordInUse busy(w);
    w.caption_slot_taken = true;
    IconPropertiesRecord opened{std::move(*record), w.input.count};
    const IconPropertiesResult result = run_icon_properties_dialog(w.hwnd, opened);
    w.caption_slot_taken = false;
    if (result == IconPropertiesResult::Deleted) {
        if (w.input.selection > w.input.count) w.input.selection = no_selection;
        // A count that the removal mended from a damaged file places the
        // window anew; otherwise it loses the cell away from the origin.
        if (w.input.count == before - 1)
            resize_menu_window(w, Resize::Shrink);
        else
            place_menu_window(w);
    }
    return busy.end();
}

}  // namespace vimbrel
