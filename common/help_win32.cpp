#include "common/help_win32.h"

#include <string>

#include "common/help_page.h"
#include "common/help_road.h"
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

// What the system says it is. Wine reports itself as a later Windows, so it
// is asked by name. The version is the true one on Windows 8.1 and later only
// because the programs' manifest declares the versions they support (without
// it the system reports Windows 8).
HelpSystem this_system() {
    HelpSystem system;
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    system.wine = ntdll && GetProcAddress(ntdll, "wine_get_version");
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (GetVersionExA(&version)) system.major_version = version.dwMajorVersion;
#pragma GCC diagnostic pop
    return system;
}

// The page is named by its path, without its topic's anchor: each topic has
// a page of its own, headed by it, and the shell finds neither a path with
// "#..." nor a file: address with an anchor (both fail as missing under
// Wine; Windows drops the anchor of a file: address).
bool open_page(HWND owner, const std::string& page) {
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
    const std::string beside = dir.empty() ? std::string() : path_beside(dir, file);
    const std::string page = dir.empty() ? std::string() : help_page_path(dir, file, context);
    HelpFacts facts;
    facts.viewer_expected = viewer_expected(this_system());
    facts.file_beside = !beside.empty() && file_exists(beside);
    facts.page_beside = !page.empty() && file_exists(page);
    // Wine's WinHelp starts a viewer when no window of its class runs.
    facts.viewer_was_running = FindWindowA("MS_WINHELP", nullptr) != nullptr;
    // The viewer looks for a bare name in the current directory, its own and
    // the path, not in the calling program's folder.
    const std::string name = facts.file_beside ? beside : std::string(file);
    for (;;) {
        switch (next_help_step(facts)) {
        case HelpStep::call_viewer:
            if (WinHelpA(owner, name.c_str(), HELP_CONTEXT, context))
                facts.viewer_answered = true;
            else
                ++facts.viewer_failures;
            break;
        case HelpStep::open_page:
            return open_page(owner, page);
        case HelpStep::shown:
            return true;
        case HelpStep::none:
            return false;
        }
    }
}

}  // namespace vimbrel
