/*
 * These tests check the platform helpers as pure functions with fixed inputs, most of them through
 * tables whose what strings are printed on failure. They cover CP932 decoding and character-safe
 * prefixes, volume scaling, seeded random draws and the tape that records or replays them, and
 * frame pacing. They also cover mapping window points onto the 1024x768 picture, choosing a window
 * size, the settings text and the display driver list. The remaining groups are rotating a
 * picture, finding changed screen bands and rows, reading the stick, and an LRU texture cache
 * bounded by entry count and by bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>
#include <vector>
#include <map>
#include <set>

#include "platform/compositor/turn.h"
#include "platform/levels.h"
#include "platform/pacing.h"
#include "platform/random.h"
#include "platform/sjis.h"
#include "platform/text_cache.h"
#include "platform/view.h"
#include "platform/window_settings.h"

namespace {

// The UTF-8 bytes that cp932ToUtf8 emits in place of each byte or pair it cannot decode, as the
// cases below expect.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(Cp932ToUtf8, DecodesAsWindowsDoes) {
    struct Case { const char* sjis; std::string utf8; const char* what; };
    const Case cases[] = {
        {"", "", "empty"},
        {"Tollavine 01", "Tollavine 01", "ASCII"},
        {"\x5c", "\\", "0x5C stays a backslash, not a yen sign"},
        {"\x7e", "~", "0x7E stays a tilde, not an overline"},
        {"\x81\x60", "\xEF\xBD\x9E", "wave dash as the full-width tilde U+FF5E"},
        {"\x81\x7c", "\xEF\xBC\x8D", "minus as the full-width hyphen-minus U+FF0D"},
        {"\x87\x40", "\xE2\x91\xA0", "NEC circled one"},
        {"\x82\xa0\x82\xa2", "\xE3\x81\x82\xE3\x81\x84", "hiragana a i"},
        {"\x81\x40", "\xE3\x80\x80", "full-width space"},
        {"\xb1", "\xEF\xBD\xB1", "half-width katakana"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8(c.sjis), c.utf8) << c.what;
}

// A bad lead byte costs only itself: the byte after it is read again on its own. So \x81\x20 gives
// a mark and then a space, and an unassigned pair gives a mark and then its trail byte as ASCII.
TEST(Cp932ToUtf8, UndecodableBytesAreMarkedAndDecodingGoesOn) {
    struct Case { std::string sjis; std::string utf8; const char* what; };
    const Case cases[] = {
        {"\x81\x20" "A", kReplacement + " A", "lead byte with a trail byte that is no trail"},
        {"A\x82", "A" + kReplacement, "lead byte cut off at the end"},
        {"\x82", kReplacement, "lone lead byte"},
        {"\x82\xa0\x82", "\xE3\x81\x82" + kReplacement, "good pair then a cut-off pair"},
        {"\x80\xa0\xfd\xff", kReplacement + kReplacement + kReplacement + kReplacement,
         "single bytes that stand for no character"},
        {"\x85\x40" "B", kReplacement + "@B", "unassigned pair: lead marked, trail read alone"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp932ToUtf8(c.sjis), c.utf8) << c.what;
}

// 500 two-byte characters give 1000 bytes in and 1500 out, long enough that any fixed-size
// chunking has to split somewhere inside the text.
TEST(Cp932ToUtf8, LongTextCrossesTheBufferIntact) {
    std::string sjis, utf8;
    for (int i = 0; i < 500; ++i) {
        sjis += "\x82\xa0";
        utf8 += "\xE3\x81\x82";
    }
    EXPECT_EQ(cp932ToUtf8(sjis), utf8);
}

// Input is clamped to 0..255 before scaling, so -40 gives 0 and 300 gives the full 128. Input 1
// must stay above 0, so rounding never silences a non-zero volume.
TEST(ScaleVolume, EndsAreSilentAndFullAndTheRiseIsMonotonic) {
    EXPECT_EQ(scaleVolume(0, 128), 0);
    EXPECT_EQ(scaleVolume(255, 128), 128);
    EXPECT_EQ(scaleVolume(-40, 128), 0);
    EXPECT_EQ(scaleVolume(300, 128), 128);
    // Any volume above 0 stays audible.
    EXPECT_GT(scaleVolume(1, 128), 0);
    for (int v = 1; v <= 255; ++v) EXPECT_GE(scaleVolume(v, 128), scaleVolume(v - 1, 128)) << v;
}

// Bound 0 must always give 0, and INT_MAX is included because max + 1 overflows int there. A
// negative bound gives 0.
TEST(RandomUpTo, StaysInRangeForEveryBound) {
    RandomSource r;
    seedRandomSource(r, 7);
    for (int max : {0, 1, 2, 8, 9, 1000, INT_MAX}) {
        for (int i = 0; i < 2000; ++i) {
            int v = randomUpTo(r, max);
            ASSERT_GE(v, 0) << max;
            ASSERT_LE(v, max) << max;
        }
    }
    EXPECT_EQ(randomUpTo(r, -5), 0);
}

TEST(RandomUpTo, SameSeedSameSequenceOtherSeedOtherSequence) {
    RandomSource a, b, c;
    seedRandomSource(a, 12345);
    seedRandomSource(b, 12345);
    seedRandomSource(c, 12346);
    std::vector<int> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        sa.push_back(randomUpTo(a, 9));
        sb.push_back(randomUpTo(b, 9));
        sc.push_back(randomUpTo(c, 9));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Reseeding starts the sequence over.
    seedRandomSource(a, 12345);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(randomUpTo(a, 9), sb[i]);
}

// For max 9 there are 10 values, each expected 9000 times, with 450 allowed either way. The size
// check first requires every value in 0..max to appear.
TEST(RandomUpTo, EveryValueIsEquallyLikely) {
    RandomSource r;
    seedRandomSource(r, 2024);
    for (int max : {2, 8, 9}) {
        std::map<int, int> counts;
        const int draws = 90000;
        for (int i = 0; i < draws; ++i) ++counts[randomUpTo(r, max)];
        ASSERT_EQ(static_cast<int>(counts.size()), max + 1) << max;
        const double expected = double(draws) / (max + 1);
        for (auto& [value, n] : counts) EXPECT_NEAR(n, expected, expected * 0.05) << max << ":" << value;
    }
}

// A null tape neither answers nor records. A tape without replay records each draw's reason, max
// and value but never answers. A replay tape answers its given draws in order and clamps each into
// 0..max, so 12 becomes 9 and -3 becomes 0. It refuses once it runs out, or when the next given
// draw has another max or reason. next then stays at the count answered, refused keeps the first
// refusal, and every later call fails.
TEST(RandomTape, RecordsEveryDrawAndAnswersInOrderUntilItCannot) {
    int v = -1;
    EXPECT_FALSE(answerFromTape(nullptr, 2, kRandomWanderUpDown, &v));
    recordOnTape(nullptr, 2, kRandomWanderUpDown, 1);  // no tape: nothing to keep

    RandomTape listening;  // records, answers nothing
    EXPECT_FALSE(answerFromTape(&listening, 9, kRandomOpenCell, &v));
    recordOnTape(&listening, 9, kRandomOpenCell, 7);
    ASSERT_EQ(listening.drawn.size(), 1u);
    EXPECT_EQ(listening.drawn[0].reason, kRandomOpenCell);
    EXPECT_EQ(listening.drawn[0].max, 9);
    EXPECT_EQ(listening.drawn[0].value, 7);
    EXPECT_EQ(listening.refusing, 0);

    // A value past the range asked for is brought into it.
    RandomTape wild;
    wild.replay = 1;
    wild.given = {{kRandomOpenCell, 9, 12}, {kRandomBubbleWobble, 8, -3}};
    EXPECT_TRUE(answerFromTape(&wild, 9, kRandomOpenCell, &v));
    EXPECT_EQ(v, 9);
    EXPECT_TRUE(answerFromTape(&wild, 8, kRandomBubbleWobble, &v));
    EXPECT_EQ(v, 0);

    const RandomDraw given[] = {{kRandomWanderUpDown, 2, 1}, {kRandomWanderLeftRight, 2, 2}};
    const struct {
        RandomReason reason;
        int max;
        size_t answered;  // draws answered before the refusal
    } cases[] = {
        {kRandomBubbleWobble, 8, 2},     // ran out
        {kRandomWanderLeftRight, 8, 1},  // another range
        {kRandomBubbleWobble, 2, 1},     // the same range for another rule
    };
    for (const auto& c : cases) {
        RandomTape tape;
        tape.replay = 1;
        tape.given.assign(std::begin(given), std::end(given));
        EXPECT_TRUE(answerFromTape(&tape, 2, kRandomWanderUpDown, &v));
        EXPECT_EQ(v, 1);
        if (c.answered == 2) {
            EXPECT_TRUE(answerFromTape(&tape, 2, kRandomWanderLeftRight, &v));
            EXPECT_EQ(v, 2);
        }
        v = -1;
        EXPECT_FALSE(answerFromTape(&tape, c.max, c.reason, &v));
        EXPECT_EQ(v, -1);
        EXPECT_EQ(tape.refusing, 1);
        EXPECT_EQ(tape.next, c.answered);
        EXPECT_EQ(tape.refused.reason, c.reason);
        EXPECT_EQ(tape.refused.max, c.max);
        // It keeps the first refusal and answers nothing more.
        EXPECT_FALSE(answerFromTape(&tape, 2, kRandomWanderLeftRight, &v));
        EXPECT_EQ(tape.refused.reason, c.reason);
        EXPECT_EQ(tape.next, c.answered);
    }
}

// 1000000007 ticks do not divide by 60, so each gap is the floor or one more. Every 60th deadline
// still lands exactly on start plus whole seconds, which shows the remainders do not accumulate.
TEST(FramePacer, SixtyFramesSpanExactlyOneSecondWithoutDrift) {
    for (uint64_t freq : {uint64_t(1000000000), uint64_t(1000000007), uint64_t(10000000)}) {
        FramePacer p;
        const uint64_t start = 5000;
        pacerStart(p, freq, start, 60);
        uint64_t previous = start;
        for (int frame = 1; frame <= 600; ++frame) {
            // Each frame is drawn quickly, well before its deadline.
            uint64_t d = pacerNextDeadline(p, previous + 10);
            uint64_t gap = d - previous;
            EXPECT_TRUE(gap == freq / 60 || gap == freq / 60 + 1) << freq << " frame " << frame;
            if (frame % 60 == 0) {
                EXPECT_EQ(d, start + freq * (frame / 60)) << freq;
            }
            previous = d;
        }
    }
}

// Worked through: at 23000 the due deadline 20000 has passed, so it is returned and no wait
// follows, and 30000 follows on the same grid. At 95000 the schedule is several frames behind, so
// 95000 itself is returned and the next deadline is 105000.
TEST(FramePacer, ASlightlyLateFrameKeepsTheScheduleAStallStartsANewOne) {
    const uint64_t freq = 600000;  // 10000 ticks a frame
    FramePacer p;
    pacerStart(p, freq, 0, 60);
    EXPECT_EQ(pacerNextDeadline(p, 100), 10000u);
    // Drawn 3000 ticks past the next deadline: no waiting, but the frame
    // after is still due on the old grid.
    EXPECT_EQ(pacerNextDeadline(p, 23000), 20000u);
    EXPECT_EQ(pacerNextDeadline(p, 23500), 30000u);
    // A stall of several frames: shown at once, then a fresh grid from there.
    EXPECT_EQ(pacerNextDeadline(p, 95000), 95000u);
    EXPECT_EQ(pacerNextDeadline(p, 95100), 105000u);
}

// The window point is scaled by drawable over window, shifted by the view's offset and divided by
// the view's scale. A pillarboxed 1280 view starts at x 128, so window x 10 gives -118. At 1366
// wide the bars are 171 wide, so 1194 gives 1023 and 1195 gives 1024. Points on a bar still get
// coordinates; onScreen is what marks them off the picture.
TEST(WindowToScreen, MapsWindowPointsOntoTheScreenWhateverTheScale) {
    struct Case {
        int winW, winH, outW, outH, wx, wy, sx, sy;
        bool onPicture;
        const char* what;
    };
    const Case cases[] = {
        {1024, 768, 1024, 768, 0, 0, 0, 0, true, "one to one, corner"},
        {1024, 768, 1024, 768, 1023, 767, 1023, 767, true, "one to one, far corner"},
        {1024, 768, 2048, 1536, 512, 384, 512, 384, true, "high-density drawable"},
        {2048, 1536, 2048, 1536, 1024, 768, 512, 384, true, "window doubled"},
        {1280, 768, 1280, 768, 128, 0, 0, 0, true, "pillarboxed, left edge of the picture"},
        {1280, 768, 1280, 768, 1151, 767, 1023, 767, true, "pillarboxed, right edge"},
        {1280, 768, 1280, 768, 10, 10, -118, 10, false, "pillarboxed, on the bar"},
        {1280, 768, 1280, 768, 127, 300, -1, 300, false, "pillarboxed, last pixel of the bar"},
        {1280, 768, 1280, 768, 1152, 300, 1024, 300, false, "pillarboxed, right bar"},
        {1024, 1024, 1024, 1024, 512, 128, 512, 0, true, "letterboxed"},
        {1024, 1024, 1024, 1024, 512, 896, 512, 768, false, "letterboxed, bottom bar"},
        {1366, 768, 1366, 768, 1194, 700, 1023, 700, true, "1366 wide, odd bars"},
        {1366, 768, 1366, 768, 1195, 700, 1024, 700, false, "1366 wide, right bar"},
    };
    for (const Case& c : cases) {
        ViewRect v = fitView(c.outW, c.outH, 1024, 768);
        int sx = -999, sy = -999;
        windowToScreen(c.wx, c.wy, c.winW, c.winH, c.outW, c.outH, v, 1024, 768, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.what;
        EXPECT_EQ(sy, c.sy) << c.what;
        EXPECT_EQ(onScreen(sx, sy, 1024, 768), c.onPicture) << c.what;
    }
}

// Worked through: at 3840x2100, scale 3 would be 2304 tall, so scale 2 wins. At 1366x728, scale 1
// is too tall, so 4:3 is kept at 728 tall: 728 * 4 / 3 = 970 after truncation. A remembered size
// is used only if it fits, and a space that is not positive gives the picture's own size.
TEST(FirstWindowSize, LargestWholeScaleThatFitsElseShrunkWithTheAspectKept) {
    struct Case {
        int spaceW, spaceH;
        WindowSize remembered;
        int w, h;
        const char* what;
    };
    const Case cases[] = {
        {1366, 768, {}, 1024, 768, "1366 x 768 without decorations: exactly scale 1"},
        {1366, 728, {}, 970, 728, "1366 x 768 less a title bar: shrunk"},
        {800, 600, {}, 800, 600, "800 x 600: shrunk, same aspect"},
        {1920, 1050, {}, 1024, 768, "full HD: scale 1 (scale 2 is too tall)"},
        {2560, 1400, {}, 1024, 768, "1440p less a panel: scale 1"},
        {3840, 2100, {}, 2048, 1536, "4K: scale 2"},
        {7680, 4300, {}, 5120, 3840, "8K: scale 5"},
        {1000, 2000, {}, 1000, 750, "a tall space: as wide as it goes"},
        {1366, 768, {1200, 700}, 1200, 700, "a remembered size that fits"},
        {800, 600, {1200, 700}, 800, 600, "a remembered size too large now"},
        {0, 0, {}, 1024, 768, "no display known: the picture as it is"},
        {-5, 600, {}, 1024, 768, "nonsense space: the picture as it is"},
    };
    for (const Case& c : cases) {
        const WindowSize s = firstWindowSize(c.spaceW, c.spaceH, c.remembered, 1024, 768);
        EXPECT_EQ(s.w, c.w) << c.what;
        EXPECT_EQ(s.h, c.h) << c.what;
    }
}

// Any damaged text makes parse return false and resets every field to zero and the language to
// empty, even though each case starts from non-zero values. A lone width is rejected, so the size
// must be given whole or not at all.
TEST(WindowSettings, WrittenTextReadsBackAndDamageGivesDefaults) {
    const WindowSettings kept{1200, 900, 1, 2, ""};
    WindowSettings back;
    ASSERT_TRUE(parseWindowSettings(formatWindowSettings(kept), &back));
    EXPECT_EQ(back.width, 1200);
    EXPECT_EQ(back.height, 900);
    EXPECT_EQ(back.fullscreen, 1);
    EXPECT_EQ(back.display, 2);

    // Written by hand: CR LF, comments, any order, keys left out.
    ASSERT_TRUE(parseWindowSettings("# mine\r\nfullscreen 1\r\n\r\n", &back));
    EXPECT_EQ(back.width, 0);
    EXPECT_EQ(back.fullscreen, 1);
    ASSERT_TRUE(parseWindowSettings("", &back));
    EXPECT_EQ(back.fullscreen, 0);

    const char* damaged[] = {
        "width 1200\n",                      // one side of the size
        "width 1200\nheight -1\n",          // negative
        "width 99999999\nheight 10\n",      // too large
        "width 12OO\nheight 900\n",         // not a number
        "width 1200 \nheight 900\n",        // trailing blank
        "width\n",                           // no value
        "fullscreen 2\n",                    // neither on nor off
        "zoom 3\n",                          // unknown key
        "\x01\x02\x03\x04\x05\x06\x07",  // not text at all
    };
    for (const char* text : damaged) {
        WindowSettings s{5, 5, 1, 1, "ja"};
        EXPECT_FALSE(parseWindowSettings(text, &s)) << text;
        EXPECT_EQ(s.width + s.height + s.fullscreen + s.display, 0) << text;
        EXPECT_EQ(s.language, "") << text;
    }
}

// Order is kept. offscreen, dummy and evdev are always dropped, and wayland appears only when the
// flag is true. An empty string comes back when nothing is left.
TEST(DisplayDriverList, NeverTheInvisibleDriversAndWaylandOnlyInASession) {
    const std::vector<std::string> debian = {"x11", "wayland", "KMSDRM", "offscreen", "dummy",
                                             "evdev"};
    EXPECT_EQ(displayDriverList(debian, true), "x11,wayland,KMSDRM");
    EXPECT_EQ(displayDriverList(debian, false), "x11,KMSDRM");
    EXPECT_EQ(displayDriverList({"offscreen", "dummy"}, true), "");
}

// The view is centred: (1280 - 1024) / 2 gives x 128, and (1024 - 768) / 2 gives y 128. A zero
// output gives a zero-width view.
TEST(FitView, KeepsTheAspectAndCentres) {
    ViewRect v = fitView(1280, 768, 1024, 768);
    EXPECT_EQ(v.x, 128);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.w, 1024);
    EXPECT_EQ(v.h, 768);
    v = fitView(1024, 1024, 1024, 768);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 128);
    EXPECT_EQ(v.h, 768);
    v = fitView(0, 0, 1024, 768);
    EXPECT_EQ(v.w, 0);
}

// Sharp means the view is the same whole multiple of 1024x768 on both axes. 1920x1080 fits at
// 1440x1080, which is 1.40625x, so it is not sharp; a 2048x768 view is 2x one way and 1x the
// other.
TEST(SharpScale, OnlyWholeMultiplesOfTheScreenAreSharp) {
    struct Case {
        int outW, outH;
        bool sharp;
        const char* what;
    } cases[] = {
        {1024, 768, true, "1:1"},
        {2048, 1536, true, "2x"},
        {3072, 2304, true, "3x"},
        {1366, 768, true, "1:1 in a wider window, bars at the sides"},
        {1920, 1080, false, "1.40625x"},
        {1280, 1024, false, "1.25x"},
        {800, 600, false, "shrunk"},
        {2048, 2048, true, "2x, bars above and below"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sharpScale(fitView(c.outW, c.outH, 1024, 768), 1024, 768), c.sharp) << c.what;
    EXPECT_FALSE(sharpScale(ViewRect{0, 0, 2048, 768}, 1024, 768)) << "stretched unevenly";
}

// The turned picture's pixels, walked one by one through the source, agree
// with the ranges said to take a source pixel inside a box: every pixel of
// the range lands inside it, no pixel outside the range does.
TEST(TurnRange, HoldsExactlyThePixelsLandingInTheBox) {
    std::mt19937 random(5);
    for (int trial = 0; trial < 300; ++trial) {
        const int w = 1 + int(random() % 40), h = 1 + int(random() % 40);
        std::vector<uint32_t> index(size_t(w) * h);
        for (size_t i = 0; i < index.size(); ++i) index[i] = uint32_t(i) + 1;
        const double degrees = trial % 10 == 0 ? 90.0 * int(random() % 9 - 4) : (int(random() % 72000) - 36000) / 100.0;
        const int bx0 = int(random() % w), by0 = int(random() % h);
        const int bx1 = bx0 + 1 + int(random() % (w - bx0)), by1 = by0 + 1 + int(random() % (h - by0));
        const TurnPlan plan = planTurn(w, h, degrees);
        ASSERT_GT(plan.w, 0);
        std::vector<uint32_t> row(size_t(plan.w));
        for (int y = 0; y < plan.h; ++y) {
            turnRow(index.data(), w, h, plan, y, 0, plan.w, row.data());
            int from = 0, to = 0;
            turnRange(plan, y, bx0, by0, bx1, by1, &from, &to);
            for (int x = 0; x < plan.w; ++x) {
                const uint32_t i = row[size_t(x)];
                const bool inside = i != 0 && int((i - 1) % w) >= bx0 && int((i - 1) % w) < bx1 &&
                                    int((i - 1) / w) >= by0 && int((i - 1) / w) < by1;
                ASSERT_EQ(inside, x >= from && x < to)
                    << w << "x" << h << " at " << degrees << " row " << y << " x " << x;
            }
        }
    }
}

// 90 and -270 face the same way, so both plan quarter 1, while 45 gives -1. NaN and infinities
// plan 0x0. A 30x10 image has a diagonal under 32, so any angle fits within 40x40.
TEST(TurnPlan, QuarterTurnsSwapTheSidesAndNoNumberPlansNothing) {
    const TurnPlan quarter = planTurn(30, 10, 90.0);
    EXPECT_EQ(quarter.quarter, 1);
    EXPECT_EQ(quarter.w, 10);
    EXPECT_EQ(quarter.h, 30);
    EXPECT_EQ(planTurn(30, 10, -270.0).quarter, 1);
    EXPECT_EQ(planTurn(30, 10, 45.0).quarter, -1);
    for (double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        const TurnPlan none = planTurn(30, 10, bad);
        EXPECT_EQ(none.w, 0);
        EXPECT_EQ(none.h, 0);
    }
    // Far out, it still plans a picture of the image's own size and shape.
    const TurnPlan far = planTurn(30, 10, 1e300);
    EXPECT_GT(far.w, 0);
    EXPECT_LE(far.w * far.h, 40 * 40);
}

// Every changed pixel is inside a rect shown again, the rects never
// overlap or leave the screen, and bands far from any change stay out.
TEST(ChangedRects, CoverEveryChangedPixelInBandsOnTheScreen) {
    struct Case {
        const char* what;
        std::vector<ViewRect> boxes;
        size_t rects;  // how many rects come out
    };
    const Case cases[] = {
        {"nothing changed", {}, 0},
        {"boxes off the screen or empty", {{-50, 10, 40, 10}, {1024, 0, 5, 5}, {10, 800, 5, 5}, {3, 3, 0, 9}}, 0},
        {"one small box", {{100, 100, 20, 20}}, 1},
        {"a box across two bands", {{100, 60, 20, 10}}, 1},
        {"two boxes far apart", {{0, 0, 10, 10}, {1000, 700, 30, 90}}, 2},
        {"the whole screen and more", {{-5, -5, 2000, 2000}}, 1},
        {"a box at the last rows", {{0, 760, 1024, 8}}, 1},
        {"a tall box and a wide one in the same bands", {{10, 0, 5, 200}, {0, 64, 1024, 1}}, 3},
        {"sides far beyond an int's end", {{INT_MAX - 1, 0, INT_MAX, 10}, {0, 0, INT_MAX, 1}}, 1},
    };
    for (const Case& c : cases) {
        const std::vector<ViewRect> rects = changedRects(c.boxes, 1024, 768, 32);
        EXPECT_EQ(rects.size(), c.rects) << c.what;
        std::vector<int> covered(size_t(1024) * 768, 0);
        for (const ViewRect& r : rects) {
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= 1024 && r.y + r.h <= 768)
                << c.what;
            EXPECT_EQ(r.y % 32, 0) << c.what << ": rects start on a band";
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) ++covered[size_t(y) * 1024 + x];
        }
        // The box ends are summed in int64, because the INT_MAX case would overflow int.
        for (const ViewRect& b : c.boxes)
            for (int64_t y = std::max(b.y, 0); y < std::min<int64_t>(int64_t(b.y) + b.h, 768); ++y)
                for (int64_t x = std::max(b.x, 0); x < std::min<int64_t>(int64_t(b.x) + b.w, 1024); ++x)
                    ASSERT_GE(covered[size_t(y) * 1024 + size_t(x)], 1) << c.what << " at " << x << "," << y;
        // Each pixel is counted once per rect covering it, so any count above 1 means two rects
        // overlap.
        EXPECT_LE(*std::max_element(covered.begin(), covered.end()), 1) << c.what << ": rects overlap";
    }
    // Within one band a rect spans only the changed columns.
    const std::vector<ViewRect> one = changedRects({{100, 100, 20, 20}}, 1024, 768, 32);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x, 100);
    EXPECT_EQ(one[0].w, 20);
    EXPECT_EQ(one[0].y, 96);
    EXPECT_EQ(one[0].h, 32);
    // A band height of 0 yields nothing instead of dividing by it.
    EXPECT_TRUE(changedRects({{0, 0, 10, 10}}, 1024, 768, 0).empty()) << "no band height";
}

// Against a pixel-by-pixel walk: each row's box runs from its first
// differing pixel to its last, inside `within` only; the copy then holds the
// frame there and its old pixels elsewhere.
TEST(DifferingRows, SpanEachRowsChangesAndBringTheCopyUpToDate) {
    const int w = 100, h = 6, pitch = 103;
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // x, y
        std::vector<ViewRect> within;
    };
    const std::vector<ViewRect> all{{0, 0, w, h}};
    const Case cases[] = {
        {"nothing changed", {}, all},
        {"one pixel at each end of a row", {{0, 1}, {99, 1}}, all},
        {"either side of a compared chunk's edge", {{31, 2}, {32, 3}, {63, 3}, {64, 4}}, all},
        {"the last pixel alone", {{99, 5}}, all},
        {"changes outside what is looked at stay", {{5, 0}, {50, 0}, {90, 2}}, {{40, 0, 30, 3}}},
        {"rects partly off the frame", {{0, 0}, {99, 5}}, {{-10, -10, 20, 20}, {95, 4, 50, 50}}},
    };
    std::mt19937 random(9);
    for (const Case& c : cases) {
        std::vector<uint32_t> frame(size_t(pitch) * h), shown(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) shown[size_t(y) * w + x] = frame[size_t(y) * pitch + x] = random();
        // Flipping a single random bit guarantees the pixel differs.
        for (auto [x, y] : c.changed) frame[size_t(y) * pitch + x] ^= 1u << (random() % 32);
        const std::vector<uint32_t> before = shown;
        // differingRows also copies the frame into shown inside within, which the per-pixel check
        // below verifies against before.
        const std::vector<ViewRect> rows = differingRows(frame.data(), pitch, shown.data(), w, h, c.within);
        std::map<int, std::pair<int, int>> want;  // row: first, one past the last
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                bool inside = false;
                for (const ViewRect& r : c.within) inside |= x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                const bool differs = frame[size_t(y) * pitch + x] != before[size_t(y) * w + x];
                EXPECT_EQ(shown[size_t(y) * w + x], inside ? frame[size_t(y) * pitch + x] : before[size_t(y) * w + x])
                    << c.what << " at " << x << "," << y;
                if (!inside || !differs) continue;
                // emplace keeps the row's first differing x, and each later differing pixel moves
                // the end to x + 1.
                auto it = want.emplace(y, std::make_pair(x, x + 1)).first;
                it->second.second = x + 1;
            }
        std::map<int, std::pair<int, int>> got;
        for (const ViewRect& r : rows) {
            EXPECT_EQ(r.h, 1) << c.what;
            EXPECT_TRUE(got.emplace(r.y, std::make_pair(r.x, r.x + r.w)).second) << c.what << ": row " << r.y << " twice";
        }
        EXPECT_EQ(got, want) << c.what;
    }
}

// A lead byte left at the end counts as one character of one byte ({4, 5}). Counts beyond the end
// clamp to the string's length.
TEST(TextPrefix, ShiftJisCharactersAreNeverSplit) {
    // "A", "\x82\xa0" (one character), "B", a lead byte at the very end.
    const std::string sjis = "A\x82\xa0" "B\x81";
    const struct {
        size_t chars, bytes;
    } cases[] = {{0, 0}, {1, 1}, {2, 3}, {3, 4}, {4, 5}, {99, 5}};
    for (const auto& c : cases) EXPECT_EQ(sjisPrefixBytes(sjis, c.chars), c.bytes) << c.chars;
    // Half-width katakana are one byte.
    EXPECT_EQ(sjisPrefixBytes("\xb1\xb2\xb3", 2), 2u);
    EXPECT_EQ(sjisPrefixBytes(std::string(100000, 'x'), 1025), 1025u);
}

// The characters take 1, 3, 2 and 1 bytes, so the prefixes are 1, 4, 6 and 7 bytes; 9 clamps to 7.
TEST(TextPrefix, Utf8CodePointsAreNeverSplit) {
    const std::string utf8 = "a\xe3\x81\x82\xc3\xa9z";  // a, あ, é, z
    const struct {
        size_t chars, bytes;
    } cases[] = {{0, 0}, {1, 1}, {2, 4}, {3, 6}, {4, 7}, {9, 7}};
    for (const auto& c : cases) EXPECT_EQ(utf8PrefixBytes(utf8, c.chars), c.bytes) << c.chars;
}

// The dead zone is exclusive: a magnitude equal to dz gives no bit on that axis. Positive y means
// down, and each axis sets its bit on its own, so diagonals set two.
TEST(StickPadBits, DeadZoneAndDiagonals) {
    const int dz = 11468;
    struct Case { int x, y, bits; const char* what; };
    const Case cases[] = {
        {0, 0, 0, "centre"},
        {dz, -dz, 0, "exactly on the dead zone"},
        {dz + 1, 0, 0x4, "right"},
        {-dz - 1, 0, 0x2, "left"},
        {0, dz + 1, 0x1, "down (positive y)"},
        {0, -32768, 0x8, "up, full"},
        {32767, 32767, 0x4 | 0x1, "down-right"},
        {-32768, -32768, 0x2 | 0x8, "up-left"},
    };
    for (const Case& c : cases) EXPECT_EQ(stickPadBits(c.x, c.y, dz), c.bits) << c.what;
}

// token(i) is the address of tokens[i], distinct for each i, and it is what the cache hands back
// when it evicts or replaces that entry. put gives entry i the width 10 * i.
class TextCacheTest : public ::testing::Test {
protected:
    TextCache cache;
    int tokens[8] = {};
    void* token(int i) { return &tokens[i]; }
    std::vector<void*> put(const std::string& key, int i, size_t bytes = 0) {
        return textCacheInsert(cache, key, TextCacheEntry{token(i), 10 * i, 20, bytes});
    }
};

// Worked through: a and b make 800. c brings the total to 1200, over 1000, so a is evicted and 800
// remains. Replacing c frees 400 and adds 100, giving 500. huge evicts everything else yet stays
// alone, and the next insert evicts it, leaving 10.
TEST_F(TextCacheTest, BytesAreBoundedAsWellAsEntries) {
    cache.byteCapacity = 1000;
    EXPECT_TRUE(put("a", 1, 400).empty());
    EXPECT_TRUE(put("b", 2, 400).empty());
    EXPECT_EQ(cache.bytes, 800u);
    // Over the bound: the oldest goes, however few the entries.
    EXPECT_EQ(put("c", 3, 400), std::vector<void*>{token(1)});
    EXPECT_EQ(cache.bytes, 800u);
    // Replacing a key gives its bytes back before the new ones count.
    EXPECT_EQ(put("c", 4, 100), std::vector<void*>{token(3)});
    EXPECT_EQ(cache.bytes, 500u);
    // One picture larger than the whole bound stays alone, as the newest.
    std::vector<void*> gone = put("huge", 5, 5000);
    EXPECT_EQ(std::set<void*>(gone.begin(), gone.end()), std::set<void*>({token(2), token(4)}));
    EXPECT_EQ(cache.order.size(), 1u);
    EXPECT_EQ(cache.bytes, 5000u);
    EXPECT_EQ(put("small", 6, 10), std::vector<void*>{token(5)});
    EXPECT_EQ(cache.bytes, 10u);
    textCacheDropFont(cache, 0);
    textCacheClear(cache);
    EXPECT_EQ(cache.bytes, 0u);
}

// textCacheFind refreshes a, so when d exceeds the capacity of three, b is the least recent and
// goes. order and index must both keep three entries.
TEST_F(TextCacheTest, TheLeastRecentlyUsedGoesFirst) {
    cache.capacity = 3;
    const std::string a = textCacheKey(1, 0xFFFFFF, 0, "a");
    const std::string b = textCacheKey(1, 0xFFFFFF, 0, "b");
    const std::string c = textCacheKey(1, 0xFFFFFF, 0, "c");
    const std::string d = textCacheKey(1, 0xFFFFFF, 0, "d");
    EXPECT_TRUE(put(a, 1).empty());
    EXPECT_TRUE(put(b, 2).empty());
    EXPECT_TRUE(put(c, 3).empty());
    ASSERT_NE(textCacheFind(cache, a), nullptr);  // a is now the most recent
    EXPECT_EQ(put(d, 4), std::vector<void*>{token(2)});
    EXPECT_EQ(textCacheFind(cache, b), nullptr);
    const TextCacheEntry* hit = textCacheFind(cache, a);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->texture, token(1));
    EXPECT_EQ(hit->width, 10);
    EXPECT_EQ(cache.order.size(), 3u);
    EXPECT_EQ(cache.index.size(), 3u);
}

// Font, colour and edge colour are all part of the key. Reinserting the same key returns the old
// texture and still leaves a single entry.
TEST_F(TextCacheTest, ColoursAndFontsAreDistinctEntriesAndReplacingFreesTheOld) {
    const std::string white = textCacheKey(1, 0xFFFFFF, 0, "x");
    const std::string red = textCacheKey(1, 0xFF0000, 0, "x");
    const std::string edged = textCacheKey(1, 0xFFFFFF, 0x0000FF, "x");
    const std::string otherFont = textCacheKey(2, 0xFFFFFF, 0, "x");
    EXPECT_EQ(std::set<std::string>({white, red, edged, otherFont}).size(), 4u);
    put(white, 1);
    EXPECT_EQ(put(white, 2), std::vector<void*>{token(1)});
    EXPECT_EQ(textCacheFind(cache, white)->texture, token(2));
    EXPECT_EQ(cache.order.size(), 1u);
}

// Dropping font 1 must not take font 12's entry, so keys are matched by font number, not by a text
// prefix of it. Clearing returns whatever textures remain.
TEST_F(TextCacheTest, DroppingAFontKeepsFontsWhoseNumberStartsTheSame) {
    put(textCacheKey(1, 0, 0, "one"), 1);
    put(textCacheKey(12, 0, 0, "twelve"), 2);
    put(textCacheKey(1, 5, 0, "one again"), 3);
    std::vector<void*> gone = textCacheDropFont(cache, 1);
    EXPECT_EQ(std::set<void*>(gone.begin(), gone.end()), std::set<void*>({token(1), token(3)}));
    EXPECT_NE(textCacheFind(cache, textCacheKey(12, 0, 0, "twelve")), nullptr);
    EXPECT_EQ(textCacheClear(cache), std::vector<void*>{token(2)});
    EXPECT_TRUE(cache.index.empty());
}

}  // namespace
