// Software canvases for pictures larger than the window, with images, boxes
// and text drawn into them.
#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <string>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/sdl/internal.h"

namespace {

// Handles start at 1 and only ever increase, so a deleted handle is never issued again and 0 or -1
// never names a canvas.
struct Canvases {
    std::map<int, SDL_Surface*> canvases;
    std::map<std::string, SDL_Surface*> files;  // decoded once per path
    int next = 1;
};

Canvases& canvases() {
    static Canvases c;
    return c;
}

SDL_Surface* canvasOf(int canvas) {
    auto it = canvases().canvases.find(canvas);
    return it == canvases().canvases.end() ? nullptr : it->second;
}

// Each path is decoded at most once. The surface is converted to RGBA32 with blend mode on, so
// later blits use its alpha.
SDL_Surface* fileSurface(const char* path) {
    Canvases& c = canvases();
    auto it = c.files.find(path);
    if (it != c.files.end()) return it->second;
    SDL_Surface* loaded = loadPicture(path);
    SDL_Surface* converted = nullptr;
    if (loaded) {
        converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (converted) SDL_SetSurfaceBlendMode(converted, SDL_BLENDMODE_BLEND);
    }
    c.files[path] = converted;  // a failed file is remembered as nothing
    return converted;
}

}  // namespace

// The file cache may hold nulls for failed paths, so only those entries need the check.
void canvasShutdown() {
    Canvases& c = canvases();
    for (auto& [handle, surface] : c.canvases) SDL_FreeSurface(surface);
    for (auto& [path, surface] : c.files)
        if (surface) SDL_FreeSurface(surface);
    c.canvases.clear();
    c.files.clear();
}

int platCanvasCreate(int width, int height) {
    // Both sides must be 1 to 16384; otherwise, or when SDL cannot allocate, the result is -1.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return -1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return -1;
    // A new canvas starts opaque black.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 255));
    const int handle = canvases().next++;
    canvases().canvases[handle] = s;
    return handle;
}

void platCanvasDrawFile(int canvas, const char* path, int x, int y, int width, int height) {
    SDL_Surface* target = canvasOf(canvas);
    SDL_Surface* image = path ? fileSurface(path) : nullptr;
    // The file is loaded and cached before the target is checked, so even a draw to a missing
    // canvas warms the cache.
    if (!target || !image || width <= 0 || height <= 0) return;
    SDL_Rect box{x, y, width, height};
    SDL_BlitScaled(image, nullptr, target, &box);
}

// The box runs from x1, y1 up to but not including x2, y2: 10, 10, 30, 20 fills 20 x 10 pixels. It
// is blended by blitting a temporary filled surface, because SDL_FillRect alone would overwrite
// the pixels instead of blending.
void platCanvasFillBox(int canvas, int x1, int y1, int x2, int y2, uint32_t colour, int alpha) {
    SDL_Surface* target = canvasOf(canvas);
    if (!target || x2 <= x1 || y2 <= y1) return;
    SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, x2 - x1, y2 - y1, 32, SDL_PIXELFORMAT_RGBA32);
    if (!box) return;
    // Alpha is clamped to 0..255: 300 becomes 255, and -5 becomes 0.
    const int a = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
    // The colour is read as 0xRRGGBB, and its top byte is ignored.
    SDL_FillRect(box, nullptr,
                 SDL_MapRGBA(box->format, (colour >> 16) & 255, (colour >> 8) & 255, colour & 255, a));
    SDL_SetSurfaceBlendMode(box, SDL_BLENDMODE_BLEND);
    SDL_Rect at{x1, y1, x2 - x1, y2 - y1};
    SDL_BlitSurface(box, nullptr, target, &at);
    SDL_FreeSurface(box);
}

void platCanvasDrawText(int canvas, int x, int y, const char* sjis, uint32_t colour, int font,
                        uint32_t edgeColour) {
    SDL_Surface* target = canvasOf(canvas);
    if (!target) return;
    SDL_Surface* text = renderTextSurface(font, sjis, colour, edgeColour);
    if (!text) return;
    SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
    SDL_Rect at{x, y, text->w, text->h};
    SDL_BlitSurface(text, nullptr, target, &at);
    // The rendered text surface is freed here once it is blitted.
    SDL_FreeSurface(text);
}

int platCanvasSave(int canvas, const char* file) {
    SDL_Surface* target = canvasOf(canvas);
    if (!target || !file) return -1;
    // SDL_image's result is folded to 0 on success and -1 otherwise.
    return IMG_SavePNG(target, file) == 0 ? 0 : -1;
}

// An unknown handle is ignored; a known one is freed and removed from the map.
void platCanvasDelete(int canvas) {
    SDL_Surface* target = canvasOf(canvas);
    if (!target) return;
    SDL_FreeSurface(target);
    canvases().canvases.erase(canvas);
}
