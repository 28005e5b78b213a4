// The floor of the new-menu migration: a bare program that looks once
// whether Pommick runs (it must not rewrite POMMICK.INI under a running
// one), then makes the same DDEML request (the group, from "PROGMAN") and
// the same writes as the migrate utility (the desktop icon, the menu, its
// list entry, then each item's count, order, program and caption), with
// nothing else around them.
// It starts the client at once, as the utility does at its start, signals
// "ready", and does its one round when the benchmark signals "go".
//
// And the floor of the utility's start: the least a program does to show
// the utility's main dialog (its own template, modeless, run by a loop with
// IsDialogMessage), with CTL3D.DLL registered first when asked, as the
// utility does with "Use3D" on.
//
//   floor_migrate GROUP MENU UTILITY_DIR
//   floor_migrate dialog 0|1
#include <windows.h>

#include <ddeml.h>
#include <tlhelp32.h>

#include <cstring>
#include <string>
#include <vector>

#include "resources/vlmigrat/resource.h"

namespace {

HDDEDATA CALLBACK no_answers(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

// Whether a process of POMMICK.EXE runs: one snapshot of the processes.
bool pommick_runs() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    bool found = false;
    for (BOOL more = Process32First(snapshot, &e); more && !found;
         more = Process32Next(snapshot, &e)) {
        const char* name = strrchr(e.szExeFile, '\\');
        found = lstrcmpiA(name ? name + 1 : e.szExeFile, "POMMICK.EXE") == 0;
    }
    CloseHandle(snapshot);
    return found;
}

void put(const char* file, const std::string& section, const char* key, const std::string& v) {
    WritePrivateProfileStringA(section.c_str(), key, v.c_str(), file);
}
void put(const char* file, const std::string& section, const char* key, int v) {
    put(file, section, key, std::to_string(v));
}

std::string quoted_field(const std::string& line, std::size_t& at) {
    const std::size_t open = line.find('"', at);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close == std::string::npos) return "";
    at = close + 1;
    return line.substr(open + 1, close - open - 1);
}

INT_PTR CALLBACK main_dialog(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, IDC_FROM_DESKTOP, IDC_GROUP_NEW_MENU, IDC_GROUP_ICONS);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) DestroyWindow(dialog);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(dialog);
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    }
    return FALSE;
}

using Ctl3dEntry = BOOL(WINAPI*)(HINSTANCE);

int show_main_dialog(HINSTANCE instance, bool three_d) {
    HMODULE ctl3d = nullptr;
    if (three_d) {
        ctl3d = LoadLibraryExA("CTL3D.DLL", nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
        if (!ctl3d) return 4;
        for (const char* name : {"Ctl3dRegister", "Ctl3dAutoSubclass"})
            if (auto f = reinterpret_cast<Ctl3dEntry>(
                    reinterpret_cast<void*>(GetProcAddress(ctl3d, name))))
                f(instance);
    }
    HWND dialog = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, main_dialog, 0);
    if (!dialog) return 3;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    if (ctl3d) {
        if (auto f = reinterpret_cast<Ctl3dEntry>(
                reinterpret_cast<void*>(GetProcAddress(ctl3d, "Ctl3dUnregister"))))
            f(instance);
        FreeLibrary(ctl3d);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    if (__argc == 3 && std::strcmp(__argv[1], "dialog") == 0)
        return show_main_dialog(instance, std::strcmp(__argv[2], "1") == 0);
    if (__argc < 4) return 2;
    const std::string group = __argv[1], menu = __argv[2], dir = __argv[3];
    DWORD dde = 0;
    if (DdeInitializeA(&dde, no_answers, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 1;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "VimbrelFloorMigrateReady");
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, "VimbrelFloorMigrateGo");
    SetEvent(ready);
    WaitForSingleObject(go, 60000);
    if (pommick_runs()) return 3;  // the benchmark runs without Pommick

    const char* pommick = "POMMICK.INI";
    const char* vimbrel = "VIMBREL.INI";
    const int n = static_cast<int>(GetPrivateProfileIntA("General", "NumIcons", 0, pommick));
    const std::string s = "Icon" + std::to_string(n);
    put(pommick, s, "Caption", "Menu from ProgMan group");
    put(pommick, s, "Directory", dir);
    put(pommick, s, "Executable", dir + "\\VIMBREL.EXE");
    put(pommick, s, "Arguments", "%s \"" + menu + "\"");
    put(pommick, s, "IconFrom", dir + "\\VIMBREL.EXE");
    put(pommick, s, "IconIndex", 1);
    put(pommick, s, "XPos", 50);
    put(pommick, s, "YPos", 50);
    const char* fixed[][2] = {{"Iconized", "0"},    {"Locked", "1"},      {"DirFromFile", "1"},
                              {"ShowCaption", "0"}, {"AcceptFiles", "1"}, {"RunOnce", "1"},
                              {"HideOnRun", "0"},   {"DoubleClick", "0"}, {"Pathname", "1"}};
    for (const auto& [k, v] : fixed) put(pommick, s, k, v);
    put(pommick, "General", "NumIcons", n + 1);
    put(vimbrel, menu, "Expand", 1003);
    put(vimbrel, menu, "NumIcons", 0);
    put(vimbrel, menu, "Icon Order", "");
    put(vimbrel, menu, "OriginX", 50);
    put(vimbrel, menu, "OriginY", 50);
    const int m =
        static_cast<int>(GetPrivateProfileIntA("Vimbrel menu list", "NumMenus", 0, vimbrel));
    put(vimbrel, "Vimbrel menu list", "NumMenus", m + 1);
    put(vimbrel, "Vimbrel menu list", ("Menu " + std::to_string(m + 1)).c_str(), menu);

    HSZ service = DdeCreateStringHandleA(dde, "PROGMAN", CP_WINANSI);
    HCONV conv = DdeConnect(dde, service, service, nullptr);
    DdeFreeStringHandle(dde, service);
    std::string reply;
    if (conv) {
        HSZ item = DdeCreateStringHandleA(dde, group.c_str(), CP_WINANSI);
        HDDEDATA data =
            DdeClientTransaction(nullptr, 0, conv, item, CF_TEXT, XTYP_REQUEST, 3000, nullptr);
        if (data) {
            DWORD size = 0;
            const char* bytes = reinterpret_cast<const char*>(DdeAccessData(data, &size));
            if (bytes) reply.assign(bytes, strnlen(bytes, size));
            DdeUnaccessData(data);
            DdeFreeDataHandle(data);
        }
        DdeFreeStringHandle(dde, item);
        DdeDisconnect(conv);
    }
    // Every line after the group line is an item: caption and program.
    std::string order;
    std::size_t at = reply.find("\r\n");
    while (at != std::string::npos && at + 2 < reply.size() && order.size() < 26) {
        const std::size_t end = reply.find("\r\n", at + 2);
        const std::string line = reply.substr(at + 2, end - at - 2);
        std::size_t pos = 0;
        const std::string caption = quoted_field(line, pos);
        const std::string program = quoted_field(line, pos);
        const char c = static_cast<char>('A' + order.size());
        order += c;
        put(vimbrel, menu, "NumIcons", static_cast<int>(order.size()));
        put(vimbrel, menu, "Icon Order", order);
        put(vimbrel, menu, (std::string("Icon ") + c).c_str(), program);
        put(vimbrel, menu, (std::string("Icon ") + c + " Description").c_str(), caption);
        at = end;
    }
    DdeUninitialize(dde);
    return 0;
}
