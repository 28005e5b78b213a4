// Reading screen pixels: what a person sees, whichever process drew it.
#include "tests/winlib/winlib.h"

namespace winlib {

// Copies pixels into memory and hands them out as COLORREF values. capture_screen blits a screen
// rectangle into a Dib, image() converts its rows into an Image, and screen_pixel and wait_pixel
// build on one-pixel captures. A Dib that could not be set up keeps bits_ null, and then both
// image() and capture_screen give an empty Image.
Dib::Dib(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);  // compatible with the screen
    if (!dc_) return;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap_ || !bits) return;
    old_ = SelectObject(dc_, bitmap_);
    bits_ = static_cast<std::uint32_t*>(bits);
}

Dib::~Dib() {
    // A bitmap must not be deleted while selected into a DC, so the old one goes back first.
    if (old_) SelectObject(dc_, old_);
    if (bitmap_) DeleteObject(bitmap_);
    if (dc_) DeleteDC(dc_);
}

Image Dib::image() const {
    Image img;
    if (!ok()) return img;
    // GDI may batch drawing calls; without the flush the last ones could be absent from bits_.
    GdiFlush();
    img.width = width_;
    img.height = height_;
    img.pixels.resize(static_cast<size_t>(width_) * height_);
    // DIB pixels are 0xXXRRGGBB; COLORREF is 0x00BBGGRR.
    for (size_t i = 0; i < img.pixels.size(); ++i) {
        const std::uint32_t p = bits_[i];
        // For example 0x00FF8000 splits into 255, 128, 0 and becomes 0x000080FF.
        img.pixels[i] = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    return img;
}

Image capture_screen(const RECT& r) {
    Dib dib(r.right - r.left, r.bottom - r.top);
    if (!dib.ok()) return {};
    HDC screen = GetDC(nullptr);
    const bool copied =
        BitBlt(dib.dc(), 0, 0, dib.width(), dib.height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return copied ? dib.image() : Image{};
}

COLORREF screen_pixel(POINT p) {
    Image img = capture_screen(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return img.empty() ? CLR_INVALID : img.at(0, 0);
}

bool wait_pixel(POINT p, COLORREF colour, DWORD timeout_ms) {
    return wait_until([&] { return screen_pixel(p) == colour; }, timeout_ms);
}

}  // namespace winlib
