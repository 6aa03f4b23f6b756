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
    void* library = nullptr;
};

bool loadXlib(Xlib& x) {
    x.library = SDL_LoadObject("libX11.so.6");
    if (!x.library) return false;
    x.mapRaised = reinterpret_cast<decltype(x.mapRaised)>(SDL_LoadFunction(x.library, "XMapRaised"));
    x.flush = reinterpret_cast<decltype(x.flush)>(SDL_LoadFunction(x.library, "XFlush"));
    x.attributes = reinterpret_cast<decltype(x.attributes)>(
        SDL_LoadFunction(x.library, "XGetWindowAttributes"));
    return x.mapRaised && x.flush && x.attributes;
}

bool mapped(const Xlib& x, Display* display, Window window) {
    XWindowAttributes a;
    return x.attributes(display, window, &a) && a.map_state != IsUnmapped;
}

}  // namespace

// True when the window was shown, or given up on after the bound; false
// when it is no X11 window (SDL shows it).
static bool showX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Xlib x;
    const bool loaded = loadXlib(x);
    if (!loaded) {
        if (x.library) SDL_UnloadObject(x.library);
        return false;
    }
    Display* display = info.info.x11.display;
    const Window xwindow = info.info.x11.window;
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
#else
static bool showX11Window(SDL_Window*) { return false; }
#endif

void showWindowBounded(SDL_Window* window) {
    if (!showX11Window(window)) SDL_ShowWindow(window);
}
