// Reading screen pixels: what a person sees, whichever process drew it.
#include "tests/winlib/winlib.h"

namespace bench {

Image capture_screen(const RECT& r) {
    Image img;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return img;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib && bits) {
        HGDIOBJ old = SelectObject(mem, dib);
        if (BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY)) {
            GdiFlush();
            img.width = w;
            img.height = h;
            img.pixels.resize(static_cast<size_t>(w) * h);
            const auto* px = static_cast<const DWORD*>(bits);
            // DIB pixels are 0xXXRRGGBB; COLORREF is 0x00BBGGRR.
            for (size_t i = 0; i < img.pixels.size(); ++i)
                img.pixels[i] = RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF);
        }
        SelectObject(mem, old);
    }
    if (dib) DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return img;
}

COLORREF screen_pixel(POINT p) {
    Image img = capture_screen(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return img.empty() ? CLR_INVALID : img.at(0, 0);
}

bool wait_pixel(POINT p, COLORREF colour, DWORD timeout_ms) {
    return wait_until([&] { return screen_pixel(p) == colour; }, timeout_ms);
}

}  // namespace bench
