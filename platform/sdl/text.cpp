// Text: the game's face (one shipped in bin/font, else the system's best
// Japanese face), Shift-JIS strings rendered fill over a dark edge, a
// little heavier than the face's regular weight, cut to what the screen
// can show, and a cache of the rendered strings (bounded in entries and
// bytes) so a line costs one rendering, not one a frame.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "platform/text_cache.h"
#include "platform/sdl/internal.h"

namespace {

constexpr int kTextEdge = 2;  // dark rim around text, pixels
constexpr int kStrike = 1;    // the second strike's offset, pixels

struct Font {
    TTF_Font* fill = nullptr;
    TTF_Font* edge = nullptr;  // same face with an outline
};

struct TextState {
    bool ready = false;
    std::map<int, Font> fonts;
    TextCache textCache;
    bool faceSearched = false;
    std::string facePath;
    long faceIndex = 0;
};

TextState gText;
// Handles run on across shutdown and init, so a stale value never names a
// new font.
int gNextFont = 1;

bool hasFontExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// A face shipped with the content, the first by name.
std::string contentFace() {
    const std::string dir = platResolvePath("bin/font");
    std::vector<std::string> names;
    for (std::string& name : sysFolderFiles(dir))
        if (hasFontExtension(name)) names.push_back(std::move(name));
    if (names.empty()) return "";
    std::sort(names.begin(), names.end());
    return dir + "/" + names.front();
}

// Neither the shipped face nor a system face with Japanese characters
// opens: the player would meet a game without its text and not know why.
// Said once a run on standard error, and in a message box on a player's
// display.
void sayNoJapaneseFace(const std::string& shippedFailed, bool someFace) {
    const std::string why =
        shippedFailed + ", and no face of the system has Japanese characters: " +
        (someFace ? "Japanese text shows as empty boxes"
                  : "no text can be shown") +
        ". Put the game's font back in bin/font, or install a Japanese font "
        "(Debian: fonts-ipafont-gothic).";
    std::fprintf(stderr, "tollavine: %s\n", why.c_str());
    if (gVideo.player)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Tollavine", why.c_str(), gVideo.window);
}

// Opens the game's face at a size; remembers which face worked.
TTF_Font* openFace(int size) {
    if (gText.faceSearched) {
        return gText.facePath.empty() ? nullptr
                                  : TTF_OpenFontIndex(gText.facePath.c_str(), size, gText.faceIndex);
    }
    gText.faceSearched = true;
    // The shipped face first; the machine's faces are asked for only without
    // one (fontconfig's start-up is slow).
    std::vector<std::pair<std::string, long>> candidates;
    std::string shipped = contentFace();
    if (!shipped.empty()) {
        if (TTF_Font* font = TTF_OpenFontIndex(shipped.c_str(), size, 0)) {
            gText.facePath = shipped;
            gText.faceIndex = 0;
            return font;
        }
    }
    const std::string shippedFailed =
        shipped.empty() ? platResolvePath("bin/font") + " holds no font"
                        : shipped + " cannot be opened (" + TTF_GetError() + ")";
    for (auto& f : systemFaces()) candidates.push_back(f);
    // The first face with Japanese characters; fontconfig's list ends in
    // faces without them, kept as a last resort.
    TTF_Font* lastResort = nullptr;
    for (auto& [path, index] : candidates) {
        TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index);
        if (!font) continue;
        if (TTF_GlyphIsProvided32(font, 0x3042)) {  // HIRAGANA LETTER A
            if (lastResort) TTF_CloseFont(lastResort);
            gText.facePath = path;
            gText.faceIndex = index;
            return font;
        }
        if (!lastResort) {
            lastResort = font;
            gText.facePath = path;
            gText.faceIndex = index;
        } else {
            TTF_CloseFont(font);
        }
    }
    sayNoJapaneseFace(shippedFailed, lastResort != nullptr);
    return lastResort;
}

void destroyTextures(const std::vector<void*>& pictures) {
    for (void* p : pictures) {
        if (!p) continue;
        if (gVideo.soft) softImageFree(static_cast<SoftImage*>(p));
        else SDL_DestroyTexture(static_cast<SDL_Texture*>(p));
    }
}

// The string drawn into one picture: the edge, struck twice a pixel apart,
// under the fill, struck the same way. The double strike draws the face a
// little heavier than its regular weight, as the game's message font is
// meant to look; it widens the text by one pixel.
SDL_Surface* composeText(const Font& f, const std::string& utf8, uint32_t colour,
                         uint32_t edgeColour) {
    SDL_Surface* edge = TTF_RenderUTF8_Blended(f.edge, utf8.c_str(), colourOf(edgeColour));
    SDL_Surface* fill = TTF_RenderUTF8_Blended(f.fill, utf8.c_str(), colourOf(colour));
    SDL_Surface* out = nullptr;
    if (edge && fill)
        out = SDL_CreateRGBSurfaceWithFormat(0, edge->w + kStrike, edge->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        for (int dx = 0; dx <= kStrike; ++dx) {
            // The first strike copied as it is, the second blended over it.
            SDL_SetSurfaceBlendMode(edge, dx == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect at{dx, 0, edge->w, edge->h};
            SDL_BlitSurface(edge, nullptr, out, &at);
        }
        for (int dx = 0; dx <= kStrike; ++dx) {
            SDL_Rect at{kTextEdge + dx, kTextEdge, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, out, &at);
        }
    }
    if (edge) SDL_FreeSurface(edge);
    if (fill) SDL_FreeSurface(fill);
    return out;
}

// The string as it shows from x on: a line wider than the screen is cut
// before it is rendered, to the characters that reach the right edge (every
// glyph advances at least a pixel, so no more characters than pixels can
// show). From the cache when it was drawn before.
TextCacheEntry renderText(int font, const char* sjis, uint32_t colour, uint32_t edgeColour, int x) {
    auto fit = gText.fonts.find(font);
    if (!canDraw() || fit == gText.fonts.end() || !sjis || !*sjis) return TextCacheEntry{};
    const int room = kScreenW - x;
    if (room <= 0) return TextCacheEntry{};
    std::string text = sjis;
    text.resize(sjisPrefixBytes(text, static_cast<size_t>(room) + 1));
    // Whole strings are cached by their text alone, cut ones with the room
    // they were cut to.
    std::string key = textCacheKey(font, colour, edgeColour, text);
    if (const TextCacheEntry* hit = textCacheFind(gText.textCache, key)) return *hit;
    std::string utf8 = cp932ToUtf8(text);
    int extent = 0, count = 0;
    size_t chars = 0;
    for (size_t i = 0; i < utf8.size(); ++i) chars += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
    if (TTF_MeasureUTF8(fit->second.edge, utf8.c_str(), room, &extent, &count) == 0 &&
        static_cast<size_t>(count) + 1 < chars) {
        // Up to the character the edge cuts through.
        utf8.resize(utf8PrefixBytes(utf8, static_cast<size_t>(count) + 1));
        key += '|' + std::to_string(room);
        if (const TextCacheEntry* hit = textCacheFind(gText.textCache, key)) return *hit;
    }

    TextCacheEntry entry;
    if (SDL_Surface* picture = composeText(fit->second, utf8, colour, edgeColour)) {
        if (gVideo.soft) {
            SoftImage* image = softImageFromSurface(picture, picture->format->format, true);
            entry.texture = image;
            entry.bytes = softImageBytes(image);
        } else {
            SDL_Texture* texture = SDL_CreateTextureFromSurface(gVideo.renderer, picture);
            if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            entry.texture = texture;
            entry.bytes = size_t(picture->w) * picture->h * 4;
        }
        if (entry.texture) {
            entry.width = picture->w;
            entry.height = picture->h;
        }
        SDL_FreeSurface(picture);
    }
    // Failures are cached too, so a bad string costs one attempt, not one
    // a frame.
    destroyTextures(textCacheInsert(gText.textCache, key, entry));
    return entry;
}

void closeFont(Font& f) {
    if (f.fill) TTF_CloseFont(f.fill);
    if (f.edge) TTF_CloseFont(f.edge);
    f = Font{};
}

}  // namespace

SDL_Surface* renderTextSurface(int font, const char* sjis, uint32_t colour, uint32_t edgeColour) {
    auto fit = gText.fonts.find(font);
    if (fit == gText.fonts.end() || !sjis || !*sjis) return nullptr;
    return composeText(fit->second, cp932ToUtf8(sjis), colour, edgeColour);
}

bool textInit() {
    gText = TextState{};
    gText.ready = TTF_Init() == 0;
    return gText.ready;
}

void textShutdown() {
    destroyTextures(textCacheClear(gText.textCache));
    for (auto& [handle, f] : gText.fonts) closeFont(f);
    gText.fonts.clear();
    if (gText.ready) TTF_Quit();
    systemFacesDone();
    gText = TextState{};
}

int platCreateFont(int size) {
    if (!gText.ready || size <= 0 || gNextFont == INT_MAX) return -1;
    Font f;
    f.fill = openFace(size);
    f.edge = f.fill ? openFace(size) : nullptr;
    if (!f.fill || !f.edge) {
        closeFont(f);
        return -1;
    }
    TTF_SetFontOutline(f.edge, kTextEdge);
    const int handle = gNextFont++;
    gText.fonts[handle] = f;
    return handle;
}

void platDeleteFont(int font) {
    auto it = gText.fonts.find(font);
    if (it == gText.fonts.end()) return;
    destroyTextures(textCacheDropFont(gText.textCache, font));
    closeFont(it->second);
    gText.fonts.erase(it);
}

void platDrawText(int x, int y, const char* sjis, uint32_t colour, int font,
                  uint32_t edgeColour) {
    TextCacheEntry e = renderText(font, sjis, colour, edgeColour, x);
    if (!e.texture) return;
    if (gVideo.soft) return softDrawImage(static_cast<SoftImage*>(e.texture), x, y, blendAlpha());
    SDL_Texture* t = static_cast<SDL_Texture*>(e.texture);
    SDL_SetTextureAlphaMod(t, blendAlpha());
    SDL_Rect dst{x, y, e.width, e.height};
    SDL_RenderCopy(gVideo.renderer, t, nullptr, &dst);
}

int platTextWidth(int font, const char* sjis) {
    auto it = gText.fonts.find(font);
    if (it == gText.fonts.end() || !sjis || !*sjis) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(it->second.edge, cp932ToUtf8(sjis).c_str(), &w, &h) != 0) return 0;
    return w + kStrike;
}
