// Small tools the benchmark programs share: a clock, screen captures,
// starting programs, medians.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace benchutil {

double now_ms();

// The pixels of a screen rectangle, as 32-bit values, row by row.
std::vector<unsigned> capture(const RECT& r);

// Waits (bounded) until the rectangle shows exactly `want`; returns false on timeout.
bool wait_pixels(const RECT& r, const std::vector<unsigned>& want, double timeout_ms);
// Waits (bounded) until the rectangle no longer shows `old`.
bool wait_pixels_differ(const RECT& r, const std::vector<unsigned>& old, double timeout_ms);
// Waits until two captures `settle_ms` apart are equal; returns the capture.
std::vector<unsigned> settled_capture(const RECT& r, double settle_ms, double timeout_ms);

struct Started {
    HANDLE process = nullptr;
    DWORD pid = 0;
};
Started start(const std::string& command_line);
// Peak working set of a running process, in KiB.
size_t peak_kib(HANDLE process);
// Posts WM_CLOSE to every top-level window of the process and waits for its end.
void close_and_wait(Started& s);

double median(std::vector<double> v);
// The q-quantile (0: minimum, 1: maximum), interpolated between neighbours.
double quantile(std::vector<double> v, double q);

// An icon of a benchmark's menu: a program with its own icon (index -1), or
// a document shown with icon `index` of `file`.
struct IconRef {
    const char* file;
    int index;
};
// A menu of the system's own programs and libraries, as a user builds it:
// 26 icons from 14 files, every one of which holds its image in a Wine
// prefix.
std::vector<IconRef> real_menu_icons();
// The menu's section as the programs write it: Right from the origin, the
// icons' keys (a document's from its IconFile and IconIndex).
std::string menu_section(const std::string& name, const std::vector<IconRef>& icons, POINT origin);

std::string windows_dir();
std::string exe_dir();
void write_file(const std::string& path, const std::string& text);

}  // namespace benchutil
