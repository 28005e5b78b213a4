// Starts a program with an exact command line. `wine PROGRAM ARGS` rebuilds
// the command line from its argv and re-quotes it, so a line such as
//   VIMBREL.EXE "Tools"
// cannot be given through it; the line travels in RUNEXACT_CMDLINE instead.
// With RUNEXACT_WAIT=1 the started program's exit code is returned, else
// runexact returns 0 as soon as the program has been started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
    const char* line = std::getenv("RUNEXACT_CMDLINE");
    if (!line || !*line) {
        std::fprintf(stderr, "runexact: set RUNEXACT_CMDLINE to the command line to run\n");
        return 2;
    }
    std::string buffer(line);  // CreateProcessA may write into the line
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        std::fprintf(stderr, "runexact: cannot start \"%s\" (error %lu)\n", line, GetLastError());
        return 1;
    }
    DWORD code = 0;
    const char* wait = std::getenv("RUNEXACT_WAIT");
    if (wait && *wait == '1') {
        WaitForSingleObject(pi.hProcess, INFINITE);
        GetExitCodeProcess(pi.hProcess, &code);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
}
