// Input of the X display, through xdotool: what a person's mouse and
// keyboard give. Under Wine such input is not routed through a window's
// mouse capture, and Wine keeps a key held on the X keyboard through focus
// changes, where it lets go of one pressed with SendInput.
#include <windows.h>

#include <optional>
#include <random>
#include <string>
#include <utility>

#include "tests/winlib/winlib.h"

namespace winlib {

namespace {

constexpr char xdotool[] = "Z:\\usr\\bin\\xdotool";
constexpr char unix_shell[] = "Z:\\bin\\sh";

}  // namespace

bool have_x_display() {
    return GetFileAttributesA(xdotool) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesA(unix_shell) != INVALID_FILE_ATTRIBUTES;
}

bool x_input(const std::string& args) {
    // The marks' names are this program's own: /tmp is shared by every Wine
    // session on the machine, earlier and beside this one, and each session
    // gives out the same process ids in the same order.
    static const std::string run_tag = std::to_string(std::random_device{}());
    static int runs = 0;
    const std::string mark = "/tmp/vbl_x_" + std::to_string(GetCurrentProcessId()) + "_" + run_tag +
                             "_" + std::to_string(++runs);
    std::string mark_path = "Z:" + mark;
    for (char& c : mark_path)
        if (c == '/') c = '\\';
    // A Unix program started from here gives no handle to wait on, so the
    // shell around it leaves a mark when it is done.
    std::string line =
        std::string(unix_shell) + " -c \"xdotool " + args + "; echo $? >" + mark + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return false;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    std::optional<std::string> status;
    wait_until([&] { return (status = read_file(mark_path)) && !status->empty(); });
    delete_file(mark_path);
    return status && status->rfind("0", 0) == 0;
}

bool x_move(POINT p) {
    if (!x_input("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y))) return false;
    return wait_until(
        [&] {
            POINT c{};
            GetCursorPos(&c);
            return c.x == p.x && c.y == p.y;
        },
        5000);
}

bool x_click(POINT p) {
    return x_input("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " click 1");
}

bool XButtonGuard::press() {
    pressed = true;
    return x_input("mousedown 1");
}

bool XButtonGuard::release() {
    pressed = false;
    return x_input("mouseup 1");
}

XButtonGuard::~XButtonGuard() {
    if (pressed) x_input("mouseup 1");
}

XKeyGuard::XKeyGuard(std::string key_name, int virtual_key)
    : name(std::move(key_name)), vk(virtual_key) {}

bool XKeyGuard::press() {
    pressed = true;
    return x_input("keydown " + name) &&
           wait_until([&] { return (GetAsyncKeyState(vk) & 0x8000) != 0; }, 5000);
}

bool XKeyGuard::release() {
    pressed = false;
    return x_input("keyup " + name) &&
           wait_until([&] { return (GetAsyncKeyState(vk) & 0x8000) == 0; }, 5000);
}

XKeyGuard::~XKeyGuard() {
    if (pressed) x_input("keyup " + name);
}

}  // namespace winlib
