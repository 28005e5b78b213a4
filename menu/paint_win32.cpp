#include "menu/paint_win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/icon_file.h"
#include "common/profile_win32.h"
#include "menu/geometry.h"
#include "menu/menu_window.h"
#include "menu/shell_win32.h"
#include "resources/resource.h"

namespace vimbrel {

namespace {

// ExtractIcon's answer for a file that is no program, library or icon file.
const HICON not_an_icon_file = reinterpret_cast<HICON>(1);

// The cells of one drawing, composed in one 32-bit picture and put on the
// window in one blit. Creating an icon object costs the platform about a
// millisecond (measured under Wine): images are drawn from the icon
// files' bytes straight into this picture instead.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* pixels = nullptr;  // rows top-down, 0x00RRGGBB
    Rect area;                        // window coordinates of the picture
};

bool open_canvas(Canvas& c, HDC target, const Rect& area) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = area.width;
    bi.bmiHeader.biHeight = -area.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    c.dc = CreateCompatibleDC(target);
    void* bits = nullptr;
    if (c.dc) c.bitmap = CreateDIBSection(c.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!c.bitmap || !bits) {
        if (c.dc) DeleteDC(c.dc);
        c = {};
        return false;
    }
    c.old = SelectObject(c.dc, c.bitmap);
    c.pixels = static_cast<std::uint32_t*>(bits);
    c.area = area;
    return true;
}

void close_canvas(Canvas& c) {
    SelectObject(c.dc, c.old);
    DeleteObject(c.bitmap);
    DeleteDC(c.dc);
    c = {};
}

void blit(HDC dc, Point at, HBITMAP source, Point from, int width, int height) {
    HDC source_dc = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source_dc, source);
    BitBlt(dc, at.x, at.y, width, height, source_dc, from.x, from.y, SRCCOPY);
    SelectObject(source_dc, old);
    DeleteDC(source_dc);
}

// The system icon size and the screen's colour depth, which pick the image
// of an icon. Images are read from the files only where the picture shows
// them unchanged: on a screen of fewer colours the platform draws them.
struct Want {
    IconWant want;
    bool readable = false;
};

// `dc` draws on the screen, so it has the screen's depth.
Want icon_want(HDC dc) {
    const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    const int size = GetSystemMetrics(SM_CXICON);
    return {{size, depth}, depth >= 24 && size == GetSystemMetrics(SM_CYICON)};
}

IconStatus draw_image(Canvas& c, IconBytes image, IconWant want, Point at) {
    GdiFlush();  // the background blits reach the pixels first
    return draw_icon_image(image, want, c.pixels, c.area.width, c.area.height, at.x, at.y);
}

IconBytes resource_bytes(LPCSTR id, LPCSTR type) {
    HRSRC r = FindResourceA(g_app.instance, id, type);
    HGLOBAL loaded = r ? LoadResource(g_app.instance, r) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {};
    return {static_cast<const std::uint8_t*>(data), SizeofResource(g_app.instance, r)};
}

// The Config icon, from the program's own resources.
IconStatus draw_config_icon(Canvas& c, IconWant want, Point at) {
    const int id = pick_group_icon_id(resource_bytes(MAKEINTRESOURCEA(IDI_CONFIG), RT_GROUP_ICON),
                                      want);
    if (id < 0) return IconStatus::Unknown;
    const IconBytes image = resource_bytes(MAKEINTRESOURCEA(id), RT_ICON);
    if (image.empty()) return IconStatus::Unknown;
    return draw_image(c, image, want, at);
}

// The icon files one drawing reads, each opened once: a library often gives
// several icons of one menu, and every open costs the platform a round trip
// to its server. All are closed when the drawing ends.
struct OpenFiles {
    std::vector<std::pair<std::string, HANDLE>> files;  // INVALID_HANDLE_VALUE: none
};

bool fully_qualified(const std::string& path) {
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || path.starts_with("\\\\");
}

// The file is found as the shell finds it: a bare or relative name along
// the search path.
HANDLE open_icon_file(OpenFiles& open, const std::string& name) {
    for (const auto& [opened, handle] : open.files)
        if (opened == name) return handle;
    HANDLE file = INVALID_HANDLE_VALUE;
    char found[MAX_PATH];
    const char* path = name.c_str();
    if (!fully_qualified(name)) {
        const DWORD n = SearchPathA(nullptr, name.c_str(), nullptr, MAX_PATH, found, nullptr);
        path = n > 0 && n < MAX_PATH ? found : nullptr;
    }
    if (path)
        file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A device or a pipe named in the settings would make the paint wait
    // for its input: only files on a disk are read.
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }
    open.files.emplace_back(name, file);
    return file;
}

void close_icon_files(OpenFiles& open) {
    for (const auto& [name, handle] : open.files)
        if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    open.files.clear();
}

// Reads at a file position. Not through OVERLAPPED offsets: under Wine
// such a read costs ten times as much as a seek and a read (measured).
ReadIconFile file_reader(HANDLE file) {
    return [file](std::uint64_t offset, std::size_t size, std::uint8_t* out) -> std::size_t {
        LARGE_INTEGER at;
        at.QuadPart = static_cast<LONGLONG>(offset);
        if (offset > static_cast<std::uint64_t>(LLONG_MAX) ||
            !SetFilePointerEx(file, at, nullptr, FILE_BEGIN))
            return 0;
        std::size_t done = 0;
        while (done < size) {
            const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 30));
            DWORD got = 0;
            if (!ReadFile(file, out + done, ask, &got, nullptr) || got == 0) break;
            done += got;
        }
        return done;
    };
}

// Icon `index` of a file, read from the file's bytes for this drawing only.
IconStatus draw_file_icon(Canvas& c, OpenFiles& open, const IconSource& source, IconWant want,
                          Point at) {
    HANDLE file = open_icon_file(open, source.file);
    if (file == INVALID_HANDLE_VALUE) return IconStatus::None;
    const IconPick pick = find_file_icon(file_reader(file), source.index, want);
    if (pick.status != IconStatus::Found) return pick.status;
    return draw_image(c, pick.image, want, at);
}

// Draws the image of a source with its top-left corner at `at` (picture
// coordinates). What the reader leaves to the platform is drawn through an
// icon object, as before.
void draw_source_image(Canvas& c, OpenFiles& open, const IconSource& source, const Want& want,
                       Point at) {
    IconStatus status = IconStatus::Unknown;
    if (want.readable) {
        switch (source.kind) {
        case IconSource::Kind::Config: status = draw_config_icon(c, want.want, at); break;
        case IconSource::Kind::File: status = draw_file_icon(c, open, source, want.want, at); break;
        case IconSource::Kind::None: status = IconStatus::None; break;
        }
    }
    if (status != IconStatus::Unknown) return;
    HICON icon = load_icon_image(source);
    if (!icon) return;
    DrawIcon(c.dc, at.x, at.y, icon);
    DestroyIcon(icon);
}

// What a drawing holds until it is put away, once its pixels are on the
// screen: the picture and the icon files.
struct Drawing {
    Canvas canvas;
    OpenFiles files;
};

void put_away(Drawing& d) {
    close_icon_files(d.files);
    if (d.canvas.dc) close_canvas(d.canvas);
}

// Draws cells high down to low into the device context: each cell's
// background (the look's bitmap, or without icon borders what lay below
// the window), then its image.
void draw_cells(MenuWindow& w, HDC dc, const CellSpan& span, HBITMAP background, Drawing& d) {
    if (span.empty) return;
    const int n = w.input.count, direction = w.input.direction;
    const Point a = cell_position(span.low, n, direction), b = cell_position(span.high, n, direction);
    const Rect area{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + cell_size,
                    std::abs(a.y - b.y) + cell_size};
    Canvas& c = d.canvas;
    if (!open_canvas(c, dc, area)) return;
    // One device context holds the background for every cell. Cells
    // without a background of their own (no bitmap, or no copy of what
    // lies below) show what the window shows now.
    HBITMAP below = g_app.icon_borders ? background : w.backdrop;
    HDC below_dc = below ? CreateCompatibleDC(dc) : nullptr;
    HGDIOBJ below_old = below_dc ? SelectObject(below_dc, below) : nullptr;
    if (!below_dc)
        BitBlt(c.dc, 0, 0, area.width, area.height, dc, area.left, area.top, SRCCOPY);
    else if (!g_app.icon_borders)
        // The copy has the window's own coordinates.
        BitBlt(c.dc, 0, 0, area.width, area.height, below_dc, area.left, area.top, SRCCOPY);

    // One read of the menu's section serves every cell of this drawing.
    SectionEntries entries;
    if (span.high >= 1) entries = Win32Profile(vimbrel_ini).read_section(w.menu_name);
    const SectionView menu(entries);
    const Want want = icon_want(dc);
    for (int k = span.high; k >= span.low; --k) {
        const Point cell = cell_position(k, n, direction);
        const Point at{cell.x - area.left, cell.y - area.top};
        if (below_dc && g_app.icon_borders)
            BitBlt(c.dc, at.x, at.y, cell_size, cell_size, below_dc, 0, 0, SRCCOPY);
        draw_source_image(c, d.files, icon_source(menu, k), want,
                          {at.x + icon_inset, at.y + icon_inset});
    }
    if (below_dc) {
        SelectObject(below_dc, below_old);
        DeleteDC(below_dc);
    }
    GdiFlush();
    BitBlt(dc, area.left, area.top, area.width, area.height, c.dc, 0, 0, SRCCOPY);
}

}  // namespace

HICON load_icon_image(const IconSource& source) {
    switch (source.kind) {
    case IconSource::Kind::Config:
        // Not LoadIcon: the caller destroys the image, so it must be its own.
        return static_cast<HICON>(LoadImageA(g_app.instance, MAKEINTRESOURCEA(IDI_CONFIG),
                                             IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    case IconSource::Kind::File: {
        HICON icon = extract_icon(g_app.instance, source.file.c_str(),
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
    Drawing d;
    draw_cells(w, dc, {k, k, false}, background, d);
    ReleaseDC(w.hwnd, dc);
    put_away(d);
}

void paint_menu_window(MenuWindow& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.hwnd, &ps);
    const Rect update{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                      ps.rcPaint.bottom - ps.rcPaint.top};
    Drawing d;
    draw_cells(w, dc, cells_in_rect(update, w.input.count, w.input.direction), w.normal_bitmap, d);
    EndPaint(w.hwnd, &ps);
    put_away(d);
}

}  // namespace vimbrel
