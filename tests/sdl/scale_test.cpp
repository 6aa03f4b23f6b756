// The compositor's scaler against SDL's own: the linear scale of a picture
// into views of the sizes players' screens give, compared channel by
// channel with SDL_SoftStretchLinear (each channel SDL's or one level
// below), for every vector set this processor runs (each the plain set's
// picture exactly), whole and in strips; a band scaled alone against the same band of
// the whole; the nearest scale at whole multiples against SDL's nearest.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/compositor/scale.h"

namespace {

SDL_Surface* randomPicture(int w, int h, unsigned seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 random(seed);
    // Noise over smooth ramps: edges and gradients both.
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = (random() % 4 == 0) ? uint32_t(random())
                                         : (0xff000000u | uint32_t(x * 255 / w) << 16 | uint32_t(y * 255 / h) << 8 |
                                            uint32_t((x + y) & 255));
    }
    return s;
}

const uint32_t* pixelsOf(const SDL_Surface* s) { return static_cast<const uint32_t*>(s->pixels); }

// The largest difference of any one channel between two pictures.
int largestDifference(const SDL_Surface* a, const std::vector<uint32_t>& b) {
    int worst = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const uint32_t p = pixelsOf(a)[y * (a->pitch / 4) + x], q = b[size_t(y) * a->w + x];
            for (int c = 0; c < 32; c += 8)
                worst = std::max(worst, std::abs(int((p >> c) & 255) - int((q >> c) & 255)));
        }
    return worst;
}

// How far a picture's channels fall below and rise above another's.
struct Gap {
    int below = 0, above = 0;
};

Gap gapTo(const SDL_Surface* a, const std::vector<uint32_t>& b) {
    Gap gap;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const uint32_t p = pixelsOf(a)[y * (a->pitch / 4) + x], q = b[size_t(y) * a->w + x];
            for (int c = 0; c < 32; c += 8) {
                const int d = int((q >> c) & 255) - int((p >> c) & 255);
                gap.below = std::max(gap.below, -d);
                gap.above = std::max(gap.above, d);
            }
        }
    return gap;
}

struct Size {
    int w, h;
};

// From the game's picture to the views of 1920 x 1080 and 2560 x 1440
// screens, a few odd ones, and shrinks (to under half, the widest loops
// take only the first few columns four at a time).
const Size kViews[] = {{1440, 1080}, {1920, 1440}, {1280, 960}, {1333, 1000}, {1025, 769},
                       {800, 600},   {500, 375},   {13, 7}};

// Each pass cuts its sums to 8 bits where SDL keeps 15 between them: a
// channel comes out at most one level darker, never lighter.
TEST(Scale, LinearIsSdlsLinearOrOneLevelBelow) {
    SDL_Surface* picture = randomPicture(1024, 768, 5);
    // Scaled from a copy just the picture's size: a read past its last
    // pixel shows under the sanitizers and valgrind.
    ASSERT_EQ(picture->pitch, 1024 * 4);
    const std::vector<uint32_t> source(pixelsOf(picture), pixelsOf(picture) + 1024 * 768);
    for (const Size& view : kViews) {
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretchLinear(picture, nullptr, sdl, nullptr), 0) << SDL_GetError();
        const LinearScale plan = planLinearScale(1024, 768, view.w, view.h);
        // Strips whose edges fall at each place in a group of four columns.
        std::vector<int> cuts = {0};
        for (int x : {1, 6, 7, 12, 17, view.w / 2 + 3, view.w - 5, view.w - 1})
            if (x > cuts.back() && x < view.w) cuts.push_back(x);
        cuts.push_back(view.w);
        std::vector<uint32_t> plain(size_t(view.w) * view.h);
        std::vector<uint32_t> rows;
        scaleLinear(plan, plainScaleLoops(), source.data(), 1024, plain.data(), view.w,
                    ScaleRegion{0, 0, view.w, view.h}, &rows);
        const Gap gap = gapTo(sdl, plain);
        EXPECT_EQ(gap.above, 0) << view.w << "x" << view.h;
        EXPECT_LE(gap.below, 1) << view.w << "x" << view.h;
        for (const ScaleLoops* loops : scaleLoopsHere()) {
            std::vector<uint32_t> whole(size_t(view.w) * view.h), strips(size_t(view.w) * view.h);
            scaleLinear(plan, *loops, source.data(), 1024, whole.data(), view.w, ScaleRegion{0, 0, view.w, view.h},
                        &rows);
            for (size_t i = 0; i + 1 < cuts.size(); ++i)
                scaleLinear(plan, *loops, source.data(), 1024, strips.data(), view.w,
                            ScaleRegion{cuts[i], 0, cuts[i + 1], view.h}, &rows);
            EXPECT_TRUE(whole == plain) << loops->name << " at " << view.w << "x" << view.h;
            EXPECT_TRUE(strips == plain) << loops->name << " in strips at " << view.w << "x" << view.h;
        }
        SDL_FreeSurface(sdl);
    }
    SDL_FreeSurface(picture);
}

TEST(Scale, ABandScaledAloneIsThatBandOfTheWhole) {
    SDL_Surface* picture = randomPicture(1024, 768, 9);
    const int w = 1920, h = 1440;
    const LinearScale plan = planLinearScale(1024, 768, w, h);
    const ScaleLoops& loops = *scaleLoopsHere().front();
    std::vector<uint32_t> whole(size_t(w) * h), banded(size_t(w) * h, 0u);
    std::vector<uint32_t> rows;
    scaleLinear(plan, loops, pixelsOf(picture), picture->pitch / 4, whole.data(), w, ScaleRegion{0, 0, w, h}, &rows);
    // The pixels a changed source rect reaches, scaled alone, hold what
    // the whole scale put there.
    const ScaleRegion r = scaledReach(plan, 100, 300, 611, 332);
    ASSERT_LT(r.x0, r.x1);
    ASSERT_LT(r.y0, r.y1);
    scaleLinear(plan, loops, pixelsOf(picture), picture->pitch / 4, banded.data(), w, r, &rows);
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x)
            ASSERT_EQ(banded[size_t(y) * w + x], whole[size_t(y) * w + x]) << x << "," << y;
    // Nothing outside the reach reads the changed rect: a change there
    // leaves every other destination pixel as it was.
    uint32_t* changed = static_cast<uint32_t*>(picture->pixels);
    for (int y = 300; y < 332; ++y)
        for (int x = 100; x < 611; ++x) changed[y * (picture->pitch / 4) + x] ^= 0x00ffffffu;
    std::vector<uint32_t> after(size_t(w) * h);
    scaleLinear(plan, loops, pixelsOf(picture), picture->pitch / 4, after.data(), w, ScaleRegion{0, 0, w, h}, &rows);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) {
                ASSERT_EQ(after[size_t(y) * w + x], whole[size_t(y) * w + x]) << x << "," << y;
            }
    SDL_FreeSurface(picture);
}

TEST(Scale, WholeMultiplesAreSdlsNearest) {
    SDL_Surface* picture = randomPicture(1024, 768, 3);
    for (int k : {1, 2, 3}) {
        const int w = 1024 * k, h = 768 * k;
        SDL_Surface* sdl = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
        ASSERT_EQ(SDL_BlitScaled(picture, nullptr, sdl, nullptr), 0) << SDL_GetError();
        std::vector<uint32_t> ours(size_t(w) * h);
        scaleNearest(k, pixelsOf(picture), picture->pitch / 4, ours.data(), w, ScaleRegion{0, 0, w, h});
        EXPECT_EQ(largestDifference(sdl, ours), 0) << "x" << k;
        SDL_FreeSurface(sdl);
    }
    SDL_FreeSurface(picture);
}

}  // namespace
