#include "menu/launch_win32.h"

#include <windows.h>
#include <shellapi.h>

#include <string_view>
#include <vector>

#include "common/menu_settings.h"
#include "common/message_win32.h"
#include "common/profile_scan_win32.h"
#include "common/section_view.h"
#include "common/settings_names.h"
#include "menu/properties_conversation_win32.h"
#include "menu/caption_help_win32.h"
#include "menu/icon_source.h"
#include "menu/launch_rules.h"
#include "menu/menu_record_win32.h"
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
// replaces what the previous one left. It is made from the launch's own
// read of the settings.
void fill_launch_record(MenuWindow& w, SectionsProfile& read, const LaunchRequest& request,
                        int cell, HANDLE process) {
    LaunchRecord& r = w.launch;
    r.process.reset(process);
    r.process_id = process ? GetProcessId(process) : 0;
    r.description = caption_of_icon(read, w.menu_name, request.letter, request.program);
    r.working_dir = request.directory;
    r.icon.reset(load_icon_image(icon_source(read.view(w.menu_name), cell)));
    r.icon_method = g_app.dos_icon_method;
}

// The system's wait cursor, loaded once for the instance.
HCURSOR wait_cursor() {
    static const HCURSOR cursor = LoadCursorA(nullptr, IDC_WAIT);
    return cursor;
}

// The program of a request that may go to it directly. False when the
// request is the shell's, or when the start fails: the shell then answers as
// it always has.
bool create_directly(const LaunchRequest& r, PROCESS_INFORMATION* pi) {
    const DWORD attributes = GetFileAttributesA(r.program.c_str());
    const bool is_file =
        attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!starts_directly(r, is_file)) return false;
    std::string line = direct_command_line(r);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(r.show);
    return CreateProcessA(r.program.c_str(), line.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, r.directory.empty() ? nullptr : r.directory.c_str(), &si,
                          pi) != FALSE;
}

// Out of sight, and still the active window until it closes: the program
// about to start takes the activation from it. (Hidden with the activation
// given to the window below, as ShowWindow does it, the menu costs under
// Wine twice as long to hide, about 1.6 ms more, and the window below is
// shown active for a moment.)
void hide_menu(HWND hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
}

// Starts the icon; true when Ctrl was held, so that the menu stays open.
bool start_icon(MenuWindow& w, int cell, const std::string& dropped, bool release_capture) {
    const bool ctrl = key_held(VK_CONTROL);
    const bool shift = key_held(VK_SHIFT);
    // One read of the settings for the whole launch: the request, and the
    // record made after the start.
    SectionsProfile read = read_sections_profile(vimbrel_ini, {preferences_section, w.menu_name});
    const LaunchRequest r = launch_request(read.view(w.menu_name), cell, dropped, shift);
    // The program is started before the menu hides: under Wine a hide costs
    // about a millisecond, which the program's start-up now overlaps, and
    // the program's first window comes tens of milliseconds after its
    // start, so the menu is out of sight first all the same.
    PROCESS_INFORMATION pi{};
    const bool direct = create_directly(r, &pi);

    if (!ctrl) hide_menu(w.hwnd);
    close_caption_help(w);
    HCURSOR previous = nullptr;

    bool ok = direct;
    int error = 0;
    HANDLE process = pi.hProcess;
    if (direct) {
        CloseHandle(pi.hThread);
        // After the start, what the program need not wait for: the capture
        // goes, so that the program gets the mouse (under Wine its release
        // costs half a millisecond), and the cursor, made by X at its first
        // use, costs milliseconds.
        if (release_capture && GetCapture() == w.hwnd) ReleaseCapture();
        previous = SetCursor(wait_cursor());
    } else {
        if (release_capture && GetCapture() == w.hwnd) ReleaseCapture();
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
        fill_launch_record(w, read, r, cell, process);
        await_started_program(w);
        break;
    }
    if (!ok && process) CloseHandle(process);

    SetCursor(previous);
    return ctrl;
}

}  // namespace

bool launch_icon(MenuWindow& w, int cell, const std::string& dropped, bool release_capture) {
    // The shell, the message boxes and the wait for the started program
    // all run other messages, a close among them.
    RecordInUse busy(w);
    if (!start_icon(w, cell, dropped, release_capture)) busy.close_at_end();
    return busy.end();
}

}  // namespace vimbrel
