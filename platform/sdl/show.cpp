// Showing the window without waiting on the window system for ever. SDL's
// X11 show asks for the window to be mapped and then blocks until the map
// is reported; a window manager that is still starting can swallow that
// request, and the game would never get past it. Here the map is asked for
// and polled with a bound, asked again while a window manager may have
// taken over since, and only a window that is mapped is handed to SDL's
// show (which then has nothing to wait for). Other window systems show
// through SDL as they are.
#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>

#include "platform/sdl/internal.h"

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The whole wait, and how long a request to map is given before it is
// made again.
constexpr Uint32 kShowLimitMs = 5000;
constexpr Uint32 kAskAgainMs = 1000;

// Xlib as SDL loaded it: the game links no X library of its own.
struct Xlib {
    int (*mapRaised)(Display*, Window) = nullptr;
    int (*flush)(Display*) = nullptr;
    Status (*attributes)(Display*, Window, XWindowAttributes*) = nullptr;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*,
                       unsigned long*, unsigned long*, unsigned char**) = nullptr;
    int (*free)(void*) = nullptr;
    int (*moveResize)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
    void* library = nullptr;
};

template <typename F>
void take(void* library, const char* name, F* function) {
    *function = reinterpret_cast<F>(SDL_LoadFunction(library, name));
}

bool loadXlib(Xlib& x) {
    x.library = SDL_LoadObject("libX11.so.6");
    if (!x.library) return false;
    take(x.library, "XMapRaised", &x.mapRaised);
    take(x.library, "XFlush", &x.flush);
    take(x.library, "XGetWindowAttributes", &x.attributes);
    take(x.library, "XInternAtom", &x.internAtom);
    take(x.library, "XGetWindowProperty", &x.getProperty);
    take(x.library, "XFree", &x.free);
    take(x.library, "XMoveResizeWindow", &x.moveResize);
    return x.mapRaised && x.flush && x.attributes && x.internAtom && x.getProperty && x.free &&
           x.moveResize;
}

// The X11 display and window of an SDL window, with Xlib loaded; false (and
// nothing loaded) for another window system.
bool x11Of(SDL_Window* window, Xlib& x, Display** display, Window* xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    if (!loadXlib(x)) {
        if (x.library) SDL_UnloadObject(x.library);
        return false;
    }
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return true;
}

bool mapped(const Xlib& x, Display* display, Window window) {
    XWindowAttributes a;
    return x.attributes(display, window, &a) && a.map_state != IsUnmapped;
}

}  // namespace

// True when the window was shown, or given up on after the bound; false
// when it is no X11 window (SDL shows it).
static bool showX11Window(SDL_Window* window) {
    Xlib x;
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Of(window, x, &display, &xwindow)) return false;
    const Uint32 start = SDL_GetTicks();
    Uint32 asked = start;
    x.mapRaised(display, xwindow);
    x.flush(display);
    bool shown = false;
    while (!(shown = mapped(x, display, xwindow)) && !quitSignalled()) {
        const Uint32 now = SDL_GetTicks();
        if (now - start >= kShowLimitMs) break;
        if (now - asked >= kAskAgainMs) {
            x.mapRaised(display, xwindow);
            x.flush(display);
            asked = now;
        }
        SDL_Delay(10);
    }
    SDL_UnloadObject(x.library);
    // Mapped: SDL's show marks it shown and has nothing left to wait for.
    if (shown) SDL_ShowWindow(window);
    else if (!quitSignalled())
        std::fprintf(stderr,
                     "tollavine: the window system did not show the window within %u s; "
                     "the game goes on (it shows once the window system does)\n",
                     static_cast<unsigned>(kShowLimitMs / 1000));
    return true;
}

namespace {

// A window manager announces itself on the root window.
bool announced(const Xlib& x, Display* display, Window xwindow) {
    bool running = false;
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    XWindowAttributes a;
    if (check != None && x.attributes(display, xwindow, &a)) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        if (x.getProperty(display, a.root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                          &after, &value) == Success)
            running = type == XA_WINDOW && count == 1;
        if (value) x.free(value);
    }
    return running;
}

}  // namespace

bool windowManagerRunning(SDL_Window* window) {
    Xlib x;
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Of(window, x, &display, &xwindow)) return true;
    const bool running = announced(x, display, xwindow);
    SDL_UnloadObject(x.library);
    return running;
}

void placeWithoutWindowManager(SDL_Window* window, const SDL_Rect& where) {
    Xlib x;
    Display* display = nullptr;
    Window xwindow = 0;
    if (!x11Of(window, x, &display, &xwindow)) return;
    // Full screen, and back, are asked of the window manager; with none, the
    // window would keep its size and show a corner of the picture.
    if (!announced(x, display, xwindow) && where.w > 0 && where.h > 0) {
        x.moveResize(display, xwindow, where.x, where.y, unsigned(where.w), unsigned(where.h));
        x.flush(display);
    }
    SDL_UnloadObject(x.library);
}
#else
static bool showX11Window(SDL_Window*) { return false; }
bool windowManagerRunning(SDL_Window*) { return true; }
void placeWithoutWindowManager(SDL_Window*, const SDL_Rect&) {}
#endif

void showWindowBounded(SDL_Window* window) {
    if (!showX11Window(window)) SDL_ShowWindow(window);
}
