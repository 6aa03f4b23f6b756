// The player's window on a real X display (Xvfb, with openbox where a test
// needs a window manager): its first size on screens of several sizes,
// where the picture lands as the window is resized, how pointer and clicks
// map back into the picture, desktop fullscreen on F11 and Alt+Enter, and
// what is remembered. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "platform/window_settings.h"
#include "platform/view.h"
#include "tests/desktop/xdisplay.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kRed = 0xC80000, kGreen = 0x00C800, kBlue = 0x0000C8, kBlack = 0x000000;

struct Screen {
    int w, h;
};

class WindowTest : public ::testing::Test {
protected:
    XDisplayServer x;
    fs::path root;
    Window window = 0;
    bool started = false;

    void SetUp() override {
        if (!xvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
        char pattern[] = "/tmp/tollavine_window_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "bin" / "pic");
        fs::create_directories(root / "dat");
    }

    void TearDown() override {
        closeGame();
        stopXDisplay(x);
        std::error_code ec;
        if (!root.empty()) fs::remove_all(root, ec);
    }

    void display(Screen s, bool windowManager) {
        std::string why;
        ASSERT_TRUE(startXDisplay(x, s.w, s.h, windowManager, &why)) << why;
    }

    void openGame() {
        PlatformConfig config;
        config.contentRoot = root.string();
        config.datDir = (root / "dat").string();
        config.unpaced = 1;
        ASSERT_EQ(platInit(config), 0) << platStartError();
        started = true;
        window = findXWindow(x.display, "Tollavine", 5000);
        ASSERT_NE(window, 0u);
        frames(10);
    }

    void closeGame() {
        if (started) platShutdown();
        started = false;
    }

    // Frames of a picture whose corners can be told apart: red, a green
    // square at the top left, a blue one at the bottom right.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            platProcessMessages();
            platSetBackgroundColor(200, 0, 0);
            platClearScreen();
            platDrawBox(0, 0, 64, 64, platColor(0, 200, 0));
            platDrawBox(960, 704, 1024, 768, platColor(0, 0, 200));
            platPresent();
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    XRect rect() { return xWindowRect(x.display, window); }
    uint32_t pixel(const XRect& r, int wx, int wy) {
        return xScreenPixel(x.display, r.x + wx, r.y + wy);
    }

    // The picture fills the fitted view of the window, with black around.
    void expectPictureIn(const XRect& r, const char* what) {
        const ViewRect v = fitView(r.w, r.h, 1024, 768);
        EXPECT_EQ(pixel(r, v.x + 2, v.y + 2), kGreen) << what;
        EXPECT_EQ(pixel(r, v.x + v.w / 2, v.y + v.h / 2), kRed) << what;
        EXPECT_EQ(pixel(r, v.x + v.w - 3, v.y + v.h - 3), kBlue) << what;
        if (v.x > 1) {
            EXPECT_EQ(pixel(r, v.x - 2, r.h / 2), kBlack) << what;
            EXPECT_EQ(pixel(r, v.x + v.w + 1, r.h / 2), kBlack) << what;
        }
        if (v.y > 1) {
            EXPECT_EQ(pixel(r, r.w / 2, v.y - 2), kBlack) << what;
            EXPECT_EQ(pixel(r, r.w / 2, v.y + v.h + 1), kBlack) << what;
        }
    }

    // F11 and Alt+Enter: the window covers the display, the picture fitted
    // in it, and comes back to its size.
    void toggleFullscreenAndBack() {
        openGame();
        const XRect windowed = rect();
        ASSERT_LT(windowed.w, 1366);

        key(XK_F11);
        XRect r = rect();
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.w, 1366);
        EXPECT_EQ(r.h, 768);
        expectPictureIn(r, "fullscreen");

        key(XK_F11);
        r = rect();
        EXPECT_EQ(r.w, windowed.w);
        EXPECT_EQ(r.h, windowed.h);
        expectPictureIn(r, "windowed again");

        // Alt+Enter does the same, and the Enter in it decides nothing.
        xKey(x.display, window, XK_Alt_L, true);
        key(XK_Return, Mod1Mask);
        xKey(x.display, window, XK_Alt_L, false);
        frames(3);
        EXPECT_EQ(rect().w, 1366);
        EXPECT_EQ(platPadBits() & 0x10, 0);
        key(XK_F11);
        EXPECT_EQ(rect().w, windowed.w);
    }

    std::string settingsText() {
        std::ifstream in(root / "dat" / "window.cfg");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    void key(unsigned long keysym, unsigned int modifiers = 0) {
        xKey(x.display, window, keysym, true, modifiers);
        frames(2);
        xKey(x.display, window, keysym, false, modifiers);
        frames(10);
    }
};

TEST_F(WindowTest, TheFirstWindowFitsScreensLargeAndSmall) {
    struct Case {
        Screen screen;
        int w, h;
    };
    const Case cases[] = {
        {{1366, 768}, 1024, 768},
        {{800, 600}, 800, 600},
        {{1280, 720}, 960, 720},
        {{2560, 1440}, 1024, 768},
        {{3840, 2160}, 2048, 1536},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.screen.w) + " x " + std::to_string(c.screen.h);
        display(c.screen, false);
        fs::remove(root / "dat" / "window.cfg");
        openGame();
        const XRect r = rect();
        EXPECT_EQ(r.w, c.w) << what;
        EXPECT_EQ(r.h, c.h) << what;
        // Centred on the screen, whole.
        EXPECT_EQ(r.x, (c.screen.w - c.w) / 2) << what;
        EXPECT_EQ(r.y, (c.screen.h - c.h) / 2) << what;
        expectPictureIn(r, what.c_str());
        closeGame();
        stopXDisplay(x);
    }
}

TEST_F(WindowTest, WithDecorationsTheWholeWindowStaysOnTheScreen) {
    display({1366, 768}, true);
    openGame();
    const XRect r = rect();
    // The title bar above, the frame around: all of it on the screen, and
    // the picture keeps its aspect inside.
    EXPECT_GT(r.y, 0);
    EXPECT_LT(r.h, 768);
    EXPECT_LE(r.y + r.h, 768);
    EXPECT_LE(r.x + r.w, 1366);
    EXPECT_NEAR(r.w * 3, r.h * 4, 4);
    expectPictureIn(r, "decorated");
}

TEST_F(WindowTest, ResizedWindowsShowTheWholePictureCentredAndClicksMapBack) {
    display({2560, 1600}, false);
    openGame();
    const Screen sizes[] = {{2048, 1536}, {1280, 720}, {1000, 1000}, {2560, 1600}, {1366, 768},
                            {1024, 768}};
    for (const Screen& s : sizes) {
        const std::string what = std::to_string(s.w) + " x " + std::to_string(s.h);
        xResizeWindow(x.display, window, s.w, s.h);
        frames(15);
        const XRect r = rect();
        ASSERT_EQ(r.w, s.w) << what;
        ASSERT_EQ(r.h, s.h) << what;
        expectPictureIn(r, what.c_str());

        // The pointer over the picture's middle and near its corner.
        const ViewRect v = fitView(r.w, r.h, 1024, 768);
        xPointAt(x.display, window, v.x + v.w / 2, v.y + v.h / 2);
        frames(3);
        int mx = -1, my = -1;
        platMousePosition(&mx, &my);
        EXPECT_NEAR(mx, 512, 1) << what << ": " << my;
        EXPECT_NEAR(my, 384, 1) << what << ": " << mx;
        xPointAt(x.display, window, v.x + v.w / 10, v.y + v.h * 9 / 10);
        frames(3);
        platMousePosition(&mx, &my);
        EXPECT_NEAR(mx, 102, 2) << what;
        EXPECT_NEAR(my, 691, 2) << what;

        // A click on the picture is a click; one on the bars is nothing,
        // and the pointer there is off the picture.
        xClick(x.display, window, v.x + v.w / 2, v.y + v.h / 2, 1);
        platProcessMessages();
        EXPECT_EQ(platMouseButtons() & 1, 1) << what;
        frames(3);
        EXPECT_EQ(platMouseButtons(), 0) << what;
        if (v.x > 4 || v.y > 4) {
            const int bx = v.x > 4 ? v.x / 2 : r.w / 2;
            const int by = v.x > 4 ? r.h / 2 : v.y / 2;
            xClick(x.display, window, bx, by, 1);
            platProcessMessages();
            EXPECT_EQ(platMouseButtons(), 0) << what;
            platMousePosition(&mx, &my);
            EXPECT_FALSE(mx >= 0 && mx < 1024 && my >= 0 && my < 768)
                << what << ": " << mx << ", " << my;
            frames(3);
        }
    }
}

TEST_F(WindowTest, F11AndAltEnterToggleDesktopFullscreenAndBack) {
    display({1366, 768}, true);
    toggleFullscreenAndBack();
}

// Full screen is the window manager's to give; where none runs (a bare X
// session, a kiosk) the game places the window itself, not leaving it at its
// windowed size with a corner of the picture in it.
TEST_F(WindowTest, FullscreenWithoutAWindowManagerStillCoversTheDisplay) {
    display({1366, 768}, false);
    toggleFullscreenAndBack();
}

TEST_F(WindowTest, SizeAndFullscreenAreRememberedAndADamagedFileGivesDefaults) {
    display({1366, 768}, true);
    openGame();
    xResizeWindow(x.display, window, 800, 500);
    frames(10);
    closeGame();
    EXPECT_NE(settingsText().find("width 800\nheight 500\nfullscreen 0\n"), std::string::npos)
        << settingsText();

    openGame();
    EXPECT_EQ(rect().w, 800);
    EXPECT_EQ(rect().h, 500);
    key(XK_F11);
    closeGame();
    EXPECT_NE(settingsText().find("width 800\nheight 500\nfullscreen 1\n"), std::string::npos)
        << settingsText();

    // Back in fullscreen; leaving it gives the remembered window.
    openGame();
    EXPECT_EQ(rect().w, 1366);
    EXPECT_EQ(rect().h, 768);
    key(XK_F11);
    EXPECT_EQ(rect().w, 800);
    closeGame();

    std::ofstream(root / "dat" / "window.cfg") << "width 800\nheight lots\n";
    testing::internal::CaptureStderr();
    openGame();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("window.cfg is damaged"), std::string::npos) << said;
    const XRect r = rect();
    EXPECT_NEAR(r.w * 3, r.h * 4, 4);
    EXPECT_GT(r.w, 800);
    closeGame();
    // And the file is whole again.
    EXPECT_EQ(settingsText().find("lots"), std::string::npos);
}

// The player's language: the system's at the first start, then whatever
// was chosen last, kept in window.cfg at once.
TEST_F(WindowTest, TheLanguageFollowsTheSystemOnceThenThePlayer) {
    fs::create_directories(root / "bin" / "lang" / "en");
    // SDL reads LANG, then LANGUAGE.
    const char* names[] = {"LANG", "LANGUAGE"};
    std::string old[2];
    bool had[2];
    for (int i = 0; i < 2; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        old[i] = v ? v : "";
    }
    auto systemLanguage = [&](const char* value) {
        for (const char* name : names) setenv(name, value, 1);
    };
    display({1366, 768}, false);

    systemLanguage("ja_JP.UTF-8");
    openGame();
    EXPECT_STREQ(platLanguage(), "ja");
    closeGame();
    EXPECT_NE(settingsText().find("\nlanguage ja\n"), std::string::npos) << settingsText();

    systemLanguage("en_US.UTF-8");  // the system changed; the player's choice stays
    openGame();
    EXPECT_STREQ(platLanguage(), "ja");
    ASSERT_EQ(platSetLanguage("en"), 0);
    // Kept at once, not only when the game ends.
    EXPECT_NE(settingsText().find("\nlanguage en\n"), std::string::npos) << settingsText();
    closeGame();

    fs::remove(root / "dat" / "window.cfg");
    systemLanguage("de_DE.UTF-8");  // neither of the game's: English
    openGame();
    EXPECT_STREQ(platLanguage(), "en");
    closeGame();

    for (int i = 0; i < 2; ++i) {
        if (had[i]) setenv(names[i], old[i].c_str(), 1);
        else unsetenv(names[i]);
    }
}

// Without a window manager (or with one that ignores the size hint)
// nothing stops a window being made 1 x 1: the game raises it back to its
// minimum, a quarter of the picture, and never remembers less.
TEST_F(WindowTest, AWindowShrunkBelowTheMinimumIsRaisedBackAndNeverRemembered) {
    display({1366, 768}, false);
    openGame();
    xResizeWindow(x.display, window, 1, 1);
    frames(20);
    EXPECT_GE(rect().w, 256);
    EXPECT_GE(rect().h, 192);
    xResizeWindow(x.display, window, 100, 600);
    frames(20);
    EXPECT_GE(rect().w, 256);
    closeGame();
    const std::string text = settingsText();
    EXPECT_EQ(text.find("width 1\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("width 100\n"), std::string::npos) << text;
    WindowSettings saved;
    ASSERT_TRUE(parseWindowSettings(text, &saved)) << text;
    EXPECT_GE(saved.width, 256);
    EXPECT_GE(saved.height, 192);
}

}  // namespace
