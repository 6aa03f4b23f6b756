// Window and frame: start-up and shutdown of the whole backend (a start
// that cannot go on is said, not hidden), the renderer, the frame's clear
// and present with its 60 Hz pacing, the random numbers and the screenshot
// hook.
//
// With a GPU everything is drawn by SDL's renderer into one 1024 x 768
// target texture; presenting copies it to the window. That keeps
// screenshots readable on every renderer and lets the window be any size
// without the game noticing. Without one (headless, Xvfb, no GPU driver)
// the software compositor of compositor.cpp draws into the window's pixels.
#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/pacing.h"
#include "platform/random.h"
#include "platform/view.h"
#include "platform/sdl/internal.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's desktop-bus connection keeps a buffer that the bus library never
// frees; it is not ours to fix, and would fail every sanitized run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

SdlVideo gVideo;

namespace {

constexpr int kFps = 60;

struct FrameState {
    int closed = 0;
    Uint8 bgR = 0, bgG = 0, bgB = 0;
    FramePacer pacer;
    bool unpaced = false;
};

FrameState gFrame;
RandomSource gRandom;
RandomTape* gRandomTape = nullptr;  // the tool's record of the draws

std::string gStartError;

// A start that cannot go on: said on standard error and, for a player's
// window, in a message box where a display exists. Returns -1.
int startFailed(const std::string& why, bool headless) {
    gStartError = why;
    if (!headless) {
        std::fprintf(stderr, "tollavine: %s\n", why.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tollavine", why.c_str(), nullptr);
    }
    return -1;
}

void waitUntil(uint64_t deadline) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const uint64_t now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        const uint64_t us = (deadline - now) * 1000000 / freq;
        // Sleep to just short of the deadline, then close the gap in short
        // naps: a sleep can overshoot, a spin would burn a core.
        if (us > 1500) std::this_thread::sleep_for(std::chrono::microseconds(us - 1000));
        else std::this_thread::sleep_for(std::chrono::microseconds(std::min<uint64_t>(us, 100)));
    }
}

ViewRect currentView() {
    int outW = kScreenW, outH = kScreenH;
    if (gVideo.renderer) SDL_GetRendererOutputSize(gVideo.renderer, &outW, &outH);
    return fitView(outW, outH, kScreenW, kScreenH);
}

// True when the GL renderer draws on the processor (Mesa's llvmpipe and
// kin, as under Xvfb or on a machine without a GPU driver): SDL's own
// software renderer does the same work at a fraction of the cost.
bool glDrawsOnProcessor() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(gVideo.renderer, &info) != 0 || !info.name ||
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
    if (gVideo.screen) SDL_DestroyTexture(gVideo.screen);
    if (gVideo.renderer) SDL_DestroyRenderer(gVideo.renderer);
    gVideo.screen = nullptr;
    gVideo.renderer = nullptr;
}

// SDL's renderer: accelerated, or its software renderer.
bool createRenderer(bool software) {
    if (software) {
        // Straight to the window system's shared memory, not through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    }
    Uint32 flags = software ? SDL_RENDERER_SOFTWARE
                            : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    gVideo.renderer = SDL_CreateRenderer(gVideo.window, -1, flags);
    if (!gVideo.renderer) return false;
    gVideo.screen = SDL_CreateTexture(gVideo.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, kScreenW, kScreenH);
    if (!gVideo.screen || SDL_SetRenderTarget(gVideo.renderer, gVideo.screen) != 0 ||
        (!software && glDrawsOnProcessor())) {
        destroyRenderer();
        return false;
    }
    SDL_SetTextureBlendMode(gVideo.screen, SDL_BLENDMODE_NONE);
    return true;
}

// False where a GL renderer could only draw on the processor: on Linux a
// GPU is reached through a render node of the kernel's DRM, and without one
// Mesa's llvmpipe would stand in, whose start alone costs more than the
// compositor's first frames and tens of MiB. A renderer the user names is
// always tried.
bool gpuMayDraw() {
    const char* asked = SDL_getenv("SDL_RENDER_DRIVER");
    if (asked && *asked) return true;
#if defined(__linux__)
    std::error_code ec;
    for (const auto& node : std::filesystem::directory_iterator("/dev/dri", ec))
        if (node.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// The window's drawing: SDL's renderer where a GPU draws, else the software
// compositor (or SDL's software renderer when asked for).
bool startDrawing(const PlatformConfig& config) {
    if (!config.headless && gpuMayDraw() && createRenderer(false)) return true;
    if (config.sdlRenderer) return createRenderer(true);
    // Straight to the window system's shared memory, not through GL; where
    // the window system has none, through whatever SDL can give.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(gVideo.window)) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        if (!SDL_GetWindowSurface(gVideo.window)) return createRenderer(true);
    }
    gVideo.soft = softStart(gVideo.window, config.fullFrames != 0);
    return gVideo.soft || createRenderer(true);
}

}  // namespace

bool canDraw() { return gVideo.soft || gVideo.renderer; }

Uint8 clampByte(int v) { return static_cast<Uint8>(std::clamp(v, 0, 255)); }

Uint8 blendAlpha() { return gVideo.blendMode == 1 ? clampByte(gVideo.blendAlpha) : 255; }

SDL_Color colourOf(uint32_t c, Uint8 alpha) {
    return SDL_Color{Uint8((c >> 16) & 255), Uint8((c >> 8) & 255), Uint8(c & 255), alpha};
}

// --- start-up and shutdown -------------------------------------------------

namespace {

// Start-up decodes a few hundred pictures, each into a buffer of its own
// that goes as soon as the picture is packed. The C library would map each
// large one fresh from the system and hand it back when freed, so every
// page of every picture cost a fault; kept in the heap instead, freed room
// is used again for the next picture.
void keepLargeBuffers() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace

int platInit(const PlatformConfig& config) {
    if (gVideo.window) return 0;
    keepLargeBuffers();
    gStartError.clear();
    const bool headless = config.headless != 0;
    std::string why;
    if (!filesLocate(config.contentRoot, config.datDir, &why)) return startFailed(why, headless);

    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (headless) {
        // Over any environment setting: a headless run must never need a
        // display or a sound card.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
    } else {
        desktopPrepareVideo();
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return startFailed(std::string("no display could be opened (") + SDL_GetError() +
                               "); the game needs a desktop session, with DISPLAY or "
                               "WAYLAND_DISPLAY naming its display",
                           headless);
    signalsInit();

    // The background colour set before the start stays: it is what the
    // window first shows.
    const FrameState before = gFrame;
    gVideo = SdlVideo{};
    gFrame = FrameState{};
    gVideo.player = !headless;
    filesReportContent(!headless);
    gFrame.bgR = before.bgR;
    gFrame.bgG = before.bgG;
    gFrame.bgB = before.bgB;
    gVideo.window = desktopCreateWindow(headless, config.fullscreen);
    desktopChooseLanguage(config.language, headless);
    if (!gVideo.window) {
        why = std::string("the window could not be opened (") + SDL_GetError() + ")";
        SDL_Quit();
        return startFailed(why, headless);
    }
    if (!startDrawing(config)) {
        why = std::string("the window cannot be drawn in (") + SDL_GetError() + ")";
        SDL_DestroyWindow(gVideo.window);
        gVideo.window = nullptr;
        SDL_Quit();
        return startFailed(why, headless);
    }

    IMG_Init(IMG_INIT_PNG);
    if (SDL_Surface* icon = loadPicture("bin/pic/icon.png")) {
        SDL_SetWindowIcon(gVideo.window, icon);
        SDL_FreeSurface(icon);
    }
    desktopShowWindow();
    textInit();
    // Input first: the sound device may open on another thread, and SDL's
    // subsystems are started one at a time.
    inputInit(!headless);
    soundInit(headless);

    if (config.seeded) seedRandomSource(gRandom, config.seed);
    else seedRandomSource(gRandom, static_cast<uint32_t>(std::time(nullptr)) ^
                                       static_cast<uint32_t>(SDL_GetPerformanceCounter()));
    gFrame.unpaced = config.unpaced != 0;
    pacerStart(gFrame.pacer, SDL_GetPerformanceFrequency(), SDL_GetPerformanceCounter(), kFps);
    platClearScreen();
    // The window shows the background at once, not whatever the window
    // system left in it while the game loads.
    if (!headless) platPresent();
    return 0;
}

const char* platStartError() { return gStartError.c_str(); }

void platShutdown() {
    if (!gVideo.window) return;
    desktopShutdown();
    const bool soundClosed = soundShutdown();
    textShutdown();
    drawShutdown();
    canvasShutdown();
    inputShutdown();
    if (gVideo.soft) softStop();
    destroyRenderer();
    SDL_DestroyWindow(gVideo.window);
    IMG_Quit();
    signalsShutdown();
    // A sound device still opening is left to the process's end: SDL's audio
    // is not shut down under it.
    if (soundClosed) SDL_Quit();
    else SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    gVideo = SdlVideo{};
    gFrame = FrameState{};
}

// --- frame -----------------------------------------------------------------

void platSetBackgroundColor(int r, int gr, int b) {
    gFrame.bgR = clampByte(r);
    gFrame.bgG = clampByte(gr);
    gFrame.bgB = clampByte(b);
}

int platProcessMessages() {
    soundPoll();
    inputBeginFrame();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            gFrame.closed = 1;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) gFrame.closed = 1;
            if (gVideo.soft && (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                softWindowLost();
            desktopWindowEvent(e.window);
            break;
        default:
            inputHandleEvent(e);
            break;
        }
    }
    return gFrame.closed;
}

int platClearScreen() {
    if (gVideo.soft) {
        softBeginFrame(gFrame.bgR, gFrame.bgG, gFrame.bgB);
        return 0;
    }
    if (!gVideo.renderer) return -1;
    SDL_SetRenderDrawBlendMode(gVideo.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gVideo.renderer, gFrame.bgR, gFrame.bgG, gFrame.bgB, 255);
    return SDL_RenderClear(gVideo.renderer) != 0 ? -1 : 0;
}

int platPresent() {
    if (!canDraw()) return -1;
    // The compositor's frame is drawn before the wait, so that what the
    // deadline waits for is showing it alone.
    if (gVideo.soft) softFrame();
    const uint64_t deadline = pacerNextDeadline(gFrame.pacer, SDL_GetPerformanceCounter());
    if (!gFrame.unpaced) waitUntil(deadline);
    if (gVideo.soft) return softPresent();
    if (SDL_SetRenderTarget(gVideo.renderer, nullptr) != 0) return -1;
    const ViewRect v = currentView();
    SDL_Rect dst{v.x, v.y, v.w, v.h};
    // Sharp at whole multiples, filtered between.
    SDL_SetTextureScaleMode(gVideo.screen, sharpScale(v, kScreenW, kScreenH) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(gVideo.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gVideo.renderer);
    int failed = SDL_RenderCopy(gVideo.renderer, gVideo.screen, nullptr, &dst);
    SDL_RenderPresent(gVideo.renderer);
    if (SDL_SetRenderTarget(gVideo.renderer, gVideo.screen) != 0) failed = -1;
    return failed ? -1 : 0;
}

// --- random numbers --------------------------------------------------------

int platRandom(int max, RandomReason reason) {
    int value;
    if (!answerFromTape(gRandomTape, max, reason, &value)) value = randomUpTo(gRandom, max);
    recordOnTape(gRandomTape, max, reason, value);
    return value;
}

void platSetRandomTape(RandomTape* tape) { gRandomTape = tape; }

void platSeedRandom(uint32_t seed) { seedRandomSource(gRandom, seed); }

// --- tool hooks ------------------------------------------------------------

int platSaveScreenshot(const char* file) {
    if (!canDraw() || !file) return -1;
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return -1;
    int failed = 0;
    if (gVideo.soft) {
        SDL_Surface* frame = softFrame();
        failed = frame ? SDL_ConvertPixels(kScreenW, kScreenH, frame->format->format, frame->pixels,
                                           frame->pitch, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch)
                       : -1;
    } else {
        // The target is the screen texture between frames, so this reads
        // the frame as drawn so far.
        failed = SDL_RenderReadPixels(gVideo.renderer, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels,
                                      shot->pitch);
    }
    if (!failed) failed = IMG_SavePNG(shot, file);
    SDL_FreeSurface(shot);
    return failed ? -1 : 0;
}
