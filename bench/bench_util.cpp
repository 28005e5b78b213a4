/*
 * Times with the performance counter, copies screen pixels through GDI, runs child programs and
 * builds the menu text that benchmarks write to an INI file. The pixel waits poll capture()
 * against a deadline taken from now_ms(). start() gives the caller an open process handle inside
 * Started, and close_and_wait() ends the process and closes that handle, so peak_kib() has to be
 * called between the two.
 */
#include "bench_util.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace benchutil {

double now_ms() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    // Converting to double before dividing keeps fractions of a millisecond: 25,000 ticks at
    // 10,000,000 per second give 2.5.
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// The right and bottom edges are exclusive, so {x, y, x + 1, y + 1} yields a single pixel.
std::vector<unsigned> capture(const RECT& r) {
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<unsigned> px(static_cast<size_t>(w) * h);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A negative height makes the bitmap top-down, so pixel (x, y) lands at index y * w + x.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // GDI may batch drawing calls; the blit must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    std::memcpy(px.data(), bits, px.size() * sizeof(unsigned));
    // The bitmap has to be deselected before it can be deleted, and `bits` dies with it, hence the
    // copy first.
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return px;
}

// The deadline is tested before each capture, so a timeout of zero returns false without looking
// at the screen.
bool wait_pixels(const RECT& r, const std::vector<unsigned>& want, double timeout_ms) {
    double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        if (capture(r) == want) return true;
        Sleep(1);
    }
    return false;
}

bool wait_pixels_differ(const RECT& r, const std::vector<unsigned>& old, double timeout_ms) {
    double end = now_ms() + timeout_ms;
    while (now_ms() < end) {
        if (capture(r) != old) return true;
        Sleep(1);
    }
    return false;
}

// Polls about every 20 ms until no change has been seen for settle_ms. If the picture keeps
// changing until the timeout, the latest capture is returned with nothing to mark it as unsettled.
std::vector<unsigned> settled_capture(const RECT& r, double settle_ms, double timeout_ms) {
    double end = now_ms() + timeout_ms;
    std::vector<unsigned> last = capture(r);
    double since = now_ms();
    while (now_ms() < end) {
        Sleep(20);
        std::vector<unsigned> cur = capture(r);
        if (cur != last) {
            last = cur;
            // Each change restarts the quiet period.
            since = now_ms();
        } else if (now_ms() - since >= settle_ms) {
            break;
        }
    }
    return last;
}

Started start(const std::string& command_line) {
    // CreateProcessA takes a non-const buffer, so it gets a copy.
    std::string line = command_line;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    Started s;
    if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                       &pi)) {
        // Only the process handle is kept. After a failed start it stays null, which
        // close_and_wait() accepts.
        CloseHandle(pi.hThread);
        s.process = pi.hProcess;
        s.pid = pi.dwProcessId;
    } else {
        std::fprintf(stderr, "cannot start %s (%lu)\n", command_line.c_str(), GetLastError());
    }
    return s;
}

size_t peak_kib(HANDLE process) {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    if (!GetProcessMemoryInfo(process, &pmc, sizeof pmc)) return 0;
    return pmc.PeakWorkingSetSize / 1024;
}

namespace {
BOOL CALLBACK close_one(HWND hwnd, LPARAM lp) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    // Posting does not wait for the window to answer, so a busy program cannot block the
    // enumeration.
    if (pid == static_cast<DWORD>(lp)) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}
}  // namespace

void close_and_wait(Started& s) {
    if (!s.process) return;
    // Up to 100 rounds of 100 ms, about ten seconds. WM_CLOSE is posted again each round, which
    // also reaches windows that appear after the first one.
    for (int i = 0; i < 100; ++i) {
        EnumWindows(close_one, static_cast<LPARAM>(s.pid));
        if (WaitForSingleObject(s.process, 100) == WAIT_OBJECT_0) break;
    }
    if (WaitForSingleObject(s.process, 0) != WAIT_OBJECT_0) TerminateProcess(s.process, 1);
    // TerminateProcess only starts the ending, so this waits for it, five seconds at most.
    WaitForSingleObject(s.process, 5000);
    CloseHandle(s.process);
    s.process = nullptr;
}

// Taken by value so that sorting leaves the caller's order alone; 1, 2, 3, 10 give 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    // A fractional position in the sorted values: for 10, 20, 30, 40, 50 and q = 0.9 it is 3.6,
    // giving 40 + 0.6 * 10 = 46.
    const double at = q * static_cast<double>(v.size() - 1);
    const std::size_t lo = static_cast<std::size_t>(at);
    // At the last value there is no right-hand neighbour to interpolate with.
    if (lo + 1 >= v.size()) return v.back();
    return v[lo] + (at - static_cast<double>(lo)) * (v[lo + 1] - v[lo]);
}

std::vector<IconRef> real_menu_icons() {
    static const std::pair<const char*, int> list[] = {
        {"notepad.exe", 0},  {"regedit.exe", 0},  {"cmd.exe", 0},       {"winemine.exe", 0},
        {"winefile.exe", 0}, {"taskmgr.exe", 0},  {"winecfg.exe", 0},   {"winecfg.exe", 1},
        {"shell32.dll", 0},  {"shell32.dll", 3},  {"shell32.dll", 4},   {"shell32.dll", 15},
        {"shell32.dll", 27}, {"shell32.dll", 43}, {"shell32.dll", 100}, {"shell32.dll", 150},
        {"comdlg32.dll", 0}, {"comdlg32.dll", 1}, {"user32.dll", 0},    {"user32.dll", 1},
        {"user32.dll", 2},   {"comctl32.dll", 0}, {"comctl32.dll", 1},  {"inetcpl.cpl", 0},
        {"inetcpl.cpl", 1},  {"joy.cpl", 0}};
    // Paths kept for the life of the program: the records point at them.
    static std::vector<std::string> paths;
    // Filled completely before any c_str() is taken, and never again, because growing the vector
    // could move the strings under earlier records.
    if (paths.empty())
        for (const auto& [name, index] : list) {
            const bool windows = std::strcmp(name, "notepad.exe") == 0 ||
                                 std::strcmp(name, "regedit.exe") == 0;
            paths.push_back(std::string(windows ? "C:\\windows\\" : "C:\\windows\\system32\\") +
                            name);
        }
    std::vector<IconRef> v;
    for (std::size_t i = 0; i < paths.size(); ++i) v.push_back({paths[i].c_str(), list[i].second});
    return v;
}

std::string menu_section(const std::string& name, const std::vector<IconRef>& icons, POINT origin) {
    std::string s = "[" + name + "]\r\nExpand=1004\r\nOriginX=" + std::to_string(origin.x) +
                    "\r\nOriginY=" + std::to_string(origin.y) +
                    "\r\nNumIcons=" + std::to_string(icons.size()) + "\r\nIcon Order=";
    // Letters follow the list's order: three icons give "ABC", and the second one's keys begin
    // with "Icon B".
    for (std::size_t i = 0; i < icons.size(); ++i) s += static_cast<char>('A' + i);
    s += "\r\n";
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const std::string c = "Icon " + std::string(1, static_cast<char>('A' + i));
        if (icons[i].index < 0) {
            s += c + "=" + icons[i].file + "\r\n";
            s += c + " Description=Program " + std::to_string(i) + "\r\n";
        } else {
            s += c + "=C:\\docs\\file" + std::to_string(i) + ".txt\r\n";
            s += c + " Description=Document " + std::to_string(i) + "\r\n";
            s += c + " IconFile=" + icons[i].file + "\r\n";
            s += c + " IconIndex=" + std::to_string(icons[i].index) + "\r\n";
            s += c + " AcceptsDropped=0\r\n";
        }
    }
    return s + "\r\n";
}

std::string windows_dir() {
    char buf[MAX_PATH];
    GetWindowsDirectoryA(buf, MAX_PATH);
    return buf;
}

std::string exe_dir() {
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string p(buf, n);
    // The result has no trailing backslash, so callers add their own.
    return p.substr(0, p.find_last_of('\\'));
}

void write_file(const std::string& path, const std::string& text) {
    // Binary mode keeps the text's "\r\n" as it is; text mode would write "\r\r\n".
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace benchutil
