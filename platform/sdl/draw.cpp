// Images and drawing: PNG loading (into the renderer's textures, or the
// software compositor's images), and every primitive the game draws with
// (plain, rotated and quad images, boxes, circles, lines) under the blend
// state the game sets.
#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/sdl/internal.h"

namespace {

// Handles run on across shutdown and init, so a stale value never names a
// new image.
int gNextImage = 1;

const SdlImage* liveImage(int image) {
    if (!canDraw() || image <= 0) return nullptr;
    auto it = gVideo.images.find(image);
    return it == gVideo.images.end() ? nullptr : &it->second;
}

// The decoded picture into the image: a texture, or the compositor's own.
bool adoptPicture(SdlImage& image, SDL_Surface* surface, SoftImage* soft) {
    if (soft) {
        image.soft = soft;
        return true;
    }
    if (!surface) return false;
    if (gVideo.soft) {
        image.soft = softImageFromSurface(surface, surface->format->format, false);
    } else {
        image.texture = SDL_CreateTextureFromSurface(gVideo.renderer, surface);
        image.opaque = surface->format->Amask == 0;
        if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    }
    image.w = surface->w;
    image.h = surface->h;
    return image.texture || image.soft;
}

// An image on demand that is neither decoded nor on its way goes to the
// decoder.
void askDecoder(SdlImage& image) {
    if (image.onDemand && !image.pending && !image.texture && !image.soft)
        image.pending = decodeLater(image.file, gVideo.soft);
}

// An image to draw: the decoded picture taken first where it waits. A file
// whose header promised a picture that does not decode is said once and
// goes, as a file that was never there.
const SdlImage* readyImage(int handle) {
    const SdlImage* live = liveImage(handle);
    if (live) askDecoder(gVideo.images[handle]);
    if (!live || !live->pending) return live;
    SdlImage& image = gVideo.images[handle];
    DecodedPicture p = decodeTake(image.pending);
    image.pending = 0;
    const bool ok = adoptPicture(image, p.surface, p.soft);
    if (p.surface) SDL_FreeSurface(p.surface);
    if (!ok) {
        std::fprintf(stderr, "tollavine: cannot read the picture %s (%s); it is not drawn\n", image.file.c_str(),
                     p.why.empty() ? SDL_GetError() : p.why.c_str());
        gVideo.images.erase(handle);
        return nullptr;
    }
    if (!image.onDemand) {
        image.file.clear();
        image.file.shrink_to_fit();
    }
    return &image;
}

// The image's pixels, decoded or on their way, given up.
void dropPixels(SdlImage& image) {
    if (image.pending) decodeDrop(image.pending);
    if (image.texture) SDL_DestroyTexture(image.texture);
    softImageFree(image.soft);
    image.pending = 0;
    image.texture = nullptr;
    image.soft = nullptr;
}

void releaseImage(SdlImage& image) {
    dropPixels(image);
    image = SdlImage{};
}

void useDrawColour(uint32_t colour) {
    SDL_Color c = colourOf(colour, blendAlpha());
    SDL_SetRenderDrawBlendMode(gVideo.renderer,
                               gVideo.blendMode == 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gVideo.renderer, c.r, c.g, c.b, c.a);
}

}  // namespace

void drawShutdown() {
    for (auto& [handle, image] : gVideo.images) releaseImage(image);
    gVideo.images.clear();
    decodeShutdown();
}

namespace {

int loadImage(const char* path, bool onDemand) {
    // A game asked to end while it starts skips what is left to decode.
    if (!canDraw() || !path || gNextImage == INT_MAX || quitSignalled()) return -1;
    // Known by its header now (a picture refused there is said and left
    // out), decoded when first drawn or on the second thread before that.
    std::string file;
    SdlImage image;
    if (!checkPicture(path, &file, &image.w, &image.h)) return -1;
    image.onDemand = onDemand;
    if (!onDemand) image.pending = decodeLater(file, gVideo.soft);
    image.file = file;
    const int handle = gNextImage++;
    gVideo.images[handle] = image;
    return handle;
}

}  // namespace

int platLoadImage(const char* path) { return loadImage(path, false); }
int platLoadImageOnDemand(const char* path) { return loadImage(path, true); }

void platPrepareImage(int image) {
    if (liveImage(image)) askDecoder(gVideo.images[image]);
}

void platDecodeSoon(int image) {
    if (liveImage(image) && gVideo.images[image].pending) decodeSoon(gVideo.images[image].pending);
}

void platRestImage(int image) {
    if (liveImage(image) && gVideo.images[image].onDemand) dropPixels(gVideo.images[image]);
}

void platDeleteImage(int image) {
    auto it = gVideo.images.find(image);
    if (it == gVideo.images.end()) return;
    releaseImage(it->second);
    gVideo.images.erase(it);
}

int platImageSize(int image, int* width, int* height) {
    const SdlImage* img = liveImage(image);
    if (width) *width = img ? img->w : 0;
    if (height) *height = img ? img->h : 0;
    return img ? 0 : -1;
}

int platDecodeImage(int image) { return readyImage(image) ? 0 : -1; }

void platSetBlendMode(int mode, int alpha) {
    gVideo.blendMode = mode;
    gVideo.blendAlpha = alpha;
}

uint32_t platColor(int r, int gr, int b) {
    return (uint32_t(r & 255) << 16) | (uint32_t(gr & 255) << 8) | uint32_t(b & 255);
}

void platDrawImage(int x, int y, int image) {
    const SdlImage* img = readyImage(image);
    if (!img) return;
    if (img->soft) return softDrawImage(img->soft, x, y, blendAlpha());
    // A picture without an alpha channel drawn plainly needs no blending.
    const bool plain = img->opaque && blendAlpha() == 255;
    SDL_SetTextureBlendMode(img->texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(img->texture, blendAlpha());
    SDL_Rect dst{x, y, img->w, img->h};
    SDL_RenderCopy(gVideo.renderer, img->texture, nullptr, &dst);
}

void platDrawImageRotated(int cx, int cy, double angle, int image) {
    const SdlImage* img = readyImage(image);
    if (!img) return;
    if (img->soft) return softDrawImageRotated(img->soft, cx, cy, angle, blendAlpha());
    SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(img->texture, blendAlpha());
    SDL_FRect dst{cx - img->w / 2.0f, cy - img->h / 2.0f, float(img->w), float(img->h)};
    // Radians to degrees; both turn clockwise on screen for positive values.
    SDL_RenderCopyExF(gVideo.renderer, img->texture, nullptr, &dst, angle * 180.0 / M_PI, nullptr,
                      SDL_FLIP_NONE);
}

void platDrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                       int image) {
    const SdlImage* img = readyImage(image);
    if (!img) return;
    // Geometry ignores the texture's alpha modulation: the blend alpha rides
    // on the vertex colours.
    const SDL_Color c{255, 255, 255, blendAlpha()};
    SDL_Vertex v[4] = {
        {SDL_FPoint{float(x1), float(y1)}, c, SDL_FPoint{0, 0}},
        {SDL_FPoint{float(x2), float(y2)}, c, SDL_FPoint{1, 0}},
        {SDL_FPoint{float(x3), float(y3)}, c, SDL_FPoint{1, 1}},
        {SDL_FPoint{float(x4), float(y4)}, c, SDL_FPoint{0, 1}},
    };
    if (img->soft) {
        const int corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
        return softDrawImageQuad(img->soft, corners, c.a);
    }
    SDL_SetTextureBlendMode(img->texture, SDL_BLENDMODE_BLEND);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(gVideo.renderer, img->texture, v, 4, indices, 6);
}

void platDrawBox(int x1, int y1, int x2, int y2, uint32_t colour) {
    // Covers x1 <= x < x2, y1 <= y < y2: nothing when empty or inverted.
    if (!canDraw() || x2 <= x1 || y2 <= y1) return;
    if (gVideo.soft)
        return softFillBox(x1, y1, x2, y2, colourOf(colour, blendAlpha()), gVideo.blendMode == 1);
    useDrawColour(colour);
    SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    SDL_RenderFillRect(gVideo.renderer, &r);
}

std::vector<SDL_Rect> circleRows(int x, int y, int radius) {
    std::vector<SDL_Rect> rows;
    rows.reserve(2 * static_cast<size_t>(radius) + 1);
    for (int dy = -radius; dy <= radius; ++dy) {
        int dx = static_cast<int>(std::sqrt(double(radius) * radius - double(dy) * dy));
        rows.push_back(SDL_Rect{x - dx, y + dy, 2 * dx + 1, 1});
    }
    return rows;
}

void platDrawCircle(int x, int y, int radius, uint32_t colour) {
    if (!canDraw() || radius < 0) return;
    if (gVideo.soft)
        return softDrawCircle(x, y, radius, colourOf(colour, blendAlpha()), gVideo.blendMode == 1);
    useDrawColour(colour);
    const std::vector<SDL_Rect> rows = circleRows(x, y, radius);
    SDL_RenderFillRects(gVideo.renderer, rows.data(), static_cast<int>(rows.size()));
}

void platDrawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!canDraw()) return;
    if (gVideo.soft)
        return softDrawLine(x1, y1, x2, y2, colourOf(colour, blendAlpha()), gVideo.blendMode == 1);
    useDrawColour(colour);
    SDL_RenderDrawLine(gVideo.renderer, x1, y1, x2, y2);
}
