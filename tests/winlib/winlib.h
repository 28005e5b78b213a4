// The Windows-side test library of the end-to-end tests. Tests drive the real
// programs the way a person does: real windows, real input (SendInput), real
// settings files, real child processes, real file drops. Every wait is bounded
// and ends as soon as its condition holds; nothing sleeps a fixed time.
//
// Two kinds of functions: plain ones (find_*, wait_*, read_*, click ...) that
// return what they saw and never fail a test, and check helpers (expect_*,
// answer_*) that add a GoogleTest failure at the CALLER's line.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace winlib {

using Where = std::source_location;

// Bounds for waits: generous, because a loaded 2-core machine under Wine is
// slow to start a program, and a wait ends as soon as its condition holds.
constexpr DWORD default_timeout_ms = 20000;
// How often wait loops look again; short enough to add no visible latency.
constexpr DWORD poll_interval_ms = 10;

// ---------------------------------------------------------------- paths
std::string program_dir();                        // this test program's bin directory
std::string program_path(std::string_view file);  // program_dir() + "\\" + file
std::string windows_dir();                        // GetWindowsDirectory
std::string vimbrel_ini_path();                   // windows_dir() + "\\VIMBREL.INI"
std::string pommick_ini_path();                   // windows_dir() + "\\POMMICK.INI"
std::string in_quotes(std::string_view s);        // "\"" + s + "\""

// ---------------------------------------------------------------- files
// The whole file as bytes; nullopt when it cannot be read (absent).
std::optional<std::string> read_file(const std::string& path);
// Replaces the whole file with exactly `text`.
bool write_file(const std::string& path, std::string_view text);
// True when the file is absent afterwards.
bool delete_file(const std::string& path);
bool file_exists(const std::string& path);
// Deletes VIMBREL.INI and POMMICK.INI.
void reset_settings();

// A key of a settings file as the platform reads it (whole, however long);
// nullopt when the section has no such key, "" when the key is there empty.
std::optional<std::string> ini_value(const std::string& path, const std::string& section,
                                     const std::string& key);
// The same of VIMBREL.INI and of POMMICK.INI.
std::optional<std::string> menu_ini_value(const std::string& section, const std::string& key);
std::optional<std::string> pommick_ini_value(const std::string& section, const std::string& key);

// A file another program holds open without sharing it, for as long as
// this lives or until release(): no one else can open it, to read or to
// write.
class HeldFile {
public:
    explicit HeldFile(const std::string& path);
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return h_ != INVALID_HANDLE_VALUE; }
    void release();

private:
    HANDLE h_;
};

// ---------------------------------------------------------------- processes
// A started process. Move-only; destruction closes the handles but does not
// end the process (WinTest::TearDown ends every process a test started).
class Process {
public:
    Process() = default;
    Process(HANDLE process, DWORD pid, DWORD tid);
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    bool valid() const { return handle_ != nullptr; }
    explicit operator bool() const { return valid(); }
    HANDLE handle() const { return handle_; }
    DWORD pid() const { return pid_; }
    DWORD thread_id() const { return tid_; }      // main thread
    DWORD start_error() const { return error_; }  // GetLastError of a failed start

    bool running() const;
    // The exit code once the process has ended, or nullopt if it still runs
    // after `timeout_ms`.
    std::optional<DWORD> wait_exit(DWORD timeout_ms = default_timeout_ms) const;
    // Ends the process (TerminateProcess) and waits until it is gone.
    void kill();

    static Process failed(DWORD error);

private:
    HANDLE handle_ = nullptr;
    DWORD pid_ = 0;
    DWORD tid_ = 0;
    DWORD error_ = 0;
};

// Starts `exe` (a full path) with exactly `command_line` as its command line
// (what GetCommandLine returns in the child), in `work_dir` if given.
Process start_process(const std::string& exe, const std::string& command_line,
                      const std::string& work_dir = {});
// Starts a program of the bin directory: the command line is the quoted full
// path, then a blank and `args` when `args` is not empty.
Process start_program(std::string_view file_in_bin, std::string_view args = {},
                      const std::string& work_dir = {});

// Every running process id; the image name of one (empty when gone).
std::vector<DWORD> process_ids();
std::string process_name(DWORD pid);
bool process_running(DWORD pid);
// What became of a process, for failure messages: "process 292
// (input_probe.exe) still runs", "... has ended with exit code 1".
std::string describe_process(DWORD pid);
// Ends one process by id and waits (bounded) until it is gone.
void end_process(DWORD pid);
// Ends every process that is not in `before`, is not this one and is not one
// of Wine's own service processes (desktop, services, devices...).
void end_processes_started_since(const std::vector<DWORD>& before);

// ---------------------------------------------------------------- waits
// Polls `done` until it returns true (then true) or `timeout_ms` passes (then
// false). Messages of the calling thread are dispatched while it waits, so
// windows of the test program itself stay alive.
bool wait_until(const std::function<bool()>& done, DWORD timeout_ms = default_timeout_ms);
void pump_messages();

// ---------------------------------------------------------------- windows
// A visible top-level window of class `cls`, with title `title` when given
// and of process `pid` when not 0; nullptr when there is none.
HWND find_window(std::string_view cls, std::optional<std::string> title = {}, DWORD pid = 0);
HWND wait_window(std::string_view cls, std::optional<std::string> title = {}, DWORD pid = 0,
                 DWORD timeout_ms = default_timeout_ms);
// True once `hwnd` is destroyed or hidden.
bool wait_window_gone(HWND hwnd, DWORD timeout_ms = default_timeout_ms);
// Visible top-level windows, of process `pid` when not 0.
std::vector<HWND> top_level_windows(DWORD pid = 0);
std::vector<HWND> child_windows(HWND parent);  // direct children, in Z order

RECT window_rect(HWND hwnd);            // screen coordinates
RECT client_rect_on_screen(HWND hwnd);  // the client area in screen coordinates
POINT client_to_screen(HWND hwnd, POINT client);
POINT rect_centre(const RECT& r);
std::string window_class(HWND hwnd);
std::string window_title(HWND hwnd);  // WM_GETTEXT, works across processes
LONG window_style(HWND hwnd);
LONG window_ex_style(HWND hwnd);
// Whether the window carries a registered OLE drop target: RegisterDragDrop
// marks it with the property "OleDropTargetInterface" (on Windows and under
// Wine), which other processes can see.
bool has_drop_target(HWND hwnd);
DWORD window_pid(HWND hwnd);
// Brings the window to the foreground (bounded); true when it is there.
bool activate(HWND hwnd);

// ---------------------------------------------------------------- message boxes
enum class MbIcon { None, Exclamation, Information, Question, Hand, Unknown };
const char* to_string(MbIcon icon);
void PrintTo(MbIcon icon, std::ostream* os);
// The icon a message box style asks for (the MB_ICONMASK bits).
MbIcon icon_of_style(UINT style);

struct DialogButton {
    int id = 0;
    std::string text;  // with its '&' mnemonic markers, as the dialog holds it
    HWND hwnd = nullptr;
};

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    DWORD pid = 0;
    std::string caption;
    std::string text;
    MbIcon icon = MbIcon::None;
    std::vector<DialogButton> buttons;              // visible buttons, left to right
    std::vector<std::string> button_texts() const;  // without '&'
};

// A visible message box (dialog class "#32770") with this caption, of process
// `pid` when not 0.
HWND find_message_box(std::string_view caption, DWORD pid = 0);
HWND wait_message_box(std::string_view caption, DWORD pid = 0,
                      DWORD timeout_ms = default_timeout_ms);
// Reads caption, text, buttons and icon. The icon is told from the pixels of
// the box's icon control, compared with the standard icons drawn here; it
// waits (bounded) for the box to be painted.
MessageBoxInfo read_message_box(HWND box);
MbIcon message_box_icon(HWND box);
// Presses a dialog button with a real click at its centre; the dialog is
// brought to the front first. False when the button is missing.
bool click_button(HWND dialog, int id);
bool click_button_text(HWND dialog, std::string_view text);  // text without '&'

// What a test expects of a message box; empty `buttons` checks no buttons.
struct ExpectedBox {
    std::string caption;
    std::string text;
    MbIcon icon = MbIcon::None;
    std::vector<std::string> buttons;  // texts without '&', left to right
    DWORD pid = 0;
};
// Waits for the box and checks it; returns it (nullptr hwnd when absent).
MessageBoxInfo expect_message_box(const ExpectedBox& want, DWORD timeout_ms = default_timeout_ms,
                                  Where where = Where::current());
// Waits for the box with this caption, presses the button and waits until the
// box has gone. Returns the box's text ("" when absent).
std::string answer_message_box(std::string_view caption, std::string_view button, DWORD pid = 0,
                               Where where = Where::current());

// ---------------------------------------------------------------- real input
enum class Button { Left, Right };
// Modifier flags for clicks and keys.
constexpr unsigned mod_shift = 1, mod_ctrl = 2, mod_alt = 4;

// Moves the pointer with SendInput, then SetCursorPos to the same point (Wine
// may otherwise put it back); true once GetCursorPos reports the point.
bool move_to(POINT screen);
// Button down / up at the pointer's place; true once GetAsyncKeyState agrees.
bool press(Button b = Button::Left);
bool release(Button b = Button::Left);
// Press and release at `screen`. Modifiers are pressed after the move (Wine
// lets them go when the pointer enters another window) and checked with
// GetAsyncKeyState before the button goes down.
bool click(POINT screen, Button b = Button::Left, unsigned mods = 0);
// Two clicks inside GetDoubleClickTime, both at the same point.
bool double_click(POINT screen, unsigned mods = 0);
// Modifiers down (checked) / up.
bool press_modifiers(unsigned mods);
void release_modifiers(unsigned mods);
// A key press and release (virtual-key code), with modifiers held around it.
bool key(WORD vk, unsigned mods = 0);
bool key_down(WORD vk);
bool key_up(WORD vk);
// Types plain text with the keys of the current layout.
bool type_text(std::string_view text);
// Moves to `screen` and holds the button down (release with release()).
bool hold_button(POINT screen, Button b = Button::Left);
// Holds the button down at `screen`, then starts the program; the button
// stays down until release() (TearDown lets it go at the latest).
Process start_program_holding(POINT screen, Button b, std::string_view file_in_bin,
                              std::string_view args = {}, const std::string& work_dir = {});
// Lets go of every button and modifier held through this library.
void release_all_input();
// Moves the pointer to `screen` and, until `seen` holds, nudges it by a pixel
// and back, as a hand would: Wine can leave a capturing window without the
// last move. The pointer ends at `screen`; true once `seen` holds.
bool move_until_seen(POINT screen, const std::function<bool()>& seen,
                     DWORD timeout_ms = default_timeout_ms);

// ---------------------------------------------------------------- X display
// Input of the X display itself, through xdotool: a person's mouse and keys.
// Wine routes it to the window under the pointer even past a mouse capture,
// and keeps an X key held through focus changes.
bool have_x_display();                  // xdotool and a shell are there
bool x_input(const std::string& args);  // runs "xdotool ARGS"; true when it succeeded
bool x_move(POINT screen);              // true once Wine reports the pointer there
bool x_click(POINT screen);             // move and click of button 1
// An X button press that is let go at the latest when the guard goes.
struct XButtonGuard {
    bool pressed = false;
    bool press();
    bool release();
    ~XButtonGuard();
};
// A key held on the X keyboard (`name` as xdotool spells it, `vk` its
// virtual key), let go at the latest when the guard goes. press() is true
// once GetAsyncKeyState shows the key down.
struct XKeyGuard {
    std::string name;
    int vk = 0;
    bool pressed = false;
    XKeyGuard(std::string key_name, int virtual_key);
    XKeyGuard(const XKeyGuard&) = delete;
    XKeyGuard& operator=(const XKeyGuard&) = delete;
    bool press();
    bool release();
    ~XKeyGuard();
};
// Files dragged onto `screen` from a drag source of the X display, the way a
// file manager of the X desktop drags them: the native helper xdrag beside
// the tests speaks the X drag-and-drop protocol, offering the files' Unix
// paths as text/uri-list, and Wine turns the drop into the platform's
// (WM_DROPFILES, or an OLE drop on a registered drop target). The target is
// the X window of the Wine window under the point (Innermost); Outermost
// offers the drag where a file manager does, to the top-level X window
// (under Wine's virtual desktop, the desktop's own), which Wine's desktop
// then hands on. The pointer ends at `screen`. Dropped once the target has
// taken the drop and said it is finished; Refused when it declined the files
// at the point; Failed otherwise. `report` is what the drag source printed.
enum class XDrop { Failed, Dropped, Refused };
std::ostream& operator<<(std::ostream& os, XDrop d);
enum class XDragTarget { Innermost, Outermost };
struct XDragOutcome {
    XDrop result = XDrop::Failed;
    std::string report;
};
XDragOutcome x_drag_files(POINT screen, const std::vector<std::string>& paths,
                          XDragTarget target = XDragTarget::Innermost);
// Both offers, for the cases of a test: "ToTheWineWindow" (Innermost) and
// "WhereAFileManagerOffersIt" (Outermost).
inline constexpr XDragTarget x_drag_targets[] = {XDragTarget::Innermost, XDragTarget::Outermost};
std::string x_drag_target_name(XDragTarget t);
std::ostream& operator<<(std::ostream& os, XDragTarget t);

// ---------------------------------------------------------------- screen
// A block of screen pixels as COLORREF values (0x00BBGGRR), row by row.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
};
// A 32-bit top-down DIB section selected into a memory DC of its own: GDI
// draws into dc(), the pixels are read (and may be written) at bits() as
// 0xXXRRGGBB, row by row. ok() is false when it could not be made.
class Dib {
public:
    Dib(int width, int height);
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    ~Dib();

    bool ok() const { return bits_ != nullptr; }
    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* bits() const { return bits_; }
    // What GDI has drawn so far, as COLORREF values (empty when !ok()).
    Image image() const;

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};
// GetDC(NULL) + BitBlt into a Dib. An empty Image when the capture failed.
Image capture_screen(const RECT& r);
COLORREF screen_pixel(POINT screen);  // CLR_INVALID when it cannot be read
bool wait_pixel(POINT screen, COLORREF colour, DWORD timeout_ms = default_timeout_ms);

// ---------------------------------------------------------------- file drops
// Drops files on `target` at `client_point` the way a file manager's drop
// arrives: the pointer moves there, and the drop block (DROPFILES, wide
// paths) is made with GlobalAlloc INSIDE the target's process by the hook DLL
// winlib_drop_hook.dll, then handed to the window as WM_DROPFILES, so DragQueryFile,
// DragQueryPoint and DragFinish work on it. The window (or the nearest
// ancestor) must accept files (WS_EX_ACCEPTFILES), as with a real drop.
// True once the target's thread has taken the drop message.
bool drop_files(HWND target, POINT client_point, const std::vector<std::string>& paths,
                DWORD timeout_ms = default_timeout_ms);

// ---------------------------------------------------------------- check helpers
// Each adds a failure at the caller's line when the condition does not hold.
bool expect_until(const std::function<bool()>& done, std::string_view what,
                  DWORD timeout_ms = default_timeout_ms, Where where = Where::current());
// The same; the failure also says what `seen` describes once the wait is over.
bool expect_until(const std::function<bool()>& done, std::string_view what,
                  const std::function<std::string()>& seen, DWORD timeout_ms = default_timeout_ms,
                  Where where = Where::current());
// When no such window comes, the failure says what became of process `pid`
// (still running, ended with its exit code, never started) and which
// top-level windows it has.
HWND expect_window(std::string_view cls, std::optional<std::string> title = {}, DWORD pid = 0,
                   DWORD timeout_ms = default_timeout_ms, Where where = Where::current());
bool expect_window_gone(HWND hwnd, DWORD timeout_ms = default_timeout_ms,
                        Where where = Where::current());
bool expect_exit_code(const Process& p, DWORD code, DWORD timeout_ms = default_timeout_ms,
                      Where where = Where::current());
bool expect_pixel(POINT screen, COLORREF colour, DWORD timeout_ms = default_timeout_ms,
                  Where where = Where::current());
// The file's text equals `text` (absent file: nullopt).
bool expect_file(const std::string& path, std::optional<std::string> text,
                 Where where = Where::current());

// ---------------------------------------------------------------- fixture
// Base of every end-to-end test. SetUp deletes both settings files (and, once
// per test program, ends what an earlier program left running). TearDown lets
// go of held input, ends every process started during the test, destroys the
// test thread's own windows and waits until their windows have gone, so one
// failing test never spoils the next.
class WinTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::vector<DWORD> before_;
};

}  // namespace winlib
