// Pictures read from files: the PNG header is read first, and a file that
// is missing, no PNG, damaged or larger than the game can hold is refused
// before any decoder allocates for it. A player's run says each refused
// file once on standard error (platReportContent), naming it and why; the
// game then goes on with the picture left out.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/png_header.h"
#include "platform/sdl/internal.h"

bool checkPicture(const char* gamePath, std::string* file, int* w, int* h) {
    if (!gamePath) return false;
    *file = platResolvePath(gamePath);
    PngHeader header = readPngHeaderOfFile(*file);
    std::string base;
    if (header.verdict != PictureOk && overlayFallback(gamePath, &base)) {
        // A language's picture that does not read: the base picture instead.
        *file = base;
        header = readPngHeaderOfFile(*file);
    }
    if (header.verdict != PictureOk) {
        platReportContent(gamePath, pictureRefusal(header) + "; it is left out");
        return false;
    }
    *w = static_cast<int>(header.width);
    *h = static_cast<int>(header.height);
    return true;
}

SDL_Surface* loadPicture(const char* gamePath) {
    std::string file;
    int w = 0, h = 0;
    if (!checkPicture(gamePath, &file, &w, &h)) return nullptr;
    SDL_Surface* surface = decodePicture(file);
    if (!surface)
        platReportContent(gamePath,
                          std::string("is damaged (") + IMG_GetError() + "); it is left out");
    return surface;
}
