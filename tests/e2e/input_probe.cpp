// A window that records what reaches it, for the test library's own tests
// and the end-to-end tests: its command line and directory, the button state
// it starts with, each step of bringing its window up, clicks, keys and file
// drops, one line each, appended to the file named by INPUT_PROBE_LOG.
// INPUT_PROBE_RECT ("x y w h") places it; INPUT_PROBE_NODROP=1 makes it
// refuse drops; INPUT_PROBE_OLE=1 gives it an OLE drop target too, whose
// drops are recorded as "oledrop" lines. The client area shows four
// coloured quadrants. The key M opens a message box.
#include <windows.h>
#include <ole2.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The quadrants' colours: top left, top right, bottom left, bottom right.
constexpr COLORREF quadrant_colours[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200),
                                          RGB(200, 200, 0)};

std::string log_path;
bool painted = false;

void log_line(const std::string& line) {
    if (log_path.empty()) return;
    HANDLE f = CreateFileA(log_path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\n";
    DWORD put = 0;
    WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
    CloseHandle(f);
}

std::string modifiers() {
    std::string m;
    if (GetKeyState(VK_SHIFT) < 0) m += 'S';
    if (GetKeyState(VK_CONTROL) < 0) m += 'C';
    if (GetKeyState(VK_MENU) < 0) m += 'A';
    return m.empty() ? "-" : m;
}

void on_mouse(const char* what, LPARAM lp) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %d %d %s", what, static_cast<short>(LOWORD(lp)),
                  static_cast<short>(HIWORD(lp)), modifiers().c_str());
    log_line(buf);
}

void log_files(HDROP drop, UINT count) {
    for (UINT i = 0; i < count; ++i) {
        UINT len = DragQueryFileA(drop, i, nullptr, 0);
        std::string name(len + 1, '\0');
        UINT got = DragQueryFileA(drop, i, name.data(), len + 1);
        name.resize(got);
        log_line("file " + name + (got == len ? "" : " (length differs)"));
    }
}

void on_drop(HDROP drop) {
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    POINT pt{};
    BOOL in_client = DragQueryPoint(drop, &pt);
    char buf[96];
    std::snprintf(buf, sizeof buf, "drop %u %ld %ld %d", count, pt.x, pt.y, in_client ? 1 : 0);
    log_line(buf);
    log_files(drop, count);
    DragFinish(drop);
}

// The OLE drop target: takes files anywhere on the window, with a copy.
class ProbeDropTarget final : public IDropTarget {
public:
    explicit ProbeDropTarget(HWND hwnd) : hwnd_(hwnd) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (IsEqualIID(riid, __uuidof(IUnknown)) || IsEqualIID(riid, __uuidof(IDropTarget))) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&refs_); }
    ULONG STDMETHODCALLTYPE Release() override { return InterlockedDecrement(&refs_); }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override {
        *effect &= DROPEFFECT_COPY;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL at, DWORD* effect) override {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        *effect &= DROPEFFECT_COPY;
        if (FAILED(data->GetData(&format, &medium))) {
            log_line("oledrop without files");
            return S_OK;
        }
        POINT pt{at.x, at.y};
        ScreenToClient(hwnd_, &pt);
        auto drop = static_cast<HDROP>(medium.hGlobal);
        const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
        char buf[96];
        std::snprintf(buf, sizeof buf, "oledrop %u %ld %ld", count, pt.x, pt.y);
        log_line(buf);
        log_files(drop, count);
        ReleaseStgMedium(&medium);
        return S_OK;
    }

private:
    HWND hwnd_;
    LONG refs_ = 1;
};

void on_paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT c;
    GetClientRect(hwnd, &c);
    int mx = c.right / 2, my = c.bottom / 2;
    RECT quads[4] = {
        {0, 0, mx, my}, {mx, 0, c.right, my}, {0, my, mx, c.bottom}, {mx, my, c.right, c.bottom}};
    for (int i = 0; i < 4; ++i) {
        HBRUSH b = CreateSolidBrush(quadrant_colours[i]);
        FillRect(dc, &quads[i], b);
        DeleteObject(b);
    }
    EndPaint(hwnd, &ps);
    if (!painted) {
        painted = true;
        log_line("painted");
    }
}

void on_key(WPARAM vk) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "key %u %s", static_cast<unsigned>(vk), modifiers().c_str());
    log_line(buf);
    // M opens an ownerless message box: its modal loop then runs the
    // window's messages, as a modal dialog of a program under test does.
    if (vk == 'M') MessageBoxA(nullptr, "Modal", "Probe modal", MB_OK);
}

LRESULT CALLBACK probe_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        on_paint(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
        on_mouse("ldown", lp);
        return 0;
    case WM_LBUTTONUP:
        on_mouse("lup", lp);
        return 0;
    case WM_LBUTTONDBLCLK:
        on_mouse("ldbl", lp);
        return 0;
    case WM_RBUTTONDOWN:
        on_mouse("rdown", lp);
        return 0;
    case WM_RBUTTONUP:
        on_mouse("rup", lp);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        on_key(wp);
        break;  // Alt+F4 and the like still work
    case WM_DROPFILES:
        on_drop(reinterpret_cast<HDROP>(wp));
        return 0;
    // How the window came to an end, for the tests' failure messages.
    case WM_CLOSE:
        log_line("close");
        break;
    case WM_SYSCOMMAND:
        log_line("syscommand " + std::to_string(wp & 0xFFF0));
        break;
    case WM_ENDSESSION:
        log_line("endsession");
        break;
    case WM_DESTROY:
        RevokeDragDrop(hwnd);
        log_line("destroyed");
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    if (const char* p = std::getenv("INPUT_PROBE_LOG")) log_path = p;
    log_line(std::string("cmdline ") + GetCommandLineA());
    char cwd[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, cwd);
    log_line("cwd " + std::string(cwd, n < MAX_PATH ? n : 0));
    log_line(std::string("lbutton ") + ((GetAsyncKeyState(VK_LBUTTON) & 0x8000) ? "down" : "up"));

    int x = 100, y = 100, w = 300, h = 200;
    if (const char* r = std::getenv("INPUT_PROBE_RECT"))
        std::sscanf(r, "%d %d %d %d", &x, &y, &w, &h);

    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "InputProbe";
    RegisterClassA(&wc);
    const char* nodrop = std::getenv("INPUT_PROBE_NODROP");
    DWORD ex = (nodrop && *nodrop == '1') ? 0 : WS_EX_ACCEPTFILES;
    HWND hwnd = CreateWindowExA(ex, "InputProbe", "Input probe", WS_POPUP | WS_BORDER, x, y, w, h,
                                nullptr, nullptr, inst, nullptr);
    if (!hwnd) {
        log_line("no window, error " + std::to_string(GetLastError()));
        return 1;
    }
    log_line("window created");
    const char* ole = std::getenv("INPUT_PROBE_OLE");
    ProbeDropTarget target(hwnd);
    const bool ole_target = ole && *ole == '1';
    if (ole_target) {
        const HRESULT init = OleInitialize(nullptr);
        const HRESULT r = RegisterDragDrop(hwnd, &target);
        log_line("ole target " + std::to_string(init) + " " + std::to_string(r));
    }
    ShowWindow(hwnd, show == SW_HIDE ? SW_SHOWNORMAL : show);
    log_line("window shown");
    UpdateWindow(hwnd);
    MSG msg;
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    log_line(got == 0 ? "quit " + std::to_string(msg.wParam)
                      : "message loop error " + std::to_string(GetLastError()));
    if (ole_target) OleUninitialize();
    return 0;
}
