// Pictures from their files: the one function every picture is decoded
// through, and a picture made ready to draw. When they are decoded is
// decode_thread.cpp's (the page's: platform/web/decode_at_draw.cpp).
#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "platform/sdl/internal.h"

SDL_Surface* decodePicture(const std::string& file) { return IMG_Load(file.c_str()); }

DecodedPicture decodeNow(const std::string& file, bool pack, std::vector<uint32_t>* packing) {
    DecodedPicture out;
    SDL_Surface* s = decodePicture(file);
    if (!s) {
        out.why = SDL_GetError();
        return out;
    }
    out.format = s->format->format;
    if (!pack) {
        out.surface = s;
        return out;
    }
    out.soft = softImagePack(s, s->format->format, false, packing);
    if (!out.soft) out.why = "the picture cannot be drawn (too wide, or no memory)";
    SDL_FreeSurface(s);
    return out;
}

void decodedFree(DecodedPicture& p) {
    if (p.surface) SDL_FreeSurface(p.surface);
    if (p.soft) {
        softImageAdopt(p.soft);
        softImageFree(p.soft);
    }
    p = DecodedPicture{};
}
