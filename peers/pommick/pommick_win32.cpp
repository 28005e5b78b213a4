// POMMICK.EXE: a desktop of icons, each a small window that starts its
// program when pressed. The icons come from POMMICK.INI in the Windows
// directory; the settings window renames an icon and shows or hides its
// caption, saves them back (command 305), ends the program (306) or just
// closes (1). The right button on an icon, or a second start, shows the
// settings window (a second start then ends).
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dialog_win32.h"
#include "common/drop_block_win32.h"
#include "common/drop_target_win32.h"
#include "common/handles_win32.h"
#include "common/icon_file.h"
#include "common/icon_file_win32.h"
#include "common/picture_win32.h"
#include "common/profile.h"
#include "common/profile_win32.h"
#include "common/settings_lock_win32.h"
#include "common/settings_names.h"
#include "peers/pommick/desktop.h"
#include "peers/pommick/resource.h"

namespace pommick {
namespace {

using namespace vimbrel;

// The hidden window that a second start finds, and the message it sends
// that window. The icons' windows are of their own class; their titles are
// their captions.
constexpr char main_class[] = "PommickDesktop";
constexpr char icon_class[] = "PommickIcon";
constexpr char running_mutex[] = "PommickDesktopRunning";
constexpr UINT msg_show_settings = WM_APP + 1;
// Posted to an icon's window by its drop target; any program may post it,
// and a message with no files waiting does nothing.
constexpr UINT msg_files_dropped = WM_APP + 2;
constexpr char pommick_caption[] = "Pommick";

// A second start waits this long for the running one to have its window
// and to answer; a Pommick that is hung must not hold the caller.
constexpr DWORD second_start_wait_ms = 10000;

// Room around the image, and the widest caption under it.
constexpr int icon_pad = 2;
constexpr int caption_max_width = 96;
// Positions far off any screen are drawn at this distance at most (the
// stored value stays as it was until the icon is moved).
constexpr int position_limit = 30000;

struct IconWindow {
    std::size_t index = 0;  // into g.desktop.icons
    HWND hwnd = nullptr;
    bool locked = false;
    bool show_caption = true;
    int image_size = 32;
    int width = 0;  // of the window
    int height = 0;
    OwnedBitmap image;  // image_size square, background included
    // Files its drop target took, each waiting for msg_files_dropped.
    std::deque<std::vector<std::string>> taken_drops;

    // A press on an icon that is not locked: held until it moves past the
    // drag distance (then the icon follows the pointer) or is let go (then
    // the program starts).
    enum class Press { None, Held, Dragging };
    Press press = Press::None;
    POINT press_at{};   // screen point of the press
    POINT window_at{};  // the window's top-left corner at the press

    int image_left() const { return (width - image_size) / 2; }
};

struct Program {
    HINSTANCE instance = nullptr;
    HWND main = nullptr;
    HWND settings = nullptr;
    std::size_t chosen = 0;  // the icon the settings window works on (into desktop.icons)
    HFONT font = nullptr;
    Desktop desktop;
    std::vector<std::unique_ptr<IconWindow>> icons;
};
Program g;

// ---------------------------------------------------------------- icon images

// Version 3 of the icon resource format, the one of 32-bit programs.
constexpr DWORD icon_format_version = 0x00030000;

// The icon's picture: its image from "IconFrom" (or, without one, its
// program) and "IconIndex", drawn by the project's reader from the file's
// bytes (the platform's readers crash on damaged files); an image the
// reader does not draw goes to the platform only once it is known to be
// whole. No image: the system's application icon.
OwnedBitmap make_image(const DesktopIcon& icon, int size) {
    HDC screen = GetDC(nullptr);
    const IconWant want{size, GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES)};
    void* bits = nullptr;
    OwnedBitmap bitmap(make_top_down_picture(screen, size, size, &bits));
    ReleaseDC(nullptr, screen);
    if (!bitmap || !bits) return {};
    auto* pixels = static_cast<std::uint32_t*>(bits);
    const COLORREF back = GetSysColor(COLOR_BACKGROUND);
    std::fill(
        pixels, pixels + size * size,
        static_cast<std::uint32_t>(GetRValue(back) << 16 | GetGValue(back) << 8 | GetBValue(back)));

    std::string from = icon_text(icon, pommick_icon_from_key);
    if (from.empty()) from = icon_text(icon, pommick_executable_key);
    const int index = icon_int(icon, pommick_icon_index_key, 0);
    IconPick pick;
    if (OwnedHandle file = open_icon_file(from))
        pick = find_file_icon(icon_file_reader(file.get()), index, want);
    if (pick.status == IconStatus::Found &&
        draw_icon_image(pick.image, want, pixels, size, size, 0, 0) == IconStatus::Found)
        return bitmap;

    MemoryDc dc(nullptr, bitmap.get());
    if (!dc.get()) return bitmap;
    if (pick.status == IconStatus::Found && platform_may_read_image(pick.image)) {
        // The platform only reads the bytes.
        OwnedIcon made(CreateIconFromResourceEx(const_cast<BYTE*>(pick.image.data()),
                                                static_cast<DWORD>(pick.image.size()), TRUE,
                                                icon_format_version, size, size, 0));
        if (made) {
            DrawIconEx(dc.get(), 0, 0, made.get(), size, size, 0, nullptr, DI_NORMAL);
            return bitmap;
        }
    }
    DrawIconEx(dc.get(), 0, 0, LoadIconA(nullptr, IDI_APPLICATION), size, size, 0, nullptr,
               DI_NORMAL);
    return bitmap;
}

// ---------------------------------------------------------------- starting

// A dropped name with a blank in it would fall apart into two names on
// the started program's command line: its short form has none.
std::string dropped_name(const std::string& path) {
    if (path.find(' ') == std::string::npos) return path;
    char shorter[MAX_PATH];
    const DWORD n = GetShortPathNameA(path.c_str(), shorter, MAX_PATH);
    if (n == 0 || n >= MAX_PATH || std::string(shorter, n).find(' ') != std::string::npos)
        return path;
    return std::string(shorter, n);
}

void tell(HWND owner, const std::string& text) {
    const SettingsLockPause pause;  // no program waits while the user reads
    MessageBoxA(owner, text.c_str(), pommick_caption, MB_ICONEXCLAMATION | MB_OK);
}

void start_icon(const IconWindow& w, const std::string& dropped) {
    const StartRequest r = start_request(g.desktop.icons[w.index], dropped);
    if (r.program.empty()) {
        tell(w.hwnd, "This icon has no program to start.");
        return;
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = static_cast<WORD>(r.minimized ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    PROCESS_INFORMATION pi{};
    std::vector<char> line(r.command_line.begin(), r.command_line.end());
    line.push_back('\0');
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        r.directory.empty() ? nullptr : r.directory.c_str(), &si, &pi)) {
        const DWORD error = GetLastError();
        tell(w.hwnd, "Cannot start " + r.program + " (error " + std::to_string(error) + ").");
        return;
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
}

// The names of a drop block. The handle of a WM_DROPFILES comes with a
// message any program can post: it is taken only when it holds a whole drop
// block, read with every offset checked (the shell's functions do not check
// it).
bool read_drop(HGLOBAL drop, std::vector<std::string>& names) {
    const std::optional<DropBlock> block = read_drop_handle(drop);
    if (!block) return false;
    if (!block->wide) {
        for (const std::string& n : block->names) names.push_back(dropped_name(n));
    } else {
        for (const std::u16string& w : block->wide_names) {
            const auto* text = reinterpret_cast<const wchar_t*>(w.c_str());
            const int n = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
            if (n <= 1) continue;
            std::string name(static_cast<std::size_t>(n), '\0');
            WideCharToMultiByte(CP_ACP, 0, text, -1, name.data(), n, nullptr, nullptr);
            name.resize(static_cast<std::size_t>(n - 1));
            names.push_back(dropped_name(name));
        }
    }
    return true;
}

// ---------------------------------------------------------------- icon windows

POINT message_point() {
    const DWORD at = GetMessagePos();
    return {static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
}

// The icon's place is the centre of its image.
void store_position(IconWindow& w) {
    RECT r;
    if (!GetWindowRect(w.hwnd, &r)) return;
    DesktopIcon& icon = g.desktop.icons[w.index];
    set_icon_int(icon, pommick_x_pos_key, r.left + w.image_left() + w.image_size / 2);
    set_icon_int(icon, pommick_y_pos_key, r.top + icon_pad + w.image_size / 2);
}

void on_paint(IconWindow& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.hwnd, &ps);
    RECT all{0, 0, w.width, w.height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BACKGROUND));
    if (w.image) {
        MemoryDc source(dc, w.image.get());
        if (source.get())
            BitBlt(dc, w.image_left(), icon_pad, w.image_size, w.image_size, source.get(), 0, 0,
                   SRCCOPY);
    }
    if (w.show_caption) {
        const std::string caption = icon_caption(g.desktop.icons[w.index]);
        HGDIOBJ old = SelectObject(dc, g.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        RECT text{icon_pad, icon_pad * 2 + w.image_size, w.width - icon_pad, w.height};
        DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(dc, old);
    }
    EndPaint(w.hwnd, &ps);
}

void on_button_down(IconWindow& w) {
    // Locked icons start on the press, so that a program that opens under
    // the pointer (a menu) finds the button still held.
    if (w.locked) {
        start_icon(w, {});
        return;
    }
    RECT r;
    GetWindowRect(w.hwnd, &r);
    w.press = IconWindow::Press::Held;
    w.press_at = message_point();
    w.window_at = {r.left, r.top};
    SetCapture(w.hwnd);
}

void on_mouse_move(IconWindow& w) {
    if (w.press == IconWindow::Press::None) return;
    const POINT at = message_point();
    const int dx = at.x - w.press_at.x, dy = at.y - w.press_at.y;
    if (w.press == IconWindow::Press::Held && std::abs(dx) <= GetSystemMetrics(SM_CXDRAG) &&
        std::abs(dy) <= GetSystemMetrics(SM_CYDRAG))
        return;
    w.press = IconWindow::Press::Dragging;
    SetWindowPos(w.hwnd, nullptr, w.window_at.x + dx, w.window_at.y + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void on_button_up(IconWindow& w) {
    const IconWindow::Press was = w.press;
    w.press = IconWindow::Press::None;
    if (was == IconWindow::Press::None) return;
    ReleaseCapture();
    if (was == IconWindow::Press::Dragging)
        store_position(w);
    else
        start_icon(w, {});
}

bool takes_files(const IconWindow& w) {
    return icon_int(g.desktop.icons[w.index], pommick_accept_files_key, 0) == 1;
}

void on_drop(IconWindow& w, HDROP drop) {
    if (!takes_files(w)) return;
    std::vector<std::string> names;
    if (!read_drop(drop, names)) return;
    DragFinish(drop);
    start_icon(w, dropped_list(names));
}

// The drop target's questions: the window may have gone while a caller
// still held the target.
IconWindow* icon_window_of(HWND hwnd) {
    return reinterpret_cast<IconWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

bool icon_takes_drag(HWND hwnd, POINT) {
    const IconWindow* w = icon_window_of(hwnd);
    return w && takes_files(*w);
}

void icon_files_dropped(HWND hwnd, HGLOBAL block, POINT) {
    IconWindow* w = icon_window_of(hwnd);
    std::vector<std::string> names;
    if (!w || !read_drop(block, names)) return;
    w->taken_drops.push_back(std::move(names));
    PostMessageA(hwnd, msg_files_dropped, 0, 0);
}

constexpr FileDropRoutes icon_drop_routes{icon_takes_drag, icon_files_dropped};

// Files the drop target took: started as a WM_DROPFILES of them is.
void on_files_dropped(IconWindow& w) {
    if (w.taken_drops.empty() || !takes_files(w)) return;
    const std::vector<std::string> names = std::move(w.taken_drops.front());
    w.taken_drops.pop_front();
    start_icon(w, dropped_list(names));
}

void show_settings(std::optional<std::size_t> icon);

LRESULT CALLBACK icon_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* w = static_cast<IconWindow*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
        w->hwnd = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w));
    }
    IconWindow* w = icon_window_of(hwnd);
    if (!w) return DefWindowProcA(hwnd, msg, wp, lp);
    switch (msg) {
    case WM_PAINT:
        on_paint(*w);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint fills everything
    case WM_LBUTTONDOWN:
        on_button_down(*w);
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(*w);
        return 0;
    case WM_LBUTTONUP:
        on_button_up(*w);
        return 0;
    case WM_CAPTURECHANGED:
        // Taken away mid-drag: the icon stays where it was moved to.
        if (w->press == IconWindow::Press::Dragging) store_position(*w);
        w->press = IconWindow::Press::None;
        return 0;
    case WM_RBUTTONUP:
        show_settings(w->index);
        return 0;
    case WM_DROPFILES:
        on_drop(*w, reinterpret_cast<HDROP>(wp));
        return 0;
    case msg_files_dropped:
        on_files_dropped(*w);
        return 0;
    case WM_DESTROY:
        revoke_file_drop(hwnd);
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        w->hwnd = nullptr;
        break;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int clamp_position(int v) { return std::clamp(v, -position_limit, position_limit); }

// The window's size from the icon's keys: the image, and the caption under
// it when it is shown.
void size_icon(IconWindow& w) {
    const DesktopIcon& icon = g.desktop.icons[w.index];
    w.show_caption = icon_int(icon, pommick_show_caption_key, 1) != 0;
    w.width = w.image_size + 2 * icon_pad;
    w.height = w.image_size + 2 * icon_pad;
    if (!w.show_caption) return;
    const std::string caption = icon_caption(icon);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, g.font);
    RECT text{0, 0, 0, 0};
    DrawTextA(dc, caption.empty() ? " " : caption.c_str(),
              caption.empty() ? 1 : static_cast<int>(caption.size()), &text,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    w.width = std::clamp(static_cast<int>(text.right) + 2 * icon_pad, w.width, caption_max_width);
    w.height += text.bottom + icon_pad;
}

// The window's top-left corner: the icon's place is the centre of its image.
POINT icon_corner(const IconWindow& w) {
    const DesktopIcon& icon = g.desktop.icons[w.index];
    return {
        clamp_position(icon_int(icon, pommick_x_pos_key, 0)) - w.image_left() - w.image_size / 2,
        clamp_position(icon_int(icon, pommick_y_pos_key, 0)) - icon_pad - w.image_size / 2};
}

void create_icon_window(std::size_t index) {
    const DesktopIcon& icon = g.desktop.icons[index];
    auto w = std::make_unique<IconWindow>();
    w->index = index;
    w->locked = icon_int(icon, pommick_locked_key, 0) != 0;
    w->image_size = GetSystemMetrics(SM_CXICON);
    w->image = make_image(icon, w->image_size);
    size_icon(*w);
    const POINT at = icon_corner(*w);
    HWND hwnd =
        CreateWindowExA(WS_EX_TOOLWINDOW, icon_class, icon_caption(icon).c_str(), WS_POPUP, at.x,
                        at.y, w->width, w->height, g.main, nullptr, g.instance, w.get());
    if (!hwnd) return;
    // Both roads of files: WM_DROPFILES, and the drop target that a drag of
    // the shell, or of the X desktop inside Wine's virtual desktop, comes by.
    if (takes_files(*w)) {
        DragAcceptFiles(hwnd, TRUE);
        register_file_drop(hwnd, icon_drop_routes);
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    g.icons.push_back(std::move(w));
}

// After a change of the icon's caption or its showing: the window's title,
// size and picture anew, its image's centre where it was.
void refresh_icon_window(std::size_t index) {
    for (auto& w : g.icons) {
        if (w->index != index || !w->hwnd) continue;
        size_icon(*w);
        const POINT at = icon_corner(*w);
        SetWindowTextA(w->hwnd, icon_caption(g.desktop.icons[index]).c_str());
        SetWindowPos(w->hwnd, nullptr, at.x, at.y, w->width, w->height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(w->hwnd, nullptr, TRUE);
    }
}

// ---------------------------------------------------------------- settings window

// The controls that work on the chosen icon, shown with its values; all
// of them are off when there is no icon.
void show_chosen_icon(HWND dialog) {
    const bool any = g.chosen < g.desktop.icons.size();
    for (int id : {IDC_ICON_LIST, IDC_ICON_CAPTION, IDC_RENAME_ICON, IDC_SHOW_CAPTION})
        enable_control(dialog, id, any);
    if (!any) {
        set_control_text(dialog, IDC_ICON_CAPTION, "");
        set_control_checked(dialog, IDC_SHOW_CAPTION, false);
        return;
    }
    const DesktopIcon& icon = g.desktop.icons[g.chosen];
    SendDlgItemMessageA(dialog, IDC_ICON_LIST, CB_SETCURSEL, g.chosen, 0);
    set_control_text(dialog, IDC_ICON_CAPTION, icon_text(icon, pommick_caption_key));
    set_control_checked(dialog, IDC_SHOW_CAPTION, icon_int(icon, pommick_show_caption_key, 1) != 0);
}

// The list names every icon as it is captioned, in the order of the file.
void fill_icon_list(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_ICON_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const DesktopIcon& icon : g.desktop.icons)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(icon_caption(icon).c_str()));
}

// Shown for `icon` when one is given, else for the icon chosen before.
void show_settings(std::optional<std::size_t> icon) {
    if (!g.settings) return;
    if (icon) g.chosen = *icon;
    if (g.chosen >= g.desktop.icons.size()) g.chosen = 0;
    fill_icon_list(g.settings);
    show_chosen_icon(g.settings);
    ShowWindow(g.settings, SW_SHOWNORMAL);
    SetForegroundWindow(g.settings);
}

void rename_chosen_icon(HWND dialog) {
    if (g.chosen >= g.desktop.icons.size()) return;
    set_icon_text(g.desktop.icons[g.chosen], pommick_caption_key,
                  caption_from_field(control_text(dialog, IDC_ICON_CAPTION)));
    refresh_icon_window(g.chosen);
    fill_icon_list(dialog);
    show_chosen_icon(dialog);
}

void show_chosen_caption(HWND dialog) {
    if (g.chosen >= g.desktop.icons.size()) return;
    set_icon_int(g.desktop.icons[g.chosen], pommick_show_caption_key,
                 control_checked(dialog, IDC_SHOW_CAPTION) ? 1 : 0);
    refresh_icon_window(g.chosen);
}

void end_pommick() {
    for (auto& w : g.icons)
        if (w->hwnd) DestroyWindow(w->hwnd);
    g.icons.clear();
    if (g.settings) DestroyWindow(g.settings);
    g.settings = nullptr;
    if (g.main) DestroyWindow(g.main);
}

void save_settings(HWND dialog) {
    // The whole desktop in one sequence: no other program's write falls
    // between its keys.
    const SettingsLock lock(pommick_ini);
    if (!lock.held()) {
        tell(dialog, "POMMICK.INI is being changed by another program.  Pommick saved nothing.");
        return;
    }
    Win32Profile file(pommick_ini);
    if (!save_desktop(file, g.desktop))
        tell(dialog, "Pommick could not save its settings to POMMICK.INI.");
}

INT_PTR on_settings_command(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_ICON_LIST:
        if (code != CBN_SELCHANGE) return FALSE;
        if (const LRESULT k = SendDlgItemMessageA(dialog, IDC_ICON_LIST, CB_GETCURSEL, 0, 0);
            k != CB_ERR)
            g.chosen = static_cast<std::size_t>(k);
        show_chosen_icon(dialog);
        return TRUE;
    case IDC_ICON_CAPTION:
        // Enter in the caption field renames; elsewhere it closes the window.
        if (code == EN_SETFOCUS) SendMessageA(dialog, DM_SETDEFID, IDC_RENAME_ICON, 0);
        if (code == EN_KILLFOCUS) SendMessageA(dialog, DM_SETDEFID, IDC_CLOSE_SETTINGS, 0);
        return FALSE;
    }
    if (code != BN_CLICKED) return FALSE;
    switch (id) {
    case IDC_RENAME_ICON:
        rename_chosen_icon(dialog);
        return TRUE;
    case IDC_SHOW_CAPTION:
        show_chosen_caption(dialog);
        return TRUE;
    case IDC_SAVE_SETTINGS:
        save_settings(dialog);
        return TRUE;
    case IDC_EXIT_POMMICK:
        end_pommick();
        return TRUE;
    case IDC_CLOSE_SETTINGS:
    case IDCANCEL:
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK settings_dialog_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        return on_settings_command(dialog, LOWORD(wp), HIWORD(wp));
    case WM_CLOSE:
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- the program

LRESULT CALLBACK main_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case msg_show_settings:
        show_settings(std::nullopt);
        return reinterpret_cast<LRESULT>(g.settings);
    case WM_CLOSE:
        end_pommick();
        return 0;
    case WM_DESTROY:
        g.main = nullptr;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// Started while one runs: that one shows its settings window, which this
// start (the foreground program's child) may make the active window.
int second_start() {
    HWND running = nullptr;
    const DWORD began = GetTickCount();
    // The running one may still be starting up.
    while (!(running = FindWindowA(main_class, nullptr)) &&
           GetTickCount() - began < second_start_wait_ms)
        Sleep(20);
    if (!running) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(running, &pid);
    AllowSetForegroundWindow(pid);
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(running, msg_show_settings, 0, 0, SMTO_ABORTIFHUNG,
                             second_start_wait_ms, &answer) ||
        !answer)
        return 1;
    SetForegroundWindow(reinterpret_cast<HWND>(answer));
    return 0;
}

bool register_classes() {
    WNDCLASSA main{};
    main.lpfnWndProc = main_window_proc;
    main.hInstance = g.instance;
    main.lpszClassName = main_class;
    WNDCLASSA icon{};
    icon.lpfnWndProc = icon_window_proc;
    icon.hInstance = g.instance;
    icon.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    icon.lpszClassName = icon_class;
    return RegisterClassA(&main) && RegisterClassA(&icon);
}

int run(HINSTANCE instance) {
    OwnedHandle running(CreateMutexA(nullptr, FALSE, running_mutex));
    if (running && GetLastError() == ERROR_ALREADY_EXISTS) return second_start();
    g.instance = instance;
    g.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    if (!register_classes()) return 1;
    g.main = CreateWindowExA(0, main_class, pommick_caption, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             instance, nullptr);
    if (!g.main) return 1;
    g.settings = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_SETTINGS), g.main,
                                    settings_dialog_proc, 0);
    g.desktop = [] {
        const SettingsLock lock(pommick_ini);
        Win32Profile file(pommick_ini);
        return read_desktop(file);
    }();
    for (std::size_t i = 0; i < g.desktop.icons.size(); ++i) create_icon_window(i);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (g.settings && IsDialogMessageA(g.settings, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // The icons revoked their drop targets as they went (see end_file_drops).
    end_file_drops();
    return 0;
}

}  // namespace
}  // namespace pommick

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return pommick::run(instance); }
