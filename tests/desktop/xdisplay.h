// A private X display for the desktop tests: an Xvfb server of a chosen
// screen size (with the openbox window manager where it is installed), and
// what a player or a window manager does to a window: find it, read its
// pixels, resize it, point, click and press keys.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <sys/types.h>

struct XDisplayServer {
    pid_t server = -1;
    pid_t windowManager = -1;
    int number = -1;
    Display* display = nullptr;
    Display* deafWindowManager = nullptr;
};

// True when Xvfb can be run here (the tests skip cleanly without it).
bool xvfbAvailable();
// Starts Xvfb with one screen of w x h (and openbox when `withWindowManager`
// and it is installed) and connects; DISPLAY names it afterwards. False with
// `why` when it cannot.
bool startXDisplay(XDisplayServer& x, int w, int h, bool withWindowManager, std::string* why);
void stopXDisplay(XDisplayServer& x);
// Starts openbox on the display now, without waiting for it to take over
// (as a desktop session that is still coming up). False when openbox is not
// installed.
bool startXWindowManager(XDisplayServer& x);
bool windowManagerInstalled();
// A window manager that takes every request to show a window and never
// answers it (one hung, or still starting): a connection of its own that
// holds the root window's redirect. Closed by stopXDisplay.
bool startDeafWindowManager(XDisplayServer& x);
// "" or ":N".
std::string xDisplayName(const XDisplayServer& x);

// The top-level window whose name is `name`, waiting up to `timeoutMs`;
// 0 when none appears.
Window findXWindow(Display* display, const char* name, int timeoutMs);
// Where the window's inside lies on the screen.
struct XRect {
    int x = 0, y = 0, w = 0, h = 0;
};
XRect xWindowRect(Display* display, Window window);
// The colour 0xRRGGBB of the screen at (x, y).
uint32_t xScreenPixel(Display* display, int x, int y);
// Moves the window to the screen's top-left corner at the size w x h.
void xResizeWindow(Display* display, Window window, int w, int h);
// Pointer to the window point (x, y), then a press and release of `button`
// there (1 left).
void xPointAt(Display* display, Window window, int x, int y);
void xClick(Display* display, Window window, int x, int y, int button);
// A key press or release, as the server would send it to the window.
void xKey(Display* display, Window window, unsigned long keysym, bool down,
          unsigned int modifiers = 0);
