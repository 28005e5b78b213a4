// Damaged icon files in a real menu: files whose tables point outside them
// (the platform's own icon readers crash on each) as the icon of one cell.
// The menu paints its other cells, leaves that one bare, starts its program
// on a click, answers the started program's icon request and ends as usual.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/icon_fixtures.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/peer_fixture.h"

namespace e2e {
namespace {

class DamagedIcon : public PeerTest {};

bool write_bytes(const std::string& path, const iconfix::Bytes& b) {
    return write_file(path, std::string(b.begin(), b.end()));
}

// Painted: the cell shows its frame, white top edge and dark bottom edge,
// not the window's white background alone.
bool painted(const Image& cell) {
    return cell.width == 40 && cell.height == 40 && cell.at(20, 0) != cell.at(20, 39);
}

// `icon` drawn 4 pixels in onto a copy of `background`, in 32-bit pixels.
Image drawn_on(const Image& background, HICON icon) {
    Image img;
    Dib dib(background.width, background.height);
    if (!icon || !dib.ok()) return img;
    for (size_t i = 0; i < background.pixels.size(); ++i) {
        const COLORREF c = background.pixels[i];
        dib.bits()[i] =
            std::uint32_t{GetRValue(c)} << 16 | std::uint32_t{GetGValue(c)} << 8 | GetBValue(c);
    }
    DrawIcon(dib.dc(), 4, 4, icon);
    return dib.image();
}

Image file_icon_on(const Image& background, const std::string& file) {
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), 0);
    const Image img = drawn_on(background, icon);
    if (icon) DestroyIcon(icon);
    return img;
}

Image image_on(const Image& background, const iconfix::Bytes& image) {
    HICON icon = CreateIconFromResourceEx(
        const_cast<BYTE*>(image.data()), static_cast<DWORD>(image.size()), TRUE, 0x00030000,
        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0);
    const Image img = drawn_on(background, icon);
    if (icon) DestroyIcon(icon);
    return img;
}

int screen_depth() {
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return depth;
}

// One damaged file as the icon of cell 3 of a fresh menu, its program a
// peer of its own named `peer`.
void paint_and_launch(const iconfix::Damaged& d, const std::string& dir, const std::string& peer,
                      const std::string& good_icon) {
    const std::string notepad = windows_dir() + "\\notepad.exe";
    // Below 24 bits the screen's colours are not the picture's: there a
    // drawn icon is told only from a bare cell.
    const bool exact = screen_depth() >= 24;
    const bool program = d.file.size() >= 2 && d.file[0] == 'M' && d.file[1] == 'Z';
    const std::string damaged = dir + "\\" + peer + (program ? ".dll" : ".ico");
    ASSERT_TRUE(write_bytes(damaged, d.file));
    Peer p = make_peer(dir, peer, fetch_all);
    Menu m;
    m.preferences = {{"SetDOSIcon", "2"}};
    m.icons = {{"C:\\NOWHERE\\A.EXE"},
               {"C:\\NOWHERE\\B.EXE", {{"IconFile", good_icon}}},
               {p.exe(), {{"IconFile", damaged}}},
               {notepad}};
    ASSERT_TRUE(write_menu(m));
    OpenMenu o = open_menu(m);
    ASSERT_TRUE(o.window);

    // Cell 1's file is missing: it shows the look every bare cell shows.
    ASSERT_TRUE(
        expect_until([&] { return painted(capture_screen(cell_rect(m, 1))); }, "the menu painted"));
    const Image bare = capture_screen(cell_rect(m, 1));
    const struct {
        int cell;
        Image want;  // empty: any icon
    } shown[] = {{2, exact ? file_icon_on(bare, good_icon) : Image{}},
                 {4, exact ? file_icon_on(bare, notepad) : Image{}}};
    for (const auto& s : shown) {
        SCOPED_TRACE(testing::Message() << "cell " << s.cell);
        EXPECT_TRUE(expect_until(
            [&] {
                const Image now = capture_screen(cell_rect(m, s.cell));
                return s.want.empty() ? now.pixels != bare.pixels : now.pixels == s.want.pixels;
            },
            "the cell shows its icon"));
    }
    const Image cell = capture_screen(cell_rect(m, 3));
    if (!d.found) {
        EXPECT_TRUE(cell.pixels == bare.pixels) << "the damaged file's cell is not bare";
    } else if (exact) {
        EXPECT_TRUE(cell.pixels == image_on(bare, iconfix::solid_image(d.colour)).pixels)
            << "the damaged file's cell does not show the image it holds";
    } else {
        EXPECT_TRUE(cell.pixels != bare.pixels) << "the damaged file's cell shows no image";
    }

    click_cell(m, 3);
    ASSERT_TRUE(wait_done(p)) << "the peer was not started or got no answers";
    EXPECT_EQ(kinds_and_items(answers(p)),
              (std::vector<std::string>{d.found ? "data GETICON" : "ack GETICON",
                                        "data GETDESCRIPTION", "data GETWORKINGDIR"}))
        << "the peer's requests were answered otherwise";
    expect_exit_code(o.process, 0);
}

TEST_F(DamagedIcon, MenuPaintsLaunchesAndAnswersAroundIt) {
    const std::string dir = fresh_dir("damaged");
    const std::string good = dir + "\\good.ico";
    ASSERT_TRUE(
        write_bytes(good, iconfix::icon_file({{32, 32, 4, iconfix::solid_image(0x0000CC)}})));
    int n = 0;
    for (const iconfix::Damaged& d : iconfix::damaged_files()) {
        SCOPED_TRACE(d.what);
        paint_and_launch(d, dir, "peer" + std::to_string(++n), good);
    }
}

}  // namespace
}  // namespace e2e
