#include "menu/paint_win32.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/handles_win32.h"
#include "common/icon_file.h"
#include "common/icon_file_win32.h"
#include "common/picture_win32.h"
#include "common/profile_scan_win32.h"
#include "menu/geometry.h"
#include "menu/menu_record_win32.h"
#include "resources/vimbrel/resource.h"

namespace vimbrel {

namespace {

// One cell of a drawing at a time, composed in a 32-bit picture of the
// cell's size and put on the window in one blit. Creating an icon object
// costs the platform about a millisecond (measured under Wine): images are
// drawn from the icon files' bytes straight into this picture instead. (A
// picture of the whole menu, one blit in all, takes no measurable time less
// under Wine, 4.1 ms a 26-icon paint both ways, and its 172 KB count in the
// working set.)
class Canvas {
public:
    Canvas() = default;
    ~Canvas() { close(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool open(HDC target, const Rect& picture) {
        close();
        dc = CreateCompatibleDC(target);
        void* bits = nullptr;
        if (dc) bitmap = make_top_down_picture(dc, picture.width, picture.height, &bits);
        if (!bitmap || !bits) {
            close();
            return false;
        }
        old = SelectObject(dc, bitmap);
        pixels = static_cast<std::uint32_t*>(bits);
        area = picture;
        return true;
    }

    void close() {
        if (dc && old) SelectObject(dc, old);
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        dc = nullptr;
        bitmap = nullptr;
        old = nullptr;
        pixels = nullptr;
        area = {};
    }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    std::uint32_t* pixels = nullptr;  // rows top-down, 0x00RRGGBB
    Rect area;                        // window coordinates of the picture
};

void blit(HDC dc, Point at, HBITMAP source, Point from, int width, int height) {
    MemoryDc source_dc(dc, source);
    if (source_dc.get())
        BitBlt(dc, at.x, at.y, width, height, source_dc.get(), from.x, from.y, SRCCOPY);
}

// The system icon size and the screen's colour depth, which pick the image
// of an icon. Images are drawn from their bytes only where the picture
// shows them unchanged: on a screen of fewer colours, or at an icon size
// that is not square, the platform makes and draws them.
struct Want {
    IconWant icon;          // the size and depth that pick the image
    bool readable = false;  // images are drawn from their bytes
};

// `dc` draws on the screen, so it has the screen's depth.
Want icon_want(HDC dc) {
    const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
    const int size = GetSystemMetrics(SM_CXICON);
    return {{size, depth}, depth >= 24 && size == GetSystemMetrics(SM_CYICON)};
}

Want screen_icon_want() {
    HDC screen = GetDC(nullptr);
    const Want want = icon_want(screen);
    ReleaseDC(nullptr, screen);
    return want;
}

IconStatus draw_image(Canvas& c, IconBytes image, IconWant want, Point at) {
    GdiFlush();  // the background blits reach the pixels first
    return draw_icon_image(image, want, c.pixels, c.area.width, c.area.height, at.x, at.y);
}

// Version 3 of the icon resource format, the one of 32-bit programs.
constexpr DWORD icon_format_version = 0x00030000;

// The platform's icon object for one image's bytes, at the system icon
// size. Only bytes that hold every part their header declares are handed
// over: the platform's icon readers are not to be trusted with bounds
// (Wine's ExtractIcon crashes on damaged files).
OwnedIcon icon_from_image(IconBytes image) {
    if (!platform_may_read_image(image)) return {};
    // The platform only reads the bytes.
    return OwnedIcon(CreateIconFromResourceEx(
        const_cast<BYTE*>(image.data()), static_cast<DWORD>(image.size()), TRUE,
        icon_format_version, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
}

void draw_icon_object(Canvas& c, const OwnedIcon& icon, Point at) {
    if (icon) DrawIconEx(c.dc, at.x, at.y, icon.get(), 0, 0, 0, nullptr, DI_NORMAL);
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
    const int id =
        pick_group_icon_id(resource_bytes(MAKEINTRESOURCEA(IDI_CONFIG), RT_GROUP_ICON), want);
    if (id < 0) return IconStatus::Unknown;
    const IconBytes image = resource_bytes(MAKEINTRESOURCEA(id), RT_ICON);
    if (image.empty()) return IconStatus::Unknown;
    return draw_image(c, image, want, at);
}

// Not LoadIcon: the caller destroys the image, so it must be its own.
HICON load_config_icon() {
    return static_cast<HICON>(
        LoadImageA(g_app.instance, MAKEINTRESOURCEA(IDI_CONFIG), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

// The icon files one drawing reads, each opened once: a library often gives
// several icons of one menu, and every open costs the platform a round trip
// to its server. All are closed when the drawing goes, or handed over.
class OpenFiles {
public:
    void hand_over(std::vector<OwnedHandle>& to) {
        for (auto& [name, handle] : files_)
            if (handle) to.push_back(std::move(handle));
        files_.clear();
    }

    // Null when the file cannot be read.
    HANDLE open(const std::string& name) {
        for (const auto& [opened, handle] : files_)
            if (opened == name) return handle.get();
        files_.emplace_back(name, open_icon_file(name));
        return files_.back().second.get();
    }

private:
    std::vector<std::pair<std::string, OwnedHandle>> files_;
};

// The image of icon `index` of a file, read from the file's bytes.
IconPick read_file_icon(OpenFiles& open, const IconSource& source, IconWant want) {
    HANDLE file = open.open(source.file);
    if (!file) return {};
    return find_file_icon(icon_file_reader(file), source.index, want);
}

// Draws the image of a source with its top-left corner at `at` (picture
// coordinates): from its bytes where the picture shows it as the platform
// would, else through the platform's icon object made from the same bytes.
// A file whose image cannot be read whole leaves the cell bare.
void draw_source_image(Canvas& c, OpenFiles& open, const IconSource& source, const Want& want,
                       Point at) {
    switch (source.kind) {
    case IconSource::Kind::Config:
        if (want.readable && draw_config_icon(c, want.icon, at) == IconStatus::Found) return;
        draw_icon_object(c, OwnedIcon(load_config_icon()), at);
        return;
    case IconSource::Kind::File: {
        const IconPick pick = read_file_icon(open, source, want.icon);
        if (pick.status != IconStatus::Found) return;
        if (want.readable && draw_image(c, pick.image, want.icon, at) == IconStatus::Found) return;
        draw_icon_object(c, icon_from_image(pick.image), at);
        return;
    }
    case IconSource::Kind::None:
        return;
    }
}

// What a drawing holds until it goes, once its pixels are on the screen:
// the picture and the icon files.
struct Drawing {
    Canvas canvas;
    OpenFiles files;
};

// Draws cells high down to low into the device context: each cell's
// background (the look's bitmap, or without icon borders what lay below
// the window), then its image.
// `want` is read from a device context of the window: a picture's own
// context has the picture's depth, not the screen's.
void draw_cells(MenuWindow& w, HDC dc, const CellSpan& span, HBITMAP background, const Want& want,
                Drawing& d) {
    // One read of the menu's section serves every cell of this drawing; the
    // first drawing has the open's read, every later one reads the file again.
    std::optional<SectionView> opening = std::exchange(w.opening_section, std::nullopt);
    if (span.empty) return;
    const int n = w.input.count, direction = w.input.direction;
    Canvas& c = d.canvas;
    if (!c.open(dc, {0, 0, cell_size, cell_size})) return;
    // One device context holds the background for every cell. Cells
    // without a background of their own (no bitmap, or no copy of what
    // lies below) show what the window shows now.
    HBITMAP below = w.icon_borders ? background : w.backdrop.get();
    std::optional<MemoryDc> below_dc;
    if (below) below_dc.emplace(dc, below);
    const HDC below_src = below_dc ? below_dc->get() : nullptr;

    const SectionView menu =
        opening ? std::move(*opening)
                : SectionView(span.high >= 1 ? read_profile_section(vimbrel_ini, w.menu_name)
                                             : SectionEntries{});
    for (int k = span.high; k >= span.low; --k) {
        const Point cell = cell_position(k, n, direction);
        if (!below_src)
            BitBlt(c.dc, 0, 0, cell_size, cell_size, dc, cell.x, cell.y, SRCCOPY);
        else if (w.icon_borders)
            BitBlt(c.dc, 0, 0, cell_size, cell_size, below_src, 0, 0, SRCCOPY);
        else  // the copy has the window's own coordinates
            BitBlt(c.dc, 0, 0, cell_size, cell_size, below_src, cell.x, cell.y, SRCCOPY);
        draw_source_image(c, d.files, icon_source(menu, k), want, {icon_inset, icon_inset});
        GdiFlush();
        BitBlt(dc, cell.x, cell.y, cell_size, cell_size, c.dc, 0, 0, SRCCOPY);
    }
}

}  // namespace

HICON load_icon_image(const IconSource& source) {
    switch (source.kind) {
    case IconSource::Kind::Config:
        return load_config_icon();
    case IconSource::Kind::File: {
        OpenFiles open;
        const IconPick pick = read_file_icon(open, source, screen_icon_want().icon);
        if (pick.status != IconStatus::Found) return nullptr;
        return icon_from_image(pick.image).release();
    }
    case IconSource::Kind::None:
        break;
    }
    return nullptr;
}

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

}  // namespace

void take_backdrop(MenuWindow& w, const Rect& r) {
    HDC screen = GetDC(nullptr);
    HBITMAP copy = CreateCompatibleBitmap(screen, std::max(r.width, 1), std::max(r.height, 1));
    if (copy) {
        MemoryDc copy_dc(screen, copy);
        if (copy_dc.get()) {
            BitBlt(copy_dc.get(), 0, 0, r.width, r.height, screen, r.left, r.top, SRCCOPY);
            // Where the window stands now, the screen shows the window
            // itself: what lies below it there is in the old copy. Older
            // copies first, so that the newer ones win where they overlap.
            if (w.config)
                for (const ConfigModeRecord::Backdrop& b : w.config->earlier_backdrops)
                    if (overlap(b.rect, r))
                        blit(copy_dc.get(), {b.rect.left - r.left, b.rect.top - r.top},
                             b.picture.get(), {0, 0}, b.rect.width, b.rect.height);
            if (w.backdrop)
                blit(copy_dc.get(), {w.backdrop_rect.left - r.left, w.backdrop_rect.top - r.top},
                     w.backdrop.get(), {0, 0}, w.backdrop_rect.width, w.backdrop_rect.height);
        }
    }
    ReleaseDC(nullptr, screen);
    if (w.config && w.config->borders_off_outside && w.backdrop)
        w.config->earlier_backdrops.push_back({std::move(w.backdrop), w.backdrop_rect});
    w.backdrop.reset(copy);
    w.backdrop_rect = r;
}

void redraw_cell(MenuWindow& w, int k, HBITMAP background) {
    if (k < 0 || k > w.input.count) return;
    Drawing d;
    HDC dc = GetDC(w.hwnd);
    draw_cells(w, dc, {k, k, false}, background, icon_want(dc), d);
    ReleaseDC(w.hwnd, dc);
}

HBITMAP draw_cells_picture(MenuWindow& w, HBITMAP background) {
    RECT c;
    GetClientRect(w.hwnd, &c);
    HDC dc = GetDC(w.hwnd);
    void* bits = nullptr;
    // A 32-bit top-down picture, as the canvas is: selecting a bitmap made
    // by CreateCompatibleBitmap into a memory DC costs Wine about 0.15 ms,
    // this kind about a quarter of that (measured), and a cell is shown
    // from its bits with no memory DC at all.
    HBITMAP picture =
        make_top_down_picture(dc, std::max<int>(c.right, 1), std::max<int>(c.bottom, 1), &bits);
    if (picture) {
        MemoryDc picture_dc(dc, picture);
        Drawing d;
        if (picture_dc.get())
            draw_cells(w, picture_dc.get(), {w.input.count, 0, false}, background, icon_want(dc),
                       d);
    }
    ReleaseDC(w.hwnd, dc);
    return picture;
}

void show_picture_cell(MenuWindow& w, int k, HBITMAP picture) {
    if (k < 0 || k > w.input.count || !picture) return;
    const Point at = cell_position(k, w.input.count, w.input.direction);
    // Straight from the picture's bits, the cell's rows handed over as a
    // picture of their own (so that no row order is in doubt): no memory DC
    // to make at every move.
    DIBSECTION ds{};
    if (GetObjectA(picture, sizeof ds, &ds) != sizeof ds || !ds.dsBm.bmBits ||
        ds.dsBm.bmBitsPixel != 32 || at.x < 0 || at.y < 0 || at.x + cell_size > ds.dsBm.bmWidth ||
        at.y + cell_size > ds.dsBm.bmHeight)
        return;
    BITMAPINFO rows{};
    rows.bmiHeader = top_down_header(ds.dsBm.bmWidth, cell_size);
    const auto* first_row =
        static_cast<const std::uint8_t*>(ds.dsBm.bmBits) + std::size_t(at.y) * ds.dsBm.bmWidthBytes;
    HDC dc = GetDC(w.hwnd);
    GdiFlush();  // the picture's drawing has reached its bits
    SetDIBitsToDevice(dc, at.x, at.y, cell_size, cell_size, at.x, 0, 0, cell_size, first_row, &rows,
                      DIB_RGB_COLORS);
    ReleaseDC(w.hwnd, dc);
}

void paint_menu_window(MenuWindow& w) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w.hwnd, &ps);
    const Rect update{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
                      ps.rcPaint.bottom - ps.rcPaint.top};
    // Put away after EndPaint, once the pixels are on the screen.
    Drawing d;
    draw_cells(w, dc, cells_in_rect(update, w.input.count, w.input.direction),
               w.normal_bitmap.get(), icon_want(dc), d);
    EndPaint(w.hwnd, &ps);
    if (!w.painted) d.files.hand_over(w.first_paint_files);
}

}  // namespace vimbrel
