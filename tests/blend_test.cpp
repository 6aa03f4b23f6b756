// The compositor's blend loops: every vector set this processor runs gives
// the colours of the plain loops, pixel for pixel, for runs of every length
// (the vector steps and the pixels left over) and for the pixels that take
// shortcuts (clear, opaque) among the rest.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/compositor/blend.h"

namespace {

// Random pixels, a third of them fully clear or fully opaque.
std::vector<uint32_t> randomRow(std::mt19937& random, size_t n) {
    std::vector<uint32_t> row(n);
    for (uint32_t& p : row) {
        p = static_cast<uint32_t>(random());
        const uint32_t kind = random() % 6;
        if (kind == 0) p &= 0x00ffffffu;
        if (kind == 1) p |= 0xff000000u;
    }
    return row;
}

// The frame's alpha byte means nothing and the sets need not agree on it.
void expectSameColours(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const std::string& what) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i] & 0xffffffu, b[i] & 0xffffffu) << what << " pixel " << i;
}

TEST(BlendLoops, EverySetGivesThePlainColours) {
    const std::vector<const BlendLoops*>& sets = blendLoopsHere();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(sets.back(), &plainBlendLoops());
    std::mt19937 random(11);
    for (const BlendLoops* set : sets) {
        for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 100, 1024}) {
            for (int trial = 0; trial < 20; ++trial) {
                const std::vector<uint32_t> frame = randomRow(random, size_t(n)), source = randomRow(random, size_t(n));
                const uint32_t m = random() % 256, colour = random() & 0xffffffu, inva = random() % 256;
                const std::string what = std::string(set->name) + " n " + std::to_string(n);
                for (BlendKind kind : {kBlendPng, kBlendText, kBlendAlpha}) {
                    std::vector<uint32_t> mine = frame, plain = frame;
                    set->blend(mine.data(), source.data(), n, kind, m);
                    plainBlendLoops().blend(plain.data(), source.data(), n, kind, m);
                    expectSameColours(mine, plain, what + " kind " + std::to_string(kind));
                }
                // A wash's colour is already times its alpha: no channel above 255 - inva.
                const uint32_t c = colour & 0xffffffu;
                auto cap = [&](uint32_t v) { return std::min<uint32_t>(v, 255 - inva); };
                const uint32_t capped = (cap(c >> 16) << 16) | (cap((c >> 8) & 255) << 8) | cap(c & 255);
                std::vector<uint32_t> mine = frame, plain = frame;
                set->wash(mine.data(), n, capped, inva);
                plainBlendLoops().wash(plain.data(), n, capped, inva);
                expectSameColours(mine, plain, what + " wash");
                // Alphas made whole: every byte, the alpha included. A third
                // of them clear or opaque, for the shortcuts below.
                std::vector<uint8_t> alphas(static_cast<size_t>(n));
                for (uint8_t& a : alphas) a = random() % 3 ? uint8_t(random()) : random() % 2 ? 0 : 255;
                std::vector<uint32_t> wide(static_cast<size_t>(n)), plainWide(static_cast<size_t>(n));
                set->widen(wide.data(), alphas.data(), n, c);
                plainBlendLoops().widen(plainWide.data(), alphas.data(), n, c);
                EXPECT_EQ(wide, plainWide) << what << " widen";
                // The wash and a one-colour run over it in one pass: what the
                // wash and then the run made whole give.
                std::vector<uint32_t> fused = frame, apart = frame;
                set->washThenBlendOne(fused.data(), alphas.data(), n, c, capped, inva);
                plainBlendLoops().wash(apart.data(), n, capped, inva);
                plainBlendLoops().blend(apart.data(), plainWide.data(), n, kBlendPng, 255);
                expectSameColours(fused, apart, what + " wash then one colour");
            }
        }
    }
}

TEST(BlendLoops, ThePlainArithmeticIsSdls) {
    struct Case {
        BlendKind kind;
        uint32_t frame, source, m, expected;
    } cases[] = {
        // d + (s - d) * a / 256, floored both ways: 100 + (200 - 100) * 128 / 256 = 150,
        // 200 + (100 - 200) * 128 / 256 = 150, 0 + 255 * 1 / 256 = 0.
        {kBlendPng, 0x0064C800u, 0x80C864FFu, 255, 0x00969600u | 0x7f},
        // Clear and opaque pixels: the frame stays, the source is taken.
        {kBlendPng, 0x00123456u, 0x00ABCDEFu, 255, 0x00123456u},
        {kBlendPng, 0x00123456u, 0xFFABCDEFu, 255, 0xFFABCDEFu},
        // s * a / 256 + d * (255 - a) / 256: 200 * 128 / 256 + 100 * 127 / 256 = 100 + 49.
        {kBlendText, 0x00640000u, 0x80C80000u, 255, 0x00950000u},
        // a' = 255 * 128 / 255 = 128; 200 * 128 / 255 + 100 * 127 / 255 = 100 + 49.
        {kBlendAlpha, 0x00640000u, 0xFFC80000u, 128, 0x00950000u},
    };
    for (const Case& c : cases) {
        uint32_t d = c.frame;
        plainBlendLoops().blend(&d, &c.source, 1, c.kind, c.m);
        EXPECT_EQ(d & 0xffffffu, c.expected & 0xffffffu) << std::hex << c.frame << " " << c.source;
    }
    // c + d * inva / 255: 10 + 200 * 100 / 255 = 10 + 78.
    uint32_t d = 0x00C80000u;
    plainBlendLoops().wash(&d, 1, 0x000A0000u, 100);
    EXPECT_EQ(d & 0xffffffu, 0x00580000u);
}

}  // namespace
