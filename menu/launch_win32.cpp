#include "menu/launch_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_win32.h"
#include "menu/appprops_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/launch_rules.h"
#include "menu/menu_window.h"
#include "menu/paint_win32.h"
#include "menu/shell_win32.h"

namespace vimbrel {

namespace {

// Held now, or with the input message being handled: Wine answers
// GetAsyncKeyState from a copy up to 50 ms old, which misses a key pressed
// just before the click.
bool key_held(int vk) { return ((GetAsyncKeyState(vk) | GetKeyState(vk)) & 0x8000) != 0; }

// The record answers the started program's property requests; a new launch
// replaces what the previous one left.
void fill_launch_record(MenuWindow& w, Profile& menus, char letter, const std::string& program,
                        const std::string& dir, int cell, HANDLE process) {
    LaunchRecord& r = w.launch;
    if (r.process) CloseHandle(r.process);
    if (r.icon) DestroyIcon(r.icon);
    r.process = process;
    r.process_id = process ? GetProcessId(process) : 0;
    r.description = caption_of_icon(menus, w.menu_name, letter, program);
    r.working_dir = dir;
    r.icon = icon_image_of_cell(w.menu_name, cell);
    r.icon_method = g_app.dos_icon_method;
}

// Starts the icon; true when Ctrl was held, so that the menu stays open.
bool start_icon(MenuWindow& w, int cell, const std::string& dropped) {
    const bool ctrl = key_held(VK_CONTROL);
    if (!ctrl) ShowWindow(w.hwnd, SW_HIDE);
    close_caption_help();

    Win32Profile menus(vimbrel_ini);
    const std::string order = read_icon_order(menus, w.menu_name);
    // A cell beyond the order (a file edited by hand) has no record: its
    // empty program fails like any icon without a program.
    const bool has_letter = cell >= 1 && static_cast<std::size_t>(cell) <= order.size();
    const char letter = has_letter ? order[static_cast<std::size_t>(cell) - 1] : '\0';
    auto text = [&](IconField field, std::string_view def) {
        return has_letter ? menus.read_text(w.menu_name, icon_key(letter, field), def,
                                            settings_value_limit)
                          : std::string(def);
    };

    const std::string program = text(IconField::Program, "");
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    const int show = launch_show_command(
        has_letter ? menus.read_int(w.menu_name, icon_key(letter, IconField::RunMin), 0) : 0);
    const std::string dir = text(IconField::WorkingDir, directory_of_path(program));
    const std::string params = launch_parameters(text(IconField::Arguments, ""), dropped);
    const char* verb = key_held(VK_SHIFT) ? "print" : "open";

    // The shell's own error boxes are suppressed: ours follow. The process
    // handle tells later which program is asking for its properties.
    SHELLEXECUTEINFOA se{};
    se.cbSize = sizeof se;
    se.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    se.hwnd = w.hwnd;
    se.lpVerb = verb;
    se.lpFile = program.c_str();
    se.lpParameters = params.c_str();
    se.lpDirectory = dir.empty() ? nullptr : dir.c_str();
    se.nShow = show;
    const bool ok = shell_execute_ex(&se) != FALSE;
    const int error = static_cast<int>(reinterpret_cast<INT_PTR>(se.hInstApp));

    switch (launch_outcome(ok, error)) {
    case LaunchOutcome::NoApplication:
        show_message(nullptr, "Unable to find an application for that document.", caption_error,
                     MB_TASKMODAL | MB_ICONEXCLAMATION);
        break;
    case LaunchOutcome::Failed:
        show_message(nullptr,
                     "An error has occurred.  Unable to load that application or document.",
                     caption_error, MB_ICONEXCLAMATION);
        break;
    case LaunchOutcome::Started:
        fill_launch_record(w, menus, letter, program, dir, cell, se.hProcess);
        await_started_program(w);
        break;
    }
    if (!ok && se.hProcess) CloseHandle(se.hProcess);

    SetCursor(previous);
    return ctrl;
}

}  // namespace

void launch_icon(MenuWindow& w, int cell, const std::string& dropped) {
    bool stay = false;
    {
        // The shell, the message boxes and the wait for the started program
        // all run other messages, a close among them.
        WaitScope busy(w);
        stay = start_icon(w, cell, dropped);
    }
    if (!stay || w.close_requested) SendMessageA(w.hwnd, WM_CLOSE, 0, 0);
}

}  // namespace vimbrel
