// The real backend: SDL2 for the window, input and drawing, SDL2_image for
// PNG, SDL2_mixer for Ogg Vorbis, SDL2_ttf and fontconfig for text.
//
// Everything is drawn into one 1024 x 768 target texture; presenting copies
// it to the window. That keeps screenshots readable on every renderer and
// lets the window be any size without the game noticing.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>
#include <deque>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "platform/files_internal.h"
#include "platform/platform.h"
#include "platform/sdl_helpers.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's desktop-bus connection keeps a buffer that the bus library never
// frees; it is not ours to fix, and would fail every sanitized run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

namespace {

// Logical screen size: every drawing and mouse coordinate is in these units, and platPresent
// scales the result to the window.
constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kFps = 60;
constexpr int kTextEdge = 2;                    // dark rim around text, pixels
// 35% of full stick deflection: 32767 * 35 / 100 = 11468.
constexpr int kStickDeadZone = 32767 * 35 / 100;
// playEffect halts the oldest play of a sound to keep at most this many at once.
constexpr int kEffectPlays = 3;                 // overlapping plays of one sound
// Allocated in openAudio; playEffect drops a play when all of them are busy.
constexpr int kMixChannels = 48;
// Sound files up to this size are decoded at load (effects); larger ones are
// background tracks, streamed, and decoded whole only if played as an effect.
constexpr long kEagerDecodeBytes = 2 * 1024 * 1024;

// The texture is owned by g.images; w and h are copied from the surface it was made from.
struct Image {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// Two handles of one face at one size; the edge has an outline of kTextEdge pixels and is drawn
// under the fill.
struct Font {
    TTF_Font* fill = nullptr;
    TTF_Font* edge = nullptr;  // same face with an outline
};

// file is the resolved path, kept so that playEffect can decode a large file the first time it is
// played as an effect.
struct Sound {
    std::string file;
    Mix_Chunk* chunk = nullptr;  // for effects
    Mix_Music* music = nullptr;  // for loops, streamed
    // The game's 0..255 scale, converted to mixer volume through scaleVolume.
    int volume = 255;
    // May hold channels that have since ended or been reused by another sound; forgetEndedPlays
    // filters them before use.
    std::deque<int> channels;    // effect plays, oldest first
};

// Reset wholesale at the end of platInit's set-up and again in platShutdown, so nothing carries
// over between runs except the handle counters.
struct SdlState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    // Once set, it stays 1 for the rest of the run.
    int closed = 0;
    Uint8 bgR = 0, bgG = 0, bgB = 0;
    // Only mode 1 blends with blendAlpha; any other value draws opaque.
    int blendMode = 0;
    int blendAlpha = 255;

    std::map<int, Image> images;
    std::map<int, Font> fonts;
    std::map<int, Sound> sounds;
    TextCache textCache;

    bool imageReady = false;
    bool ttfReady = false;
    bool audioReady = false;
    bool controllersReady = false;
    // 0 means no owner; handles start at 1, so 0 never names a sound.
    int musicOwner = 0;  // sound handle whose loop holds the music stream
    SDL_GameController* controller = nullptr;

    // Keys and buttons that went down since the last poll: a tap shorter
    // than a frame still counts for that frame.
    int tapPadBits = 0;
    // Cleared at the start of each platProcessMessages, then ORed into the held state by the input
    // queries.
    int tapMouseButtons = 0;
    int tapEscape = 0;

    // When set, input queries return its fields instead of reading devices; it is not owned here.
    const ScriptedInput* scripted = nullptr;
    FramePacer pacer;
    // When set, platPresent still advances the pacer but does not wait.
    bool unpaced = false;

    // The face search runs once; later fonts reopen facePath and faceIndex, and an empty facePath
    // after the search makes every later open fail.
    bool faceSearched = false;
    // Lets shutdown call FcFini only after FcInit succeeded.
    bool fontconfigUsed = false;
    std::string facePath;
    long faceIndex = 0;
};

SdlState g;
// Handles run on across shutdown and init, so a stale value never names a
// new image, font or sound.
int gNextImage = 1;
int gNextFont = 1;
int gNextSound = 1;
RandomSource gRandom;

bool isDirectory(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

long fileSize(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

// SDL_GetBasePath ends with a slash, so appending "bin" forms a valid path; the root is kept only
// when that bin folder exists.
std::string defaultContentRoot() {
    std::string root;
    if (char* base = SDL_GetBasePath()) {
        if (isDirectory(std::string(base) + "bin")) root = base;
        SDL_free(base);
    }
    return root;  // empty: the current directory
}

Uint8 clampByte(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

// Examples: alpha 300 gives 255 and -5 gives 0; outside mode 1 the result is always 255.
Uint8 blendAlpha() { return g.blendMode == 1 ? clampByte(g.blendAlpha) : 255; }

// Reads the 0xRRGGBB layout that platColor builds.
SDL_Color colourOf(uint32_t c, Uint8 alpha = 255) {
    return SDL_Color{Uint8((c >> 16) & 255), Uint8((c >> 8) & 255), Uint8(c & 255), alpha};
}

void useDrawColour(uint32_t colour) {
    SDL_Color c = colourOf(colour, blendAlpha());
    SDL_SetRenderDrawBlendMode(g.renderer, g.blendMode == 1 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g.renderer, c.r, c.g, c.b, c.a);
}

// A missing renderer makes every image draw a no-op, just as an unknown handle does.
const Image* liveImage(int image) {
    if (!g.renderer || image <= 0) return nullptr;
    auto it = g.images.find(image);
    return it == g.images.end() ? nullptr : &it->second;
}

Sound* liveSound(int sound) {
    if (sound <= 0) return nullptr;
    auto it = g.sounds.find(sound);
    return it == g.sounds.end() ? nullptr : &it->second;
}

// --- frame pacing ----------------------------------------------------------

void waitUntil(uint64_t deadline) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        // Example: with 5000 µs left it sleeps 4000 µs, then naps of at most 100 µs once 1500 µs
        // or less remain.
        const uint64_t us = (deadline - now) * 1000000 / freq;
        // Sleep to just short of the deadline, then close the gap in short
        // naps: a sleep can overshoot, a spin would burn a core.
        if (us > 1500) std::this_thread::sleep_for(std::chrono::microseconds(us - 1000));
        else std::this_thread::sleep_for(std::chrono::microseconds(std::min<uint64_t>(us, 100)));
    }
}

// Falls back to the logical size when there is no renderer.
ViewRect currentView() {
    int outW = kScreenW, outH = kScreenH;
    if (g.renderer) SDL_GetRendererOutputSize(g.renderer, &outW, &outH);
    return fitView(outW, outH, kScreenW, kScreenH);
}

// --- controllers -----------------------------------------------------------

void openFirstController() {
    // Only one controller is used; others are ignored until it is removed.
    if (!g.controllersReady || g.controller) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        g.controller = SDL_GameControllerOpen(i);
        if (g.controller) return;
    }
}

void controllerRemoved(SDL_JoystickID which) {
    if (!g.controller) return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(g.controller);
    // Removal of a different device is ignored; if the joystick cannot be read, the open
    // controller is closed anyway.
    if (joystick && SDL_JoystickInstanceID(joystick) != which) return;
    SDL_GameControllerClose(g.controller);
    g.controller = nullptr;
    // Moves on to another connected controller, if there is one.
    openFirstController();
}

// Pad bits: 0x1 down, 0x2 left, 0x4 right, 0x8 up, and 0x10, 0x20, 0x40, 0x80 for A, B, X, Y; the
// keyboard uses the same layout.
int controllerPadBits() {
    SDL_GameController* c = g.controller;
    if (!c) return 0;
    int bits = 0;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 0x1;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 0x2;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 0x4;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 0x8;
    bits |= stickPadBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), kStickDeadZone);
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A)) bits |= 0x10;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B)) bits |= 0x20;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X)) bits |= 0x40;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_Y)) bits |= 0x80;
    return bits;
}

// The number pad's 2, 4, 6 and 8 act as the arrows.
int scancodePadBit(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 0x1;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 0x2;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 0x4;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 0x8;
    case SDL_SCANCODE_Z: return 0x10;
    case SDL_SCANCODE_X: return 0x20;
    case SDL_SCANCODE_C: return 0x40;
    case SDL_SCANCODE_A: return 0x80;
    default: return 0;
    }
}

// Uses the same bits as the held masks in platMouseButtons.
int mouseBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

// Keys held right now; taps from platProcessMessages cover presses that were released before this
// call.
int keyboardPadBits() {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    if (!k) return 0;
    // Must list every key that scancodePadBit maps, or a held key would count only on the frame it
    // went down.
    static const SDL_Scancode keys[] = {
        SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4,
        SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, SDL_SCANCODE_UP, SDL_SCANCODE_KP_8,
        SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_A,
    };
    int bits = 0;
    for (SDL_Scancode key : keys)
        if (k[key]) bits |= scancodePadBit(key);
    return bits;
}

// --- text ------------------------------------------------------------------

bool hasFontExtension(const std::string& name) {
    // Case-insensitive, so "A.TTF" matches; names shorter than four characters never do.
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
    // Sorted, so the chosen face does not depend on directory order.
    std::sort(names.begin(), names.end());
    return dir + "/" + names.front();
}

// The machine's faces, best for Japanese first; fontconfig falls back to
// whatever face it has when none covers Japanese.
std::vector<std::pair<std::string, long>> systemFaces() {
    std::vector<std::pair<std::string, long>> faces;
    if (!FcInit()) return faces;
    g.fontconfigUsed = true;
    // Asks for a face covering Japanese; the substitutions fill in the defaults fontconfig would
    // apply.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
    if (!pattern) return faces;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The face index stays 0 when the pattern has none.
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            faces.emplace_back(reinterpret_cast<const char*>(file), index);
        }
        FcPatternDestroy(match);
    }
    // Adds the sorted fallbacks after the best match, capping the list at 16 entries in all.
    if (FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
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
    // Every call opens a new TTF_Font that the caller owns.
    if (g.faceSearched) {
        return g.facePath.empty() ? nullptr
                                  : TTF_OpenFontIndex(g.facePath.c_str(), size, g.faceIndex);
    }
    g.faceSearched = true;
    std::vector<std::pair<std::string, long>> candidates;
    std::string shipped = contentFace();
    if (!shipped.empty()) candidates.emplace_back(shipped, 0);
    for (auto& f : systemFaces()) candidates.push_back(f);
    // The first file that opens wins; index selects a face inside a collection file.
    for (auto& [path, index] : candidates) {
        if (TTF_Font* font = TTF_OpenFontIndex(path.c_str(), size, index)) {
            g.facePath = path;
            g.faceIndex = index;
            return font;
        }
    }
    return nullptr;
}

// Takes the textures the text cache hands back as void* when it evicts, drops or clears entries.
void destroyTextures(const std::vector<void*>& textures) {
    for (void* t : textures)
        if (t) SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
}

// The string rendered fill over edge into one texture, from the cache when
// it was drawn before.
TextCacheEntry renderText(int font, const char* sjis, uint32_t colour, uint32_t edgeColour) {
    auto fit = g.fonts.find(font);
    // A null or empty string, an unknown font or a missing renderer gives an empty entry and is
    // not cached.
    if (!g.renderer || fit == g.fonts.end() || !sjis || !*sjis) return TextCacheEntry{};
    const std::string key = textCacheKey(font, colour, edgeColour, sjis);
    if (const TextCacheEntry* hit = textCacheFind(g.textCache, key)) return *hit;

    TextCacheEntry entry;
    const std::string utf8 = cp932ToUtf8(sjis);
    // The outlined render is larger by twice kTextEdge each way, so the fill is blitted kTextEdge
    // in from the corner: a 100x20 fill goes at (2,2) on a 104x24 edge.
    SDL_Surface* edge = TTF_RenderUTF8_Blended(fit->second.edge, utf8.c_str(), colourOf(edgeColour));
    SDL_Surface* fill = TTF_RenderUTF8_Blended(fit->second.fill, utf8.c_str(), colourOf(colour));
    if (edge && fill) {
        // Blending keeps the edge visible under the fill's transparent pixels.
        SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
        SDL_Rect at{kTextEdge, kTextEdge, fill->w, fill->h};
        SDL_BlitSurface(fill, nullptr, edge, &at);
        entry.texture = SDL_CreateTextureFromSurface(g.renderer, edge);
        if (entry.texture) {
            SDL_SetTextureBlendMode(static_cast<SDL_Texture*>(entry.texture), SDL_BLENDMODE_BLEND);
            entry.width = edge->w;
            entry.height = edge->h;
        }
    }
    if (edge) SDL_FreeSurface(edge);
    if (fill) SDL_FreeSurface(fill);
    // Failures are cached too, so a bad string costs one attempt, not one
    // a frame.
    destroyTextures(textCacheInsert(g.textCache, key, entry));
    return entry;
}

void closeFont(Font& f) {
    if (f.fill) TTF_CloseFont(f.fill);
    if (f.edge) TTF_CloseFont(f.edge);
    // Reset to empty, so closing the same Font again does nothing.
    f = Font{};
}

// --- sound -----------------------------------------------------------------

void forgetEndedPlays(Sound& s) {
    std::deque<int> still;
    for (int ch : s.channels)
        if (s.chunk && Mix_Playing(ch) && Mix_GetChunk(ch) == s.chunk) still.push_back(ch);
    s.channels.swap(still);
}

void playEffect(Sound& s) {
    if (!s.chunk) {
        // Large files are decoded only here, on their first play as an effect, at the sound's
        // current volume.
        s.chunk = Mix_LoadWAV(s.file.c_str());
        if (!s.chunk) return;
        Mix_VolumeChunk(s.chunk, scaleVolume(s.volume, MIX_MAX_VOLUME));
    }
    forgetEndedPlays(s);
    // Example: with three plays under way the oldest is halted, leaving two, and the new play
    // makes three.
    while (static_cast<int>(s.channels.size()) >= kEffectPlays) {
        Mix_HaltChannel(s.channels.front());
        s.channels.pop_front();
    }
    int ch = Mix_PlayChannel(-1, s.chunk, 0);
    if (ch < 0) return;  // every channel busy: this play is dropped
    // Removing the channel number first keeps each channel in the deque once.
    s.channels.erase(std::remove(s.channels.begin(), s.channels.end(), ch), s.channels.end());
    s.channels.push_back(ch);
}

void playTrack(int handle, Sound& s) {
    if (!s.music) return;
    // One track at a time; playing it again starts it over.
    Mix_HaltMusic();
    g.musicOwner = 0;
    Mix_VolumeMusic(scaleVolume(s.volume, MIX_MAX_VOLUME));
    // -1 loops the track until it is halted.
    if (Mix_PlayMusic(s.music, -1) == 0) g.musicOwner = handle;
}

void freeSound(Sound& s) {
    // Halts only the channels still holding this chunk, before the chunk and music are freed.
    for (int ch : s.channels)
        if (Mix_GetChunk(ch) == s.chunk) Mix_HaltChannel(ch);
    s.channels.clear();
    if (s.chunk) Mix_FreeChunk(s.chunk);
    if (s.music) Mix_FreeMusic(s.music);
    s.chunk = nullptr;
    s.music = nullptr;
}

// 44100 Hz stereo with a 1024-sample buffer; on failure the audio subsystem is shut again and
// sound stays off.
bool openAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kMixChannels);
    return true;
}

// True when the GL renderer draws on the processor (Mesa's llvmpipe and
// kin, as under Xvfb or on a machine without a GPU driver): SDL's own
// software renderer does the same work at a fraction of the cost.
bool glDrawsOnProcessor() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(g.renderer, &info) != 0 || !info.name ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // A renderer the user asked for by name stays.
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    if (asked && *asked) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    const char* r = reinterpret_cast<const char*>(name);
    return std::strstr(r, "llvmpipe") || std::strstr(r, "softpipe") ||
           std::strstr(r, "Software Rasterizer") || std::strstr(r, "swrast");
}

void destroyRenderer() {
    // The screen texture belongs to the renderer, so it is destroyed first.
    if (g.screen) SDL_DestroyTexture(g.screen);
    if (g.renderer) SDL_DestroyRenderer(g.renderer);
    g.screen = nullptr;
    g.renderer = nullptr;
}

// On false, g.renderer is null again, so platInit can retry with the software renderer.
bool createRenderer(bool software) {
    if (software) {
        // Straight to the window system's shared memory, not through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE
                            : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    g.renderer = SDL_CreateRenderer(g.window, -1, flags);
    if (!g.renderer) return false;
    g.screen = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 kScreenW, kScreenH);
    if (!g.screen || SDL_SetRenderTarget(g.renderer, g.screen) != 0 ||
        (!software && glDrawsOnProcessor())) {
        destroyRenderer();
        return false;
    }
    // The screen texture is copied opaque onto the window.
    SDL_SetTextureBlendMode(g.screen, SDL_BLENDMODE_NONE);
    return true;
}

}  // namespace

// --- start-up and shutdown -------------------------------------------------

int platInit(const PlatformConfig& config) {
    // A second call while a window exists returns 0 and changes nothing.
    if (g.window) return 0;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Nearest-neighbour scaling keeps pixels sharp when the window is scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (config.headless) {
        // Over any environment setting: a headless run must never need a
        // display or a sound card.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return -1;

    // A configured root wins; otherwise the executable's folder is used when it holds bin, else
    // the current folder.
    std::string root = config.contentRoot.empty() ? defaultContentRoot() : config.contentRoot;
    filesConfigure(root, config.datDir);
    // A missing save folder would make every save fail without a word.
    if (isDirectory(platResolvePath("bin"))) ::mkdir(platResolvePath("bin/dat/").c_str(), 0755);

    // Reset after SDL_Init and the file setup, so the state starts empty; the handle counters are
    // not reset.
    g = SdlState{};
    Uint32 windowFlags = config.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    g.window = SDL_CreateWindow("Tollavine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                kScreenW, kScreenH, windowFlags);
    if (!g.window) {
        SDL_Quit();
        return -1;
    }
    // Headless runs go straight to the software renderer; otherwise accelerated is tried first,
    // then software.
    if (!(config.headless ? false : createRenderer(false)) && !createRenderer(true)) {
        SDL_DestroyWindow(g.window);
        g.window = nullptr;
        SDL_Quit();
        return -1;
    }

    g.imageReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    // The icon is optional; a missing file leaves the default.
    if (SDL_Surface* icon = IMG_Load(platResolvePath("bin/pic/icon.png").c_str())) {
        SDL_SetWindowIcon(g.window, icon);
        SDL_FreeSurface(icon);
    }
    g.ttfReady = TTF_Init() == 0;
    // Failing audio is not fatal: sounds then load as handles that play nothing.
    g.audioReady = openAudio();
    if (!config.headless) {
        g.controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        openFirstController();
    }
    // Keys are read as keys; no input method should pop up over the game.
    SDL_StopTextInput();

    // A fixed seed makes runs repeatable; otherwise time and the performance counter are mixed.
    if (config.seeded) seedRandomSource(gRandom, config.seed);
    else seedRandomSource(gRandom, static_cast<uint32_t>(std::time(nullptr)) ^
                                       static_cast<uint32_t>(SDL_GetPerformanceCounter()));
    g.unpaced = config.unpaced != 0;
    // Started here, so the first present waits until one frame after start-up.
    pacerStart(g.pacer, SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter(), kFps);
    // Fills the screen texture with the background colour, which the reset above left black.
    platClearScreen();
    return 0;
}

void platShutdown() {
    if (!g.window) return;
    // Sounds are freed while the mixer is still open, text textures before fonts and the renderer,
    // fonts before TTF_Quit, and images before the renderer is destroyed.
    if (g.audioReady) Mix_HaltMusic();
    for (auto& [handle, s] : g.sounds) freeSound(s);
    g.sounds.clear();
    if (g.audioReady) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    destroyTextures(textCacheClear(g.textCache));
    for (auto& [handle, f] : g.fonts) closeFont(f);
    g.fonts.clear();
    if (g.ttfReady) TTF_Quit();
    if (g.fontconfigUsed) FcFini();
    for (auto& [handle, image] : g.images) SDL_DestroyTexture(image.texture);
    g.images.clear();
    if (g.controller) SDL_GameControllerClose(g.controller);
    destroyRenderer();
    SDL_DestroyWindow(g.window);
    IMG_Quit();
    SDL_Quit();
    g = SdlState{};
}

// --- frame -----------------------------------------------------------------

void platSetBackgroundColor(int r, int gr, int b) {
    // Used by the next platClearScreen.
    g.bgR = clampByte(r);
    g.bgG = clampByte(gr);
    g.bgB = clampByte(b);
}

int platProcessMessages() {
    g.tapPadBits = 0;
    g.tapMouseButtons = 0;
    g.tapEscape = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_KEYDOWN:
            // Key repeats are ignored, so holding a key does not create taps.
            if (e.key.repeat) break;
            g.tapPadBits |= scancodePadBit(e.key.keysym.scancode);
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) g.tapEscape = 1;
            break;
        case SDL_MOUSEBUTTONDOWN:
            g.tapMouseButtons |= mouseBit(e.button.button);
            break;
        case SDL_QUIT:
            g.closed = 1;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) g.closed = 1;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openFirstController();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(e.cdevice.which);
            break;
        default:
            break;
        }
    }
    // Returns 1 from the first close request on.
    return g.closed;
}

int platClearScreen() {
    if (!g.renderer) return -1;
    SDL_SetRenderDrawBlendMode(g.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(g.renderer, g.bgR, g.bgG, g.bgB, 255);
    return SDL_RenderClear(g.renderer) != 0 ? -1 : 0;
}

int platEscapeDown() {
    if (g.scripted) return g.scripted->escape ? 1 : 0;
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    // True for a tap since the last poll or a key held right now.
    return g.tapEscape || (k && k[SDL_SCANCODE_ESCAPE]) ? 1 : 0;
}

// Order matters: wait for the deadline, switch to the window, clear it black for the letterbox,
// copy the screen texture, present, then make the screen texture the target again, or later
// drawing would go to the window.
int platPresent() {
    if (!g.renderer) return -1;
    const uint64_t deadline = pacerNextDeadline(g.pacer, SDL_GetPerformanceCounter());
    if (!g.unpaced) waitUntil(deadline);
    if (SDL_SetRenderTarget(g.renderer, nullptr) != 0) return -1;
    const ViewRect v = currentView();
    SDL_Rect dst{v.x, v.y, v.w, v.h};
    SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g.renderer);
    int failed = SDL_RenderCopy(g.renderer, g.screen, nullptr, &dst);
    SDL_RenderPresent(g.renderer);
    if (SDL_SetRenderTarget(g.renderer, g.screen) != 0) failed = -1;
    return failed ? -1 : 0;
}

// --- input -----------------------------------------------------------------

int platPadBits() {
    if (g.scripted) return g.scripted->padBits;
    // Held keys, taps and the controller are ORed together.
    return keyboardPadBits() | g.tapPadBits | controllerPadBits();
}

int platMouseButtons() {
    if (g.scripted) return g.scripted->mouseButtons;
    const Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    int bits = g.tapMouseButtons;
    if (b & SDL_BUTTON_LMASK) bits |= 1;
    if (b & SDL_BUTTON_RMASK) bits |= 2;
    if (b & SDL_BUTTON_MMASK) bits |= 4;
    return bits;
}

void platMousePosition(int* x, int* y) {
    if (g.scripted) {
        if (x) *x = g.scripted->mouseX;
        if (y) *y = g.scripted->mouseY;
        return;
    }
    int wx = 0, wy = 0, winW = kScreenW, winH = kScreenH, outW = kScreenW, outH = kScreenH;
    SDL_GetMouseState(&wx, &wy);
    if (g.window) SDL_GetWindowSize(g.window, &winW, &winH);
    if (g.renderer) SDL_GetRendererOutputSize(g.renderer, &outW, &outH);
    // Maps window coordinates to logical screen coordinates, taking into account both the output
    // size (which may differ from the window size) and the letterbox placement.
    windowToScreen(wx, wy, winW, winH, outW, outH, fitView(outW, outH, kScreenW, kScreenH),
                   kScreenW, kScreenH, x, y);
}

// --- images ----------------------------------------------------------------

int platLoadImage(const char* path) {
    // Handles stop at INT_MAX so the counter cannot overflow; a failed load uses up no handle.
    if (!g.renderer || !path || gNextImage == INT_MAX) return -1;
    SDL_Surface* surface = IMG_Load(platResolvePath(path).c_str());
    if (!surface) return -1;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(g.renderer, surface);
    // The size is read before the surface is freed.
    Image image{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return -1;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const int handle = gNextImage++;
    g.images[handle] = image;
    return handle;
}

// An unknown handle is ignored.
void platDeleteImage(int image) {
    auto it = g.images.find(image);
    if (it == g.images.end()) return;
    SDL_DestroyTexture(it->second.texture);
    g.images.erase(it);
}

// An unknown image reports 0 x 0 and returns -1.
int platImageSize(int image, int* width, int* height) {
    const Image* img = liveImage(image);
    if (width) *width = img ? img->w : 0;
    if (height) *height = img ? img->h : 0;
    return img ? 0 : -1;
}

// Stored as given; blendAlpha clamps the alpha when it is used.
void platSetBlendMode(int mode, int alpha) {
    g.blendMode = mode;
    g.blendAlpha = alpha;
}

uint32_t platColor(int r, int gr, int b) {
    // Out-of-range parts are masked, not clamped: platColor(255, 128, 0) is 0xFF8000, while a
    // value of 256 becomes 0.
    return (uint32_t(r & 255) << 16) | (uint32_t(gr & 255) << 8) | uint32_t(b & 255);
}

void platDrawImage(int x, int y, int image) {
    const Image* img = liveImage(image);
    if (!img) return;
    SDL_SetTextureAlphaMod(img->texture, blendAlpha());
    // Drawn at native size with its top-left corner at (x, y).
    SDL_Rect dst{x, y, img->w, img->h};
    SDL_RenderCopy(g.renderer, img->texture, nullptr, &dst);
}

void platDrawImageRotated(int cx, int cy, double angle, int image) {
    const Image* img = liveImage(image);
    if (!img) return;
    SDL_SetTextureAlphaMod(img->texture, blendAlpha());
    // Centred on (cx, cy).
    SDL_FRect dst{cx - img->w / 2.0f, cy - img->h / 2.0f, float(img->w), float(img->h)};
    // Radians to degrees; both turn clockwise on screen for positive values.
    SDL_RenderCopyExF(g.renderer, img->texture, nullptr, &dst, angle * 180.0 / M_PI, nullptr,
                      SDL_FLIP_NONE);
}

void platDrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                       int image) {
    const Image* img = liveImage(image);
    if (!img) return;
    // Geometry ignores the texture's alpha modulation: the blend alpha rides
    // on the vertex colours.
    const SDL_Color c{255, 255, 255, blendAlpha()};
    // The corners in order map to the texture's top-left, top-right, bottom-right and bottom-left,
    // split into the triangles 0-1-2 and 0-2-3.
    SDL_Vertex v[4] = {
        {SDL_FPoint{float(x1), float(y1)}, c, SDL_FPoint{0, 0}},
        {SDL_FPoint{float(x2), float(y2)}, c, SDL_FPoint{1, 0}},
        {SDL_FPoint{float(x3), float(y3)}, c, SDL_FPoint{1, 1}},
        {SDL_FPoint{float(x4), float(y4)}, c, SDL_FPoint{0, 1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(g.renderer, img->texture, v, 4, indices, 6);
}

void platDrawBox(int x1, int y1, int x2, int y2, uint32_t colour) {
    // Covers x1 <= x < x2, y1 <= y < y2: nothing when empty or inverted.
    if (!g.renderer || x2 <= x1 || y2 <= y1) return;
    useDrawColour(colour);
    SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
    SDL_RenderFillRect(g.renderer, &r);
}

void platDrawCircle(int x, int y, int radius, uint32_t colour) {
    if (!g.renderer || radius < 0) return;
    useDrawColour(colour);
    // One span a row, so a blended circle covers each pixel once.
    std::vector<SDL_Rect> rows;
    rows.reserve(2 * static_cast<size_t>(radius) + 1);
    for (int dy = -radius; dy <= radius; ++dy) {
        // Example for radius 2: rows of width 1, 3, 5, 3 and 1, since sqrt(3) truncates to 1;
        // radius 0 draws a single pixel.
        int dx = static_cast<int>(std::sqrt(double(radius) * radius - double(dy) * dy));
        rows.push_back(SDL_Rect{x - dx, y + dy, 2 * dx + 1, 1});
    }
    SDL_RenderFillRects(g.renderer, rows.data(), static_cast<int>(rows.size()));
}

void platDrawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!g.renderer) return;
    useDrawColour(colour);
    SDL_RenderDrawLine(g.renderer, x1, y1, x2, y2);
}

// --- text ------------------------------------------------------------------

int platCreateFont(int size) {
    if (!g.ttfReady || size <= 0 || gNextFont == INT_MAX) return -1;
    Font f;
    f.fill = openFace(size);
    // Two separate opens are needed, because the outline setting belongs to a TTF_Font handle.
    f.edge = f.fill ? openFace(size) : nullptr;
    if (!f.fill || !f.edge) {
        closeFont(f);
        return -1;
    }
    TTF_SetFontOutline(f.edge, kTextEdge);
    const int handle = gNextFont++;
    g.fonts[handle] = f;
    return handle;
}

void platDeleteFont(int font) {
    auto it = g.fonts.find(font);
    if (it == g.fonts.end()) return;
    // Cached textures for the font are dropped first, so no cache entry outlives its font.
    destroyTextures(textCacheDropFont(g.textCache, font));
    closeFont(it->second);
    g.fonts.erase(it);
}

void platDrawText(int x, int y, const char* sjis, uint32_t colour, int font,
                  uint32_t edgeColour) {
    // Each combination of font, colours and string is cached separately.
    TextCacheEntry e = renderText(font, sjis, colour, edgeColour);
    if (!e.texture) return;
    SDL_Texture* t = static_cast<SDL_Texture*>(e.texture);
    SDL_SetTextureAlphaMod(t, blendAlpha());
    // (x, y) is the corner of the rim, which adds kTextEdge to each side.
    SDL_Rect dst{x, y, e.width, e.height};
    SDL_RenderCopy(g.renderer, t, nullptr, &dst);
}

int platTextWidth(int font, const char* sjis) {
    auto it = g.fonts.find(font);
    if (it == g.fonts.end() || !sjis || !*sjis) return 0;
    int w = 0, h = 0;
    // Measured with the outlined handle, so the width includes the rim that platDrawText draws.
    if (TTF_SizeUTF8(it->second.edge, cp932ToUtf8(sjis).c_str(), &w, &h) != 0) return 0;
    return w;
}

// --- sound -----------------------------------------------------------------

int platLoadSound(const char* path) {
    if (!path || gNextSound == INT_MAX) return -1;
    Sound s;
    s.file = platResolvePath(path);
    const long size = fileSize(s.file);
    // A missing or non-regular file fails even when there is no audio.
    if (size < 0) return -1;
    if (g.audioReady) {
        // Every file is opened as music; one the mixer rejects fails the load, and only files of 2
        // MiB or less are decoded up front as effects.
        s.music = Mix_LoadMUS(s.file.c_str());
        if (!s.music) return -1;
        if (size <= kEagerDecodeBytes) s.chunk = Mix_LoadWAV(s.file.c_str());
        if (s.chunk) Mix_VolumeChunk(s.chunk, MIX_MAX_VOLUME);
    }
    // Without a sound device the handle still exists and plays nothing, so
    // the game runs the same with or without one.
    const int handle = gNextSound++;
    g.sounds[handle] = s;
    return handle;
}

void platPlaySound(int sound, int loop) {
    Sound* s = liveSound(sound);
    if (!s || !g.audioReady) return;
    // A nonzero loop plays the sound as the single looping track; otherwise it plays as an effect.
    if (loop) playTrack(sound, *s);
    else playEffect(*s);
}

void platStopSound(int sound) {
    Sound* s = liveSound(sound);
    if (!s || !g.audioReady) return;
    forgetEndedPlays(*s);
    for (int ch : s->channels) Mix_HaltChannel(ch);
    s->channels.clear();
    // The music is stopped only when this sound owns it.
    if (g.musicOwner == sound) {
        Mix_HaltMusic();
        g.musicOwner = 0;
    }
}

void platSetSoundVolume(int sound, int volume) {
    Sound* s = liveSound(sound);
    if (!s) return;
    // Stored even without audio, clamped to 0..255.
    s->volume = std::clamp(volume, 0, 255);
    if (!g.audioReady) return;
    const int mixed = scaleVolume(s->volume, MIX_MAX_VOLUME);
    // The chunk's volume is read while mixing, so plays under way follow.
    if (s->chunk) Mix_VolumeChunk(s->chunk, mixed);
    if (g.musicOwner == sound) Mix_VolumeMusic(mixed);
}

// --- random numbers --------------------------------------------------------

int platRandom(int max) { return randomUpTo(gRandom, max); }

void platSeedRandom(uint32_t seed) { seedRandomSource(gRandom, seed); }

// --- tool hooks ------------------------------------------------------------

void platSetScriptedInput(const ScriptedInput* input) { g.scripted = input; }

int platSaveScreenshot(const char* file) {
    if (!g.renderer || !file) return -1;
    // A 24-bit RGB picture at the logical size; the file path is used as given, not resolved.
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return -1;
    // The target is the screen texture between frames, so this reads the
    // frame as drawn so far.
    int failed = SDL_RenderReadPixels(g.renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                      shot->pitch);
    if (!failed) failed = IMG_SavePNG(shot, file);
    SDL_FreeSurface(shot);
    return failed ? -1 : 0;
}
