#include "common/help_win32.h"

#include <string>

#include "common/help_page.h"
#include "common/shell_win32.h"

namespace vimbrel {

namespace {

std::string program_directory() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    std::string dir(path, n);
    const std::size_t slash = dir.find_last_of("\\/");
    return slash == std::string::npos ? std::string{} : dir.substr(0, slash);
}

bool file_exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Windows up to XP ships a viewer of Windows 3.1 help files, and so does
// Wine; Windows Vista and later have only a stand-in that says the viewer is
// missing. Wine reports itself as a later Windows, so it is asked by name.
bool viewer_expected() {
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll && GetProcAddress(ntdll, "wine_get_version")) return true;
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&version)) return true;
#pragma GCC diagnostic pop
    return version.dwMajorVersion < 6;
}

bool open_page(HWND owner, const std::string& page) {
    if (!file_exists(page)) return false;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = owner;
    info.lpVerb = "open";
    info.lpFile = page.c_str();
    info.nShow = SW_SHOWNORMAL;
    return shell_execute_ex(&info) != FALSE;
}

}  // namespace

bool open_help(HWND owner, const char* file, DWORD context) {
    const std::string dir = program_directory();
    const std::string beside = path_beside(dir, file);
    const std::string name = !dir.empty() && file_exists(beside) ? beside : std::string(file);
    if (viewer_expected()) {
        // Wine's WinHelp starts the viewer when no window of its class runs,
        // and can give up before the new viewer's window is there; the viewer
        // keeps running, and the same call then succeeds. A call that reached
        // a running viewer is not repeated: it may have asked the user already.
        const bool viewer_running = FindWindowA("MS_WINHELP", nullptr) != nullptr;
        if (WinHelpA(owner, name.c_str(), HELP_CONTEXT, context)) return true;
        if (!viewer_running && WinHelpA(owner, name.c_str(), HELP_CONTEXT, context)) return true;
    }
    return !dir.empty() && open_page(owner, help_page_path(dir, file, context));
}

}  // namespace vimbrel
