/*
 * Runs a private Xvfb server for the desktop tests and drives windows on it through Xlib.
 * startXDisplay forks Xvfb with the write end of a pipe for -displayfd, reads back the display
 * number, connects, installs a do-nothing error handler and points DISPLAY at the server. It can
 * also start openbox and poll the root window until the window manager announces itself.
 * XDisplayServer holds the child pids, the display number and the two connections; stopXDisplay
 * closes the connections before stopping the window manager and then the server. The window
 * helpers find windows by name, read root-window pixels, move windows, warp the pointer and send
 * synthetic button and key events, each followed by XSync so that the server has handled the
 * request before the call returns.
 */
#include "tests/desktop/xdisplay.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

// Splits PATH on colons and checks each directory joined with the program for execute permission;
// without PATH it searches /usr/bin and /bin. Because the loop runs while start <= size, an empty
// entry (from "a::b" or a trailing colon) is tried as "/program".
bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        if (end == std::string::npos) end = rest.size();
        const std::string file = rest.substr(start, end - start) + "/" + program;
        if (::access(file.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// Runs the program with its output thrown away; `keepFd` stays open in it.
pid_t spawnQuiet(const std::vector<std::string>& argv, int keepFd = -1) {
    // The parent gets the child's pid, or -1 when fork fails, and returns it unchanged; only the
    // child goes on to redirect and exec.
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    // The child's stdin, stdout and stderr all point at /dev/null.
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    // Closes inherited descriptors 3 to 255 except keepFd, so that the child holds no copy of the
    // pipe's read end or of this process's X connections.
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) ::close(fd);
    // execvp wants non-const char pointers; the strings in argv live until exec replaces the
    // process or _exit ends it.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Sends SIGTERM, then blocks in waitpid until the child exits, so that no zombie is left. The pid
// becomes -1, so a second call, or a call for a child that never started, does nothing.
void stopChild(pid_t& pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
}

// Reads one XA_WINDOW item of _NET_SUPPORTING_WM_CHECK from the root window; the property is set
// only once a window manager has announced itself. The returned data is freed whatever the result.
bool windowManagerRunning(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                       XA_WINDOW, &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return got == Success && items == 1;
}

// Depth-first search: the window's own name is checked first, then each child's subtree in the
// order XQueryTree lists them, stopping at the first exact match. Returns 0 when nothing in the
// subtree has that name.
Window findIn(Display* display, Window parent, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, parent, &title) && title) {
        const bool same = std::strcmp(title, name) == 0;
        XFree(title);
        if (same) return parent;
    }
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = findIn(display, children[i], name);
        if (children) XFree(children);
    }
    return found;
}

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The fields a key and a button event share, for the window.
template <typename Event>
Event& addressed(Event& e, int type, Display* display, Window window) {
    // Fills the fields that XButtonEvent and XKeyEvent share, so that xClick and xKey set only
    // their own fields.
    e.type = type;
    e.display = display;
    e.window = window;
    e.root = DefaultRootWindow(display);
    e.time = CurrentTime;
    e.same_screen = True;
    return e;
}

// The propagate flag is True and the mask selects which listeners get the event. XSync returns
// only after the server has processed it, so the next step sees its effect.
void send(Display* display, Window window, long mask, XEvent& e) {
    XSendEvent(display, window, True, mask, &e);
    XSync(display, False);
}

// A failed request (a pixel read off the screen, say) fails the check that
// made it, not the whole test program.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool xvfbAvailable() { return onPath("Xvfb"); }

// Returns false and sets *why when the pipe, the server's startup or the connection fails; in the
// last two cases the server is killed and reaped first.
bool startXDisplay(XDisplayServer& x, int w, int h, bool withWindowManager, std::string* why) {
    int fds[2];
    if (::pipe(fds) != 0) {
        *why = "no pipe";
        return false;
    }
    // -displayfd takes the descriptor by number, so spawnQuiet must leave fds[1] open in the
    // child. The parent then closes its own copy, so the read below sees end of file if Xvfb exits
    // without writing.
    x.server = spawnQuiet({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                           std::to_string(w) + "x" + std::to_string(h) + "x24", "-nolisten", "tcp"},
                          fds[1]);
    ::close(fds[1]);
    // Xvfb writes its display number once it takes connections.
    std::string number;
    // Each poll waits up to 10 s for the next byte. The number ends at a newline, at end of file
    // or at a read error.
    pollfd p{fds[0], POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
        char c;
        if (::read(fds[0], &c, 1) != 1 || c == '\n') break;
        number.push_back(c);
    }
    ::close(fds[0]);
    // No digits means Xvfb never became ready or has died.
    if (number.empty()) {
        *why = "Xvfb did not start";
        stopChild(x.server);
        return false;
    }
    // For example, "1" gives number 1 and the name ":1".
    x.number = std::atoi(number.c_str());
    const std::string name = xDisplayName(x);
    x.display = XOpenDisplay(name.c_str());
    if (!x.display) {
        *why = "cannot connect to Xvfb at " + name;
        stopChild(x.server);
        return false;
    }
    // The handler applies to every connection in the process, so later failed requests do not
    // abort the tests. Setting DISPLAY and clearing WAYLAND_DISPLAY makes programs started
    // afterwards from this process see only this X display.
    XSetErrorHandler(ignoreXError);
    ::setenv("DISPLAY", name.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    if (withWindowManager && onPath("openbox")) {
        x.windowManager = spawnQuiet({"openbox"});
        // Waits at most 500 × 10 ms = 5 s for the check property. The function returns true even
        // if it never appears.
        for (int i = 0; i < 500 && !windowManagerRunning(x.display); ++i) pause(10);
    }
    return true;
}

bool windowManagerInstalled() { return onPath("openbox"); }

// Returns false when openbox is missing or already started. Unlike startXDisplay, it does not wait
// for openbox to take over.
bool startXWindowManager(XDisplayServer& x) {
    if (!onPath("openbox") || x.windowManager > 0) return false;
    x.windowManager = spawnQuiet({"openbox"});
    return x.windowManager > 0;
}

// A second connection selects SubstructureRedirectMask on the root window. Map and configure
// requests from other clients are then sent to this connection, which never reads them. XSync
// makes the selection take effect before returning; a second call reuses the open connection.
bool startDeafWindowManager(XDisplayServer& x) {
    if (x.deafWindowManager) return true;
    x.deafWindowManager = XOpenDisplay(xDisplayName(x).c_str());
    if (!x.deafWindowManager) return false;
    XSelectInput(x.deafWindowManager, DefaultRootWindow(x.deafWindowManager),
                 SubstructureRedirectMask);
    XSync(x.deafWindowManager, False);
    return true;
}

// The connections are closed before the children are stopped. Each step resets its field, so
// repeated calls are harmless.
void stopXDisplay(XDisplayServer& x) {
    if (x.deafWindowManager) XCloseDisplay(x.deafWindowManager);
    x.deafWindowManager = nullptr;
    if (x.display) XCloseDisplay(x.display);
    x.display = nullptr;
    stopChild(x.windowManager);
    stopChild(x.server);
}

// Number -1, meaning no server has started, gives the empty name.
std::string xDisplayName(const XDisplayServer& x) {
    return x.number < 0 ? std::string() : ":" + std::to_string(x.number);
}

// Searches every 20 ms and also once at the start; timeoutMs 0 gives a single search. With
// timeoutMs 50, searches run at 0, 20, 40 and 60, and the call returns 0 once waited reaches 60.
Window findXWindow(Display* display, const char* name, int timeoutMs) {
    for (int waited = 0;; waited += 20) {
        XSync(display, False);
        if (Window w = findIn(display, DefaultRootWindow(display), name)) return w;
        if (waited >= timeoutMs) return 0;
        pause(20);
    }
}

// If the window's attributes cannot be read, the rect is all zero. Otherwise the window's inside
// origin (0, 0) is translated into root coordinates, and the width and height exclude the border.
XRect xWindowRect(Display* display, Window window) {
    XSync(display, False);
    XWindowAttributes a;
    XRect r;
    if (!XGetWindowAttributes(display, window, &a)) return r;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &r.x, &r.y, &child);
    r.w = a.width;
    r.h = a.height;
    return r;
}

// On failure returns 0xFFFFFFFF, which no masked pixel can equal, since the mask keeps only the
// low 24 bits.
uint32_t xScreenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

void xResizeWindow(Display* display, Window window, int w, int h) {
    // At the screen's corner, so that all of it can be read back.
    XMoveResizeWindow(display, window, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(display, False);
}

// With source None, the pointer moves to (x, y) relative to the window's origin wherever it was.
void xPointAt(Display* display, Window window, int x, int y) {
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
}

// The real pointer moves first, then a synthetic press and release follow, with root coordinates
// taken from the window's rect. For example, a window at (10, 20) clicked at (5, 5) reports root
// (15, 25). The press and release are 30 ms apart.
void xClick(Display* display, Window window, int x, int y, int button) {
    xPointAt(display, window, x, y);
    const XRect r = xWindowRect(display, window);
    for (bool down : {true, false}) {
        XEvent e{};
        XButtonEvent& b = addressed(e.xbutton, down ? ButtonPress : ButtonRelease, display, window);
        b.x = x;
        b.y = y;
        b.x_root = r.x + x;
        b.y_root = r.y + y;
        b.button = static_cast<unsigned>(button);
        send(display, window, down ? ButtonPressMask : ButtonReleaseMask, e);
        if (down) pause(30);
    }
}

void xKey(Display* display, Window window, unsigned long keysym, bool down,
          unsigned int modifiers) {
    XEvent e{};
    XKeyEvent& k = addressed(e.xkey, down ? KeyPress : KeyRelease, display, window);
    k.state = modifiers;
    // XKeysymToKeycode gives 0 for a keysym that has no key in the server's keymap; the event is
    // still sent with that code.
    k.keycode = XKeysymToKeycode(display, static_cast<KeySym>(keysym));
    send(display, window, down ? KeyPressMask : KeyReleaseMask, e);
}
