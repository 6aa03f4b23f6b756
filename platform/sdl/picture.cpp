// Pictures read from files: the PNG header is read first, and a file that
// is missing, no PNG, damaged or larger than the game can hold is refused
// before any decoder allocates for it. A player's run says each refused
// file once on standard error (platReportContent), naming it and why; the
// game then goes on with the picture left out.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "platform/platform.h"
#include "platform/png_header.h"
#include "platform/sdl/internal.h"

SDL_Surface* loadPicture(const char* gamePath) {
    if (!gamePath) return nullptr;
    const std::string file = platResolvePath(gamePath);
    const PngHeader header = readPngHeaderOfFile(file);
    if (header.verdict != PictureOk) {
        platReportContent(gamePath, pictureRefusal(header) + "; it is left out");
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load(file.c_str());
    if (!surface)
        platReportContent(gamePath,
                          std::string("is damaged (") + IMG_GetError() + "); it is left out");
    return surface;
}
