#include "menu/first_run_win32.h"

#include <windows.h>

#include <optional>
#include <string>

#include "common/desktop_icons.h"
#include "common/icon_source_rule_win32.h"
#include "common/message_win32.h"
#include "common/pommick_messages.h"
#include "common/pommick_win32.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "menu/dialogs/setup_dialog_win32.h"
#include "menu/dialogs/welcome_dialog_win32.h"
#include "menu/first_run.h"
#include "menu/messages.h"

namespace vimbrel {

namespace {

// No dialog is open while Pommick ends, so the wait's timer runs on a
// hidden window of this thread, and this loop runs its messages.
constexpr char wait_window_class[] = "VimbrelSetupWait";
constexpr UINT_PTR wait_timer = 1;

struct WaitWindow {
    PommickWait& wait;
    PommickWaitStep step = PommickWaitStep::Waiting;
    bool lost = false;  // the window went while the wait still ran
};

LRESULT CALLBACK wait_window_proc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
    auto* w = reinterpret_cast<WaitWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (msg) {
    case WM_CLOSE:
        // Only the wait ends its window: a close from another program would
        // take the timer along and leave the loop nothing to end it.
        return 0;
    case WM_DESTROY:
        // Gone all the same: the loop is woken to wait as without a timer.
        if (w && w->step == PommickWaitStep::Waiting && !w->lost) {
            w->lost = true;
            PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
        }
        break;
    case WM_TIMER:
        if (wp != wait_timer || !w) break;
        switch (const PommickWaitStep step = pommick_wait_tick(window, w->wait)) {
        case PommickWaitStep::Gone:
        case PommickWaitStep::Stopped:
            w->step = step;
            break;
        default:
            break;
        }
        return 0;
    }
    return DefWindowProcA(window, msg, wp, lp);
}

// Without a timer the user says when Pommick has gone.
bool wait_for_user(const PommickWait& wait) {
    show(nullptr, messages::pommick_icons_gone);
    return pommick_gone(wait.pommick);
}

// Waits until the closed Pommick has ended: it writes its settings as it
// ends, and would write the unconfigured icon back over the new menu's.
// True once it has gone; false when the user stopped the wait.
bool wait_for_pommick_end(PommickWait& wait) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = wait_window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = wait_window_class;
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wait_window_class, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    if (!window) return wait_for_user(wait);
    WaitWindow w{wait, PommickWaitStep::Waiting};
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&w));
    w.step = start_pommick_wait(window, wait);
    MSG m;
    while (w.step == PommickWaitStep::Waiting && !w.lost) {
        const BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));  // for the caller's loop
            w.step = PommickWaitStep::Stopped;
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    stop_pommick_wait(window, wait);
    DestroyWindow(window);
    if (w.lost) return wait_for_user(wait);
    return w.step == PommickWaitStep::Gone;
}

// From closing Pommick to the new menu written; the caller restarts Pommick
// whatever happens here.
void set_up_menu(PommickWait& wait) {
    if (wait.pommick.running) {
        if (!ask(nullptr, messages::close_pommick_for_setup)) return;
        // A Pommick that got no command runs on; the user has been told.
        if (close_pommick(nullptr, wait.pommick) != PommickAnswer::Done &&
            !pommick_gone(wait.pommick))
            return;
        if (!wait_for_pommick_end(wait)) return;
    }
    Win32Profile pommick(pommick_ini);
    const std::string own = own_program_path();
    const std::optional<int> icon = find_unconfigured_menu_icon(pommick, own);
    if (!icon) {
        show(nullptr, messages::no_unconfigured_icon);
        return;
    }
    Win32Profile vimbrel(vimbrel_ini);
    SetupRecord record;
    const SetupResult chosen = run_setup_dialog(nullptr, record);
    if (chosen == SetupResult::NotShown) show(nullptr, messages::no_dialog_resource);
    if (chosen != SetupResult::Ok) return;
    // The menu and its desktop icon, both files held, in this order as
    // everywhere.
    const SettingsLock menus(vimbrel_ini);
    if (!held_or_told(nullptr, menus, captions::setup_error)) return;
    const SettingsLock desktop(pommick_ini);
    if (!held_or_told(nullptr, desktop, captions::setup_error)) return;
    if (write_new_menu(vimbrel, pommick, record, *icon, own) == Change::Failed)
        show(nullptr, messages::setup_not_written);
}

}  // namespace

void run_first_run_setup() {
    const WelcomeResult welcome = run_welcome_dialog(nullptr);
    if (welcome == WelcomeResult::NotShown) {
        show(nullptr, messages::no_dialog_resource);
        return;
    }
    if (welcome != WelcomeResult::Continue) return;
    PommickWait wait;
    wait.pommick = locate_pommick();
    set_up_menu(wait);
    // Every way out: it starts nothing when Pommick was not running or runs
    // (still, or again).
    restart_pommick(wait.pommick);
}

}  // namespace vimbrel
