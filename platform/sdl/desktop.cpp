// The game as a desktop program: the video drivers that give a real
// display, the first window's size on the display it opens on, desktop
// fullscreen, and the small settings file that remembers the window's size
// and fullscreen state between runs (beside the saves, apart from
// option.dat).
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/view.h"
#include "platform/window_settings.h"
#include "platform/sdl/internal.h"

namespace {

const char kSettingsFile[] = "bin/dat/window.cfg";
const char kAppId[] = "org.tollavine.tollavine";
constexpr int kMinWindowW = kScreenW / 4;
constexpr int kMinWindowH = kScreenH / 4;
// Room for a title bar and a frame when the window manager does not say how
// large its decorations are.
constexpr int kTitleAllowance = 40;
constexpr int kFrameAllowance = 8;
// How long a new window waits for the window manager to name its
// decorations, when they decide whether the window fits.
constexpr Uint32 kBorderWaitMs = 250;

struct DesktopState {
    bool remember = false;    // a player's window, not a headless run's
    WindowSettings settings;  // as they stand now
    std::string stored;       // the settings file's text as read or last written
    bool writeReported = false;
    SDL_Rect usable{0, 0, 0, 0};  // of the display the window opens on
};

DesktopState gDesktop;

struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
    bool known = false;
};

Borders windowBorders(SDL_Window* window) {
    Borders b;
    b.known = SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) == 0;
    return b;
}

SDL_Rect displayBounds(SDL_Window* window) {
    SDL_Rect r{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayBounds(display, &r) != 0) r = SDL_Rect{0, 0, 0, 0};
    return r;
}

bool isFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// Shrinks the freshly shown window until it fits the display's usable area
// with its decorations, and centres it there.
void fitDecorations(SDL_Window* window, const SDL_Rect& usable, WindowSize size,
                    WindowSize remembered) {
    Borders b = windowBorders(window);
    const bool tight = (size.w + 2 * kFrameAllowance > usable.w ||
                        size.h + kTitleAllowance + kFrameAllowance > usable.h) &&
                       windowManagerRunning(window);
    // A window manager names its decorations a moment after the window
    // shows; only worth the wait when they could push the window off, and
    // when there is a window manager to name them.
    const Uint32 start = SDL_GetTicks();
    while (tight && b.known && b.top + b.left + b.bottom + b.right == 0 &&
           SDL_GetTicks() - start < kBorderWaitMs && !quitSignalled()) {
        SDL_PumpEvents();
        SDL_Delay(10);
        b = windowBorders(window);
    }
    if (!b.known)
        b = Borders{kTitleAllowance, kFrameAllowance, kFrameAllowance, kFrameAllowance, true};
    const int spaceW = usable.w - b.left - b.right;
    const int spaceH = usable.h - b.top - b.bottom;
    const WindowSize fitted = firstWindowSize(spaceW, spaceH, remembered, kScreenW, kScreenH);
    if (fitted.w != size.w || fitted.h != size.h) SDL_SetWindowSize(window, fitted.w, fitted.h);
    SDL_SetWindowPosition(window, usable.x + b.left + (spaceW - fitted.w) / 2,
                          usable.y + b.top + (spaceH - fitted.h) / 2);
}

void readSettings() {
    std::string text;
    if (platReadTextFile(kSettingsFile, &text) != 0) return;  // first run
    if (!parseWindowSettings(text, &gDesktop.settings))
        std::fprintf(stderr, "tollavine: %s is damaged; the window starts as on a first run\n",
                     platResolvePath(kSettingsFile).c_str());
    else gDesktop.stored = text;
}

void writeSettings() {
    const std::string text = formatWindowSettings(gDesktop.settings);
    if (text == gDesktop.stored) return;
    if (platWriteFile(kSettingsFile, text.data(), text.size()) == 0) {
        gDesktop.stored = text;
        return;
    }
    if (gDesktop.writeReported) return;
    gDesktop.writeReported = true;
    std::fprintf(stderr, "tollavine: cannot write %s (%s); the window's size is not remembered\n",
                 platResolvePath(kSettingsFile).c_str(), std::strerror(errno));
}

// The windowed size, kept while the window is neither fullscreen nor
// maximized, so that either is left for the size the player chose.
void noteWindowedSize() {
    SDL_Window* window = gVideo.window;
    if (!gDesktop.remember || !window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Never remembered below the minimum, whatever the window manager allowed.
    gDesktop.settings.width = std::max(w, kMinWindowW);
    gDesktop.settings.height = std::max(h, kMinWindowH);
}

// The minimum size is only a hint to the window manager; one that ignores it
// (or none at all) lets the window shrink to nothing. The game raises it
// back itself.
void holdMinimumSize() {
    SDL_Window* window = gVideo.window;
    if (!gDesktop.remember || !window) return;
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w >= kMinWindowW && h >= kMinWindowH) return;
    SDL_SetWindowSize(window, std::max(w, kMinWindowW), std::max(h, kMinWindowH));
}

}  // namespace

void desktopChooseLanguage(const std::string& asked, bool headless) {
    const std::string chosen = languageToStart(asked, gDesktop.settings.language, headless);
    filesSetLanguage(chosen);
    if (gDesktop.remember) gDesktop.settings.language = chosen;
}

int platSetLanguage(const char* language) {
    if (!language || !languageAvailable(language)) return -1;
    filesSetLanguage(language);
    if (gDesktop.remember) {
        gDesktop.settings.language = language;
        writeSettings();
    }
    return 0;
}

void desktopPrepareVideo() {
    // The window's class is the desktop entry's name, so that docks and
    // task bars show its icon and name (a value the player set stays).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    // A driver the player names stays, whatever it is.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return;
    std::vector<std::string> names;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        if (const char* name = SDL_GetVideoDriver(i)) names.push_back(name);
    const bool wayland = SDL_getenv("WAYLAND_DISPLAY") || SDL_getenv("WAYLAND_SOCKET") ||
                         SDL_getenv("XDG_RUNTIME_DIR");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDriverList(names, wayland).c_str());
}

SDL_Window* desktopCreateWindow(bool headless, int fullscreen) {
    gDesktop = DesktopState{};
    if (headless)
        return SDL_CreateWindow("Tollavine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenW, kScreenH, SDL_WINDOW_HIDDEN);
    gDesktop.remember = true;
    readSettings();
    WindowSettings& s = gDesktop.settings;
    if (s.display >= SDL_GetNumVideoDisplays()) s.display = 0;
    if (SDL_GetDisplayUsableBounds(s.display, &gDesktop.usable) != 0)
        gDesktop.usable = SDL_Rect{0, 0, 0, 0};
    const WindowSize size = firstWindowSize(gDesktop.usable.w, gDesktop.usable.h,
                                            WindowSize{s.width, s.height}, kScreenW, kScreenH);
    // The command line's choice is for this run: the file keeps the player's.
    const bool full = (fullscreen < 0 ? s.fullscreen : fullscreen) != 0;
    const Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow("Tollavine", SDL_WINDOWPOS_CENTERED_DISPLAY(s.display),
                                          SDL_WINDOWPOS_CENTERED_DISPLAY(s.display), size.w,
                                          size.h, flags);
    if (window) SDL_SetWindowMinimumSize(window, kMinWindowW, kMinWindowH);
    return window;
}

void desktopShowWindow() {
    SDL_Window* window = gVideo.window;
    if (!gDesktop.remember || !window) return;
    WindowSettings& s = gDesktop.settings;
    showWindowBounded(window);
    if (isFullscreen(window)) {
        placeWithoutWindowManager(window, displayBounds(window));
        return;
    }
    WindowSize size;
    SDL_GetWindowSize(window, &size.w, &size.h);
    if (gDesktop.usable.w > 0 && gDesktop.usable.h > 0)
        fitDecorations(window, gDesktop.usable, size, WindowSize{s.width, s.height});
    SDL_GetWindowSize(window, &s.width, &s.height);
}

void desktopWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED) holdMinimumSize();
    if (e.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.event == SDL_WINDOWEVENT_RESTORED)
        noteWindowedSize();
}

void desktopToggleFullscreen() {
    SDL_Window* window = gVideo.window;
    if (!window) return;
    // Desktop fullscreen only: the display keeps its mode, the picture is
    // scaled like in any window.
    const bool full = isFullscreen(window);
    if (!full) noteWindowedSize();
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        gDesktop.settings.fullscreen = full ? 0 : 1;
        SDL_Rect where = displayBounds(window);
        if (full) {
            SDL_GetWindowPosition(window, &where.x, &where.y);
            where.w = gDesktop.settings.width;
            where.h = gDesktop.settings.height;
        }
        placeWithoutWindowManager(window, where);
    }
}

void desktopShutdown() {
    if (gDesktop.remember && gVideo.window) {
        noteWindowedSize();
        const int display = SDL_GetWindowDisplayIndex(gVideo.window);
        if (display >= 0) gDesktop.settings.display = display;
        writeSettings();
    }
    gDesktop = DesktopState{};
}
