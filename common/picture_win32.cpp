/*
 * Builds headers for uncompressed bitmaps and creates bitmaps from them at the default depth.
 */
#include "common/picture_win32.h"

namespace vimbrel {

BITMAPINFOHEADER top_down_header(int width, int height, int bit_count) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = -height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bit_count);
    h.biCompression = BI_RGB;
    return h;
}

HBITMAP make_top_down_picture(HDC dc, int width, int height, void** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader = top_down_header(width, height);
    // The platform allocates the pixel memory here; deleting the bitmap frees it and ends `*bits`.
    return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace vimbrel
