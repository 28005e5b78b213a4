// groupserver.exe: a Program Manager group server of our own. It registers
// the DDEML service "PROGMAN" with the topic "PROGMAN" and answers, as text,
// the item "GROUPS" (each group's name followed by CR LF) and each group's
// name (a group line, then one line per item), in Program Manager's layout:
//
//   "Group name",C:\path\of\the\group,3
//   "Caption","PROGRAM.EXE arguments",C:\working\dir,C:\icon\file,X,Y,index,0,minimized
//
// A command line whose program holds a blank has that program in double
// quotes inside the field: "Caption",""C:\Program Files\x.exe" /a",...
//
// Where the groups come from:
//   groupserver.exe              the Start Menu's program folders (the
//                                user's and everyone's): each folder is a
//                                group, each shortcut in it an item, read
//                                through the shell's link interface
//   groupserver.exe /run PROGRAM [ARGUMENTS]
//                                the Start Menu's program folders, served
//                                while PROGRAM runs: the server starts it
//                                (a bare name from the server's own
//                                folder) and ends when it ends. The
//                                package's desktop icon "Migrate" runs
//                                "groupserver.exe /run VLMIGRAT.EXE".
//   groupserver.exe FILE         a groups file (below)
//   groupserver.exe /silent      registers the service and never answers a
//                                request (it blocks the conversation)
//   groupserver.exe /hang        registers the service and hangs at every
//                                request (below)
//
// The groups file: a line "[Name]" opens a group (blanks allowed; a group
// without lines is empty); each following line is one item, six fields
// separated by TABs: caption, command line, working directory, icon file,
// icon index, minimized (1) or not (0). Missing fields are empty or 0. Lines
// that begin with ';' and empty lines are ignored. A group whose first line
// is "<FILE" answers with the bytes of FILE as they are, NULs and all (for
// the tests of replies that lie); its other lines are ignored. A group
// whose first line is "!hang" hangs the server at its request: the server's
// thread sleeps for 30 s, answering no message meanwhile (as a server that
// hangs), and then gives no data.
//
// At each request the window's title becomes "Group server: asked for " and
// the item's name, so that a test sees when a request came.
//
// The server runs until its window (class "VimbrelGroupServer") gets
// WM_CLOSE, or, with /run, until its program ends. Windows' own Program
// Manager does the same job; this one is for users who migrate from the
// Start Menu and for the tests.
#include <windows.h>

#include <ddeml.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/tab_list/tab_list.h"

namespace {

constexpr char window_class[] = "VimbrelGroupServer";

struct Item {
    std::string caption, command, directory, icon_file;
    int icon_index = 0;
    bool minimized = false;
};

struct Group {
    std::string name;
    std::string path;  // the group's file or folder, the group line's field 2
    std::vector<Item> items;
    std::string raw_file;  // when set, the reply is this file's bytes
    bool hang = false;     // its request hangs the server
};

// The groups by name, compared without case as Program Manager does.
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    }
};
std::map<std::string, Group, NoCase> g_groups;
std::vector<std::string> g_order;  // the groups in the order they were found
bool g_silent = false;
bool g_hang = false;

// How long a request that hangs the server holds it: longer than any
// client waits.
constexpr DWORD hang_ms = 30000;
HWND g_window = nullptr;
DWORD g_dde = 0;
HSZ g_progman = nullptr;

Group& group_named(const std::string& name, const std::string& path) {
    auto [it, added] = g_groups.try_emplace(name);
    if (added) {
        it->second.name = name;
        it->second.path = path;
        g_order.push_back(name);
    }
    return it->second;
}

bool read_groups_file(const std::string& path) {
    const std::optional<std::vector<vimbrel::ListLine>> lines = vimbrel::read_list_lines(path);
    if (!lines) return false;
    Group* current = nullptr;
    for (const vimbrel::ListLine& l : *lines) {
        const std::string& line = l.text;
        if (line.front() == '[' && line.back() == ']') {
            current = &group_named(line.substr(1, line.size() - 2), path);
            continue;
        }
        if (!current) continue;
        if (line[0] == '<' && current->items.empty()) {
            current->raw_file = line.substr(1);
            continue;
        }
        if (line == "!hang" && current->items.empty()) {
            current->hang = true;
            continue;
        }
        std::vector<std::string> f = vimbrel::split_tabs(line);
        f.resize(6);
        Item item{f[0], f[1], f[2], f[3], std::atoi(f[4].c_str()), std::atoi(f[5].c_str()) != 0};
        current->items.push_back(item);
    }
    return true;
}

std::wstring widen(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    const int n =
        MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
    w.resize(n > 0 ? static_cast<std::size_t>(n - 1) : 0);
    return w;
}

// The show command stored in the shortcut's header (a 76-byte header whose
// 32-bit show command stands at offset 60). Wine 8's link object loads
// every other field but answers SW_SHOWNORMAL for this one; `fallback` when
// the file holds no such header.
int stored_show_command(const std::string& path, int fallback) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[76] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return fallback;
    if (header[0] != 0x4C || header[1] || header[2] || header[3]) return fallback;
    return header[60] | header[61] << 8 | header[62] << 16 | header[63] << 24;
}

// One shortcut as an item: its target (in quotes when it holds a blank) and
// arguments, directory, icon and show command.
bool read_shortcut(IShellLinkA* link, const std::string& path, Item& item) {
    IPersistFile* file = nullptr;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))))
        return false;
    const bool loaded = SUCCEEDED(file->Load(widen(path).c_str(), STGM_READ));
    file->Release();
    if (!loaded) return false;
    char text[MAX_PATH * 2] = "";
    std::string target;
    if (SUCCEEDED(link->GetPath(text, sizeof text, nullptr, 0))) target = text;
    text[0] = '\0';
    std::string arguments;
    if (SUCCEEDED(link->GetArguments(text, sizeof text))) arguments = text;
    item.command = target.find(' ') != std::string::npos ? "\"" + target + "\"" : target;
    if (!arguments.empty()) item.command += " " + arguments;
    text[0] = '\0';
    if (SUCCEEDED(link->GetWorkingDirectory(text, sizeof text))) item.directory = text;
    int index = 0;
    text[0] = '\0';
    if (SUCCEEDED(link->GetIconLocation(text, sizeof text, &index))) item.icon_file = text;
    if (item.icon_file.empty()) item.icon_file = target;
    item.icon_index = index;
    int show = SW_SHOWNORMAL;
    if (FAILED(link->GetShowCmd(&show))) show = SW_SHOWNORMAL;
    show = stored_show_command(path, show);
    item.minimized = show == SW_SHOWMINNOACTIVE || show == SW_SHOWMINIMIZED || show == SW_MINIMIZE;
    return true;
}

// Each folder below the program folder is a group; its shortcuts, in name
// order, are the group's items.
void read_start_menu(int folder_id, IShellLinkA* link) {
    char root[MAX_PATH] = "";
    if (FAILED(SHGetFolderPathA(nullptr, folder_id, nullptr, 0, root))) return;
    WIN32_FIND_DATAA found;
    HANDLE folders = FindFirstFileA((std::string(root) + "\\*").c_str(), &found);
    if (folders == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> names;
    do {
        const std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(folders, &found));
    FindClose(folders);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string dir = std::string(root) + "\\" + name;
        Group& group = group_named(name, dir);
        std::vector<std::string> shortcuts;
        HANDLE files = FindFirstFileA((dir + "\\*.lnk").c_str(), &found);
        if (files != INVALID_HANDLE_VALUE) {
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    shortcuts.push_back(found.cFileName);
            } while (FindNextFileA(files, &found));
            FindClose(files);
        }
        std::sort(shortcuts.begin(), shortcuts.end());
        for (const std::string& file : shortcuts) {
            Item item;
            item.caption = file.substr(0, file.size() - 4);  // without ".lnk"
            if (read_shortcut(link, dir + "\\" + file, item)) group.items.push_back(item);
        }
    }
}

void read_start_menus() {
    if (FAILED(CoInitialize(nullptr))) return;
    IShellLinkA* link = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&link)))) {
        read_start_menu(CSIDL_PROGRAMS, link);
        read_start_menu(CSIDL_COMMON_PROGRAMS, link);
        link->Release();
    }
    CoUninitialize();
}

std::string groups_text() {
    std::string text;
    for (const std::string& name : g_order) text += name + "\r\n";
    return text;
}

std::string group_text(const Group& g) {
    std::string text =
        "\"" + g.name + "\"," + g.path + "," + std::to_string(g.items.size()) + "\r\n";
    for (std::size_t i = 0; i < g.items.size(); ++i) {
        const Item& it = g.items[i];
        // Where Program Manager would show the icon: rows of four.
        const int x = 16 + static_cast<int>(i % 4) * 72, y = 16 + static_cast<int>(i / 4) * 72;
        text += "\"" + it.caption + "\",\"" + it.command + "\"," + it.directory + "," +
                it.icon_file + "," + std::to_string(x) + "," + std::to_string(y) + "," +
                std::to_string(it.icon_index) + ",0," + (it.minimized ? "1" : "0") + "\r\n";
    }
    return text;
}

HDDEDATA reply(HSZ item_handle, const std::string& text) {
    return DdeCreateDataHandle(g_dde, reinterpret_cast<BYTE*>(const_cast<char*>(text.c_str())),
                               static_cast<DWORD>(text.size() + 1), 0, item_handle, CF_TEXT, 0);
}

// The file's bytes as they stand, without a NUL added.
HDDEDATA raw_reply(HSZ item_handle, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return nullptr;
    return DdeCreateDataHandle(g_dde, reinterpret_cast<BYTE*>(bytes.data()),
                               static_cast<DWORD>(bytes.size()), 0, item_handle, CF_TEXT, 0);
}

HDDEDATA CALLBACK dde_callback(UINT type, UINT format, HCONV, HSZ topic, HSZ item, HDDEDATA,
                               ULONG_PTR, ULONG_PTR) {
    switch (type) {
    case XTYP_CONNECT:
        return reinterpret_cast<HDDEDATA>(DdeCmpStringHandles(topic, g_progman) == 0);
    case XTYP_REQUEST: {
        char name[256] = "";
        DdeQueryStringA(g_dde, item, name, sizeof name, CP_WINANSI);
        if (g_window)
            SetWindowTextA(g_window, (std::string("Group server: asked for ") + name).c_str());
        if (g_silent) return CBR_BLOCK;  // the request stays unanswered
        if (g_hang) {
            Sleep(hang_ms);
            return nullptr;
        }
        if (format != CF_TEXT || DdeCmpStringHandles(topic, g_progman) != 0) return nullptr;
        if (lstrcmpiA(name, "GROUPS") == 0) return reply(item, groups_text());
        const auto it = g_groups.find(name);
        if (it == g_groups.end()) return nullptr;
        if (it->second.hang) {
            Sleep(hang_ms);
            return nullptr;
        }
        if (!it->second.raw_file.empty()) return raw_reply(item, it->second.raw_file);
        return reply(item, group_text(it->second));
    }
    }
    return nullptr;
}

LRESULT CALLBACK window_procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

// The command line after "/run": the program and its arguments as given.
// Empty when the line does not start with /run.
std::string run_line(const char* line) {
    std::string s = line;
    std::size_t i = 0;
    // Past the server's own name, quoted or not.
    if (i < s.size() && s[i] == '"') {
        const std::size_t end = s.find('"', 1);
        i = end == std::string::npos ? s.size() : end + 1;
    } else {
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    }
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (s.compare(i, 4, "/run") != 0 || (i + 4 < s.size() && s[i + 4] != ' ' && s[i + 4] != '\t'))
        return "";
    i += 4;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// A bare program name (no folder in it) is taken from the server's own
// folder, where the package puts the utility; the line is given quoted.
std::string resolve_run_line(const std::string& line) {
    std::string program, rest;
    if (!line.empty() && line[0] == '"') {
        const std::size_t end = line.find('"', 1);
        program = line.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        rest = end == std::string::npos ? "" : line.substr(end + 1);
    } else {
        const std::size_t end = line.find_first_of(" \t");
        program = line.substr(0, end);
        rest = end == std::string::npos ? "" : line.substr(end);
    }
    if (program.find_first_of("\\/:") == std::string::npos) {
        char own[MAX_PATH] = "";
        const DWORD n = GetModuleFileNameA(nullptr, own, sizeof own);
        std::string dir(own, n < sizeof own ? n : 0);
        const std::size_t slash = dir.find_last_of('\\');
        if (slash != std::string::npos) program = dir.substr(0, slash + 1) + program;
    }
    return "\"" + program + "\"" + rest;
}

// Starts the program of /run; its process, or nullptr after telling why not.
HANDLE start_run_program(const std::string& line) {
    std::string buffer = line;  // CreateProcessA may write into the line
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        const DWORD error = GetLastError();
        MessageBoxA(
            nullptr,
            ("The group server cannot start " + line + " (error " + std::to_string(error) + ").")
                .c_str(),
            "Group server", MB_OK | MB_ICONSTOP);
        return nullptr;
    }
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    std::string source;
    if (__argc >= 2) source = __argv[1];
    const std::string run = run_line(GetCommandLineA());
    if (source == "/run" && run.empty()) {
        MessageBoxA(nullptr, "groupserver.exe /run needs the program to run.", "Group server",
                    MB_OK | MB_ICONSTOP);
        return 1;
    }
    if (!run.empty())
        read_start_menus();
    else if (source == "/silent")
        g_silent = true;
    else if (source == "/hang")
        g_hang = true;
    else if (!source.empty()) {
        if (!read_groups_file(source)) {
            MessageBoxA(nullptr, ("Cannot read the groups file " + source + ".").c_str(),
                        "Group server", MB_OK | MB_ICONSTOP);
            return 1;
        }
    } else
        read_start_menus();

    WNDCLASSA wc{};
    wc.lpfnWndProc = window_procedure;
    wc.hInstance = instance;
    wc.lpszClassName = window_class;
    RegisterClassA(&wc);

    if (DdeInitializeA(&g_dde, dde_callback, APPCLASS_STANDARD | CBF_SKIP_ALLNOTIFICATIONS, 0) !=
        DMLERR_NO_ERROR)
        return 1;
    g_progman = DdeCreateStringHandleA(g_dde, "PROGMAN", CP_WINANSI);
    DdeNameService(g_dde, g_progman, nullptr, DNS_REGISTER);
    // A hidden top-level window, made once the service is registered, so
    // that its existence says the server answers; WM_CLOSE to it ends the
    // server.
    g_window = CreateWindowExA(0, window_class, "Group server", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                               nullptr, instance, nullptr);
    if (!g_window) return 1;

    HANDLE program = nullptr;
    if (!run.empty()) {
        program = start_run_program(resolve_run_line(run));
        if (!program) DestroyWindow(g_window);
    }
    const int status = program || run.empty() ? 0 : 1;
    MSG msg;
    for (bool quit = false; !quit;) {
        // The program's end ends the server, as WM_CLOSE does.
        const DWORD n = program ? 1 : 0;
        const DWORD r = MsgWaitForMultipleObjects(n, &program, FALSE, INFINITE, QS_ALLINPUT);
        if (n && r == WAIT_OBJECT_0) {
            CloseHandle(program);
            program = nullptr;
            DestroyWindow(g_window);
        }
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    if (program) CloseHandle(program);
    DdeNameService(g_dde, g_progman, nullptr, DNS_UNREGISTER);
    DdeFreeStringHandle(g_dde, g_progman);
    DdeUninitialize(g_dde);
    return status;
}
