// The floor of the properties benchmark: the least a program can do to show
// the icon properties dialog (the program's own template) with an icon of a
// file in its preview. The icon is made the bare way, from the file's
// resources by the platform (CreateIconFromResourceEx), or by LoadImage for
// an icon file.
//   floor_properties FILE INDEX        shows the dialog at once
//   floor_properties FILE INDEX X Y    shows a 40 by 40 popup at X,Y that
//                                      holds the capture, as a menu does;
//                                      a right click on it shows the dialog
//                                      over it (the icon made at the click)
#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "resources/vimbrel/resource.h"

namespace {

HICON g_icon = nullptr;
std::string g_file;
int g_index = 0;

// The benchmark's icon: its program, and the caption and directory that
// follow from it.
constexpr char floor_program[] = "C:\\APPS\\EDITOR.EXE";
constexpr char floor_caption[] = "EDITOR.EXE";
constexpr char floor_working_dir[] = "C:\\APPS";

BOOL CALLBACK collect_group(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    reinterpret_cast<std::vector<LPSTR>*>(list)->push_back(name);
    return TRUE;
}

// Icon `index` of a program or library, counted as the shell counts them:
// the icon groups in the order the resource table lists them.
HICON library_icon(const char* file, int index) {
    HMODULE m = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!m) return nullptr;
    std::vector<LPSTR> groups;
    EnumResourceNamesA(m, RT_GROUP_ICON, collect_group, reinterpret_cast<LONG_PTR>(&groups));
    HICON icon = nullptr;
    if (index >= 0 && static_cast<size_t>(index) < groups.size()) {
        HRSRC g = FindResourceA(m, groups[static_cast<size_t>(index)], RT_GROUP_ICON);
        void* dir = g ? LockResource(LoadResource(m, g)) : nullptr;
        const int size = GetSystemMetrics(SM_CXICON);
        const int id = dir ? LookupIconIdFromDirectoryEx(static_cast<PBYTE>(dir), TRUE, size, size,
                                                         LR_DEFAULTCOLOR)
                           : 0;
        HRSRC r = id ? FindResourceA(m, MAKEINTRESOURCEA(id), RT_ICON) : nullptr;
        void* bits = r ? LockResource(LoadResource(m, r)) : nullptr;
        if (bits)
            icon = CreateIconFromResourceEx(static_cast<PBYTE>(bits), SizeofResource(m, r), TRUE,
                                            0x00030000, size, size, LR_DEFAULTCOLOR);
    }
    FreeLibrary(m);
    return icon;
}

INT_PTR CALLBACK floor_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        // The fields as the menu's dialog shows the benchmark's icon, so that
        // both dialogs hold and paint the same.
        SetDlgItemTextA(dialog, IDC_PROGRAM, floor_program);
        SetDlgItemTextA(dialog, IDC_ICON_FILE, g_file.c_str());
        SetDlgItemTextA(dialog, IDC_CAPTION, floor_caption);
        SetDlgItemTextA(dialog, IDC_ARGUMENTS, "");
        SetDlgItemTextA(dialog, IDC_WORKING_DIR, floor_working_dir);
        CheckDlgButton(dialog, IDC_ACCEPTS_DROPPED, BST_CHECKED);
        SendDlgItemMessageA(dialog, IDC_PREVIEW, STM_SETICON, reinterpret_cast<WPARAM>(g_icon), 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dialog, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

INT_PTR show_dialog(HWND owner) {
    if (g_file.size() > 4 && _stricmp(g_file.c_str() + g_file.size() - 4, ".ico") == 0)
        g_icon = static_cast<HICON>(LoadImageA(nullptr, g_file.c_str(), IMAGE_ICON, 0, 0,
                                               LR_LOADFROMFILE | LR_DEFAULTSIZE));
    else
        g_icon = library_icon(g_file.c_str(), g_index);
    const INT_PTR r = DialogBoxParamA(GetModuleHandleA(nullptr),
                                      MAKEINTRESOURCEA(IDD_ICON_PROPERTIES), owner, floor_proc, 0);
    if (g_icon) DestroyIcon(g_icon);
    g_icon = nullptr;
    return r;
}

LRESULT CALLBACK popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{0, 0, 40, 40};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_RBUTTONUP:
        ReleaseCapture();
        show_dialog(hwnd);
        SetCapture(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int run_popup(int x, int y) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = popup_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "FloorProperties";
    RegisterClassA(&wc);
    HWND w = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, "", WS_POPUP, x, y,
                             40, 40, nullptr, nullptr, wc.hInstance, nullptr);
    if (!w) return 3;
    ShowWindow(w, SW_SHOW);
    SetCapture(w);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc != 3 && __argc != 5) return 2;
    g_file = __argv[1];
    g_index = std::atoi(__argv[2]);
    if (__argc == 5) return run_popup(std::atoi(__argv[3]), std::atoi(__argv[4]));
    return static_cast<int>(show_dialog(nullptr));
}
