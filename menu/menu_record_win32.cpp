#include "menu/menu_record_win32.h"

#include <utility>

namespace vimbrel {

MenuWindow* menu_window_of(HWND hwnd) {
    return reinterpret_cast<MenuWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

RecordInUse::RecordInUse(MenuWindow& w) : w_(&w) { ++w.life.in_use; }

RecordInUse::~RecordInUse() { end(); }

void RecordInUse::close_at_end() {
    if (w_) w_->life.close_requested = true;
}

bool RecordInUse::window_gone() const { return w_ ? w_->life.window_gone : !open_; }

bool RecordInUse::end() {
    if (!w_) return open_;
    MenuWindow* w = std::exchange(w_, nullptr);
    RecordLife& life = w->life;
    // The outermost carries the close out with the record still held, so
    // that the window's WM_NCDESTROY leaves the record to it.
    if (life.in_use == 1 && life.close_requested && !life.window_gone) {
        life.close_requested = false;
        life.close_now = true;
        SendMessageA(w->hwnd, WM_CLOSE, 0, 0);
        life.close_now = false;
    }
    --life.in_use;
    open_ = !life.window_gone;
    if (life.in_use == 0 && life.window_gone) delete w;
    return open_;
}

}  // namespace vimbrel
