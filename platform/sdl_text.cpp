// Text: the game's face (one shipped in bin/font, else fontconfig's best
// Japanese face), Shift-JIS strings rendered fill over a dark edge, and a
// cache of the rendered strings so a line costs one rendering, not one a
// frame.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <dirent.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_helpers.h"
#include "platform/sdl_internal.h"

namespace {

// The outline width of the edge font, and also the offset at which the fill is blitted onto the
// edge surface, so the fill sits inside the rim.
constexpr int kTextEdge = 2;  // dark rim around text, pixels

// The same face is opened twice at one size, because TTF_SetFontOutline changes how that TTF_Font
// renders. Only the edge copy gets the outline.
struct Font {
    TTF_Font* fill = nullptr;
    TTF_Font* edge = nullptr;  // same face with an outline
};

// All module state lives in one value, which textInit and textShutdown reset as a whole.
// faceSearched makes the face search run once per init. An empty facePath after the search means
// no face opened. fontconfigUsed records that FcInit succeeded, so FcFini runs only then.
struct TextState {
    bool ready = false;
    std::map<int, Font> fonts;
    TextCache textCache;
    bool faceSearched = false;
    bool fontconfigUsed = false;
    std::string facePath;
    long faceIndex = 0;
};

TextState gText;
// Handles run on across shutdown and init, so a stale value never names a
// new font.
int gNextFont = 1;

// The last four characters are compared case-insensitively: "Gothic.TTF" passes and "a.ttf2"
// fails.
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
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (hasFontExtension(e->d_name)) names.push_back(e->d_name);
        ::closedir(d);
    }
    if (names.empty()) return "";
    // readdir order is unspecified, so sorting picks the same face on every run.
    std::sort(names.begin(), names.end());
    return dir + "/" + names.front();
}

// The machine's faces, best for Japanese first; fontconfig falls back to
// whatever face it has when none covers Japanese.
std::vector<std::pair<std::string, long>> systemFaces() {
    std::vector<std::pair<std::string, long>> faces;
    // On failure the list stays empty and fontconfigUsed stays false.
    if (!FcInit()) return faces;
    gText.fontconfigUsed = true;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (!pattern) return faces;
    // The config and default substitutions must fill in the pattern before FcFontMatch or
    // FcFontSort use it.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The single best match goes first and FcFontSort's ranking follows, so the best face may
    // appear twice. openFace stops at the first one that opens.
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // When FC_INDEX is absent, index stays 0, the first face of a collection.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            faces.emplace_back(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
        // The 16 covers the best match too.
        for (int i = 0; i < set->nfont && faces.size() < 16; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file)
                continue;
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            faces.emplace_back(reinterpret_cast<const char*>(file), index);
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    return faces;
}

// Opens the game's face at a size; remembers which face worked.
TTF_Font* openFace(int size) {
    // After the first search, each later size reopens the remembered face, or returns nullptr at
    // once when none opened.
    if (gText.faceSearched) {
        return gText.facePath.empty() ? nullptr
                                  : TTF_OpenFontIndex(gText.facePath.c_str(), size, gText.faceIndex);
    }
    // This is set before trying, so a failed search is not repeated.
    gText.faceSearched = true;
    std::vector<std::pair<std::string, long>> candidates;
    std::string shipped = contentFace();
    // The shipped face comes before any fontconfig face, at index 0.
    if (!shipped.empty()) candidates.emplace_back(shipped, 0);
    for (auto& f : systemFaces()) candidates.push_back(f);
    for (auto& [path, index] : candidates) {
        if (TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index)) {
            gText.facePath = path;
            gText.faceIndex = index;
            return font;
        }
    }
    return nullptr;
}

void destroyTextures(const std::vector<void*>& textures) {
    for (void* t : textures)
        if (t) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
}

// The string rendered fill over edge into one texture, from the cache when
// it was drawn before.
TextCacheEntry renderText(int font, const char* sjis, uint32_t colour, uint32_t edgeColour) {
    // Nothing is cached for these cases.
    if (!gVideo.renderer || !gText.fonts.count(font) || !sjis || !*sjis) return TextCacheEntry{};
    // The key starts with the font handle, which platDeleteFont relies on to drop this font's
    // strings.
    const std::string key = textCacheKey(font, colour, edgeColour, sjis);
    // The texture stays owned by the cache.
    if (const TextCacheEntry* hit = textCacheFind(gText.textCache, key)) return *hit;

    TextCacheEntry entry;
    if (SDL_Surface* text = renderTextSurface(font, sjis, colour, edgeColour)) {
        entry.texture = SDL_CreateTextureFromSurface(gVideo.renderer, text);
        if (entry.texture) {
            SDL_SetTextureBlendMode(static_cast<SDL_Texture*>(entry.texture), SDL_BLENDMODE_BLEND);
            entry.width = text->w;
            entry.height = text->h;
        }
        SDL_FreeSurface(text);
    }
    // Failures are cached too, so a bad string costs one attempt, not one
    // a frame.
    destroyTextures(textCacheInsert(gText.textCache, key, entry));
    return entry;
}

void closeFont(Font& f) {
    if (f.fill) TTF_CloseFont(f.fill);
    if (f.edge) TTF_CloseFont(f.edge);
    // Resetting makes a second close do nothing.
    f = Font{};
}

}  // namespace

// The outlined edge render is the base surface and the fill is blitted onto it. The caller owns
// the result. When either render fails, the other surface is freed and nullptr is returned.
SDL_Surface* renderTextSurface(int font, const char* sjis, uint32_t colour, uint32_t edgeColour) {
    auto fit = gText.fonts.find(font);
    if (fit == gText.fonts.end() || !sjis || !*sjis) return nullptr;
    // Undecodable bytes come out as U+FFFD.
    const std::string utf8 = cp932ToUtf8(sjis);
    SDL_Surface* edge = TTF_RenderUTF8_Blended(fit->second.edge, utf8.c_str(), colourOf(edgeColour));
    SDL_Surface* fill = TTF_RenderUTF8_Blended(fit->second.fill, utf8.c_str(), colourOf(colour));
    if (edge && fill) {
        // With blending, the fill's antialiased edges mix over the rim instead of overwriting it.
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_Rect at{kTextEdge, kTextEdge, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, edge, &at);
    }
    if (fill) SDL_FreeSurface(fill);
    if (edge && !fill) {
        SDL_FreeSurface(edge);
        edge = nullptr;
    }
    return edge;
}

bool textInit() {
    gText = TextState{};
    // When TTF_Init fails, ready stays false and platCreateFont refuses every size.
    gText.ready = TTF_Init() == 0;
    return gText.ready;
}

void textShutdown() {
    // Cached textures and open fonts go before TTF_Quit, because the fonts belong to SDL_ttf.
    destroyTextures(textCacheClear(gText.textCache));
    for (auto& [handle, f] : gText.fonts) closeFont(f);
    gText.fonts.clear();
    if (gText.ready) TTF_Quit();
    if (gText.fontconfigUsed) FcFini();
    gText = TextState{};
}

int platCreateFont(int size) {
    // -1 means failure. The INT_MAX check keeps the handle counter from overflowing.
    if (!gText.ready || size <= 0 || gNextFont == INT_MAX) return -1;
    Font f;
    f.fill = openFace(size);
    // The second open runs only when the first one succeeded.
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
    // The font's cached strings are freed before its handle disappears.
    destroyTextures(textCacheDropFont(gText.textCache, font));
    closeFont(it->second);
    gText.fonts.erase(it);
}

void platDrawText(int x, int y, const char* sjis, uint32_t colour, int font,
                  uint32_t edgeColour) {
    TextCacheEntry e = renderText(font, sjis, colour, edgeColour);
    if (!e.texture) return;
    SDL_Texture* t = static_cast<SDL_Texture*>(e.texture);
    // Set on every draw, since one cached texture serves many draws.
    SDL_SetTextureAlphaMod(t, blendAlpha());
    SDL_Rect dst{x, y, e.width, e.height};
    SDL_RenderCopy(gVideo.renderer, t, nullptr, &dst);
}

int platTextWidth(int font, const char* sjis) {
    auto it = gText.fonts.find(font);
    if (it == gText.fonts.end() || !sjis || !*sjis) return 0;
    int w = 0, h = 0;
    // Measured with the outlined font, so the width matches the edge surface that
    // renderTextSurface returns. Errors give 0.
    if (TTF_SizeUTF8(it->second.edge, cp932ToUtf8(sjis).c_str(), &w, &h) != 0) return 0;
    return w;
}
