#include "menu/paint_win32.h"

#include <shellapi.h>

#include <algorithm>

#include "common/profile_win32.h"
#include "menu/geometry.h"
#include "menu/menu_window.h"
#include "resources/resource.h"

namespace vimbrel {

namespace {

// ExtractIcon's answer for a file that is no program, library or icon file.
const HICON not_an_icon_file = reinterpret_cast<HICON>(1);

void draw_cells(MenuWindow& w, HDC dc, const CellSpan& span, HBITMAP background) {
    if (span.empty) return;
    // One read of the menu's section serves every cell of this paint.
    Win32Profile menus(vimbrel_ini);
    SectionEntries entries;
    if (span.high >= 1) entries = menus.read_section(w.menu_name);
    const SectionView menu(entries);
    for (int k = span.high; k >= span.low; --k) {
        HICON icon = load_icon_image(icon_source(menu, k));
        draw_cell(w, dc, icon, background, k);
        if (icon) DestroyIcon(icon);
    }
}

void blit(HDC dc, Point at, HBITMAP source, Point from, int width, int height) {
    HDC source_dc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source_dc, source);
    BitBlt(dc, at.x, at.y, width, height, source_dc, from.x, from.y, SRCCOPY);
    SelectObject(source_dc, old);
    DeleteDC(source_dc);
}

}  // namespace

HICON load_icon_image(const IconSource& source) {
    switch (source.kind) {
    case IconSource::Kind::Config:
        // Not LoadIcon: the caller destroys the image, so it must be its own.
        return static_cast<HICON>(LoadImageA(g_app.instance, MAKEINTRESOURCEA(IDI_CONFIG),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    case IconSource::Kind::File: {
        HICON icon = ExtractIconA(g_app.instance, source.file.c_str(),
                                  static_cast<UINT>(source.index));
        return icon == not_an_icon_file ? nullptr : icon;
    }
    case IconSource::Kind::None:
        break;
    }
    return nullptr;
}

HICON icon_image_of_cell(std::string_view menu_name, int k) {
    SectionEntries entries;
    if (k >= 1) entries = Win32Profile(vimbrel_ini).read_section(menu_name);
    return load_icon_image(icon_source(SectionView(entries), k));
}

void draw_cell(const MenuWindow& w, HDC dc, HICON icon, HBITMAP background, int k) {
    const Point at = cell_position(k, w.input.count, w.input.direction);
    if (g_app.icon_borders) {
        if (background) blit(dc, at, background, {0, 0}, cell_size, cell_size);
    } else if (w.backdrop) {
        // The copy has the window's own coordinates.
        blit(dc, at, w.backdrop, at, cell_size, cell_size);
    }
    if (icon) DrawIcon(dc, at.x + icon_inset, at.y + icon_inset, icon);
}

void take_backdrop(MenuWindow& w, const Rect& r) {
    HDC screen = GetDC(nullptr);
    HBITMAP copy = CreateCompatibleBitmap(screen, std::max(r.width, 1), std::max(r.height, 1));
    if (copy) {
        HDC copy_dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(copy_dc, copy);
        BitBlt(copy_dc, 0, 0, r.width, r.height, screen, r.left, r.top, SRCCOPY);
        // Where the window stands now, the screen shows the window itself:
        // what lies below it there is in the old copy.
        if (w.backdrop)
            blit(copy_dc, {w.backdrop_rect.left - r.left, w.backdrop_rect.top - r.top},
                 w.backdrop, {0, 0}, w.backdrop_rect.width, w.backdrop_rect.height);
        SelectObject(copy_dc, old);
        DeleteDC(copy_dc);
    }
    ReleaseDC(nullptr, screen);
    if (w.backdrop) DeleteObject(w.backdrop);
    w.backdrop = copy;
    w.backdrop_rect = r;
}

void redraw_cell(MenuWindow& w, int k, HBITMAP background) {
    if (k < 0 || k > w.input.count) return;
    HDC dc = GetDC(w.hwnd);
    HICON icon = icon_image_of_cell(w.menu_name, k);
    draw_cell(w, dc, icon, background, k);
    if (icon) DestroyIcon(icon);
    ReleaseDC(w.hwnd, dc);
}

void paint_menu_window(MenuWindow& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.hwnd, &ps);
    const Rect update{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                      ps.rcPaint.bottom - ps.rcPaint.top};
    draw_cells(w, dc, cells_in_rect(update, w.input.count, w.input.direction), w.normal_bitmap);
    EndPaint(w.hwnd, &ps);
}

}  // namespace vimbrel
