// Runs one dialog of the menu program through its run function, as the
// program's own callers will, so that the end-to-end tests can drive it
// before those callers exist; also a probe dialog built the same way, for
// the dialogs' shared handling and the test library's dialog helpers.
// Exits with the dialog's result.
//
//   dialog_host about               the About dialog without owner
//   dialog_host about-owned         the About dialog over a window of the host
//   dialog_host preferences         the preferences dialog without owner
//   dialog_host preferences-owned   the preferences dialog over a window of the host
//   dialog_host confirm-save-pommick  asks before Pommick saves its settings;
//                                   exits with 1 for yes, 0 for no
//   dialog_host probe RESULT_FILE   the probe; on OK its record is written to
//                                   RESULT_FILE as "text\nflag"
//   dialog_host ctl3d-live          the probe, modeless, with the host registered
//                                   with CTL3D.DLL as the programs register; its
//                                   OK unregisters while it stays up, Cancel ends
//   dialog_host tight               the tight dialog, through run_dialog
//   dialog_host icon-properties-new MENU COUNT
//                                   the icon properties dialog for a new icon of
//                                   MENU, whose open window would keep COUNT icons
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ctl3d_win32.h"
#include "common/dialog_win32.h"
#include "menu/dialogs/about_dialog_win32.h"
#include "menu/dialogs/icon_properties_dialog_win32.h"
#include "menu/dialogs/preferences_dialog_win32.h"
#include "menu/help.h"
#include "tests/e2e/dialog_host.h"

namespace {

using namespace vimbrel;

struct ProbeRecord {
    std::string name;
    bool checked = false;
};

// The lines of both lists; the list box selects the second.
constexpr const char* probe_lines[] = {"One", "Two words", "Three"};

constexpr DialogHelp probe_help{help::file, PROBE_HELP_CONTEXT, IDC_PROBE_HELP};

// How the probe and the tight dialog end.
enum class HostResult { Ok, Cancel, NotShown };

int exit_code(HostResult r) {
    return r == HostResult::Ok ? IDOK : r == HostResult::Cancel ? IDCANCEL : -1;
}

void browse(HWND dialog) {
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dialog;
    ofn.lpstrFilter = "All files (*.*)\0*.*\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrTitle = PROBE_FILE_CAPTION;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (GetOpenFileNameA(&ofn)) SetDlgItemTextA(dialog, IDC_PROBE_NAME, file);
}

INT_PTR CALLBACK probe_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (shared_dialog_message(dialog, msg, wp, lp, &probe_help)) return TRUE;
    switch (msg) {
    case WM_INITDIALOG: {
        const ProbeRecord* r = dialog_record<ProbeRecord>(dialog);
        set_control_text(dialog, IDC_PROBE_NAME, r->name);
        set_control_checked(dialog, IDC_PROBE_CHECKED, r->checked);
        for (const char* line : probe_lines) {
            SendDlgItemMessageA(dialog, IDC_PROBE_LIST, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(line));
            SendDlgItemMessageA(dialog, IDC_PROBE_COMBO, CB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(line));
        }
        SendDlgItemMessageA(dialog, IDC_PROBE_LIST, LB_SETCURSEL, 1, 0);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IDOK: {
            ProbeRecord* r = dialog_record<ProbeRecord>(dialog);
            r->name = control_text(dialog, IDC_PROBE_NAME, MAX_PATH - 1);
            r->checked = control_checked(dialog, IDC_PROBE_CHECKED);
            end_dialog(dialog, HostResult::Ok);
            return TRUE;
        }
        case IDCANCEL:
            end_dialog(dialog, HostResult::Cancel);
            return TRUE;
        case IDC_PROBE_BROWSE:
            browse(dialog);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

int run_probe(const char* result_file) {
    ProbeRecord record{"first", true};
    const HostResult result =
        run_dialog<HostResult>(IDD_PROBE, nullptr, probe_dialog_proc, &record);
    if (result == HostResult::Ok) {
        FILE* f = std::fopen(result_file, "wb");
        if (!f) return 254;
        std::fprintf(f, "%s\n%d", record.name.c_str(), record.checked ? 1 : 0);
        std::fclose(f);
    }
    return exit_code(result);
}

INT_PTR CALLBACK tight_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (shared_dialog_message(dialog, msg, wp, lp, nullptr)) return TRUE;
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        end_dialog(dialog, LOWORD(wp) == IDOK ? HostResult::Ok : HostResult::Cancel);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK ctl3d_live_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lp);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK) {
            auto* c = reinterpret_cast<Ctl3d*>(GetWindowLongPtrA(dialog, DWLP_USER));
            ctl3d_end(*c, GetModuleHandleA(nullptr));
            return TRUE;
        }
        if (LOWORD(wp) == IDCANCEL) {
            DestroyWindow(dialog);
            PostQuitMessage(0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

// The host's own word when the library is not there; the programs' own
// texts are checked against the programs.
constexpr Message host_ctl3d_missing{
    "dialog_host: CTL3D.DLL cannot be loaded.", "dialog_host", {.icon = MessageIcon::Information}};

int run_ctl3d_live() {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    Ctl3d c;
    ctl3d_start(c, instance, 1, host_ctl3d_missing);
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_PROBE), nullptr,
                                     ctl3d_live_dialog_proc, reinterpret_cast<LPARAM>(&c));
    if (!dialog) return 252;
    ShowWindow(dialog, SW_SHOW);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ctl3d_end(c, instance);
    return 0;
}

// Runs a dialog over a window of the host.
int run_owned(int (*run)(HWND)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "DialogHostOwner";
    RegisterClassA(&wc);
    HWND owner =
        CreateWindowA(wc.lpszClassName, "Dialog host owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                      100, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    if (!owner) return 253;
    const int result = run(owner);
    DestroyWindow(owner);
    return result;
}

// The exit codes of the program's dialogs, as their tests expect them.
int exit_code(AboutResult r) { return r == AboutResult::Ok ? IDOK : -1; }
int exit_code(PreferencesResult r) { return r == PreferencesResult::NotShown ? -1 : 0; }
int exit_code(IconPropertiesResult r) { return r == IconPropertiesResult::Saved ? IDOK : IDCANCEL; }

int about(HWND owner) { return exit_code(run_about_dialog(owner)); }
int preferences(HWND owner) { return exit_code(run_preferences_dialog(owner)); }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::string_view mode = __argc >= 2 ? __argv[1] : "";
    if (mode == "about") return about(nullptr);
    if (mode == "about-owned") return run_owned(about);
    if (mode == "preferences") return preferences(nullptr);
    if (mode == "preferences-owned") return run_owned(preferences);
    if (mode == "confirm-save-pommick") return run_confirm_save_pommick() ? 1 : 0;
    if (mode == "probe" && __argc == 3) return run_probe(__argv[2]);
    if (mode == "ctl3d-live") return run_ctl3d_live();
    if (mode == "tight")
        return exit_code(run_dialog<HostResult>(IDD_TIGHT, nullptr, tight_dialog_proc, nullptr));
    if (mode == "icon-properties-new" && __argc == 4) {
        int count = std::atoi(__argv[3]);
        IconPropertiesRecord fresh{IconProperties{}, count};  // letter 0: a new icon
        fresh.icon.menu = __argv[2];
        return exit_code(run_icon_properties_dialog(nullptr, fresh));
    }
    return 255;
}
