// startmenu.exe: makes Start Menu shortcuts from a list, through the shell's
// link interface (IShellLinkA, saved with IPersistFile), the way a setup
// program makes them. The demo gives its Wine prefix a sample Start Menu
// with it (scripts/demo/start-menu.txt), so that the group server has
// groups with items to offer the migrate utility: a fresh prefix has none,
// and Wine's script host cannot make a shortcut.
//
//   startmenu.exe FILE           every shortcut of FILE, in the user's
//                                Programs folder of the Start Menu; a
//                                shortcut of the same name is replaced
//   startmenu.exe /missing FILE  only the folders of FILE that do not exist
//                                yet (what a user changed in one stays)
//
// FILE, line by line (Windows-1252; CR LF or LF):
//
//   ; a comment, and empty lines, are skipped
//   [Folder name]
//   caption<TAB>program<TAB>arguments<TAB>working directory<TAB>icon file<TAB>icon index<TAB>show
//
// A "[...]" line opens a folder of the Programs folder; each line below it
// is one shortcut, "caption.lnk". Only caption and program are needed; an
// empty icon file means the program's own icon; show is "normal" (or
// empty), "minimized" or "maximized". The whole file is checked before
// anything is written: a line in error is named with its number and
// nothing is made.
#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tools/tab_list/tab_list.h"

namespace {

using vimbrel::ListLine;
using vimbrel::read_list_lines;
using vimbrel::split_tabs;

struct Shortcut {
    std::string caption, program, arguments, directory, icon_file;
    int icon_index = 0;
    int show = SW_SHOWNORMAL;
};

struct MenuFolder {
    std::string name;
    std::vector<Shortcut> shortcuts;
};

// What a name of a file or folder cannot hold on Windows.
bool good_file_name(const std::string& s) {
    if (s.empty() || s.size() > 200 || s == "." || s == "..") return false;
    if (s.back() == ' ' || s.back() == '.') return false;
    for (unsigned char c : s)
        if (c < 32 || std::string("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string::npos)
            return false;
    return true;
}

bool parse_int(const std::string& s, int& out) {
    if (s.empty()) {
        out = 0;
        return true;
    }
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (*end || n < -65535 || n > 65535) return false;
    out = static_cast<int>(n);
    return true;
}

bool parse_show(const std::string& s, int& out) {
    if (s.empty() || lstrcmpiA(s.c_str(), "normal") == 0)
        out = SW_SHOWNORMAL;
    else if (lstrcmpiA(s.c_str(), "minimized") == 0)
        out = SW_SHOWMINNOACTIVE;
    else if (lstrcmpiA(s.c_str(), "maximized") == 0)
        out = SW_SHOWMAXIMIZED;
    else
        return false;
    return true;
}

// The folders of the file, or false with the line in error told.
bool read_list(const std::string& path, std::vector<MenuFolder>& folders) {
    const std::optional<std::vector<ListLine>> lines = read_list_lines(path);
    if (!lines) {
        std::fprintf(stderr, "startmenu: cannot read %s\n", path.c_str());
        return false;
    }
    int number = 0;
    auto refuse = [&](const char* why) {
        std::fprintf(stderr, "startmenu: %s, line %d: %s\n", path.c_str(), number, why);
        return false;
    };
    for (const ListLine& l : *lines) {
        number = l.number;
        const std::string& line = l.text;
        if (line[0] == '[') {
            if (line.back() != ']') return refuse("a folder line ends with ']'");
            const std::string name = line.substr(1, line.size() - 2);
            if (!good_file_name(name)) return refuse("the folder name cannot be a folder's");
            folders.push_back({name, {}});
            continue;
        }
        if (folders.empty()) return refuse("a shortcut comes before any [folder] line");
        std::vector<std::string> f = split_tabs(line);
        if (f.size() > 7) return refuse("more than seven fields");
        f.resize(7);
        Shortcut s{f[0], f[1], f[2], f[3], f[4]};
        if (!good_file_name(s.caption)) return refuse("the caption cannot be a file's name");
        if (s.program.empty()) return refuse("no program");
        if (!parse_int(f[5], s.icon_index)) return refuse("the icon index is no number");
        if (!parse_show(f[6], s.show)) return refuse("show is normal, minimized or maximized");
        folders.back().shortcuts.push_back(s);
    }
    return true;
}

std::wstring widen(const std::string& s) {
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(w.size() - 1);
    return w;
}

// Writes one shortcut file through a link object of its own; the error of
// the step that failed, or S_OK.
HRESULT save_shortcut(const Shortcut& s, const std::string& file) {
    IShellLinkA* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return hr;
    hr = link->SetPath(s.program.c_str());
    if (SUCCEEDED(hr)) hr = link->SetArguments(s.arguments.c_str());
    if (SUCCEEDED(hr)) hr = link->SetWorkingDirectory(s.directory.c_str());
    if (SUCCEEDED(hr))
        hr = link->SetIconLocation(s.icon_file.empty() ? s.program.c_str() : s.icon_file.c_str(),
                                   s.icon_index);
    if (SUCCEEDED(hr)) hr = link->SetShowCmd(s.show);
    if (SUCCEEDED(hr)) hr = link->SetDescription(s.caption.c_str());
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(hr))
        hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
    if (SUCCEEDED(hr)) {
        hr = persist->Save(widen(file).c_str(), TRUE);
        persist->Release();
    }
    link->Release();
    return hr;
}

bool folder_exists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

int make(const std::vector<MenuFolder>& folders, bool missing_only) {
    char programs[MAX_PATH] = "";
    if (FAILED(
            SHGetFolderPathA(nullptr, CSIDL_PROGRAMS | CSIDL_FLAG_CREATE, nullptr, 0, programs))) {
        std::fprintf(stderr, "startmenu: the Start Menu's Programs folder is unknown\n");
        return 1;
    }
    if (FAILED(CoInitialize(nullptr))) {
        std::fprintf(stderr, "startmenu: COM cannot be started\n");
        return 1;
    }
    int made = 0, failed = 0;
    for (const MenuFolder& f : folders) {
        const std::string dir = std::string(programs) + "\\" + f.name;
        if (missing_only && folder_exists(dir)) continue;
        if (!CreateDirectoryA(dir.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            std::fprintf(stderr, "startmenu: cannot make the folder %s (error %lu)\n", dir.c_str(),
                         GetLastError());
            ++failed;
            continue;
        }
        for (const Shortcut& s : f.shortcuts) {
            const std::string file = dir + "\\" + s.caption + ".lnk";
            const HRESULT hr = save_shortcut(s, file);
            if (FAILED(hr)) {
                std::fprintf(stderr, "startmenu: cannot write %s (error 0x%08lx)\n", file.c_str(),
                             static_cast<unsigned long>(hr));
                ++failed;
                continue;
            }
            ++made;
        }
    }
    CoUninitialize();
    std::printf("startmenu: %d shortcuts written in %s\n", made, programs);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool missing_only = false;
    int first = 1;
    if (argc >= 2 && lstrcmpiA(argv[1], "/missing") == 0) {
        missing_only = true;
        first = 2;
    }
    if (argc != first + 1) {
        std::fprintf(stderr, "usage: startmenu.exe [/missing] FILE\n");
        return 2;
    }
    std::vector<MenuFolder> folders;
    if (!read_list(argv[first], folders)) return 1;
    return make(folders, missing_only);
}
