// What the icon reader makes of every icon the system ships: walks the
// programs, libraries and icon files under the Windows directory, asks the
// reader for every icon of each at the system icon size and the screen's
// depth, and counts the outcomes: drawn by the reader, left to the
// platform (by the image's form), or none. `time` instead measures the
// reader on the icons of a 26-icon menu of the system's own programs.
//
//   icon_survey.exe [DIR]          survey DIR (default: the Windows directory)
//   icon_survey.exe time [ROUNDS]  time reading and drawing the 26 icons
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "common/icon_file.h"
#include "common/icon_file_win32.h"

using namespace vimbrel;

namespace {

// GetDC(nullptr) gives the DC of the whole screen, and the depth is bits per pixel times planes,
// so 32 bits on one plane give 32 and 1 bit on four planes gives 4. Only the icon width is asked
// for; both modes treat the icon as a square of that size.
IconWant screen_want() {
    HDC screen = GetDC(nullptr);
    const int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return {GetSystemMetrics(SM_CXICON), depth};
}

// Sharing both reading and writing lets files that are in use be opened too. The result is
// INVALID_HANDLE_VALUE on failure, and the caller closes the handle.
HANDLE open_file(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Reads n bytes, at most 4, least significant first, by starting at the highest one: 28 00 00 00
// gives 0x28, which is 40. Bytes past the end count as zero, so a cut-off image yields odd numbers
// in its form, not a read out of bounds.
std::uint32_t le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n; i-- > 0;) v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}
// PNG stores its numbers most significant byte first, so 00 00 01 00 is 256. The end of the data
// is treated as in le().
std::uint32_t be(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | (at + i < b.size() ? b[at + i] : 0);
    return v;
}

// The form of an image, as far as it decides how it is drawn.
std::string form_of(const std::vector<std::uint8_t>& image) {
    char s[160];
    // In a PNG the 8-byte signature and the first chunk's length and type come first, so the width
    // stands at 16, the height at 20, then depth, colour type and, at 28, interlace.
    if (image.size() >= 8 && image[0] == 0x89 && image[1] == 'P') {
        std::snprintf(s, sizeof s, "PNG %ux%u, colour type %u, depth %u, interlace %u",
                      be(image, 16), be(image, 20), image.size() > 25 ? image[25] : 0,
                      image.size() > 24 ? image[24] : 0, image.size() > 28 ? image[28] : 0);
        return s;
    }
    // Any other image starts with the size of its bitmap header, and that size decides the layout:
    // the 12-byte header has 16-bit dimensions, the longer ones have 32-bit dimensions.
    const std::uint32_t header = le(image, 0, 4);
    if (header == 12) {
        std::snprintf(s, sizeof s, "core header %ux%u, %u bits", le(image, 4, 2), le(image, 6, 2),
                      le(image, 10, 2));
        return s;
    }
    // An icon's bitmap height covers the colour rows and the mask rows together, so a 32x32 icon
    // is normally listed as 32x64. Dimensions are signed in this header, hence the casts.
    std::snprintf(s, sizeof s, "header %u, %dx%d, %u bits, compression %u, %u colours", header,
                  static_cast<int>(le(image, 4, 4)), static_cast<int>(le(image, 8, 4)),
                  le(image, 14, 2), le(image, 16, 4), le(image, 32, 4));
    return s;
}

// Judges by the extension alone, whatever its case: SHELL32.DLL gives "dll" and passes. A name
// without a dot, or ending in one, does not.
bool holds_icons(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string ext = name.substr(dot + 1);
    // tolower is undefined for negative values other than EOF, and a plain char above 0x7F may be
    // negative, so it goes through unsigned char.
    for (char& c : ext) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    static const char* exts[] = {"exe", "dll", "cpl", "ico", "ocx", "drv", "scr", "acm",
                                 "ax",  "sys", "tlb", "ds",  "mod", "icl", "com", "vxd"};
    for (const char* e : exts)
        if (ext == e) return true;
    return false;
}

// Appends to files and recurses into subdirectories. A directory that can't be listed adds nothing
// and doesn't stop the walk.
void walk(const std::string& dir, std::vector<std::string>& files) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        const std::string name = found.cFileName;
        // Following these two entries would recurse without end.
        if (name == "." || name == "..") continue;
        const std::string path = dir + "\\" + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // Junctions and links to directories are not followed: they could lead back to a
            // parent or have the same files counted twice.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) walk(path, files);
        } else if (holds_icons(name)) {
            files.push_back(path);
        }
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

// The tally of one form. Only count covers all its images; the other two fields are taken from the
// first image met.
struct Form {
    int count = 0;
    bool platform_reads = false;
    std::string example;
};

int survey(const std::string& dir) {
    const IconWant want = screen_want();
    std::vector<std::string> files;
    walk(dir, files);
    // Sorting makes the example of each form, and the order of the report, independent of the
    // order in which the file system lists names.
    std::sort(files.begin(), files.end());
    int with_icons = 0, drawn = 0, left = 0, differ = 0;
    std::map<std::string, Form> forms;  // of the images left to the platform
    std::map<std::string, int> drawn_forms;
    // The icon is drawn at (4, 4) with a margin of 4 pixels on each side: size 32 needs 40 x 40 =
    // 1600 pixels.
    std::vector<std::uint32_t> cell(static_cast<std::size_t>(want.size + 8) * (want.size + 8));
    // Taken after the walk, so the total covers opening, finding, drawing and the shell's counts,
    // but not the directory search.
    const double t0 = benchutil::now_ms();
    double draw_ms = 0;
    for (const std::string& f : files) {
        HANDLE h = open_file(f);
        // Such a file still counts in the number of files printed at the end.
        if (h == INVALID_HANDLE_VALUE) continue;
        const ReadIconFile read = icon_file_reader(h);
        int icons = 0;
        // The number of icons isn't asked for: indices go up from 0 until one is not found. The
        // limit only bounds the loop.
        for (int index = 0; index < 100000; ++index) {
            const IconPick pick = find_file_icon(read, index, want);
            if (pick.status != IconStatus::Found) break;
            ++icons;
            // Each icon starts on the same grey, with nothing left of the one before; the fill
            // stays outside the measured time.
            std::fill(cell.begin(), cell.end(), 0xC0C0C0);
            const double d0 = benchutil::now_ms();
            const IconStatus s =
                draw_icon_image(pick.image, want, cell.data(), want.size + 8, want.size + 8, 4, 4);
            draw_ms += benchutil::now_ms() - d0;
            const std::string form = form_of(pick.image);
            if (s == IconStatus::Found) {
                ++drawn;
                ++drawn_forms[form];
                continue;
            }
            ++left;
            Form& fm = forms[form];
            // True only for the first image of a form, since forms[form] creates a missing entry
            // with count 0.
            if (fm.count++ == 0) {
                fm.platform_reads = platform_may_read_image(pick.image);
                fm.example = f + " icon " + std::to_string(index);
            }
        }
        // The reader works on this handle, so it is closed only after the last find.
        CloseHandle(h);
        if (icons > 0) ++with_icons;
        // The shell's count of the file's icons, where it differs.
        const auto shell_count = reinterpret_cast<std::uintptr_t>(
            ExtractIconA(GetModuleHandleA(nullptr), f.c_str(), UINT_MAX));
        if (static_cast<int>(shell_count) != icons) {
            std::printf("%s: %d icons, the shell counts %d\n", f.c_str(), icons,
                        static_cast<int>(shell_count));
            ++differ;
        }
    }
    std::printf("%zu files under %s, %d with icons; size %d, depth %d\n", files.size(), dir.c_str(),
                with_icons, want.size, want.depth);
    std::printf(
        "icons: %d drawn by the reader, %d left to the platform (%.0f ms, %.1f ms "
        "drawing)\n",
        drawn, left, benchutil::now_ms() - t0, draw_ms);
    std::printf("%d files where the shell counts other icons\n", differ);
    std::printf("drawn, by form:\n");
    for (const auto& [form, n] : drawn_forms) std::printf("  %6d  %s\n", n, form.c_str());
    std::printf("left to the platform, by form:\n");
    for (const auto& [form, fm] : forms)
        std::printf("  %6d  %s%s (e.g. %s)\n", fm.count, form.c_str(),
                    fm.platform_reads ? "" : ", not handed over", fm.example.c_str());
    return 0;
}

// The icons of a menu of the system's own programs: 26 cells from 13 files.
struct Cell {
    // Appended to the Windows directory, hence the leading backslash.
    const char* file;
    int index;
};
const Cell menu_icons[] = {
    {"\\notepad.exe", 0},
    {"\\regedit.exe", 0},
    {"\\system32\\cmd.exe", 0},
    {"\\system32\\winemine.exe", 0},
    {"\\system32\\winefile.exe", 0},
    {"\\system32\\taskmgr.exe", 0},
    {"\\system32\\winecfg.exe", 0},
    {"\\system32\\winecfg.exe", 1},
    {"\\system32\\shell32.dll", 0},
    {"\\system32\\shell32.dll", 3},
    {"\\system32\\shell32.dll", 4},
    {"\\system32\\shell32.dll", 15},
    {"\\system32\\shell32.dll", 27},
    {"\\system32\\shell32.dll", 43},
    {"\\system32\\shell32.dll", 100},
    {"\\system32\\shell32.dll", 150},
    {"\\system32\\comdlg32.dll", 0},
    {"\\system32\\comdlg32.dll", 1},
    {"\\system32\\user32.dll", 0},
    {"\\system32\\user32.dll", 1},
    {"\\system32\\user32.dll", 2},
    {"\\system32\\comctl32.dll", 0},
    {"\\system32\\comctl32.dll", 1},
    {"\\system32\\inetcpl.cpl", 0},
    {"\\system32\\inetcpl.cpl", 1},
    {"\\system32\\inetcpl.cpl", 2},
};

// Needs at least one round, which main ensures: spread() takes the first and last of the sorted
// times.
int time_menu(int rounds) {
    const IconWant want = screen_want();
    const std::string windows = benchutil::windows_dir();
    std::vector<double> find_ms, draw_ms;
    std::vector<std::vector<double>> per_icon(std::size(menu_icons));
    std::vector<std::uint32_t> cell(static_cast<std::size_t>(want.size + 8) * (want.size + 8));
    int drawn = 0;
    for (int round = 0; round < rounds; ++round) {
        double find_total = 0, draw_total = 0;
        // Reset each round, so the summary shows the count of one menu, not the sum over the
        // rounds.
        drawn = 0;
        for (std::size_t i = 0; i < std::size(menu_icons); ++i) {
            HANDLE h = open_file(windows + menu_icons[i].file);
            // The file is already open here, so finding is timed without the cost of opening. The
            // drawing time that follows includes the grey fill, unlike in the survey.
            const double t0 = benchutil::now_ms();
            const IconPick pick = find_file_icon(icon_file_reader(h), menu_icons[i].index, want);
            const double t1 = benchutil::now_ms();
            std::fill(cell.begin(), cell.end(), 0xC0C0C0);
            const IconStatus s = pick.status == IconStatus::Found
                                     ? draw_icon_image(pick.image, want, cell.data(), want.size + 8,
                                                       want.size + 8, 4, 4)
                                     : IconStatus::None;
            const double t2 = benchutil::now_ms();
            CloseHandle(h);
            if (s == IconStatus::Found) ++drawn;
            find_total += t1 - t0;
            draw_total += t2 - t1;
            per_icon[i].push_back(t2 - t1);
            // Printed in the first round only, and after the last clock reading, so console output
            // stays out of the measured spans.
            if (round == 0)
                std::printf("%-28s %3d  %s  %s\n", menu_icons[i].file, menu_icons[i].index,
                            s == IconStatus::Found     ? "drawn"
                            : s == IconStatus::Unknown ? "left to the platform"
                                                       : "none",
                            pick.status == IconStatus::Found ? form_of(pick.image).c_str() : "");
        }
        find_ms.push_back(find_total);
        draw_ms.push_back(draw_total);
    }
    // Sorts its own copy, leaving the caller's times in round order.
    auto spread = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::pair{v.front(), v.back()};
    };
    const auto [fmin, fmax] = spread(find_ms);
    const auto [dmin, dmax] = spread(draw_ms);
    std::printf(
        "%d of %zu drawn by the reader; %d rounds, per menu: finding %.3f ms (%.3f to "
        "%.3f), drawing %.3f ms (%.3f to %.3f)\n",
        drawn, std::size(menu_icons), rounds, benchutil::median(find_ms), fmin, fmax,
        benchutil::median(draw_ms), dmin, dmax);
    std::printf("drawing, per icon (median ms):\n");
    for (std::size_t i = 0; i < std::size(menu_icons); ++i)
        std::printf("  %-28s %3d  %.4f\n", menu_icons[i].file, menu_icons[i].index,
                    benchutil::median(per_icon[i]));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // ROUNDS that is not a number reads as 0 and is raised to 1.
    if (argc >= 2 && std::strcmp(argv[1], "time") == 0)
        return time_menu(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 21);
    return survey(argc >= 2 ? argv[1] : benchutil::windows_dir());
}
