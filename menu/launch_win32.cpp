#include "menu/launch_win32.h"

#include <windows.h>
#include <shellapi.h>

#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_scan_win32.h"
#include "menu/appprops_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/launch_rules.h"
#include "menu/menu_window_win32.h"
#include "menu/messages.h"
#include "menu/paint_win32.h"
#include "common/shell_win32.h"

namespace vimbrel {

namespace {

// Held now, or with the input message being handled: Wine answers
// GetAsyncKeyState from a copy up to 50 ms old, which misses a key pressed
// just before the click.
bool key_held(int vk) { return ((GetAsyncKeyState(vk) | GetKeyState(vk)) & 0x8000) != 0; }

// The record answers the started program's property requests; a new launch
// replaces what the previous one left.
void fill_launch_record(MenuWindow& w, const LaunchRequest& request, int cell, HANDLE process) {
    ScanProfile menus(vimbrel_ini);
    LaunchRecord& r = w.launch;
    r.process.reset(process);
    r.process_id = process ? GetProcessId(process) : 0;
    r.description = caption_of_icon(menus, w.menu_name, request.letter, request.program);
    r.working_dir = request.directory;
    r.icon.reset(icon_image_of_cell(w.menu_name, cell));
    r.icon_method = g_app.dos_icon_method;
}

// The system's wait cursor, loaded once for the instance.
HCURSOR wait_cursor() {
    static const HCURSOR cursor = LoadCursorA(nullptr, IDC_WAIT);
    return cursor;
}

// The program of a request that may go to it directly, made suspended:
// Wine does part of the new process's start-up meanwhile, and the program
// runs only once the menu is out of sight. False when the request is the
// shell's, or when the start fails: the shell then answers as it always has.
bool create_suspended(const LaunchRequest& r, PROCESS_INFORMATION* pi) {
    const DWORD attributes = GetFileAttributesA(r.program.c_str());
    const bool is_file =
        attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!starts_directly(r, is_file)) return false;
    std::string line = direct_command_line(r);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(r.show);
    return CreateProcessA(r.program.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                          nullptr, r.directory.empty() ? nullptr : r.directory.c_str(), &si,
                          pi) != FALSE;
}

// Starts the icon; true when Ctrl was held, so that the menu stays open.
bool start_icon(MenuWindow& w, int cell, const std::string& dropped) {
    const bool ctrl = key_held(VK_CONTROL);
    const bool shift = key_held(VK_SHIFT);
    const LaunchRequest r = launch_request(
        SectionView(read_profile_section(vimbrel_ini, w.menu_name)), cell, dropped, shift);
    PROCESS_INFORMATION pi{};
    const bool direct = create_suspended(r, &pi);

    if (!ctrl) ShowWindow(w.hwnd, SW_HIDE);
    close_caption_help(w);
    HCURSOR previous = nullptr;

    bool ok = direct;
    int error = 0;
    HANDLE process = pi.hProcess;
    if (direct) {
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
        // After the start: made by X at its first use, the cursor costs
        // milliseconds that the program need not wait for.
        previous = SetCursor(wait_cursor());
    } else {
        previous = SetCursor(wait_cursor());
        // The shell's own error boxes are suppressed: ours follow. The
        // process handle tells later which program is asking for its
        // properties.
        SHELLEXECUTEINFOA se{};
        se.cbSize = sizeof se;
        se.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
        se.hwnd = w.hwnd;
        se.lpVerb = r.verb.c_str();
        se.lpFile = r.program.c_str();
        se.lpParameters = r.parameters.c_str();
        se.lpDirectory = r.directory.empty() ? nullptr : r.directory.c_str();
        se.nShow = r.show;
        ok = shell_execute_ex(&se) != FALSE;
        error = static_cast<int>(reinterpret_cast<INT_PTR>(se.hInstApp));
        process = se.hProcess;
    }

    switch (launch_outcome(ok, error)) {
    case LaunchOutcome::NoApplication:
        show(nullptr, messages::no_application);
        break;
    case LaunchOutcome::Failed:
        show(nullptr, messages::launch_failed);
        break;
    case LaunchOutcome::Started:
        // Made after the start: the program asks for them at the earliest
        // once this thread runs messages again.
        fill_launch_record(w, r, cell, process);
        await_started_program(w);
        break;
    }
    if (!ok && process) CloseHandle(process);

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
