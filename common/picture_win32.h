// Device-independent pictures whose rows run top-down (a negative height),
// uncompressed: the kind the programs draw into from icon bytes and hand to
// the platform, or read back, row by row.
#pragma once

#include <windows.h>

namespace vimbrel {

// The header of such a picture, `bit_count` bits a pixel.
BITMAPINFOHEADER top_down_header(int width, int height, int bit_count = 32);

// A 32-bit such picture made for `dc`, its pixels (0x00RRGGBB, the top row
// first) at `*bits`; null when it cannot be made.
HBITMAP make_top_down_picture(HDC dc, int width, int height, void** bits);

}  // namespace vimbrel
