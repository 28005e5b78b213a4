/* A native helper of the launch and road benchmarks: presses the mouse
 * through the X test extension, as a person's mouse would, on the display of
 * the Wine session. It is started once and then takes commands through files in DIR,
 * so that its own start-up is never part of a measured time:
 *
 *   xclick DIR
 *   DIR/cmd      written (renamed into place) by the benchmark, one line:
 *                "move X Y", "click", "down" (the press alone), "up" (the
 *                release alone) or "quit"; removed once read. "click",
 *                "down" and "up" take the left button, or the button
 *                named after them ("click 3": the right one)
 *   DIR/done     made when the command has been carried out; for "click"
 *                and "down", at once after the press has been flushed to
 *                the X server.
 *                It holds "mono_raw=NS mono=NS": the clocks at that moment.
 * It ends by itself after a minute without commands, should the benchmark
 * be gone.
 */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long clock_ns(clockid_t id) {
    struct timespec ts;
    clock_gettime(id, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

static void done(const char* dir, long long raw, long long mono) {
    char tmp[4096], path[4096];
    snprintf(tmp, sizeof tmp, "%s/done.tmp", dir);
    snprintf(path, sizeof path, "%s/done", dir);
    FILE* f = fopen(tmp, "w");
    if (!f) return;
    fprintf(f, "mono_raw=%lld mono=%lld\n", raw, mono);
    fclose(f);
    rename(tmp, path);
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: xclick DIR\n");
        return 2;
    }
    const char* dir = argv[1];
    Display* d = XOpenDisplay(NULL);
    int ev, er, major, minor;
    if (!d || !XTestQueryExtension(d, &ev, &er, &major, &minor)) {
        fprintf(stderr, "xclick: no X display with the test extension\n");
        return 1;
    }
    char cmd_path[4096];
    snprintf(cmd_path, sizeof cmd_path, "%s/cmd", dir);
    const struct timespec poll = {0, 200000};
    long long last = clock_ns(CLOCK_MONOTONIC);
    for (;;) {
        FILE* f = fopen(cmd_path, "r");
        if (!f) {
            if (clock_ns(CLOCK_MONOTONIC) - last > 60000000000LL) break;
            nanosleep(&poll, NULL);
            continue;
        }
        last = clock_ns(CLOCK_MONOTONIC);
        char line[256] = "";
        if (!fgets(line, sizeof line, f)) line[0] = '\0';
        fclose(f);
        unlink(cmd_path);
        int x = 0, y = 0, button = 1;
        if (strncmp(line, "quit", 4) == 0) break;
        const char* blank = strchr(line, ' ');
        if (blank && strncmp(line, "move", 4) != 0) button = atoi(blank + 1);
        if (button < 1 || button > 5) button = 1;
        if (sscanf(line, "move %d %d", &x, &y) == 2) {
            XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
            XSync(d, False);
            done(dir, clock_ns(CLOCK_MONOTONIC_RAW), clock_ns(CLOCK_MONOTONIC));
        } else if (strncmp(line, "click", 5) == 0) {
            XTestFakeButtonEvent(d, button, True, CurrentTime);
            const long long raw = clock_ns(CLOCK_MONOTONIC_RAW), mono = clock_ns(CLOCK_MONOTONIC);
            XFlush(d);
            XTestFakeButtonEvent(d, button, False, CurrentTime);
            XFlush(d);
            done(dir, raw, mono);
            XSync(d, False);
        } else if (strncmp(line, "down", 4) == 0 || strncmp(line, "up", 2) == 0) {
            XTestFakeButtonEvent(d, button, line[0] == 'd', CurrentTime);
            const long long raw = clock_ns(CLOCK_MONOTONIC_RAW), mono = clock_ns(CLOCK_MONOTONIC);
            XFlush(d);
            done(dir, raw, mono);
            XSync(d, False);
        }
    }
    XCloseDisplay(d);
    return 0;
}
