// The SDL backend itself, run headless: offscreen video with the software
// renderer and the dummy audio driver, so no display or sound card is
// needed. What is drawn is checked in screenshots read back from disk.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "tests/sdl/environment.h"

namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

class SdlPlatformTest : public ::testing::Test {
protected:
    fs::path root;
    std::string shotFile;
    SDL_Surface* shot = nullptr;

    void SetUp() override {
        const std::string made = sysMakeTempFolder("tollavine_sdl");
        ASSERT_FALSE(made.empty());
        root = made;
        fs::create_directories(root / "bin" / "pic");
        fs::create_directories(root / "bin" / "sound");
        shotFile = (root / "shot.png").string();
        PlatformConfig config;
        config.contentRoot = root.string();
        config.headless = 1;
        config.unpaced = 1;
        config.seeded = 1;
        config.seed = 99;
        ASSERT_EQ(platInit(config), 0) << SDL_GetError();
        platSetBackgroundColor(0, 0, 0);
        platSetBlendMode(0, 0);
        ASSERT_EQ(platClearScreen(), 0);
    }

    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        platShutdown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A PNG of w x h filled with one colour and alpha, written with SDL so
    // the test needs no files of its own.
    std::string writePng(const char* name, int w, int h, Rgb c, int alpha = 255) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, alpha));
        const std::string game = std::string("bin/pic/") + name;
        IMG_SavePNG(s, (root / game).u8string().c_str());
        SDL_FreeSurface(s);
        return game;
    }

    // The same with `part` of it in a second colour and alpha.
    std::string writeTwoColourPng(const char* name, int w, int h, Rgb c, SDL_Rect part, Rgb partColour,
                                  int partAlpha) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
        SDL_FillRect(s, &part, SDL_MapRGBA(s->format, partColour.r, partColour.g, partColour.b, partAlpha));
        const std::string game = std::string("bin/pic/") + name;
        IMG_SavePNG(s, (root / game).u8string().c_str());
        SDL_FreeSurface(s);
        return game;
    }

    // A mono 16-bit WAV of a quiet tone; the mixer reads WAV as readily as
    // Ogg Vorbis, and no encoder is needed to make one.
    std::string writeWav(const char* name, double seconds) {
        const int rate = 22050;
        const int samples = static_cast<int>(rate * seconds);
        std::vector<int16_t> pcm(samples);
        for (int i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(2000 * std::sin(i * 0.05));
        const std::string game = std::string("bin/sound/") + name;
        FILE* f = sysOpenFile((root / game).u8string(), "wb");
        auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
        const uint32_t bytes = static_cast<uint32_t>(samples * 2);
        std::fwrite("RIFF", 1, 4, f);
        u32(36 + bytes);
        std::fwrite("WAVEfmt ", 1, 8, f);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        std::fwrite("data", 1, 4, f);
        u32(bytes);
        std::fwrite(pcm.data(), 2, samples, f);
        std::fclose(f);
        return game;
    }

    void takeShot() {
        if (shot) SDL_FreeSurface(shot);
        shot = nullptr;
        ASSERT_EQ(platSaveScreenshot(shotFile.c_str()), 0);
        SDL_Surface* loaded = IMG_Load(shotFile.c_str());
        ASSERT_NE(loaded, nullptr);
        shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
    }

    Rgb at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return Rgb{p[0], p[1], p[2]};
    }
};

#define EXPECT_RGB(pixel, R, G, B, tolerance)                                     \
    do {                                                                          \
        Rgb px_ = (pixel);                                                        \
        EXPECT_NEAR(px_.r, R, tolerance) << "r at " #pixel;                       \
        EXPECT_NEAR(px_.g, G, tolerance) << "g at " #pixel;                       \
        EXPECT_NEAR(px_.b, B, tolerance) << "b at " #pixel;                       \
    } while (0)

TEST_F(SdlPlatformTest, ScreenshotIsTheWholeScreenInTheBackgroundColour) {
    platSetBackgroundColor(10, 200, 30);
    ASSERT_EQ(platClearScreen(), 0);
    takeShot();
    EXPECT_EQ(shot->w, 1024);
    EXPECT_EQ(shot->h, 768);
    EXPECT_RGB(at(0, 0), 10, 200, 30, 0);
    EXPECT_RGB(at(1023, 767), 10, 200, 30, 0);
    // Presenting and clearing again leaves a fresh background.
    ASSERT_EQ(platPresent(), 0);
    platSetBackgroundColor(255, 255, 255);
    ASSERT_EQ(platClearScreen(), 0);
    takeShot();
    EXPECT_RGB(at(512, 384), 255, 255, 255, 0);
}

TEST_F(SdlPlatformTest, BoxesLeaveOutTheRightAndBottomEdges) {
    platDrawBox(10, 20, 30, 40, platColor(255, 0, 0));
    platDrawBox(100, 100, 90, 110, platColor(0, 255, 0));  // inverted: nothing
    platDrawBox(200, 200, 200, 210, platColor(0, 255, 0)); // empty: nothing
    takeShot();
    EXPECT_RGB(at(10, 20), 255, 0, 0, 0);
    EXPECT_RGB(at(29, 39), 255, 0, 0, 0);
    EXPECT_RGB(at(30, 39), 0, 0, 0, 0);
    EXPECT_RGB(at(29, 40), 0, 0, 0, 0);
    EXPECT_RGB(at(9, 20), 0, 0, 0, 0);
    EXPECT_RGB(at(95, 105), 0, 0, 0, 0);
    EXPECT_RGB(at(200, 205), 0, 0, 0, 0);
}

TEST_F(SdlPlatformTest, BlendAlphaAppliesToEverythingUntilSetBack) {
    const int image = platLoadImage(writePng("white.png", 20, 20, {255, 255, 255}).c_str());
    ASSERT_GT(image, 0);
    platSetBlendMode(1, 128);
    platDrawBox(0, 0, 20, 20, platColor(255, 255, 255));
    platDrawImage(100, 0, image);
    platDrawImageRotated(210, 10, 0.0, image);
    platDrawImageQuad(300, 0, 320, 0, 320, 20, 300, 20, image);
    platDrawCircle(410, 10, 5, platColor(255, 255, 255));
    platDrawLine(500, 10, 520, 10, platColor(255, 255, 255));
    platSetBlendMode(0, 0);
    platDrawBox(0, 100, 20, 120, platColor(255, 255, 255));
    platDrawImage(100, 100, image);
    platDrawImageQuad(300, 100, 320, 100, 320, 120, 300, 120, image);
    takeShot();
    const char* what[] = {"box", "image", "rotated", "quad", "circle", "line"};
    const int xs[] = {10, 110, 210, 310, 410, 510};
    for (int i = 0; i < 6; ++i) {
        Rgb p = at(xs[i], 10);
        EXPECT_NEAR(p.r, 128, 3) << what[i];
    }
    EXPECT_RGB(at(10, 110), 255, 255, 255, 0);
    EXPECT_RGB(at(110, 110), 255, 255, 255, 0);
    EXPECT_RGB(at(310, 110), 255, 255, 255, 1);
}

TEST_F(SdlPlatformTest, ImagesKeepTheirOwnTransparency) {
    const int clear = platLoadImage(writePng("clear.png", 20, 20, {255, 0, 0}, 0).c_str());
    const int half = platLoadImage(writePng("half.png", 20, 20, {0, 0, 255}, 128).c_str());
    ASSERT_GT(clear, 0);
    ASSERT_GT(half, 0);
    platSetBackgroundColor(0, 255, 0);
    platClearScreen();
    platDrawImage(0, 0, clear);
    platDrawImage(50, 0, half);
    takeShot();
    EXPECT_RGB(at(10, 10), 0, 255, 0, 0);
    EXPECT_RGB(at(60, 10), 0, 127, 128, 3);
}

// A picture on demand is decoded when asked for or drawn, and at rest gives
// its pixels back: drawn again, it is read from its file anew (here
// rewritten meanwhile). Rest and prepare leave other pictures as they are.
TEST_F(SdlPlatformTest, APictureOnDemandGivesItsPixelsBackAtRest) {
    const std::string overlayPath = writePng("overlay.png", 20, 20, {255, 0, 0});
    const std::string plainPath = writePng("plain.png", 20, 20, {0, 0, 255});
    const int overlay = platLoadImageOnDemand(overlayPath.c_str());
    const int plain = platLoadImage(plainPath.c_str());
    ASSERT_GT(overlay, 0);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(platLoadImageOnDemand("bin/pic/missing.png"), -1);
    int w = 0, h = 0;
    EXPECT_EQ(platImageSize(overlay, &w, &h), 0);
    EXPECT_EQ(w, 20);
    const auto drawBoth = [&] {
        platSetBackgroundColor(0, 0, 0);
        platClearScreen();
        platDrawImage(0, 0, overlay);
        platDrawImage(50, 0, plain);
        takeShot();
    };
    platPrepareImage(overlay);
    platPrepareImage(plain);
    drawBoth();
    EXPECT_RGB(at(10, 10), 255, 0, 0, 0);
    EXPECT_RGB(at(60, 10), 0, 0, 255, 0);

    writePng("overlay.png", 20, 20, {0, 255, 0});
    writePng("plain.png", 20, 20, {255, 255, 255});
    platRestImage(overlay);
    platRestImage(plain);
    platRestImage(424242);
    drawBoth();
    EXPECT_RGB(at(10, 10), 0, 255, 0, 0);
    EXPECT_RGB(at(60, 10), 0, 0, 255, 0);

    // Asked for and then put to rest or deleted before it was drawn.
    platRestImage(overlay);
    platPrepareImage(overlay);
    platRestImage(overlay);
    platPrepareImage(overlay);
    platDeleteImage(overlay);
    drawBoth();
    EXPECT_RGB(at(10, 10), 0, 0, 0, 0);
}

// Pictures let go of while the second thread decodes them (a scene's
// picture loaded ahead, the player gone elsewhere) are not waited for; the
// pictures loaded after them, one asked for first, decode and draw as ever.
TEST_F(SdlPlatformTest, PicturesDeletedWhileDecodingLeaveTheRestDrawing) {
    std::vector<int> dropped;
    for (int i = 0; i < 6; ++i) {
        const std::string path = writePng(("big" + std::to_string(i) + ".png").c_str(), 1024, 768, {255, 0, 0});
        dropped.push_back(platLoadImage(path.c_str()));
        ASSERT_GT(dropped.back(), 0);
    }
    for (int image : dropped) platDeleteImage(image);
    const int kept = platLoadImage(writePng("kept.png", 1024, 768, {0, 0, 255}).c_str());
    ASSERT_GT(kept, 0);
    // Asked for first: the picture, a deleted one and no picture at all.
    platDecodeSoon(kept);
    platDecodeSoon(dropped[0]);
    platDecodeSoon(-1);
    for (int image : dropped) platDrawImage(0, 0, image);
    platDrawImage(0, 0, kept);
    takeShot();
    EXPECT_RGB(at(512, 384), 0, 0, 255, 0);
    EXPECT_EQ(platImageSize(dropped[0], nullptr, nullptr), -1);
}

// A large picture in one colour (a light mask) is kept as its alphas alone
// and made whole as it is drawn: it draws exactly as the same picture does
// with one pixel of another colour in a corner (kept whole), plainly, under
// a blend alpha, and turned.
TEST_F(SdlPlatformTest, APictureInOneColourDrawsAsTheSamePictureKeptWhole) {
    const auto gradient = [&](const char* name, bool oddCorner) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                // Clear, opaque and everything between, in runs of every length.
                const int a = (x * 7 + y * 3) % 300 > 255 ? 0 : (x * 7 + y * 3) % 300;
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = SDL_MapRGBA(s->format, 20, 30, 90, a);
            }
        if (oddCorner) static_cast<Uint32*>(s->pixels)[0] = SDL_MapRGBA(s->format, 200, 30, 90, 255);
        const std::string game = std::string("bin/pic/") + name;
        IMG_SavePNG(s, (root / game).u8string().c_str());
        SDL_FreeSurface(s);
        return platLoadImage(game.c_str());
    };
    const int one = gradient("one.png", false);
    const int kept = gradient("kept.png", true);
    ASSERT_GT(one, 0);
    ASSERT_GT(kept, 0);
    struct Case {
        int alpha;     // blend alpha, 0: plain drawing
        double angle;  // turned about the centre
    };
    for (const Case& c : {Case{0, 0}, Case{128, 0}, Case{0, 0.5}, Case{200, -1.2}}) {
        platSetBackgroundColor(250, 240, 10);
        platClearScreen();
        platSetBlendMode(c.alpha ? 1 : 0, c.alpha);
        if (c.angle == 0) {
            platDrawImage(0, 0, one);
            platDrawImage(512, 0, kept);
        } else {
            platDrawImageRotated(256, 384, c.angle, one);
            platDrawImageRotated(768, 384, c.angle, kept);
        }
        platSetBlendMode(0, 0);
        takeShot();
        int differ = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 512; ++x) {
                const Rgb a = at(x, y), b = at(x + 512, y);
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        // The odd corner alone, wherever the turn put it.
        EXPECT_LE(differ, 4) << "alpha " << c.alpha << " angle " << c.angle;
    }
}

TEST_F(SdlPlatformTest, OverlayPicturesStandInAndABrokenOneGivesWay) {
    // Pictures of the content, English copies of two of them, one broken.
    writePng("flag.png", 10, 10, {255, 0, 0});
    writePng("sign.png", 12, 12, {255, 0, 0});
    writePng("plain.png", 14, 14, {255, 0, 0});
    fs::create_directories(root / "bin" / "lang" / "en" / "pic");
    fs::rename(root / writePng("flag-en.png", 20, 20, {0, 0, 255}),
               root / "bin" / "lang" / "en" / "pic" / "flag.png");
    FILE* f = sysOpenFile((root / "bin" / "lang" / "en" / "pic" / "sign.png").u8string(), "wb");
    std::fputs("half a picture", f);
    std::fclose(f);

    EXPECT_STREQ(platLanguage(), "ja");
    ASSERT_EQ(platSetLanguage("en"), 0);
    struct Case {
        const char* path;
        int side;
    };
    const Case cases[] = {{"bin/pic/flag.png", 20}, {"bin/pic/sign.png", 12}, {"bin/pic/plain.png", 14},
                          {"bin/pic/sign.png", 12}};
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const int image = platLoadImage(c.path);
        int w = 0, h = 0;
        ASSERT_GT(image, 0) << c.path;
        platImageSize(image, &w, &h);
        EXPECT_EQ(w, c.side) << c.path;
        EXPECT_EQ(h, c.side) << c.path;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    // One line for the broken copy, however often it is loaded.
    EXPECT_EQ(said, "tollavine: " + root.u8string() + "/bin/lang/en/pic/sign.png cannot be loaded; "
                    "the game uses " + root.u8string() + "/bin/pic/sign.png instead\n");
    ASSERT_EQ(platSetLanguage("ja"), 0);
    const int image = platLoadImage("bin/pic/flag.png");
    int w = 0, h = 0;
    platImageSize(image, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(platSetLanguage("fr"), -1);
}

TEST_F(SdlPlatformTest, AHeadlessRunNeverTakesTheMachinesLanguage) {
    fs::create_directories(root / "bin" / "lang" / "en");
    const char* saved = std::getenv("LANGUAGE");
    const std::string old = saved ? saved : "";
    setTestVariable("LANGUAGE", "en_GB");
    struct Case {
        const char* asked;
        const char* started;
    };
    for (const Case& c : {Case{"", "ja"}, Case{"en", "en"}, Case{"ja", "ja"}, Case{"fr", "ja"}}) {
        platShutdown();
        PlatformConfig config;
        config.contentRoot = root.string();
        config.headless = 1;
        config.language = c.asked;
        ASSERT_EQ(platInit(config), 0);
        EXPECT_STREQ(platLanguage(), c.started) << c.asked;
    }
    setTestVariable("LANGUAGE", saved ? old.c_str() : nullptr);
}

TEST_F(SdlPlatformTest, HandlesAreNeverReusedAndBadOnesDrawNothing) {
    const std::string path = writePng("red.png", 10, 10, {255, 0, 0});
    const int first = platLoadImage(path.c_str());
    ASSERT_GT(first, 0);
    int w = 0, h = 0;
    EXPECT_EQ(platImageSize(first, &w, &h), 0);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(platLoadImage("bin/pic/missing.png"), -1);
    // Wider than the compositor's 16-bit runs reach: refused, not drawn wrong.
    EXPECT_EQ(platLoadImage(writePng("wide.png", 65536, 1, {255, 0, 0}).c_str()), -1);
    EXPECT_GT(platLoadImage(writePng("widest.png", 65535, 1, {255, 0, 0}).c_str()), 0);
    fs::path junk = root / "bin" / "pic" / "junk.png";
    FILE* f = sysOpenFile(junk.u8string(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_EQ(platLoadImage("bin/pic/junk.png"), -1);

    platDeleteImage(first);
    platDeleteImage(first);  // twice is harmless
    const int second = platLoadImage(path.c_str());
    EXPECT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(platImageSize(first, &w, &h), -1);
    EXPECT_EQ(w, 0);

    for (int bad : {first, 0, -1, 424242}) {
        platDrawImage(0, 0, bad);
        platDrawImageRotated(50, 50, 1.0, bad);
        platDrawImageQuad(0, 0, 90, 0, 90, 90, 0, 90, bad);
    }
    takeShot();
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 7) EXPECT_RGB(at(x, y), 0, 0, 0, 0);
}

// A picture is known by its header at load and decoded later: one whose
// header is sound but whose pixels are cut off is said on standard error
// where it would first be drawn, draws nothing, and is gone from then on.
TEST_F(SdlPlatformTest, APictureCutAfterItsHeaderIsSaidAndDrawsNothing) {
    const std::string whole = writePng("whole.png", 40, 30, {0, 255, 0});
    std::string bytes;
    {
        FILE* f = sysOpenFile((root / whole).u8string(), "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
        std::fclose(f);
    }
    ASSERT_GT(bytes.size(), 40u);
    FILE* f = sysOpenFile((root / "bin" / "pic" / "cut.png").u8string(), "wb");
    std::fwrite(bytes.data(), 1, 40, f);  // the signature and the header, no pixels
    std::fclose(f);
    const int cut = platLoadImage("bin/pic/cut.png");
    ASSERT_GT(cut, 0);
    int w = 0, h = 0;
    EXPECT_EQ(platImageSize(cut, &w, &h), 0);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    const int good = platLoadImage(whole.c_str());
    ASSERT_GT(good, 0);
    testing::internal::CaptureStderr();
    platDrawImage(0, 0, cut);
    platDrawImage(100, 100, good);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cut.png"), std::string::npos) << said;
    EXPECT_EQ(platImageSize(cut, &w, &h), -1);
    takeShot();
    EXPECT_RGB(at(10, 10), 0, 0, 0, 0);
    EXPECT_RGB(at(110, 110), 0, 255, 0, 0);
    // Loaded and let go undrawn: never needed, never a fault.
    for (int i = 0; i < 20; ++i) platDeleteImage(platLoadImage(whole.c_str()));
}

// A picture past the size limits is refused from its header, before a
// decoder allocates for it: whole ones and a 100-byte file stating
// 30000 x 30000 pixels (3.6 GB decoded) alike, in the window and on
// canvases.
TEST_F(SdlPlatformTest, PicturesTooLargeAreRefusedBeforeDecoding) {
    EXPECT_GT(platLoadImage(writePng("most.png", 4096, 4096, {255, 0, 0}).c_str()), 0);
    EXPECT_EQ(platLoadImage(writePng("more.png", 4097, 4096, {255, 0, 0}).c_str()), -1);
    EXPECT_EQ(platLoadImage(writePng("tall.png", 1, 65536, {255, 0, 0}).c_str()), -1);

    // The header of a real picture, its size stated as 30000 x 30000 and its
    // CRC made to match; the pixels are those of a 1 x 1 picture.
    std::string bytes;
    {
        std::ifstream in(root / writePng("one.png", 1, 1, {0, 255, 0}), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 33u);
    for (int at : {16, 20}) {
        bytes[at] = 0; bytes[at + 1] = 0; bytes[at + 2] = char(0x75); bytes[at + 3] = char(0x30);
    }
    uint32_t c = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        c ^= static_cast<unsigned char>(bytes[i]);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    c ^= 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k) bytes[29 + k] = char(c >> (24 - 8 * k));
    {
        std::ofstream out(root / "bin/pic/bomb.png", std::ios::binary);
        out << bytes;
    }
    EXPECT_EQ(platLoadImage("bin/pic/bomb.png"), -1);

    const int canvas = platCanvasCreate(8, 8);
    ASSERT_GT(canvas, 0);
    platCanvasDrawFile(canvas, "bin/pic/bomb.png", 0, 0, 8, 8);
    platCanvasDrawFile(canvas, "bin/pic/one.png", 0, 0, 4, 8);
    const std::string saved = (root / "canvas.png").string();
    ASSERT_EQ(platCanvasSave(canvas, saved.c_str()), 0);
    platCanvasDelete(canvas);
    SDL_Surface* got = IMG_Load(saved.c_str());
    ASSERT_NE(got, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(got, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(got);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels);
    EXPECT_EQ(p[1], 255);            // the 1 x 1 picture, scaled
    EXPECT_EQ(p[6 * 4 + 1], 0);      // nothing of the refused one
    SDL_FreeSurface(rgba);
}

TEST_F(SdlPlatformTest, PositiveAngleTurnsClockwiseAboutTheCentre) {
    // A 41 x 5 bar, white with a red right end; turned by +90 degrees the
    // red end must point down.
    const int bar = platLoadImage(
        writeTwoColourPng("bar.png", 41, 5, Rgb{255, 255, 255}, SDL_Rect{31, 0, 10, 5}, Rgb{255, 0, 0}, 255).c_str());
    ASSERT_GT(bar, 0);
    platDrawImageRotated(100, 100, 0.0, bar);
    platDrawImageRotated(300, 100, M_PI / 2, bar);
    takeShot();
    EXPECT_RGB(at(117, 100), 255, 0, 0, 0);  // unturned: tip to the right
    EXPECT_RGB(at(83, 100), 255, 255, 255, 0);
    EXPECT_RGB(at(300, 117), 255, 0, 0, 0);  // turned: tip below the centre
    EXPECT_RGB(at(300, 83), 255, 255, 255, 0);
    EXPECT_RGB(at(317, 100), 0, 0, 0, 0);
}

// Turned pictures come out as SDL's software renderer turns them, pixel for
// pixel: odd and even sizes, quarter turns and the angles between, partly
// off the screen, with and without a blend alpha, on the first frame an
// angle is drawn and on the frames it stays.
TEST_F(SdlPlatformTest, TurnedPicturesAreSdlsOwnPixelForPixel) {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    std::mt19937 random(7);
    std::vector<double> angles = {0.0, 90.0, -90.0, 180.0, 270.0, -450.0, 45.0, 0.5, -0.5, 1e-7, 359.99, 30.000000000000004};
    for (int a = -90; a <= 90; a += 7) angles.push_back(a);
    struct Size {
        int w, h;
    } sizes[] = {{260, 200}, {41, 5}, {33, 33}, {7, 30}};
    for (const Size& size : sizes) {
        // Opaque, clear and half-clear pixels at random.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.w, size.h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                const int kind = int(random() % 3);
                const Uint8 alpha = kind == 0 ? 255 : kind == 1 ? 0 : Uint8(1 + random() % 254);
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    SDL_MapRGBA(s->format, Uint8(random()), Uint8(random()), Uint8(random()), alpha);
            }
        const std::string name = "turn" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
        IMG_SavePNG(s, (root / "bin/pic" / name).u8string().c_str());
        SDL_FreeSurface(s);
        const int image = platLoadImage(("bin/pic/" + name).c_str());
        ASSERT_GT(image, 0);
        for (int alpha : {255, 150}) {
            // Where each angle is drawn: a grid, its last places at the edges.
            std::vector<std::pair<int, int>> places;
            for (size_t i = 0; i < angles.size(); ++i) {
                const int cx = 40 + int(i % 8) * 130, cy = 60 + int(i / 8) * 170;
                places.emplace_back(i + 3 >= angles.size() ? (i % 2 ? 1020 : 3) : cx,
                                    i + 2 >= angles.size() ? 765 : cy);
            }
            // SDL's own software renderer on a picture of the screen.
            SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(ref, nullptr, SDL_MapRGB(ref->format, 20, 40, 60));
            SDL_Renderer* r = SDL_CreateSoftwareRenderer(ref);
            SDL_Surface* loaded = IMG_Load((root / "bin/pic" / name).u8string().c_str());
            SDL_Texture* t = SDL_CreateTextureFromSurface(r, loaded);
            SDL_FreeSurface(loaded);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(t, Uint8(alpha));
            for (size_t i = 0; i < angles.size(); ++i) {
                const double radians = angles[i] * M_PI / 180.0;
                const SDL_FRect dst{places[i].first - size.w / 2.0f, places[i].second - size.h / 2.0f,
                                    float(size.w), float(size.h)};
                SDL_RenderCopyExF(r, t, nullptr, &dst, radians * 180.0 / M_PI, nullptr, SDL_FLIP_NONE);
            }
            SDL_RenderFlush(r);
            for (int frame = 0; frame < 3; ++frame) {
                SCOPED_TRACE(name + " alpha " + std::to_string(alpha) + " frame " + std::to_string(frame));
                platSetBackgroundColor(20, 40, 60);
                ASSERT_EQ(platClearScreen(), 0);
                platSetBlendMode(alpha == 255 ? 0 : 1, alpha);
                for (size_t i = 0; i < angles.size(); ++i)
                    platDrawImageRotated(places[i].first, places[i].second, angles[i] * M_PI / 180.0, image);
                platSetBlendMode(0, 0);
                ASSERT_EQ(platPresent(), 0);
                SDL_Surface* shown = SDL_GetWindowSurface(window);
                ASSERT_NE(shown, nullptr);
                long differ = 0;
                int firstX = -1, firstY = -1;
                for (int y = 0; y < 768; ++y)
                    for (int x = 0; x < 1024; ++x) {
                        const Uint32 a = static_cast<const Uint32*>(shown->pixels)[y * shown->pitch / 4 + x];
                        const Uint32 b = static_cast<const Uint32*>(ref->pixels)[y * ref->pitch / 4 + x];
                        if (((a ^ b) & 0xffffff) && differ++ == 0) firstX = x, firstY = y;
                    }
                EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
            }
            SDL_DestroyTexture(t);
            SDL_DestroyRenderer(r);
            SDL_FreeSurface(ref);
        }
    }
}

TEST_F(SdlPlatformTest, QuadStretchesTheImageIntoTheCorners) {
    // Four 10 x 10 quarters: red, green above; blue, yellow below.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 20, 20, 32, SDL_PIXELFORMAT_RGBA32);
    const Rgb quarters[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    for (int i = 0; i < 4; ++i) {
        SDL_Rect r{(i % 2) * 10, (i / 2) * 10, 10, 10};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, quarters[i].r, quarters[i].g, quarters[i].b, 255));
    }
    IMG_SavePNG(s, (root / "bin/pic/quad.png").u8string().c_str());
    SDL_FreeSurface(s);
    const int image = platLoadImage("bin/pic/quad.png");
    ASSERT_GT(image, 0);
    // A square of 200 with its top edge pulled to the right.
    platDrawImageQuad(140, 100, 340, 100, 300, 300, 100, 300, image);
    takeShot();
    EXPECT_RGB(at(190, 130), 255, 0, 0, 0);
    EXPECT_RGB(at(290, 130), 0, 255, 0, 0);
    EXPECT_RGB(at(150, 280), 0, 0, 255, 0);
    EXPECT_RGB(at(270, 280), 255, 255, 0, 0);
    EXPECT_RGB(at(110, 110), 0, 0, 0, 0);  // left of the slanted edge
}

TEST_F(SdlPlatformTest, CirclesAndLines) {
    platDrawCircle(50, 50, 5, platColor(0, 0, 255));
    platDrawLine(100, 10, 200, 10, platColor(255, 255, 0));
    takeShot();
    EXPECT_RGB(at(50, 50), 0, 0, 255, 0);
    EXPECT_RGB(at(50, 55), 0, 0, 255, 0);
    EXPECT_RGB(at(45, 50), 0, 0, 255, 0);
    EXPECT_RGB(at(50, 56), 0, 0, 0, 0);
    EXPECT_RGB(at(54, 54), 0, 0, 0, 0);  // outside the radius on the diagonal
    EXPECT_RGB(at(150, 10), 255, 255, 0, 0);
    EXPECT_RGB(at(150, 11), 0, 0, 0, 0);
}

TEST_F(SdlPlatformTest, TextIsFilledEdgedAndAsWideAsMeasured) {
    const int font = platCreateFont(23);
    ASSERT_GT(font, 0) << "no font face found at all";
    platSetBackgroundColor(0, 0, 255);
    platClearScreen();
    // "あいう" in code page 932.
    const char* text = "\x82\xa0\x82\xa2\x82\xa4";
    const int width = platTextWidth(font, text);
    EXPECT_GT(width, 3 * 15);
    EXPECT_GT(platTextWidth(font, "ABCDEF"), platTextWidth(font, "ABC"));
    EXPECT_EQ(platTextWidth(font, ""), 0);
    EXPECT_EQ(platTextWidth(999, "ABC"), 0);
    for (int frame = 0; frame < 3; ++frame)
        platDrawText(100, 100, text, platColor(255, 255, 255), font, platColor(0, 0, 0));
    takeShot();
    int white = 0, dark = 0, minX = 1024, maxX = -1, minY = 768;
    for (int y = 80; y < 150; ++y) {
        for (int x = 80; x < 400; ++x) {
            Rgb p = at(x, y);
            if (p.r == 0 && p.g == 0 && p.b == 255) continue;
            if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
            if (p.r < 20 && p.g < 20 && p.b < 20) ++dark;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
        }
    }
    EXPECT_GT(white, 50);
    EXPECT_GT(dark, 50);
    EXPECT_GE(minX, 100);
    EXPECT_GE(minY, 100);
    EXPECT_LT(maxX, 100 + width);
    EXPECT_GT(maxX, 100 + width - 8);
}

TEST_F(SdlPlatformTest, BrokenTextAndBadFontsDoNotCrash) {
    const int font = platCreateFont(23);
    ASSERT_GT(font, 0);
    const char* broken[] = {"\x81", "\xff\xfe\xfd", "A\x82", "\x81\x20\x81"};
    for (const char* s : broken) {
        EXPECT_GE(platTextWidth(font, s), 0);
        platDrawText(10, 10, s, platColor(255, 255, 255), font, 0);
    }
    platDrawText(10, 10, nullptr, 0, font, 0);
    platDrawText(10, 10, "ABC", 0, -1, 0);
    platDeleteFont(font);
    platDrawText(10, 10, "ABC", platColor(255, 255, 255), font, 0);
    takeShot();
    EXPECT_RGB(at(12, 20), 0, 0, 0, 0);
    const int again = platCreateFont(23);
    EXPECT_GT(again, 0);
    EXPECT_NE(again, font);
}

TEST_F(SdlPlatformTest, LinesWiderThanTheScreenAreCutNotRefused) {
    const int font = platCreateFont(23);
    ASSERT_GT(font, 0);
    std::string line;
    for (int i = 0; i < 100000; ++i) line += "\x82\xa0";  // あ
    EXPECT_GT(platTextWidth(font, line.c_str()), 100000 * 10) << "the width is the whole line's";
    platSetBackgroundColor(0, 0, 255);
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(platClearScreen(), 0);
        platDrawText(900, 100, line.c_str(), platColor(255, 255, 255), font, platColor(0, 0, 0));
        platDrawText(1030, 200, line.c_str(), platColor(255, 255, 255), font, platColor(0, 0, 0));
        platDrawText(-50000, 300, line.c_str(), platColor(255, 255, 255), font, platColor(0, 0, 0));
        if (frame < 2) {
            ASSERT_EQ(platPresent(), 0);
        }
    }
    takeShot();
    // Drawn up to the right edge, the last glyph cut by it.
    int rightmost = -1;
    for (int y = 95; y < 135; ++y)
        for (int x = 900; x < 1024; ++x)
            if (at(x, y).b != 255 || at(x, y).r != 0) rightmost = std::max(rightmost, x);
    EXPECT_GT(rightmost, 1015);
    // Starting left of the screen: its middle still shows.
    int shown = 0;
    for (int x = 0; x < 1024; x += 3)
        if (at(x, 312).r > 200) ++shown;
    EXPECT_GT(shown, 20);
    // Starting right of it: nothing.
    for (int x = 1000; x < 1024; ++x) EXPECT_RGB(at(x, 210), 0, 0, 255, 0);
}

TEST_F(SdlPlatformTest, ARepeatedFrameShowsTheSamePictureAndAChangedOneTheChange) {
    const int red = platLoadImage(writePng("red.png", 40, 40, {255, 0, 0}).c_str());
    const int blue = platLoadImage(writePng("blue.png", 40, 40, {0, 0, 255}, 128).c_str());
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    auto frame = [&](int image, int x) {
        ASSERT_EQ(platClearScreen(), 0);
        platDrawImage(x, 0, image);
        platDrawBox(100, 100, 110, 110, platColor(0, 255, 0));
    };
    frame(red, 0);
    ASSERT_EQ(platPresent(), 0);
    frame(red, 0);
    takeShot();
    EXPECT_RGB(at(20, 20), 255, 0, 0, 0);
    EXPECT_RGB(at(105, 105), 0, 255, 0, 0);
    ASSERT_EQ(platPresent(), 0);
    frame(red, 50);  // moved
    takeShot();
    EXPECT_RGB(at(20, 20), 0, 0, 0, 0);
    EXPECT_RGB(at(70, 20), 255, 0, 0, 0);
    ASSERT_EQ(platPresent(), 0);
    // A translucent picture drawn twice in the same place is not blended
    // twice over: each frame starts from the background.
    frame(blue, 50);
    ASSERT_EQ(platPresent(), 0);
    frame(blue, 50);
    takeShot();
    EXPECT_RGB(at(70, 20), 0, 0, 128, 2);
    ASSERT_EQ(platPresent(), 0);
    // An image deleted and another loaded between frames: drawn afresh.
    platDeleteImage(blue);
    const int green = platLoadImage(writePng("green.png", 40, 40, {0, 255, 0}).c_str());
    frame(green, 50);
    takeShot();
    EXPECT_RGB(at(70, 20), 0, 255, 0, 0);
}

// What the window shows, pixel by pixel: a repeated frame may be left on
// the screen, but never one that is not the frame the game drew.
class ShownFrameTest : public SdlPlatformTest {
protected:
    SDL_Window* window = nullptr;
    int image = 0;

    void SetUp() override {
        SdlPlatformTest::SetUp();
        for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        // Half-transparent and opaque parts, so blending shows.
        image = platLoadImage(
            writeTwoColourPng("mixed.png", 60, 40, Rgb{250, 40, 10}, SDL_Rect{0, 0, 30, 40}, Rgb{20, 90, 240}, 120)
                .c_str());
        ASSERT_GT(image, 0);
    }

    // The colours the window shows; its fourth byte shows nothing.
    std::vector<uint32_t> shown() {
        SDL_Surface* w = SDL_GetWindowSurface(window);
        std::vector<uint32_t> pixels;
        if (!w) return pixels;
        for (int y = 0; y < w->h; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(w->pixels) + y * w->pitch);
            for (int x = 0; x < w->w; ++x) pixels.push_back(row[x] & 0xffffffu);
        }
        return pixels;
    }
};

// Every value a frame is drawn with.
struct Drawn {
    int background = 30, imageAlpha = 255, boxAlpha = 100, quadX = 400, lineGreen = 255;
    double angle = 0.5;
    bool clear = true;
};

void drawFrame(const Drawn& d, int image) {
    platSetBackgroundColor(d.background, 0, 60);
    if (d.clear) {
        ASSERT_EQ(platClearScreen(), 0);
    }
    platSetBlendMode(1, d.imageAlpha);
    platDrawImage(10, 10, image);
    platSetBlendMode(1, d.boxAlpha);
    platDrawBox(0, 0, 200, 100, platColor(255, 255, 255));
    platSetBlendMode(0, 0);
    platDrawImageRotated(300, 300, d.angle, image);
    platDrawImageQuad(d.quadX, 10, 500, 10, 500, 90, 400, 90, image);
    platDrawLine(600, 10, 700, 60, platColor(0, d.lineGreen, 0));
    platDrawCircle(800, 50, 30, platColor(200, 200, 0));
}

TEST_F(ShownFrameTest, AFrameThatDiffersInOneValueIsShownAsDrawn) {
    struct Case {
        const char* what;
        void (*change)(Drawn&);
    } cases[] = {
        {"background", [](Drawn& d) { d.background = 31; }},
        {"an image's blend alpha", [](Drawn& d) { d.imageAlpha = 254; }},
        {"a box's blend alpha", [](Drawn& d) { d.boxAlpha = 101; }},
        {"a turned image's angle", [](Drawn& d) { d.angle = 0.8; }},
        {"a quad's corner", [](Drawn& d) { d.quadX = 380; }},
        {"a line's colour", [](Drawn& d) { d.lineGreen = 128; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn changed;
        c.change(changed);
        // Drawn whole after a frame of something else: what the frame is.
        ASSERT_EQ(platClearScreen(), 0);
        ASSERT_EQ(platPresent(), 0);
        drawFrame(changed, image);
        ASSERT_EQ(platPresent(), 0);
        const std::vector<uint32_t> whole = shown();
        // After the frame it differs from, twice, the second a repeat.
        for (const Drawn& d : {Drawn{}, Drawn{}, changed, changed}) {
            drawFrame(d, image);
            ASSERT_EQ(platPresent(), 0);
        }
        EXPECT_TRUE(shown() == whole);
    }
}

TEST_F(ShownFrameTest, ARepeatedFrameIsShownAgainWhereTheWindowLostIt) {
    const Drawn d;
    drawFrame(d, image);
    ASSERT_EQ(platPresent(), 0);
    const std::vector<uint32_t> whole = shown();
    ASSERT_FALSE(whole.empty());

    // The window's pixels made anew (resized and back) before the events
    // say so: the repeat is drawn into the new ones all the same.
    SDL_SetWindowSize(window, 1300, 768);
    SDL_GetWindowSurface(window);
    SDL_SetWindowSize(window, 1024, 768);
    drawFrame(d, image);
    ASSERT_EQ(platPresent(), 0);
    EXPECT_TRUE(shown() == whole);
    platProcessMessages();

    // The window system lost what it showed and says so: shown again.
    SDL_Surface* w = SDL_GetWindowSurface(window);
    ASSERT_NE(w, nullptr);
    SDL_FillRect(w, nullptr, 0);
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&exposed);
    platProcessMessages();
    drawFrame(d, image);
    ASSERT_EQ(platPresent(), 0);
    // Nothing else draws into the window's pixels, so these are again what
    // was drawn; the window system was handed them once more.
    EXPECT_TRUE(shown() == whole) << "the scribbled pixels were left: the compositor drew into them";

    // A screenshot of a repeat, before it is shown, is the frame, and the
    // window stays right after it.
    drawFrame(d, image);
    takeShot();
    ASSERT_EQ(platPresent(), 0);
    EXPECT_TRUE(shown() == whole);
    drawFrame(Drawn{}, image);
    ASSERT_EQ(platPresent(), 0);
    EXPECT_TRUE(shown() == whole);

    // Resized between drawing and showing: the pixels drawn into went with
    // the old size, nothing is read from them, and the frames after show
    // whole again.
    drawFrame(d, image);
    SDL_SetWindowSize(window, 1024, 700);
    EXPECT_EQ(platPresent(), 0);
    platProcessMessages();
    SDL_SetWindowSize(window, 1024, 768);
    platProcessMessages();
    drawFrame(d, image);
    ASSERT_EQ(platPresent(), 0);
    EXPECT_TRUE(shown() == whole);
}

TEST_F(ShownFrameTest, AFrameWithoutAClearDrawsOverTheLastAsTheRendererDoes) {
    Drawn d;
    drawFrame(d, image);
    ASSERT_EQ(platPresent(), 0);
    d.clear = false;
    std::vector<uint32_t> before = shown();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        drawFrame(d, image);
        ASSERT_EQ(platPresent(), 0);
        // The half-transparent box blended once more each time.
        const std::vector<uint32_t> now = shown();
        EXPECT_GT(now[50 * 1024 + 150] & 255, before[50 * 1024 + 150] & 255);
        before = now;
    }
}

TEST_F(SdlPlatformTest, AnyWindowSizeShowsThePictureScaledWithBlackBars) {
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    struct Case {
        int w, h;
        int inX, inY;    // a window pixel inside the red quarter
        int barX, barY;  // a window pixel of the bars (-1: none)
    } cases[] = {
        {1300, 768, 138 + 500, 380, 100, 100},   // 1:1, bars at the sides
        {2048, 1536, 1020, 760, -1, -1},         // 2x, sharp
        {1280, 1100, 600, 70 + 400, 640, 30},    // 1.25x, filtered, bars above and below
    };
    for (const Case& c : cases) {
        SDL_SetWindowSize(window, c.w, c.h);
        platProcessMessages();
        platSetBackgroundColor(0, 0, 255);
        ASSERT_EQ(platClearScreen(), 0);
        platDrawBox(0, 0, 512, 384, platColor(255, 0, 0));
        ASSERT_EQ(platPresent(), 0);
        SDL_Surface* shown = SDL_GetWindowSurface(window);
        ASSERT_NE(shown, nullptr);
        ASSERT_EQ(shown->w, c.w) << "the offscreen window did not resize";
        auto pixel = [&](int x, int y) {
            Uint8 r, g, b;
            SDL_GetRGB(static_cast<Uint32*>(shown->pixels)[y * shown->pitch / 4 + x], shown->format, &r, &g, &b);
            return Rgb{r, g, b};
        };
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_RGB(pixel(c.inX, c.inY), 255, 0, 0, 0);
        if (c.barX >= 0) {
            EXPECT_RGB(pixel(c.barX, c.barY), 0, 0, 0, 0);
        }
        // The screenshot is the 1024 x 768 picture whatever the window.
        takeShot();
        EXPECT_RGB(at(511, 383), 255, 0, 0, 0);
        EXPECT_RGB(at(512, 384), 0, 0, 255, 0);
    }
}

TEST_F(SdlPlatformTest, LongSoundsStreamAndStillPlayAsEffectsShortOnesStillLoop) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "no audio driver, not even the dummy one";
    const int track = platLoadSound(writeWav("track.wav", 8.0).c_str());
    const int effect = platLoadSound(writeWav("effect.wav", 0.5).c_str());
    ASSERT_GT(track, 0);
    ASSERT_GT(effect, 0);
    platPlaySound(track, 0);  // decoded now, on its first play as an effect
    EXPECT_EQ(Mix_Playing(-1), 1);
    platPlaySound(effect, 1);  // its stream opened now
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    platPlaySound(track, 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    platStopSound(track);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlPlatformTest, EffectsOverlapThreeTimesAndTheTrackLoopsAlone) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "no audio driver, not even the dummy one";
    const int se = platLoadSound(writeWav("se.wav", 3.0).c_str());
    const int bgm = platLoadSound(writeWav("bgm.wav", 3.0).c_str());
    const int other = platLoadSound(writeWav("other.wav", 3.0).c_str());
    ASSERT_GT(se, 0);
    ASSERT_GT(bgm, 0);
    for (int i = 0; i < 5; ++i) platPlaySound(se, 0);
    EXPECT_EQ(Mix_Playing(-1), 3);
    platPlaySound(other, 0);
    EXPECT_EQ(Mix_Playing(-1), 4);
    platStopSound(se);
    EXPECT_EQ(Mix_Playing(-1), 1);
    platStopSound(se);  // not playing: harmless

    platSetSoundVolume(bgm, 255);
    platPlaySound(bgm, 1);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    platSetSoundVolume(bgm, 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    EXPECT_EQ(Mix_PlayingMusic(), 1);  // silent, still playing
    platSetSoundVolume(other, 200);    // not the track: music volume unchanged
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
    platStopSound(other);
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    platStopSound(bgm);
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlPlatformTest, FailedSoundsDoNothing) {
    EXPECT_EQ(platLoadSound("bin/sound/missing.ogg"), -1);
    FILE* f = sysOpenFile((root / "bin/sound/junk.ogg").u8string(), "wb");
    std::fputs("OggS but not really", f);
    std::fclose(f);
    EXPECT_EQ(platLoadSound("bin/sound/junk.ogg"), -1);
    for (int bad : {-1, 0, 31337}) {
        platPlaySound(bad, 0);
        platPlaySound(bad, 1);
        platSetSoundVolume(bad, 100);
        platStopSound(bad);
    }
    if (SDL_WasInit(SDL_INIT_AUDIO)) {
        EXPECT_EQ(Mix_Playing(-1), 0);
        EXPECT_EQ(Mix_PlayingMusic(), 0);
    }
}

TEST_F(SdlPlatformTest, ScriptedInputReplacesTheLiveInput) {
    ScriptedInput in;
    in.padBits = 0x10 | 0x8;
    in.mouseButtons = 2;
    in.mouseX = 321;
    in.mouseY = 123;
    in.escape = 1;
    platSetScriptedInput(&in);
    EXPECT_EQ(platPadBits(), 0x18);
    EXPECT_EQ(platMouseButtons(), 2);
    int x = 0, y = 0;
    platMousePosition(&x, &y);
    EXPECT_EQ(x, 321);
    EXPECT_EQ(y, 123);
    EXPECT_EQ(platEscapeDown(), 1);
    platSetScriptedInput(nullptr);
    EXPECT_EQ(platPadBits(), 0);
    EXPECT_EQ(platEscapeDown(), 0);
    EXPECT_EQ(platProcessMessages(), 0);
}

TEST_F(SdlPlatformTest, TheFirstFrameIsTheColourSetBeforeTheStart) {
    platShutdown();
    platSetBackgroundColor(255, 255, 255);
    PlatformConfig config;
    config.contentRoot = root.string();
    config.headless = 1;
    ASSERT_EQ(platInit(config), 0);
    takeShot();
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {512, 384}, {0, 767}, {1023, 767}})
        EXPECT_RGB(at(x, y), 255, 255, 255, 0);
}

// A key going down, as the window system would send it.
void pushKey(SDL_Scancode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = key;
    e.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST_F(SdlPlatformTest, EnterAndSpaceDecideBackspaceCancelsAltEnterDoesNeither) {
    struct Case {
        SDL_Scancode key;
        Uint16 mod;
        int bits;
        const char* what;
    };
    const Case cases[] = {
        {SDL_SCANCODE_Z, KMOD_NONE, 0x10, "Z"},
        {SDL_SCANCODE_RETURN, KMOD_NONE, 0x10, "Enter"},
        {SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0x10, "keypad Enter"},
        {SDL_SCANCODE_SPACE, KMOD_NONE, 0x10, "Space"},
        {SDL_SCANCODE_X, KMOD_NONE, 0x20, "X"},
        {SDL_SCANCODE_BACKSPACE, KMOD_NONE, 0x20, "Backspace"},
        {SDL_SCANCODE_RETURN, KMOD_LALT, 0, "Alt+Enter: fullscreen only"},
        {SDL_SCANCODE_F11, KMOD_NONE, 0, "F11: fullscreen only"},
        {SDL_SCANCODE_Q, KMOD_NONE, 0, "another key"},
    };
    for (const Case& c : cases) {
        pushKey(c.key, c.mod);
        EXPECT_EQ(platProcessMessages(), 0);
        EXPECT_EQ(platPadBits(), c.bits) << c.what;
    }
}

TEST_F(SdlPlatformTest, SeededRandomNumbersRepeatAfterARestart) {
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(platRandom(9, kRandomOpenCell));
    platShutdown();
    PlatformConfig config;
    config.contentRoot = root.string();
    config.headless = 1;
    config.seeded = 1;
    config.seed = 99;
    ASSERT_EQ(platInit(config), 0);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(platRandom(9, kRandomOpenCell), first[i]);
    platSeedRandom(99);
    EXPECT_EQ(platRandom(9, kRandomOpenCell), first[0]);
    EXPECT_EQ(platRandom(0, kRandomOpenCell), 0);
}

TEST_F(SdlPlatformTest, SavesFolderIsCreatedAndGamePathsResolveUnderTheRoot) {
    EXPECT_TRUE(fs::is_directory(root / "bin" / "dat"));
    const char bytes[] = {1, 2, 3};
    EXPECT_EQ(platWriteFile("bin/dat/t.dat", bytes, 3), 0);
    EXPECT_EQ(fs::file_size(root / "bin" / "dat" / "t.dat"), 3u);
}

}  // namespace
