// The window of the browser edition: the page's canvas, always 1024 x 768
// pixels; the page scales it to the browser window (aspect kept, sharp at
// whole scales) and owns fullscreen, which a browser grants only inside the
// key's or the click's own event (F11 and the button are the page's).
// Nothing to remember between runs: the page is as large as the browser.
#include <SDL.h>

#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/sdl/internal.h"

void desktopPrepareVideo() {
    // Keys belong to the canvas alone, so that the page's other keys (F5,
    // Ctrl+L, the browser's own) keep working when the canvas is not focused.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

// The page decides fullscreen, never the game.
SDL_Window* desktopCreateWindow(bool, int) {
    return SDL_CreateWindow("Tollavine", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                            kScreenW, kScreenH, 0);
}

void desktopShowWindow() {}

void desktopWindowEvent(const SDL_WindowEvent&) {}

// The page has toggled fullscreen on this key in the key's own event; a
// second toggle here would undo it.
void desktopToggleFullscreen() {}

void desktopShutdown() {}

// The language asked for, else the browser's; a choice made on the options
// screen holds for the visit.
void desktopChooseLanguage(const std::string& asked, bool headless) {
    filesSetLanguage(languageToStart(asked, "", headless));
}

int platSetLanguage(const char* language) {
    if (!language || !languageAvailable(language)) return -1;
    filesSetLanguage(language);
    return 0;
}
