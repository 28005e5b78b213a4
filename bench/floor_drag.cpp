// The floor of the drag benchmark: the least a program can do to drag a
// cell's look across a popup of menu cells and to move the popup with the
// pointer, answering the same pointer moves as the menu in config mode.
//   floor_drag X Y CELLS [dialog]
// A press on cell 0 moves the window; a press on another cell marks the
// cell under the pointer as the drop target (its strip yellow) as it moves.
// With "dialog" the window's messages are run by the loop of a modal dialog
// without owner, as the menu's are by its configuration dialog in config
// mode: that shows what such a loop costs of itself.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kCell = 40;
int g_cells = 6;
enum class Drag { None, Move, Icon } g_drag = Drag::None;
POINT g_press{};
int g_target = -1;

void draw_cell(HDC dc, int k, COLORREF strip) {
    RECT cell{kCell * k, 0, kCell * k + kCell, kCell};
    HBRUSH dark = CreateSolidBrush(RGB(128, 128, 128));
    HBRUSH face = CreateSolidBrush(strip);
    FillRect(dc, &cell, dark);
    RECT inner{cell.left + 1, 1, cell.right - 1, kCell - 1};
    FillRect(dc, &inner, face);
    DeleteObject(face);
    DeleteObject(dark);
}

void redraw_cell(HWND hwnd, int k, COLORREF strip) {
    HDC dc = GetDC(hwnd);
    draw_cell(dc, k, strip);
    ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK floor_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    const POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        for (int k = 0; k < g_cells; ++k) draw_cell(dc, k, RGB(192, 192, 192));
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        g_drag = at.x / kCell == 0 ? Drag::Move : Drag::Icon;
        g_press = at;
        g_target = -1;
        SetCapture(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (g_drag == Drag::Move) {
            POINT screen = at;
            ClientToScreen(hwnd, &screen);
            SetWindowPos(hwnd, nullptr, screen.x - g_press.x, screen.y - g_press.y, 0, 0,
                         SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
        } else if (g_drag == Drag::Icon) {
            const int k = at.x / kCell;
            if (k != g_target) {
                if (g_target >= 0) redraw_cell(hwnd, g_target, RGB(192, 192, 192));
                g_target = k;
                redraw_cell(hwnd, k, RGB(255, 255, 0));
            }
        }
        return 0;
    case WM_LBUTTONUP:
        g_drag = Drag::None;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

INT_PTR CALLBACK floor_dialog_proc(HWND, UINT msg, WPARAM, LPARAM) {
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR cmd, int) {
    int x = 0, y = 0;
    std::sscanf(cmd, "%d %d %d", &x, &y, &g_cells);
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = floor_proc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "BenchDragFloor";
    RegisterClassA(&wc);
    CreateWindowExA(0, "BenchDragFloor", "floor drag", WS_POPUP | WS_VISIBLE, x, y, kCell * g_cells,
                    kCell, nullptr, nullptr, inst, nullptr);
    if (std::strstr(cmd, "dialog")) {
        // An empty dialog of 100 by 40 units at the screen's top left; the
        // window's WM_QUIT ends its loop.
        alignas(4) WORD t[32] = {};
        auto* d = reinterpret_cast<DLGTEMPLATE*>(t);
        d->style = WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_ABSALIGN;
        d->cx = 100;
        d->cy = 40;
        DialogBoxIndirectParamA(inst, d, nullptr, floor_dialog_proc, 0);
        return 0;
    }
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
