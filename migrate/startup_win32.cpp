// Entry of the migrate utility: the modeless main dialog, the DDEML client
// that the Program Manager conversation uses, and their shut-down in order.
#include <windows.h>

#include "common/callback_guard_win32.h"

#include <ddeml.h>

#include <string>

#include "common/ctl3d_win32.h"
#include "common/message_win32.h"
#include "common/profile_scan_win32.h"
#include "common/settings_names.h"
#include "migrate/main_dialog_win32.h"
#include "migrate/messages.h"
#include "migrate/migrate_app_win32.h"
#include "migrate/progman_win32.h"

namespace vimbrel {

MigrateApp g_migrate;

std::string migrate_string(int id) {
    char text[512] = "";
    const int length = LoadStringA(g_migrate.instance, static_cast<UINT>(id), text, sizeof text);
    return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

namespace {

// The utility makes synchronous requests only: its callback is never asked
// for anything it could answer.
HDDEDATA CALLBACK dde_callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) noexcept try {
    return nullptr;
} catch (...) {
    return dde_callback_failed();
}

}  // namespace

void start_dde_once() {
    if (g_migrate.dde_tried) return;
    g_migrate.dde_tried = true;
    DWORD instance = 0;
    if (DdeInitializeA(&instance, dde_callback, APPCMD_CLIENTONLY, 0) == DMLERR_NO_ERROR) {
        g_migrate.dde = instance;
        start_progman_rounds();
        return;
    }
    g_migrate.dde = 0;
    show(g_migrate.main_dialog, migrate_messages::no_dde);
    main_dialog_without_progman(g_migrate.main_dialog);
}

namespace {

int run(HINSTANCE instance) {
    g_migrate.instance = instance;
    g_migrate.error_caption = migrate_string(2);
    g_migrate.plain_caption = migrate_string(6);

    // "Use3D" is on unless switched off, unlike the menu program's default.
    // Read under the settings file's lock, as every read is.
    const int use3d = ScanProfile(vimbrel_ini).read_int(preferences_section, use_3d_key, 1);
    ctl3d_start(g_migrate.ctl3d, instance, use3d, migrate_messages::ctl3d_missing);

    g_migrate.main_dialog = create_main_dialog(instance);
    if (!g_migrate.main_dialog) {
        show(nullptr, migrate_messages::no_window);
        ctl3d_end(g_migrate.ctl3d, instance);
        return 0;
    }

    MSG msg;
    msg.wParam = 0;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (g_migrate.main_dialog && IsDialogMessageA(g_migrate.main_dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }

    if (g_migrate.dde) DdeUninitialize(g_migrate.dde);
    g_migrate.dde = 0;
    ctl3d_end(g_migrate.ctl3d, instance);
    return static_cast<int>(msg.wParam);
}

}  // namespace

}  // namespace vimbrel

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return vimbrel::run(instance); }
