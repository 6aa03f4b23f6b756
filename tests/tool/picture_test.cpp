// The software compositor draws what SDL's renderer draws: every scene of
// `bench`, played the same way twice in one process, once through each
// path, compared pixel by pixel at several frames. And what it hands the
// window system, whole or in changed rects, adds up to the frame drawn.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/compositor/scale.h"
#include "platform/sdl/internal.h"
#include "platform/view.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

const std::string kBin = std::string(TOLLAVINE_SOURCE_DIR) + "/bin";
// Frames of each scene's input pattern that are looked at: the play scene's
// fade, strokes with their bubbles and a turned swimmer among them.
const long long kShots[] = {0, 12, 40, 75, 130};

struct Shots {
    std::vector<std::string> files;
};

// Plays the scene's way in and its pattern, saving the frames of kShots.
void play(const std::string& scene, int sdlRenderer, const fs::path& dir, Shots* out) {
    HeadlessRun run;
    run.sdlRenderer = sdlRenderer;
    ASSERT_EQ(enterBenchScene(run, scene, kBin), 0) << scene;
    for (long long frame = 0; frame <= kShots[std::size(kShots) - 1]; ++frame) {
        ASSERT_EQ(run.code, -1);
        stepHeadless(run, benchSceneInput(scene, frame));
        for (long long shot : kShots) {
            if (shot != frame) continue;
            const std::string file = (dir / (scene + std::to_string(sdlRenderer) + "_" +
                                             std::to_string(frame) + ".png"))
                                         .string();
            EXPECT_EQ(platSaveScreenshot(file.c_str()), 0);
            out->files.push_back(file);
        }
        presentHeadless(run);
    }
    stopHeadless(run);
}

struct Difference {
    int largest = 0;   // largest difference of one channel
    long pixels = 0;   // pixels that differ at all
};

Difference compare(const std::string& a, const std::string& b) {
    Difference d;
    SDL_Surface* sa = IMG_Load(a.c_str());
    SDL_Surface* sb = IMG_Load(b.c_str());
    EXPECT_TRUE(sa && sb) << a << " " << b;
    if (sa && sb) {
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGB24, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGB24, 0);
        EXPECT_EQ(ca->w, cb->w);
        EXPECT_EQ(ca->h, cb->h);
        for (int y = 0; y < ca->h && y < cb->h; ++y) {
            const Uint8* pa = static_cast<const Uint8*>(ca->pixels) + y * ca->pitch;
            const Uint8* pb = static_cast<const Uint8*>(cb->pixels) + y * cb->pitch;
            for (int x = 0; x < ca->w && x < cb->w; ++x) {
                int worst = 0;
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pa[3 * x + c] - pb[3 * x + c]));
                d.largest = std::max(d.largest, worst);
                if (worst) ++d.pixels;
            }
        }
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    if (sa) SDL_FreeSurface(sa);
    if (sb) SDL_FreeSurface(sb);
    return d;
}

class PictureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PictureTest, TheCompositorDrawsWhatTheRendererDraws) {
    const std::string scene = GetParam();
    char pattern[] = "/tmp/tollavine_pictures_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    Shots soft, renderer;
    play(scene, 0, dir, &soft);
    play(scene, 1, dir, &renderer);
    ASSERT_EQ(soft.files.size(), std::size(kShots));
    ASSERT_EQ(renderer.files.size(), std::size(kShots));
    for (size_t i = 0; i < soft.files.size(); ++i) {
        const Difference d = compare(soft.files[i], renderer.files[i]);
        // Both paths round alike; two levels allow for a blend that rounds
        // its products differently.
        EXPECT_LE(d.largest, 2) << scene << " frame " << kShots[i] << ": " << d.pixels
                                << " pixels differ";
        RecordProperty(scene + "_" + std::to_string(kShots[i]),
                       std::to_string(d.pixels) + " pixels, largest " + std::to_string(d.largest));
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// The frames of the scene's pattern, each checked after its present: the
// window system's copy of the window, kept by applying what each present
// hands it, is the frame drawn, scaled whole into the window's view where
// the window is not 1024 x 768. Counts the presents that handed rects.
void followShown(HeadlessRun& run, const std::string& scene, int windowW, int windowH, long* partly) {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, windowW, windowH);
    platProcessMessages();
    // As if the window system had lost the window: handed whole next.
    softWindowLost();
    const ViewRect view = fitView(windowW, windowH, 1024, 768);
    const bool sharp = sharpScale(view, 1024, 768);
    const LinearScale plan = planLinearScale(1024, 768, view.w, view.h);
    std::vector<uint32_t> copy, drawn(size_t(1024) * 768), expected(size_t(windowW) * windowH);
    std::vector<uint32_t> rows;
    for (long long frame = 0; frame < 150; ++frame) {
        ASSERT_EQ(run.code, -1);
        stepHeadless(run, benchSceneInput(scene, frame));
        // The frame as drawn, before the present shows it.
        const SDL_Surface* f = softFrame();
        ASSERT_TRUE(f && f->w == 1024 && f->h == 768);
        for (int y = 0; y < 768; ++y) {
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(f->pixels) + y * f->pitch);
            std::copy(from, from + 1024, drawn.begin() + y * 1024);
        }
        presentHeadless(run);
        const SDL_Surface* w = SDL_GetWindowSurface(window);
        ASSERT_TRUE(w && w->w == windowW && w->h == windowH) << "the offscreen window did not resize";
        const auto row = [&](int y) {
            return reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(w->pixels) + y * w->pitch);
        };
        const SoftShown& shown = softLastShown();
        if (shown.whole) {
            copy.assign(size_t(windowW) * windowH, 0);
            for (int y = 0; y < windowH; ++y) std::copy(row(y), row(y) + windowW, copy.begin() + y * windowW);
        } else if (!shown.rects.empty()) {
            ASSERT_FALSE(copy.empty()) << "frame " << frame << ": rects before a whole window";
            ++*partly;
            for (const SDL_Rect& r : shown.rects)
                for (int y = r.y; y < r.y + r.h; ++y)
                    std::copy(row(y) + r.x, row(y) + r.x + r.w, copy.begin() + y * windowW + r.x);
        }
        ASSERT_FALSE(copy.empty()) << "frame " << frame << ": never handed whole";
        uint32_t* into = expected.data() + size_t(view.y) * windowW + view.x;
        const ScaleRegion all{0, 0, view.w, view.h};
        if (!sharp) scaleLinear(plan, plainScaleLoops(), drawn.data(), 1024, into, windowW, all, &rows);
        else scaleNearest(view.w / 1024, drawn.data(), 1024, into, windowW, all);
        long wrong = 0;
        for (int y = view.y; y < view.y + view.h; ++y)
            for (int x = view.x; x < view.x + view.w; ++x)
                wrong += ((expected[size_t(y) * windowW + x] ^ copy[size_t(y) * windowW + x]) & 0xffffffu) != 0;
        ASSERT_EQ(wrong, 0) << scene << " frame " << frame << ": pixels the window system never got";
    }
}

// With repeated frames left on the screen and with every frame drawn whole;
// scaled, linear and sharp.
TEST_P(PictureTest, WhatTheWindowSystemIsHandedAddsUpToEveryFrame) {
    const std::string scene = GetParam();
    struct Mode { int fullFrames, w, h; };
    for (const Mode& m : {Mode{0, 1024, 768}, Mode{1, 1024, 768}, Mode{0, 1440, 1080}, Mode{0, 2048, 1536}}) {
        SCOPED_TRACE(std::to_string(m.w) + "x" + std::to_string(m.h) +
                     (m.fullFrames ? ", every frame drawn whole" : ", repeats left on the screen"));
        HeadlessRun run;
        run.fullFrames = m.fullFrames;
        ASSERT_EQ(enterBenchScene(run, scene, kBin), 0) << scene;
        long partly = 0;
        followShown(run, scene, m.w, m.h, &partly);
        stopHeadless(run);
        // The swimmer turning and bubbles rising over a still map.
        if (scene == "play") {
            EXPECT_GT(partly, 0) << "no frame was handed in rects";
        }
        RecordProperty(scene + "_" + std::to_string(m.w) + (m.fullFrames ? "_whole" : "_repeats") + "_partly",
                       std::to_string(partly));
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, PictureTest, ::testing::ValuesIn(benchSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
