// Input of the X display, through xdotool: what a person's mouse and
// keyboard give. Under Wine such input is not routed through a window's
// mouse capture, and Wine keeps a key held on the X keyboard through focus
// changes, where it lets go of one pressed with SendInput. And files dragged
// from a drag source of the X display, our native xdrag.
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/winlib/winlib.h"

namespace winlib {

namespace {

constexpr char xdotool[] = "Z:\\usr\\bin\\xdotool";
constexpr char unix_shell[] = "Z:\\bin\\sh";
// The native drag source beside the tests (tests/winlib/xdrag.c).
constexpr char x_drag_helper[] = "xdrag";

}  // namespace

bool have_x_display() {
    return GetFileAttributesA(xdotool) != INVALID_FILE_ATTRIBUTES &&
           GetFileAttributesA(unix_shell) != INVALID_FILE_ATTRIBUTES;
}

std::ostream& operator<<(std::ostream& os, XDrop d) {
    return os << (d == XDrop::Dropped ? "dropped" : d == XDrop::Refused ? "refused" : "failed");
}

std::string x_drag_target_name(XDragTarget t) {
    return t == XDragTarget::Innermost ? "ToTheWineWindow" : "WhereAFileManagerOffersIt";
}

std::ostream& operator<<(std::ostream& os, XDragTarget t) { return os << x_drag_target_name(t); }

namespace {

// The Unix path of a path of this program, "" when it has none. Wine's
// kernel32 exports the conversion; on Windows there is none.
std::string unix_path(const std::string& path) {
    using Convert = char*(CDECL*)(const WCHAR*);
    static const auto convert = reinterpret_cast<Convert>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert || path.empty()) return {};
    std::vector<WCHAR> wide(path.size() + 1);
    if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(),
                             static_cast<int>(wide.size())))
        return {};
    char* got = convert(wide.data());
    if (!got) return {};
    std::string unix_form(got);
    HeapFree(GetProcessHeap(), 0, got);
    return unix_form;
}

// `text` as one word of the Unix shell: in single quotes, each quote of its
// own written '\''. Nothing in it may be a double quote, which would end the
// word of the Windows command line that carries the shell's command.
std::optional<std::string> shell_word(const std::string& text) {
    if (text.find('"') != std::string::npos) return std::nullopt;
    std::string word = "'";
    for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// Runs `command` in the Unix shell and waits (bounded) until it is done.
// Its exit status, nullopt when it could not start or did not end in time;
// its output (stdout and stderr) in `output` when that is given.
std::optional<int> run_unix(const std::string& command, DWORD timeout_ms,
                            std::string* output = nullptr) {
    // The marks' names are this program's own: /tmp is shared by every Wine
    // session on the machine, earlier and beside this one, and each session
    // gives out the same process ids in the same order.
    static const std::string run_tag = std::to_string(std::random_device{}());
    static int runs = 0;
    const std::string mark = "/tmp/vbl_x_" + std::to_string(GetCurrentProcessId()) + "_" + run_tag +
                             "_" + std::to_string(++runs);
    auto windows_form = [](std::string unix_form) {
        for (char& c : unix_form)
            if (c == '/') c = '\\';
        return "Z:" + unix_form;
    };
    const std::string mark_path = windows_form(mark), out_path = windows_form(mark + ".out");
    // A Unix program started from here gives no handle to wait on, so the
    // shell around it leaves a mark when it is done.
    std::string line = std::string(unix_shell) + " -c \"(" + command + ") >" + mark + ".out 2>&1" +
                       "; echo $? >" + mark + ".tmp && mv " + mark + ".tmp " + mark + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
        return std::nullopt;
    if (pi.hThread) CloseHandle(pi.hThread);
    if (pi.hProcess) CloseHandle(pi.hProcess);
    std::optional<std::string> status;
    wait_until([&] { return (status = read_file(mark_path)) && !status->empty(); }, timeout_ms);
    if (output) *output = read_file(out_path).value_or("");
    delete_file(mark_path);
    delete_file(out_path);
    if (!status || status->empty()) return std::nullopt;
    return std::atoi(status->c_str());
}

}  // namespace

bool x_input(const std::string& args) {
    const std::optional<int> status = run_unix("xdotool " + args, default_timeout_ms);
    return status && *status == 0;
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

XDragOutcome x_drag_files(POINT screen, const std::vector<std::string>& paths, XDragTarget target) {
    XDragOutcome outcome;
    if (paths.empty()) {
        outcome.report = "no files to drag";
        return outcome;
    }
    const std::optional<std::string> helper = shell_word(unix_path(program_path(x_drag_helper)));
    if (!helper || *helper == "''" || !file_exists(program_path(x_drag_helper))) {
        outcome.report = "no drag source " + program_path(x_drag_helper);
        return outcome;
    }
    std::string command = *helper;
    if (target == XDragTarget::Outermost) command += " --outermost";
    command += " " + std::to_string(screen.x) + " " + std::to_string(screen.y);
    for (const std::string& p : paths) {
        const std::optional<std::string> word = shell_word(unix_path(p));
        if (!word || *word == "''") {
            outcome.report = "no Unix path for " + p;
            return outcome;
        }
        command += " " + *word;
    }
    // The helper's own bounds for the target's answers come first.
    const std::optional<int> status = run_unix(command, 45000, &outcome.report);
    if (!status)
        outcome.report += "(the drag source did not end)";
    else if (*status == 0)
        outcome.result = XDrop::Dropped;
    else if (*status == 1)
        outcome.result = XDrop::Refused;
    return outcome;
}

}  // namespace winlib
