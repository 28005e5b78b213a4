#include "menu/properties_conversation_win32.h"

#include <dde.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/picture_win32.h"
#include "menu/answer_block.h"
#include "menu/menu_record_win32.h"
#include "menu/wait_bound.h"

namespace vimbrel {

namespace {

// The items a launched program is expected to fetch, one bit each.
constexpr unsigned pending_description = 4;
constexpr unsigned pending_working_dir = 2;
constexpr unsigned pending_icon = 1;
// The icon is expected only when SetDOSIcon was set at the launch.
constexpr unsigned pending_without_icon = pending_description | pending_working_dir;
constexpr unsigned pending_with_icon = pending_without_icon | pending_icon;

// How often the waits look at the started program again while nothing
// arrives for the window.
constexpr DWORD wait_slice_ms = 50;

// A message sent to another process waits at most this long: a client whose
// window's thread does not run its messages must not hold the menu.
constexpr UINT send_timeout_ms = 2000;

// Atom names are fetched into 128-character buffers.
std::string atom_name(ATOM a) {
    char name[128] = "";
    if (a) GlobalGetAtomNameA(a, name, sizeof name);
    return name;
}

// Who sent a message: only the program this menu launched last may talk to
// it, told by the process that owns its window. What names no real window
// (HWND_BROADCAST, a stale handle) gets no answer at all: an answer to it
// would go to every top-level window, or to nobody.
enum class Client { Launched, Stranger, NoWindow };

Client client_of(const MenuWindow& w, HWND client) {
    if (!client || client == HWND_BROADCAST || !IsWindow(client)) return Client::NoWindow;
    DWORD pid = 0;
    GetWindowThreadProcessId(client, &pid);
    return w.launch.process_id != 0 && pid == w.launch.process_id ? Client::Launched
                                                                  : Client::Stranger;
}

bool process_ended(HANDLE process) {
    return process && WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

// Everything but WM_DDE_INITIATE and its acknowledgement is posted: a packed
// parameter refers to memory of the sending process and only posting carries
// it over to the client. When the post fails the sender frees it all.
void post_negative_ack(MenuWindow& w, HWND client, ATOM item) {
    LPARAM lp = PackDDElParam(WM_DDE_ACK, 0, item);
    if (!PostMessageA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(w.hwnd), lp)) {
        FreeDDElParam(WM_DDE_ACK, lp);
        GlobalDeleteAtom(item);
    }
}

// The block's release flag is clear: the client leaves it to us, and we keep
// it until the instance ends.
void post_data(MenuWindow& w, HWND client, ATOM item, const Bytes& block) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, block.size());
    void* p = mem ? GlobalLock(mem) : nullptr;
    if (!p) {
        if (mem) GlobalFree(mem);
        post_negative_ack(w, client, item);
        return;
    }
    std::memcpy(p, block.data(), block.size());
    GlobalUnlock(mem);
    LPARAM lp = PackDDElParam(WM_DDE_DATA, reinterpret_cast<UINT_PTR>(mem), item);
    if (!PostMessageA(client, WM_DDE_DATA, reinterpret_cast<WPARAM>(w.hwnd), lp)) {
        FreeDDElParam(WM_DDE_DATA, lp);
        GlobalFree(mem);
        GlobalDeleteAtom(item);
    }
}

ScreenFormat screen_format() {
    ScreenFormat s;
    s.icon_width = GetSystemMetrics(SM_CXICON);
    s.icon_height = GetSystemMetrics(SM_CYICON);
    HDC screen = GetDC(nullptr);
    s.planes = GetDeviceCaps(screen, PLANES);
    s.bits_per_pixel = GetDeviceCaps(screen, BITSPIXEL);
    ReleaseDC(nullptr, screen);
    return s;
}

// Bit counts in which GetDIBits hands out bitmaps.
int dib_bit_count(int bits) {
    for (int b : {1, 4, 8, 16, 24, 32})
        if (bits <= b) return b;
    return 32;
}

// `rows` rows of the bitmap, top row first, rows on 32-bit boundaries.
bool bitmap_rows(HBITMAP bm, int width, int rows, int bits, Bytes& out) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[256];
    } info{};
    info.h = top_down_header(width, rows, bits);
    out.assign(dword_row_bytes(width, bits) * static_cast<std::size_t>(rows), 0);
    HDC screen = GetDC(nullptr);
    int got = GetDIBits(screen, bm, 0, static_cast<UINT>(rows), out.data(),
                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return got == rows;
}

// The launched icon's mask and colour bits, laid out as the method reads an
// icon: methods 1 and 2 as a device bitmap (top row first, rows on 16-bit
// boundaries), method 3 as a device-independent one (bottom row first, rows
// on 32-bit boundaries). Method 1 takes the colour bits in the screen's
// format. False when the icon has no usable image.
bool icon_bits(HICON icon, int method, const ScreenFormat& screen, IconBits& out) {
    ICONINFO ii{};
    if (!icon || !GetIconInfo(icon, &ii)) return false;
    BITMAP mask{}, colour{};
    bool ok = GetObjectA(ii.hbmMask, sizeof mask, &mask) != 0;
    if (ok && ii.hbmColor) ok = GetObjectA(ii.hbmColor, sizeof colour, &colour) != 0;
    Bytes mask_rows, colour_rows;
    if (ok) {
        const int w = mask.bmWidth;
        // A monochrome icon keeps both halves in its mask: the AND mask
        // above, the XOR bits below.
        const int h = ii.hbmColor ? colour.bmHeight : mask.bmHeight / 2;
        int bits = ii.hbmColor ? colour.bmBitsPixel * colour.bmPlanes : 1;
        if (method == 1) bits = screen.planes * screen.bits_per_pixel;
        bits = dib_bit_count(bits);
        out.width = w;
        out.height = h;
        out.planes = 1;
        out.bits_per_pixel = bits;
        if (ii.hbmColor) {
            ok = bitmap_rows(ii.hbmMask, w, h, 1, mask_rows) &&
                 bitmap_rows(ii.hbmColor, w, h, bits, colour_rows);
        } else {
            Bytes as_mask, as_colour;
            ok = bitmap_rows(ii.hbmMask, w, 2 * h, 1, as_mask) &&
                 bitmap_rows(ii.hbmMask, w, 2 * h, bits, as_colour);
            const auto half = [](const Bytes& b, bool lower) {
                const auto mid = b.begin() + static_cast<std::ptrdiff_t>(b.size() / 2);
                return lower ? Bytes(mid, b.end()) : Bytes(b.begin(), mid);
            };
            mask_rows = half(as_mask, false);
            colour_rows = half(as_colour, true);
        }
        ok = ok && w > 0 && h > 0;
    }
    if (ok) {
        const auto rows = static_cast<std::size_t>(out.height);
        const bool device = method != 3;
        auto lay_out = [&](const Bytes& rows_top_down, int bits) {
            const std::size_t from = dword_row_bytes(out.width, bits);
            const std::size_t to = device ? word_row_bytes(out.width, bits) : from;
            return repack_rows(rows_top_down, from, rows, to, !device);
        };
        out.mask = lay_out(mask_rows, 1);
        out.colour = lay_out(colour_rows, out.bits_per_pixel);
    }
    DeleteObject(ii.hbmMask);
    if (ii.hbmColor) DeleteObject(ii.hbmColor);
    return ok;
}

void answer_icon(MenuWindow& w, HWND client, ATOM item) {
    const ScreenFormat screen = screen_format();
    IconBits bits;
    Bytes block;
    if (icon_bits(w.launch.icon.get(), w.launch.icon_method, screen, bits))
        block = icon_answer_block(w.launch.icon_method, bits, screen);
    // No image to give: the client hears so instead of waiting in vain.
    if (block.empty())
        post_negative_ack(w, client, item);
    else
        post_data(w, client, item, block);
}

}  // namespace

void conversation_on_initiate(MenuWindow& w, HWND client, LPARAM lp) {
    // Config mode answers no one.
    if (w.input.mode != MenuMode::Normal) return;
    const ATOM app = LOWORD(lp), topic = HIWORD(lp);
    const std::string app_name = atom_name(app), topic_name = atom_name(topic);
    if (lstrcmpiA(app_name.c_str(), "SHELL") != 0 ||
        lstrcmpiA(topic_name.c_str(), "APPPROPERTIES") != 0)
        return;
    // Another program's properties are not ours to give; without this every
    // open menu would answer, and then wait on close for requests that go
    // elsewhere.
    if (client_of(w, client) != Client::Launched) return;
    // The same atoms go back. The client deletes the atoms of this
    // acknowledgement, so each gets a reference of its own.
    GlobalAddAtomA(app_name.c_str());
    GlobalAddAtomA(topic_name.c_str());
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(w.hwnd),
                             MAKELPARAM(app, topic), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                             send_timeout_ms, &result))
        // It may still take the acknowledgement (and delete the atoms) later,
        // but a client that cannot take it now is not waited for on close.
        return;
    Conversation& c = w.conversation;
    c.opened = true;
    c.client = client;
    c.terminated = false;
    c.pending = w.launch.icon_method != 0 ? pending_with_icon : pending_without_icon;
}

void conversation_on_request(MenuWindow& w, HWND client, LPARAM lp) {
    // The low word is the format word; the process of the client window
    // tells who asks.
    const ATOM item = HIWORD(lp);
    // Config mode answers no one; the atom of a request not answered is
    // ours to delete.
    if (w.input.mode != MenuMode::Normal) {
        GlobalDeleteAtom(item);
        return;
    }
    switch (client_of(w, client)) {
    case Client::NoWindow:
        // Not answered: the atom of the request is ours to delete.
        GlobalDeleteAtom(item);
        return;
    case Client::Stranger:
        post_negative_ack(w, client, item);
        return;
    case Client::Launched:
        break;
    }
    const std::string name = atom_name(item);
    Conversation& c = w.conversation;
    if (name == "GETDESCRIPTION") {
        post_data(w, client, item, text_answer_block(w.launch.description));
        c.pending &= ~pending_description;
    } else if (name == "GETWORKINGDIR") {
        post_data(w, client, item, text_answer_block(w.launch.working_dir));
        c.pending &= ~pending_working_dir;
    } else if (name == "GETICON" && w.launch.icon_method >= 1 && w.launch.icon_method <= 3) {
        answer_icon(w, client, item);
        c.pending &= ~pending_icon;
    } else {
        GlobalDeleteAtom(item);
        return;
    }
    ++c.answered;
}

void conversation_on_terminate(MenuWindow& w, HWND client) {
    if (w.input.mode != MenuMode::Normal) return;
    if (w.conversation.opened && client == w.conversation.client) w.conversation.terminated = true;
}

void await_started_program(MenuWindow& w) {
    HANDLE process = w.launch.process.get();
    if (!process) return;
    const DWORD start = GetTickCount();
    for (;;) {
        // Fails at once for a program without windows and one that has ended.
        const DWORD idle = WaitForInputIdle(process, 0);
        if (idle != WAIT_TIMEOUT || process_ended(process)) return;
        const DWORD spent = GetTickCount() - start;
        if (spent >= conversation_wait_ms) return;
        // Sent messages (the program's initiate) are handled inside PeekMessage.
        MSG m;
        PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        const DWORD left = conversation_wait_ms - spent;
        MsgWaitForMultipleObjects(1, &process, FALSE, left < wait_slice_ms ? left : wait_slice_ms,
                                  QS_SENDMESSAGE);
    }
}

void conversation_close_wait(MenuWindow& w) {
    // Config mode has nobody to wait for.
    if (w.input.mode != MenuMode::Normal) return;
    const Conversation& c = w.conversation;
    HANDLE process = w.launch.process.get();
    WaitBound bound = start_wait(GetTickCount());
    unsigned answered = c.answered;
    // The bound and the client's end are looked at before every message:
    // a queue that is never empty must not keep the menu.
    while (c.opened && c.pending != 0 && !c.terminated && !process_ended(process)) {
        for (; answered != c.answered; ++answered) earn_wait(bound);
        const DWORD left = wait_left(bound, GetTickCount());
        if (left == 0) return;
        MSG m;
        if (PeekMessageA(&m, w.hwnd, WM_DDE_FIRST, WM_DDE_LAST, PM_REMOVE)) {
            DispatchMessageA(&m);
            continue;
        }
        MsgWaitForMultipleObjects(process ? 1 : 0, &process, FALSE,
                                  left < wait_slice_ms ? left : wait_slice_ms,
                                  QS_POSTMESSAGE | QS_SENDMESSAGE);
    }
}

}  // namespace vimbrel
