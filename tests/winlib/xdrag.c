/* A native X drag source of the end-to-end tests: drags files onto a point of
 * the X display the way a file manager of the X desktop does, through the X
 * drag-and-drop protocol (XDND), offering them as text/uri-list.
 *
 *   xdrag [--outermost] X Y PATH...
 *
 * X Y is a point of the root window; each PATH is a Unix path, offered as a
 * file:// URI. The pointer is put on the point first, as the hand that drags
 * holds it there. The target is a window under the point that says it takes
 * drags (XdndAware; a drag for it goes to the window its XdndProxy names,
 * if any): the innermost one on the way down from the root, which under
 * Wine's virtual desktop is the X window of the Wine window under the point.
 * With --outermost it is the first one on the way down, where a file manager
 * looks (the top-level window; under a virtual desktop, the desktop's own).
 *
 * The exchange: XdndEnter (text/uri-list), XdndPosition, the target's
 * XdndStatus; then XdndDrop when it accepts, or XdndLeave when it does not;
 * the target's request for the XdndSelection is answered with the URIs
 * whenever it comes; XdndFinished ends it.
 *
 * It prints what happened, one line each ("target 0x...", "request
 * text/uri-list: answered", "status 1 XdndActionCopy", "finished 1
 * XdndActionCopy"), and exits with
 *   0  the target accepted the drop and finished it
 *   1  the target refused the files at the point (the drag was left)
 *   2  no target under the point, no display, bad arguments or no answer
 *      within the bounds below.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

/* The protocol version offered; Wine speaks up to 5 (XdndFinished with its
 * "accepted" flag). */
#define XDND_VERSION 5
/* Bounds for the target's answers: generous, because a loaded 2-core machine
 * under Wine is slow, and every wait ends as soon as the answer is there. */
#define STATUS_BOUND_MS 15000
#define FINISHED_BOUND_MS 15000

static Display* display;
static Window source;
static char* uri_list;
static int requests;

static Atom atom(const char* name) { return XInternAtom(display, name, False); }

static long long now_ms(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

/* file:// followed by the path with every byte outside the unreserved set
 * and '/' written as %XX, as file managers write it. */
static int append_uri(char** list, size_t* size, const char* path) {
    static const char hex[] = "0123456789ABCDEF";
    size_t need = *size + strlen("file://") + 3 * strlen(path) + 3;
    char* grown = realloc(*list, need);
    if (!grown) return 0;
    *list = grown;
    char* at = *list + *size;
    at += sprintf(at, "file://");
    for (const unsigned char* p = (const unsigned char*)path; *p; ++p) {
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9') ||
            strchr("/-._~", *p)) {
            *at++ = (char)*p;
        } else {
            *at++ = '%';
            *at++ = hex[*p >> 4];
            *at++ = hex[*p & 15];
        }
    }
    *at++ = '\r';
    *at++ = '\n';
    *at = '\0';
    *size = (size_t)(at - *list);
    return 1;
}

/* The protocol version the window takes drags with, 0 when it takes none. */
static long aware_version(Window w) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = NULL;
    long version = 0;
    if (XGetWindowProperty(display, w, atom("XdndAware"), 0, 1, False, XA_ATOM, &type, &format,
                           &count, &left, &data) == Success &&
        data && type == XA_ATOM && format == 32 && count == 1)
        version = (long)((Atom*)data)[0];
    if (data) XFree(data);
    return version;
}

/* The window a drag for `w` goes to: the one its XdndProxy names, if any. */
static Window proxy_of(Window w) {
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char* data = NULL;
    Window proxy = None;
    if (XGetWindowProperty(display, w, atom("XdndProxy"), 0, 1, False, XA_WINDOW, &type, &format,
                           &count, &left, &data) == Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        proxy = ((Window*)data)[0];
    if (data) XFree(data);
    return proxy;
}

/* Down from the root through the mapped windows under the point: the
 * innermost (or the outermost) that takes drags, or None. */
static Window target_at(int x, int y, int outermost, Window* aware_out, long* version_out) {
    const Window root = DefaultRootWindow(display);
    Window at = root, child = None;
    *aware_out = None;
    *version_out = 0;
    int wx, wy;
    for (int depth = 0; depth < 64; ++depth) {
        if (!XTranslateCoordinates(display, root, at, x, y, &wx, &wy, &child) || child == None)
            break;
        at = child;
        const long version = aware_version(at);
        if (version > 0) {
            *aware_out = at;
            *version_out = version;
            if (outermost) break;
        }
    }
    if (*aware_out == None) return None;
    const Window proxy = proxy_of(*aware_out);
    return proxy != None ? proxy : *aware_out;
}

static void send_to(Window target, const char* type, long l0, long l1, long l2, long l3, long l4) {
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.display = display;
    e.xclient.window = target;
    e.xclient.message_type = atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = l0;
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &e);
    XFlush(display);
}

/* Gives the target what it asked for: the URIs for text/uri-list, the list
 * of what is offered for TARGETS, a refusal for anything else. */
static void answer_request(const XSelectionRequestEvent* r) {
    XEvent reply;
    memset(&reply, 0, sizeof reply);
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = r->requestor;
    reply.xselection.selection = r->selection;
    reply.xselection.target = r->target;
    reply.xselection.time = r->time;
    reply.xselection.property = None;
    const Atom property = r->property != None ? r->property : r->target;
    ++requests;
    if (r->selection == atom("XdndSelection") && r->target == atom("text/uri-list")) {
        XChangeProperty(display, r->requestor, property, r->target, 8, PropModeReplace,
                        (const unsigned char*)uri_list, (int)strlen(uri_list));
        reply.xselection.property = property;
    } else if (r->selection == atom("XdndSelection") && r->target == atom("TARGETS")) {
        Atom offered[] = {atom("TARGETS"), atom("text/uri-list")};
        XChangeProperty(display, r->requestor, property, XA_ATOM, 32, PropModeReplace,
                        (const unsigned char*)offered, 2);
        reply.xselection.property = property;
    }
    printf("request %s: %s\n", XGetAtomName(display, r->target),
           reply.xselection.property != None ? "answered" : "refused");
    XSendEvent(display, r->requestor, False, NoEventMask, &reply);
    XFlush(display);
}

/* Waits for a client message of `type` to the source, answering selection
 * requests meanwhile. 1 with it in `out`; 0 when the bound passed. */
static int wait_message(const char* type, long bound_ms, XClientMessageEvent* out) {
    const Atom wanted = atom(type);
    const long long end = now_ms() + bound_ms;
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == SelectionRequest) {
                answer_request(&e.xselectionrequest);
            } else if (e.type == ClientMessage && e.xclient.message_type == wanted) {
                *out = e.xclient;
                return 1;
            }
        }
        const long long left = end - now_ms();
        if (left <= 0) return 0;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(fd, &fds);
        struct timeval tv = {(time_t)(left / 1000), (suseconds_t)(left % 1000) * 1000};
        select(fd + 1, &fds, NULL, NULL, &tv);
    }
}

/* A window can go while the drag looks at it (the request about it then
 * fails and is taken as "not there"); Xlib's own handlers would end the
 * program with the exit status of a refusal. */
static int ignore_error(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static int lost_display(Display* d) {
    (void)d;
    fprintf(stderr, "xdrag: the X display went away\n");
    exit(2);
}

/* A time stamp of the server: the time of a property change of our own. */
static Time server_time(void) {
    XSelectInput(display, source, PropertyChangeMask);
    XChangeProperty(display, source, atom("XdndTime"), XA_STRING, 8, PropModeAppend, NULL, 0);
    XEvent e;
    for (;;) {
        XWindowEvent(display, source, PropertyChangeMask, &e);
        if (e.type == PropertyNotify) return e.xproperty.time;
    }
}

int main(int argc, char** argv) {
    setvbuf(stdout, NULL, _IOLBF, 0);
    int first = 1;
    const int outermost = argc > 1 && strcmp(argv[1], "--outermost") == 0;
    if (outermost) ++first;
    if (argc < first + 3) {
        fprintf(stderr, "usage: xdrag [--outermost] X Y PATH...\n");
        return 2;
    }
    const int x = atoi(argv[first]), y = atoi(argv[first + 1]);
    size_t size = 0;
    uri_list = calloc(1, 1);
    for (int i = first + 2; i < argc; ++i)
        if (!uri_list || !append_uri(&uri_list, &size, argv[i])) return 2;

    display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xdrag: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignore_error);
    XSetIOErrorHandler(lost_display);
    Window root = DefaultRootWindow(display);
    source = XCreateWindow(display, root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, NULL);
    const Time start = server_time();
    XSetSelectionOwner(display, atom("XdndSelection"), source, start);
    if (XGetSelectionOwner(display, atom("XdndSelection")) != source) {
        fprintf(stderr, "xdrag: could not own the drag's selection\n");
        return 2;
    }

    XWarpPointer(display, None, root, 0, 0, 0, 0, x, y);
    XSync(display, False);
    Window aware = None;
    long version = 0;
    const Window target = target_at(x, y, outermost, &aware, &version);
    if (target == None) {
        printf("target none\n");
        return 2;
    }
    printf("target 0x%lx (XdndAware 0x%lx, version %ld)\n", target, aware, version);
    const long speak = version < XDND_VERSION ? version : XDND_VERSION;

    send_to(target, "XdndEnter", (long)source, speak << 24, (long)atom("text/uri-list"), 0, 0);
    send_to(target, "XdndPosition", (long)source, 0, ((long)x << 16) | (y & 0xFFFF),
            (long)server_time(), (long)atom("XdndActionCopy"));
    XClientMessageEvent status;
    if (!wait_message("XdndStatus", STATUS_BOUND_MS, &status)) {
        printf("status none\n");
        send_to(target, "XdndLeave", (long)source, 0, 0, 0, 0);
        return 2;
    }
    const int accepted = (status.data.l[1] & 1) != 0;
    printf("status %d %s\n", accepted,
           status.data.l[4] ? XGetAtomName(display, (Atom)status.data.l[4]) : "None");
    if (!accepted) {
        send_to(target, "XdndLeave", (long)source, 0, 0, 0, 0);
        printf("requests %d\n", requests);
        return 1;
    }

    send_to(target, "XdndDrop", (long)source, 0, (long)server_time(), 0, 0);
    XClientMessageEvent finished;
    if (!wait_message("XdndFinished", FINISHED_BOUND_MS, &finished)) {
        printf("finished none\n");
        printf("requests %d\n", requests);
        return 2;
    }
    const int done = speak < 5 || (finished.data.l[1] & 1) != 0;
    printf("finished %d %s\n", done,
           finished.data.l[2] ? XGetAtomName(display, (Atom)finished.data.l[2]) : "None");
    printf("requests %d\n", requests);
    XCloseDisplay(display);
    return done ? 0 : 1;
}
