// Draws the two programs' bitmaps, icons and cursors and writes them as
// .bmp, .ico and .cur files, so that every picture can be made again from
// this one file. Usage: make_resources OUTPUT_DIRECTORY [vlmigrat]
//
// The output is committed; the build compiles it with the .rc file and does
// not run this program. The output depends on nothing but this source: same
// source, same bytes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Little-endian file building

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// BITMAPINFOHEADER without compression.
void put_info_header(Bytes& b, int width, int height, int bits, std::uint32_t image_size) {
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);  // planes
    put16(b, static_cast<unsigned>(bits));
    put32(b, 0);  // BI_RGB
    put32(b, image_size);
    put32(b, 0);  // pixels per metre: unused
    put32(b, 0);
    put32(b, 0);  // all palette entries used
    put32(b, 0);
}

bool write_file(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_resources: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Colours: the 16 colours of the VGA palette, in its usual order, which is
// also the palette of the 4-bit icons.

struct Rgb {
    std::uint8_t r, g, b;
};

enum Colour : int {
    Black,
    Maroon,
    DarkGreen,
    Olive,
    Navy,
    Purple,
    Teal,
    LightGrey,
    DarkGrey,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
    Clear = -1,  // icon pixel that lets the background show through
};

constexpr Rgb kPalette[16] = {
    {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
    {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

// ---------------------------------------------------------------------------
// Cell backgrounds, 40 by 40: a raised frame, a two-pixel strip and a
// recessed one-pixel well outline from (3,3) to (36,36) around the 32 by 32
// icon. On both frames the bottom and right sides run the full length, so
// the two corners where a light side meets a dark one are dark on the outer
// frame (top-right, bottom-left) and light on the well outline.

constexpr int kCell = 40;

struct CellLook {
    const char* file;
    Colour light;        // top/left of the outer frame, bottom/right of the well
    Colour light_other;  // alternates with `light` pixel by pixel when not Clear
    Colour dark;         // bottom/right of the outer frame, top/left of the well
    Colour strip;        // between the outer frame and the well
    Colour face;         // inside the well, under the icon
};

constexpr CellLook kCellLooks[] = {
    {"cell_normal.bmp", White, Clear, DarkGrey, LightGrey, LightGrey},
    {"cell_selection.bmp", Yellow, Clear, Olive, LightGrey, LightGrey},
    {"cell_drag_source.bmp", Cyan, Clear, DarkGreen, Green, LightGrey},
    {"cell_drop_target.bmp", White, Yellow, Olive, Yellow, LightGrey},
};

Colour cell_pixel(const CellLook& look, int x, int y) {
    const int last = kCell - 1;
    const int ring = std::min(std::min(x, y), std::min(last - x, last - y));
    bool light;
    if (ring == 0) {
        light = (y == 0 && x < last) || (x == 0 && y < last);
    } else if (ring == 3) {
        const int u = x - 3, v = y - 3, end = last - 6;  // 0..33 along the outline
        light = !((v == 0 && u < end) || (u == 0 && v < end));
    } else {
        return ring < 3 ? look.strip : look.face;
    }
    if (!light) return look.dark;
    if (look.light_other != Clear && (x + y) % 2 == 1) return look.light_other;
    return look.light;
}

Bytes cell_bitmap(const CellLook& look) {
    constexpr std::uint32_t row = kCell * 3;  // 120 bytes: already a multiple of 4
    constexpr std::uint32_t image = row * kCell;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    put32(b, 14 + 40 + image);
    put32(b, 0);
    put32(b, 14 + 40);
    put_info_header(b, kCell, kCell, 24, image);
    for (int y = kCell - 1; y >= 0; --y) {  // bottom-up
        for (int x = 0; x < kCell; ++x) {
            const Rgb c = kPalette[cell_pixel(look, x, y)];
            b.push_back(c.b);
            b.push_back(c.g);
            b.push_back(c.r);
        }
    }
    return b;
}

// ---------------------------------------------------------------------------
// A 32 by 32 drawing surface with the few primitives the pictures need.

constexpr int kSize = 32;

struct Canvas {
    int px[kSize][kSize];  // [y][x], a Colour

    Canvas() {
        for (auto& row : px)
            for (int& p : row) p = Clear;
    }
    void set(int x, int y, int c) {
        if (x >= 0 && x < kSize && y >= 0 && y < kSize) px[y][x] = c;
    }
    int get(int x, int y) const {
        return (x >= 0 && x < kSize && y >= 0 && y < kSize) ? px[y][x] : Clear;
    }
    void fill(int x0, int y0, int x1, int y1, int c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
    void frame(int x0, int y0, int x1, int y1, int c) {
        line(x0, y0, x1, y0, c);
        line(x0, y1, x1, y1, c);
        line(x0, y0, x0, y1, c);
        line(x1, y0, x1, y1, c);
    }
    void line(int x0, int y0, int x1, int y1, int c) {
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            set(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += sy;
            }
        }
    }
    // A raised box: light top/left, dark bottom/right, face inside.
    void raised(int x0, int y0, int x1, int y1, int light, int dark, int face) {
        fill(x0, y0, x1, y1, face);
        line(x0, y0, x1 - 1, y0, light);
        line(x0, y0, x0, y1 - 1, light);
        line(x0, y1, x1, y1, dark);
        line(x1, y0, x1, y1, dark);
    }
    // Every clear pixel that touches (8 neighbours) a pixel of colour `of`
    // takes colour c: an outline around a shape.
    void outline(int of, int c) {
        Canvas before = *this;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (before.get(x, y) != Clear) continue;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (before.get(x + dx, y + dy) == of) set(x, y, c);
            }
    }
};

// ---------------------------------------------------------------------------
// A tiny pixel font, 7 rows high and at most 5 columns wide (most letters 4,
// so that CONFIG fits into 32 pixels), just the characters the pictures use.

struct Glyph {
    char ch;
    const char* rows[7];
};

constexpr Glyph kFont[] = {
    {'C', {".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."}},
    {'O', {".##.", "#..#", "#..#", "#..#", "#..#", "#..#", ".##."}},
    {'N', {"#..#", "##.#", "##.#", "#.##", "#.##", "#..#", "#..#"}},
    {'F', {"####", "#...", "#...", "###.", "#...", "#...", "#..."}},
    {'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'G', {".##.", "#..#", "#...", "#.##", "#..#", "#..#", ".###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'E', {"####", "#...", "#...", "###.", "#...", "#...", "####"}},
    {'D', {"###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."}},
    {'L', {"#...", "#...", "#...", "#...", "#...", "#...", "####"}},
    {':', {".", ".", "#", ".", ".", "#", "."}},
    {'\\', {"#..", "#..", ".#.", ".#.", ".#.", "..#", "..#"}},
    {'>', {"#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."}},
    {'_', {"....", "....", "....", "....", "....", "....", "####"}},
    {'R', {"###.", "#..#", "#..#", "###.", "#.#.", "#..#", "#..#"}},
    {'A', {".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."}},
    // A narrow I, so that MIGRATE fits into 32 pixels.
    {'i', {"#", "#", "#", "#", "#", "#", "#"}},
};

const Glyph* glyph(char ch) {
    for (const Glyph& g : kFont)
        if (g.ch == ch) return &g;
    return nullptr;
}

// Draws text with one blank column between letters; returns its width.
int text(Canvas& cv, int x, int y, std::string_view s, int c) {
    int start = x;
    for (char ch : s) {
        const Glyph* g = glyph(ch);
        if (!g) continue;
        const int w = static_cast<int>(std::string_view(g->rows[0]).size());
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < w; ++k)
                if (g->rows[r][k] == '#') cv.set(x + k, y + r, c);
        x += w + 1;
    }
    return x - start - 1;
}

int text_width(std::string_view s) {
    Canvas scratch;
    return text(scratch, 0, 0, s, Black);
}

// The usual pointer arrow, white with a black edge, its tip at (x, y).
void draw_pointer(Canvas& cv, int x, int y) {
    const char* rows[] = {
        "#.........", "##........", "#w#.......", "#ww#......", "#www#.....", "#wwww#....",
        "#wwwww#...", "#wwwwww#..", "#wwwwwww#.", "#wwww#####", "#ww#w#....", "#w#.#w#...",
        "##..#w#...", "#....#w#..", ".....#w#..", "......##..",
    };
    for (int r = 0; r < 16; ++r)
        for (int k = 0; k < 10; ++k) {
            if (rows[r][k] == '#') cv.set(x + k, y + r, Black);
            if (rows[r][k] == 'w') cv.set(x + k, y + r, White);
        }
}

// ---------------------------------------------------------------------------
// Icons: 32 by 32, 16 colours (4 bits per pixel) with an AND mask.

Bytes icon_file(const Canvas& cv) {
    constexpr std::uint32_t xor_size = kSize * kSize / 2;  // rows of 16 bytes
    constexpr std::uint32_t and_size = kSize * kSize / 8;  // rows of 4 bytes
    constexpr std::uint32_t image = 40 + 16 * 4 + xor_size + and_size;
    Bytes b;
    put16(b, 0);
    put16(b, 1);  // icon
    put16(b, 1);  // one image
    b.push_back(kSize);
    b.push_back(kSize);
    b.push_back(16);  // colours
    b.push_back(0);
    put16(b, 1);  // planes
    put16(b, 4);  // bits per pixel
    put32(b, image);
    put32(b, 6 + 16);
    put_info_header(b, kSize, 2 * kSize, 4, xor_size + and_size);
    for (const Rgb& c : kPalette) {
        b.push_back(c.b);
        b.push_back(c.g);
        b.push_back(c.r);
        b.push_back(0);
    }
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 2) {
            const int hi = cv.get(x, y) == Clear ? 0 : cv.get(x, y);
            const int lo = cv.get(x + 1, y) == Clear ? 0 : cv.get(x + 1, y);
            b.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
        }
    for (int y = kSize - 1; y >= 0; --y)
        for (int x = 0; x < kSize; x += 8) {
            std::uint8_t m = 0;
            for (int k = 0; k < 8; ++k)
                if (cv.get(x + k, y) == Clear) m |= static_cast<std::uint8_t>(0x80 >> k);
            b.push_back(m);
        }
    return b;
}

// A small menu cell: raised grey square with a coloured picture in it.
void mini_cell(Canvas& cv, int x, int y, int size, int picture) {
    cv.raised(x, y, x + size - 1, y + size - 1, White, DarkGrey, LightGrey);
    cv.fill(x + 3, y + 3, x + size - 4, y + size - 4, picture);
}

// 103, the About box (and the program file's first icon): a menu column
// popping up from its desktop icon, the pointer choosing an icon.
Canvas about_icon() {
    Canvas cv;
    cv.frame(5, 0, 15, 19, Black);
    mini_cell(cv, 6, 1, 9, Red);
    mini_cell(cv, 6, 10, 9, Green);
    cv.fill(9, 20, 11, 20, Black);
    cv.fill(5, 21, 15, 31, Black);
    cv.fill(6, 22, 14, 30, Teal);
    cv.fill(8, 24, 12, 28, White);
    cv.line(9, 26, 11, 26, Teal);
    draw_pointer(cv, 12, 5);
    return cv;
}

// 104, the program's icon: a desktop icon with its popup row of cells above.
Canvas main_icon() {
    Canvas cv;
    cv.frame(0, 3, 31, 14, Black);
    mini_cell(cv, 1, 4, 10, Red);
    mini_cell(cv, 11, 4, 10, Green);
    mini_cell(cv, 21, 4, 10, Blue);
    // Below, the desktop icon the row pops out of.
    cv.fill(11, 18, 20, 19, Black);
    cv.fill(13, 20, 18, 20, Black);
    cv.fill(10, 21, 21, 31, Black);
    cv.fill(11, 22, 20, 30, Teal);
    cv.fill(13, 24, 18, 28, White);
    cv.line(14, 26, 17, 26, Teal);
    // A notch joining the desktop icon to the row.
    cv.fill(15, 15, 16, 17, Black);
    return cv;
}

// 106, the Config icon: a screwdriver crossed with a wrench above CONFIG.
Canvas config_icon() {
    Canvas cv;
    // Wrench: from the bottom left up to an open jaw at the top right.
    for (int i = 0; i <= 13; ++i) {
        cv.set(5 + i, 19 - i, DarkGrey);
        cv.set(6 + i, 19 - i, LightGrey);
        cv.set(5 + i, 18 - i, LightGrey);
    }
    cv.fill(19, 2, 23, 6, LightGrey);
    cv.fill(21, 0, 22, 3, Clear);
    cv.set(23, 3, Clear);
    cv.fill(3, 18, 6, 21, LightGrey);
    cv.outline(LightGrey, Black);
    // Screwdriver: red handle at the top left, steel shaft to the lower right.
    Canvas sd;
    for (int i = 0; i <= 6; ++i) {
        sd.set(3 + i, 2 + i, Red);
        sd.set(4 + i, 2 + i, Red);
        sd.set(3 + i, 3 + i, Red);
        sd.set(5 + i, 2 + i, Red);
        sd.set(3 + i, 4 + i, Red);
    }
    for (int i = 0; i <= 9; ++i) sd.set(11 + i, 10 + i, White);
    sd.set(21, 20, White);
    sd.outline(Red, Black);
    sd.outline(White, Black);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (sd.get(x, y) != Clear) cv.set(x, y, sd.get(x, y));
    cv.line(4, 5, 6, 3, Maroon);  // shine on the handle
    const int w = text_width("CONFIG");
    text(cv, (kSize - w) / 2, 24, "CONFIG", Navy);
    return cv;
}

// 107, a document: two sheets of paper with a folded corner and text lines.
Canvas document_icon() {
    Canvas cv;
    // `behind` is what shows where the corner is folded away.
    auto sheet = [&cv](int x0, int y0, int x1, int y1, int behind) {
        cv.fill(x0, y0, x1, y1, White);
        cv.frame(x0, y0, x1, y1, Black);
        // Folded top-right corner.
        for (int i = 0; i < 5; ++i) cv.line(x1 - 4 + i, y0, x1, y0 + 4 - i, behind);
        cv.line(x1 - 5, y0, x1, y0 + 5, Black);
        cv.line(x1 - 5, y0, x1 - 5, y0 + 5, Black);
        cv.line(x1 - 5, y0 + 5, x1, y0 + 5, Black);
        cv.fill(x1 - 4, y0 + 2, x1 - 4, y0 + 4, LightGrey);
        cv.fill(x1 - 3, y0 + 3, x1 - 3, y0 + 4, LightGrey);
        cv.set(x1 - 2, y0 + 4, LightGrey);
    };
    sheet(10, 1, 28, 24, Clear);
    sheet(3, 7, 21, 30, White);
    for (int y = 14; y <= 27; y += 3) cv.line(6, y, y == 26 ? 12 : 18, y, Navy);
    cv.line(6, 11, 14, 11, Navy);
    return cv;
}

// 108, a program without icons of its own: a window of four coloured panes.
Canvas program_icon() {
    Canvas cv;
    cv.frame(1, 3, 30, 28, Black);
    cv.fill(2, 4, 29, 8, Navy);
    cv.raised(3, 5, 6, 7, White, DarkGrey, LightGrey);
    cv.raised(27, 5, 28, 7, White, DarkGrey, LightGrey);
    cv.line(2, 9, 29, 9, Black);
    cv.fill(2, 10, 15, 18, Red);
    cv.fill(16, 10, 29, 18, Green);
    cv.fill(2, 19, 15, 27, Blue);
    cv.fill(16, 19, 29, 27, Yellow);
    cv.line(2, 18, 29, 18, Black);
    cv.line(15, 10, 15, 27, Black);
    return cv;
}

// 109, a DOS program: a monitor with a DOS prompt.
Canvas dos_icon() {
    Canvas cv;
    cv.raised(1, 1, 30, 24, White, DarkGrey, LightGrey);
    cv.frame(0, 0, 31, 25, Black);
    cv.fill(4, 4, 27, 20, Black);
    cv.line(3, 3, 28, 3, DarkGrey);
    cv.line(3, 3, 3, 21, DarkGrey);
    cv.line(4, 21, 28, 21, White);
    cv.line(28, 4, 28, 21, White);
    const int w = text(cv, 6, 7, "C:\\>", LightGrey);
    text(cv, 6 + w + 2, 7, "_", White);
    cv.set(27, 22, Green);  // power light
    cv.fill(12, 26, 19, 27, DarkGrey);
    cv.fill(6, 28, 25, 30, LightGrey);
    cv.frame(6, 28, 25, 31, Black);
    cv.line(7, 30, 24, 30, DarkGrey);
    return cv;
}

// ---------------------------------------------------------------------------
// Cursors: 32 by 32 monochrome. Each shape is drawn in black and then edged
// in white, so that it shows on light and dark ground alike.

struct HotSpot {
    int x, y;
};

Bytes cursor_file(const Canvas& cv, HotSpot hot) {
    constexpr std::uint32_t plane = kSize * kSize / 8;
    constexpr std::uint32_t image = 40 + 2 * 4 + 2 * plane;
    Bytes b;
    put16(b, 0);
    put16(b, 2);  // cursor
    put16(b, 1);
    b.push_back(kSize);
    b.push_back(kSize);
    b.push_back(2);  // colours
    b.push_back(0);
    put16(b, static_cast<unsigned>(hot.x));
    put16(b, static_cast<unsigned>(hot.y));
    put32(b, image);
    put32(b, 6 + 16);
    put_info_header(b, kSize, 2 * kSize, 1, 2 * plane);
    put32(b, 0x00000000);  // black
    put32(b, 0x00FFFFFF);  // white
    // XOR plane: 1 = white; AND plane: 1 = transparent.
    for (int pass = 0; pass < 2; ++pass)
        for (int y = kSize - 1; y >= 0; --y)
            for (int x = 0; x < kSize; x += 8) {
                std::uint8_t m = 0;
                for (int k = 0; k < 8; ++k) {
                    const int c = cv.get(x + k, y);
                    const bool bit = pass == 0 ? c == White : c == Clear;
                    if (bit) m |= static_cast<std::uint8_t>(0x80 >> k);
                }
                b.push_back(m);
            }
    return b;
}

// 120, dragging an icon inside the menu: a curved arrow over the word MOVE.
// The hot spot is the arrow's tip.
constexpr HotSpot kMoveHotSpot = {25, 16};

Canvas move_cursor() {
    Canvas cv;
    // The arc: the upper half of a ring of radius 8 to 9.5 around (16, 12).
    for (int y = 0; y <= 12; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int d2 = (2 * x - 32) * (2 * x - 32) + (2 * y - 24) * (2 * y - 24);
            if (d2 >= 4 * 64 && d2 <= 4 * 90) cv.set(x, y, Black);
        }
    // Arrowhead at the right end, pointing down to the hot spot.
    for (int r = 0; r <= 4; ++r)
        cv.line(kMoveHotSpot.x - r, 16 - r, kMoveHotSpot.x + r, 16 - r, Black);
    cv.fill(5, 12, 8, 12, Clear);  // a clean end on the left
    text(cv, (kSize - text_width("MOVE")) / 2, 21, "MOVE", Black);
    cv.outline(Black, White);
    return cv;
}

// 119, dragging an icon off the menu: the pointer arrow, a crossed-out box
// and DEL. The hot spot is the arrow's tip.
constexpr HotSpot kDeleteHotSpot = {0, 0};

Canvas delete_cursor() {
    Canvas cv;
    draw_pointer(cv, 0, 0);
    // The box: white inside, a heavy frame, crossed out.
    cv.fill(14, 3, 29, 18, White);
    cv.frame(14, 3, 29, 18, Black);
    cv.frame(15, 4, 28, 17, Black);
    for (int i = 0; i <= 9; ++i) {
        cv.set(18 + i, 7 + i, Black);
        cv.set(17 + i, 7 + i, Black);
        cv.set(25 - i, 7 + i, Black);
        cv.set(26 - i, 7 + i, Black);
    }
    text(cv, 14 + (16 - text_width("DEL")) / 2, 22, "DEL", Black);
    cv.outline(Black, White);
    return cv;
}

// ---------------------------------------------------------------------------
// The migrate utility's pictures (resources/vlmigrat/).

// 103, beside the About box's text: an arrow pointing down onto a bar.
Canvas arrow_icon() {
    Canvas cv;
    cv.fill(13, 2, 18, 15, Blue);
    for (int r = 0; r <= 9; ++r) cv.line(6 + r, 16 + r, 25 - r, 16 + r, Blue);
    cv.outline(Blue, Black);
    cv.raised(3, 27, 28, 31, White, DarkGrey, LightGrey);
    return cv;
}

// 104, the utility's icon: MIGRATE above a document, an arrow and a computer.
Canvas migrate_icon() {
    Canvas cv;
    text(cv, (kSize - text_width("MiGRATE")) / 2, 0, "MiGRATE", Navy);
    // The document, with a folded corner.
    cv.fill(1, 11, 9, 24, White);
    cv.frame(1, 11, 9, 24, Black);
    cv.line(7, 11, 9, 13, Black);
    cv.set(8, 11, Clear);
    cv.set(9, 11, Clear);
    cv.set(9, 12, Clear);
    for (int y = 15; y <= 22; y += 2) cv.line(3, y, 7, y, Navy);
    // The arrow from the document to the computer.
    cv.line(11, 17, 16, 17, Red);
    cv.line(11, 18, 16, 18, Red);
    for (int r = 0; r <= 3; ++r) cv.line(17 + r, 14 + r, 17 + r, 21 - r, Red);
    // The computer: a monitor on a foot.
    cv.raised(21, 10, 31, 22, White, DarkGrey, LightGrey);
    cv.fill(23, 12, 29, 19, Teal);
    cv.fill(24, 23, 28, 24, DarkGrey);
    cv.fill(21, 25, 31, 27, LightGrey);
    cv.frame(21, 25, 31, 27, Black);
    return cv;
}

// 105, the location picker's cursor: a square frame with a diagonal cross.
constexpr HotSpot kPickerHotSpot = {15, 14};

Canvas picker_cursor() {
    Canvas cv;
    cv.frame(4, 3, 26, 25, Black);
    cv.frame(5, 4, 25, 24, Black);
    cv.line(5, 4, 25, 24, Black);
    cv.line(25, 4, 5, 24, Black);
    cv.outline(Black, White);
    return cv;
}

bool write_vimbrel(const std::filesystem::path& dir) {
    bool ok = true;
    for (const CellLook& look : kCellLooks) ok &= write_file(dir / look.file, cell_bitmap(look));
    ok &= write_file(dir / "about.ico", icon_file(about_icon()));
    ok &= write_file(dir / "main.ico", icon_file(main_icon()));
    ok &= write_file(dir / "config.ico", icon_file(config_icon()));
    ok &= write_file(dir / "document.ico", icon_file(document_icon()));
    ok &= write_file(dir / "program.ico", icon_file(program_icon()));
    ok &= write_file(dir / "dos.ico", icon_file(dos_icon()));
    ok &= write_file(dir / "drag_move.cur", cursor_file(move_cursor(), kMoveHotSpot));
    ok &= write_file(dir / "drag_delete.cur", cursor_file(delete_cursor(), kDeleteHotSpot));
    return ok;
}

bool write_vlmigrat(const std::filesystem::path& dir) {
    bool ok = true;
    ok &= write_file(dir / "arrow.ico", icon_file(arrow_icon()));
    ok &= write_file(dir / "migrate.ico", icon_file(migrate_icon()));
    ok &= write_file(dir / "picker.cur", cursor_file(picker_cursor(), kPickerHotSpot));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Which program's pictures: the menu program's unless "vlmigrat" follows.
    const bool migrate = argc == 3 && std::string_view(argv[2]) == "vlmigrat";
    if (argc != 2 && !migrate) {
        std::fprintf(stderr, "usage: make_resources OUTPUT_DIRECTORY [vlmigrat]\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "make_resources: cannot create %s\n", dir.string().c_str());
        return 1;
    }
    const bool ok = migrate ? write_vlmigrat(dir) : write_vimbrel(dir);
    return ok ? 0 : 1;
}
