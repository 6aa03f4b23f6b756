/*
 * Tests the event scene. Entering it loads the event's numbered pictures, the script's first page,
 * the music and the gallery unlock. Each frame handles page turns, hiding the message window,
 * skipping and the end-of-run overlay, and releases image handles at the end. The fixture writes
 * placeholder images and sounds to a fake content root and loads the message-window images and
 * sounds. frame() samples new input and runs one runEventScene call, recording only that call's
 * platform calls. As the tests read its result, 0 stays in the scene, 1 goes to the title, 2
 * returns to play and 3 returns to the gallery.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "event/event.h"
#include "platform/fake/fake.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {

// Pad bits for the decide, cancel, hide and skip inputs; the mouse values are the left and right
// buttons.
constexpr int kDecide = 0x10, kCancel = 0x20, kHide = 0x40, kSkip = 0x80;
constexpr int kLeft = 1, kRight = 2;


// Script text of pages numbered by `pictures`, each with the text lines
// "p<page>-1" .. "p<page>-4".
std::string scriptOf(const std::vector<int>& pictures) {
    // Each page is its picture-number line followed by four text lines named after the page's
    // index, not its picture. For example, {2, 0} gives "2", "p0-1".."p0-4", then "0",
    // "p1-1".."p1-4".
    std::string text;
    for (size_t p = 0; p < pictures.size(); ++p) {
        text += std::to_string(pictures[p]) + "\n";
        for (int l = 1; l <= 4; ++l) text += "p" + std::to_string(p) + "-" + std::to_string(l) + "\n";
    }
    return text;
}

class EventSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only catalogue entries with loader 1 get a file, and the file content is a placeholder.
        // The font and full window opacity are set so that drawing calls can run.
        for (const CatalogueEntry& e : catalogueEntries(game.images))
            if (e.loader == 1) content.write(e.path, "png");
        for (const SoundEntry& e : soundEntries(game.sound)) content.write(e.path, "ogg");
        loadMessageWindowImages(game.images);
        loadSounds(game.sound);
        game.font.handle = platCreateFont(23);
        game.data.options.windowOpacity = 255;
    }
    void TearDown() override { fakeReset(); }

    void pictures(int event, int count) {
        // Writes empty files for pictures 0 to count−1 of the event.
        for (int i = 0; i < count; ++i) content.write(eventPicturePath(event, i), "");
    }
    void script(int event, const std::vector<int>& pages) {
        content.write("bin/e/" + std::to_string(event) + ".txt", scriptOf(pages));
    }
    void start(int event, int fromGallery, int resume) {
        // Sets the session as play or the gallery would, then clears recorded calls, so that only
        // enterEventScene's calls remain.
        game.session.currentEventId = event;
        game.session.sceneFromGallery = fromGallery;
        game.session.resumePlayAfterScene = resume;
        game.session.scene = EventEnter;
        fakeClearCalls();
        enterEventScene(game);
    }
    // One Event frame with this input; only its calls stay recorded.
    int frame(int pad, int mouse = 0, int x = 0, int y = 0) {
        fakeClearCalls();
        fakeSetInput(pad, mouse, x, y);
        sampleInput(game.input);
        return runEventScene(game);
    }
    // A press after a frame with nothing held, so that it is a fresh edge.
    int press(int pad, int mouse = 0, int x = 0, int y = 0) {
        // Without the empty frame, holding the same input as the frame before would not count as a
        // new press.
        frame(0);
        return frame(pad, mouse, x, y);
    }
    static std::vector<int> effectsPlayed() {
        std::vector<int> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::PlaySound))
            if (c.a == 0) out.push_back(c.sound);
        return out;
    }
    static std::vector<FakeCall> drawsAt(int x, int y) {
        std::vector<FakeCall> out;
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage))
            if (c.x == x && c.y == y) out.push_back(c);
        return out;
    }
    static bool drew(int image) {
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage))
            if (c.image == image) return true;
        return false;
    }
    GalleryData galleryFile() const {
        // Reads the gallery file's raw bytes; the size must match GalleryData, and at most that
        // many bytes are copied.
        GalleryData g;
        const std::string bytes = content.read("bin/dat/galary.dat");
        EXPECT_EQ(bytes.size(), sizeof g);
        std::memcpy(&g, bytes.data(), std::min(bytes.size(), sizeof g));
        return g;
    }

    FakeContent content;
    Game game;
};

TEST_F(EventSceneTest, EnterLoadsPicturesFirstPageAndMusic) {
    // Three picture files and a two-page script whose first page shows picture 2. The overlay
    // timer and the page are set beforehand to check that entering resets them.
    pictures(5, 3);
    script(5, {2, 0});
    game.eventScene.endOverlayTimer = 7;
    game.session.eventPage = 4;
    start(5, 0, 1);

    EXPECT_EQ(game.session.scene, Event);
    const std::vector<FakeCall> colours = fakeCallsOf(FakeOp::BackgroundColor);
    ASSERT_EQ(colours.size(), 1u);
    // Exactly one background colour, with all three components 0.
    EXPECT_EQ(colours[0].a + colours[0].b + colours[0].c, 0);
    const std::vector<FakeCall> loads = fakeCallsOf(FakeOp::LoadImage);
    // The three pictures; the number without a file ends them unloaded (a
    // load would report it missing).
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].text, "bin/pic/e/05/0.png");
    EXPECT_EQ(loads[2].text, "bin/pic/e/05/2.png");
    EXPECT_EQ(game.eventScene.eventPictureCount, 3);
    EXPECT_EQ(game.eventScene.eventPictures[3], -1);
    EXPECT_EQ(game.session.eventPage, 0);
    // The first page's picture number and text come from the script, and music id 4 plays for the
    // event.
    EXPECT_EQ(game.page.pictureNumber, 2);
    EXPECT_EQ(game.page.textLines[0], "p0-1");
    EXPECT_EQ(game.eventScene.endOverlayTimer, 0);
    EXPECT_EQ(game.sound.bgmId, 4);
    EXPECT_EQ(fakeSoundPlaying(game.sound.bgmEvent), 1);

    EXPECT_EQ(frame(0), 0);
    const std::vector<FakeCall> picture = drawsAt(0, 0);
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0].imagePath, "bin/pic/e/05/2.png");
}

// The picture the first page shows, loaded ahead for a scene, is taken by
// that scene as it is; held for another scene, or for a number after a gap
// (not one of the scene's), it is let go.
TEST_F(EventSceneTest, APictureLoadedAheadIsTakenByItsSceneAlone) {
    // Each case holds a picture loaded ahead, then starts a scene. The scene takes the held handle
    // only if it is one of its own pictures: same event, and numbered before the first missing
    // file. Otherwise the held picture is deleted. Either way, aheadPicture ends at −1, and the
    // taken picture is not loaded a second time.
    struct Case {
        int ahead, event;
        std::vector<int> files, pages;
        const char* aheadPath;            // loaded ahead, or nullptr
        std::vector<std::string> loaded;  // loaded at the start
        bool taken;
    };
    const Case cases[] = {
        {4, 4, {0, 1, 2}, {0, 0}, "bin/pic/e/04/0.png", {"bin/pic/e/04/1.png", "bin/pic/e/04/2.png"}, true},
        {4, 4, {0, 1, 2}, {2, 0}, "bin/pic/e/04/2.png", {"bin/pic/e/04/0.png", "bin/pic/e/04/1.png"}, true},
        {4, 7, {0}, {0}, "bin/pic/e/04/0.png", {"bin/pic/e/07/0.png"}, false},
        {4, 4, {0, 1, 3}, {3}, "bin/pic/e/04/3.png", {"bin/pic/e/04/0.png", "bin/pic/e/04/1.png"}, false},
        {4, 4, {1}, {0}, nullptr, {}, false},  // the first page's picture is missing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aheadPath ? c.aheadPath : "none");
        // Clears the previous case's pictures; events 4 and 7 then get the same files and script.
        std::filesystem::remove_all(content.root.path + "/bin/pic/e");
        for (int event : {4, 7}) {
            for (int i : c.files) content.write(eventPicturePath(event, i), "");
            script(event, c.pages);
        }
        fakeClearCalls();
        loadEventPictureAhead(game.eventScene, c.ahead);
        loadEventPictureAhead(game.eventScene, c.ahead);  // held already: nothing more
        const std::vector<FakeCall> ahead = fakeCallsOf(FakeOp::LoadImage);
        ASSERT_EQ(ahead.size(), c.aheadPath ? 1u : 0u);
        const int held = c.aheadPath ? ahead[0].image : -1;
        if (c.aheadPath) {
            EXPECT_EQ(ahead[0].text, c.aheadPath);
        }

        start(c.event, 0, 1);
        std::vector<std::string> loaded;
        for (const FakeCall& l : fakeCallsOf(FakeOp::LoadImage)) loaded.push_back(l.text);
        EXPECT_EQ(loaded, c.loaded);
        std::vector<int> deleted;
        for (const FakeCall& d : fakeCallsOf(FakeOp::DeleteImage)) deleted.push_back(d.image);
        const EventSceneState& es = game.eventScene;
        const int* begin = es.eventPictures;
        // The held handle counts as taken only if it appears among the scene's loaded handles.
        const bool inScene = std::find(begin, begin + es.eventPictureCount, held) != begin + es.eventPictureCount;
        EXPECT_EQ(inScene, c.taken);
        EXPECT_EQ(deleted, c.aheadPath && !c.taken ? std::vector<int>{held} : std::vector<int>{});
        EXPECT_EQ(es.aheadPicture, -1);
        releaseEventPictures(game.eventScene);
    }
    // Let go of when the player goes elsewhere; nothing held, nothing to do.
    pictures(4, 1);
    loadEventPictureAhead(game.eventScene, 4);
    const int held = game.eventScene.aheadPicture;
    fakeClearCalls();
    dropEventPictureAhead(game.eventScene);
    dropEventPictureAhead(game.eventScene);
    const std::vector<FakeCall> deleted = fakeCallsOf(FakeOp::DeleteImage);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].image, held);
}

TEST_F(EventSceneTest, PicturePathsByEventNumber) {
    struct Case { int event, picture; const char* path; };
    // Event numbers 0 to 99 get two digits with zero padding. Numbers outside that range,
    // including INT_MIN, fall back to "01". Picture numbers are written without padding.
    const Case cases[] = {
        {0, 0, "bin/pic/e/00/0.png"},   {5, 0, "bin/pic/e/05/0.png"},
        {9, 12, "bin/pic/e/09/12.png"}, {10, 0, "bin/pic/e/10/0.png"},
        {12, 3, "bin/pic/e/12/3.png"},  {99, 1, "bin/pic/e/99/1.png"},
        {100, 0, "bin/pic/e/01/0.png"}, {-1, 4, "bin/pic/e/01/4.png"},
        {-2147483647 - 1, 29, "bin/pic/e/01/29.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(eventPicturePath(c.event, c.picture), c.path);
}

TEST_F(EventSceneTest, LoadsThirtyPicturesAtMost) {
    // Loading stops after 30 pictures even when 33 files exist, and every loaded handle is
    // positive.
    for (int files : {30, 33}) {
        pictures(12, files);
        fakeClearCalls();
        loadEventPictures(game.eventScene, 12);
        const std::vector<FakeCall> loads = fakeCallsOf(FakeOp::LoadImage);
        ASSERT_EQ(loads.size(), 30u) << files;
        EXPECT_EQ(loads.back().text, "bin/pic/e/12/29.png");
        EXPECT_EQ(game.eventScene.eventPictureCount, 30);
        for (int i = 0; i < 30; ++i) EXPECT_GT(game.eventScene.eventPictures[i], 0);
        releaseEventPictures(game.eventScene);
    }
}

TEST_F(EventSceneTest, EveryStartRewritesTheGalleryFile) {
    struct Case { int event; int unlocks; };
    // Entering events 0 and 19 unlocks their slots, while 20, −1 and 100 unlock nothing. Either
    // way the file is rewritten to match the in-memory gallery byte for byte, replacing whatever
    // it held.
    for (const Case& c : {Case{0, 1}, Case{19, 1}, Case{20, 0}, Case{-1, 0}, Case{100, 0}}) {
        game.data.gallery = GalleryData{};
        game.data.gallery.unlocked[7] = 1;
        content.write("bin/dat/galary.dat", std::string(80, '\x55'));
        start(c.event, 0, 1);
        GalleryData expected{};
        expected.unlocked[7] = 1;
        if (c.unlocks) expected.unlocked[c.event] = 1;
        EXPECT_EQ(std::memcmp(&game.data.gallery, &expected, sizeof expected), 0) << c.event;
        const GalleryData written = galleryFile();
        EXPECT_EQ(std::memcmp(&written, &expected, sizeof expected), 0) << c.event;
        releaseEventPictures(game.eventScene);
    }
}

TEST_F(EventSceneTest, FailedGalleryWriteKeepsOldFileAndUnlocksInMemory) {
    // After a failed write, the file keeps its old bytes. The unlock still happens in memory, and
    // the scene is still entered.
    content.write("bin/dat/galary.dat", std::string(80, '\0'));
    fakeFailNextWrite(8);
    start(3, 0, 1);
    EXPECT_EQ(game.data.gallery.unlocked[3], 1);
    EXPECT_EQ(content.read("bin/dat/galary.dat"), std::string(80, '\0'));
    EXPECT_EQ(game.session.scene, Event);
}

TEST_F(EventSceneTest, BackButtonOnlyAfterPageZero) {
    const ImageCatalogue& im = game.images;
    // On page 0 there is no back button, next sits at (599, 737), and cancel and right click do
    // nothing and play no sound. From page 1, back takes (599, 737) and next moves to (476, 737).
    // A click at (650, 750) hits back, and a right click also goes back.
    script(1, {0, 0, 0});
    start(1, 0, 1);

    // Page 0: skip, hide, next; cancel and right click do nothing.
    EXPECT_EQ(frame(kCancel), 0);
    EXPECT_FALSE(drew(im.backButton.normal));
    EXPECT_TRUE(drew(im.nextButton.normal));
    EXPECT_EQ(drawsAt(599, 737).at(0).image, im.nextButton.normal);
    EXPECT_EQ(press(0, kRight), 0);
    EXPECT_EQ(game.session.eventPage, 0);
    EXPECT_TRUE(effectsPlayed().empty());

    EXPECT_EQ(press(kDecide), 0);
    EXPECT_EQ(game.session.eventPage, 1);
    EXPECT_EQ(frame(0), 0);
    EXPECT_EQ(drawsAt(599, 737).at(0).image, im.backButton.normal);
    EXPECT_EQ(drawsAt(476, 737).at(0).image, im.nextButton.normal);

    // Clicking back turns back with the page sound.
    EXPECT_EQ(press(0, kLeft, 650, 750), 0);
    EXPECT_EQ(game.session.eventPage, 0);
    EXPECT_EQ(game.page.pageIndex, 0);
    EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.sePage});
    // A right click on page 1 goes back as well.
    press(kDecide);
    EXPECT_EQ(press(0, kRight), 0);
    EXPECT_EQ(game.session.eventPage, 0);
}

TEST_F(EventSceneTest, LeftClickOutsideTheButtonsTurnsThePage) {
    // A left click away from the buttons turns the page. At (500, 750) on page 1 it hits next,
    // which was moved to 476 there, and reaches the last page, page 2.
    script(1, {0, 0, 0});
    start(1, 0, 1);
    EXPECT_EQ(press(0, kLeft, 500, 300), 0);  // empty screen
    EXPECT_EQ(game.session.eventPage, 1);
    EXPECT_EQ(game.page.textLines[0], "p1-1");
    EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.sePage});
    EXPECT_EQ(press(0, kLeft, 500, 750), 0);  // the next button on page 1
    EXPECT_EQ(game.session.eventPage, 2);
    EXPECT_EQ(game.page.isLastPage, 1);
}

TEST_F(EventSceneTest, HiddenWindowOnlyComesBack) {
    pictures(1, 1);
    script(1, {0, 0, 0});
    start(1, 0, 1);
    press(kDecide);
    ASSERT_EQ(game.session.eventPage, 1);

    // The window is hidden with the hide input or a left click at (780, 750). While it is hidden,
    // a frame draws only the picture and no text. Any of decide, a click, cancel, skip or a right
    // click only shows the window again, without turning a page or playing a sound.
    struct Case { int hidePad, hideMouse, hideX, showPad, showMouse; };
    const Case cases[] = {
        {kHide, 0, 0, kDecide, 0},
        {0, kLeft, 780, 0, kLeft},   // hide button, then a click anywhere
        {kHide, 0, 0, kCancel, 0},   // cancel does not go back while hidden
        {kHide, 0, 0, kSkip, 0},     // nor does skip end the scene
        {kHide, 0, 0, 0, kRight},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.hidePad, c.hideMouse, c.hideX, 750), 0);
        EXPECT_EQ(game.eventScene.messageWindowShown, 0);
        EXPECT_EQ(frame(0), 0);
        EXPECT_EQ(fakeCallsOf(FakeOp::DrawImage).size(), 1u);  // the picture alone
        EXPECT_EQ(drawsAt(0, 0).size(), 1u);
        EXPECT_TRUE(fakeCallsOf(FakeOp::DrawText).empty());

        EXPECT_EQ(frame(c.showPad, c.showMouse, 900, 750), 0);
        EXPECT_EQ(game.eventScene.messageWindowShown, 1);
        EXPECT_EQ(game.session.eventPage, 1);
        EXPECT_TRUE(effectsPlayed().empty());
    }
}

TEST_F(EventSceneTest, LastPageDecideLeavesForGalleryOrPlay) {
    // Runs the whole game frame. From the gallery the next scene is GalleryEnter whatever resume
    // holds, and otherwise resume 1 or 2 leads to PlayEnter. Leaving plays the cancel sound and
    // deletes both pictures, after which the freed handle has no path.
    struct Case { int fromGallery, resume; SceneId next; };
    for (const Case& c : {Case{1, 0, GalleryEnter}, Case{1, 1, GalleryEnter}, Case{0, 1, PlayEnter},
                          Case{0, 2, PlayEnter}}) {
        pictures(2, 2);
        script(2, {0, 1});
        game.session.currentEventId = 2;
        game.session.sceneFromGallery = c.fromGallery;
        game.session.resumePlayAfterScene = c.resume;
        game.session.scene = EventEnter;
        fakeSetInput(0);
        runFrame(game);
        ASSERT_EQ(game.session.scene, Event);
        // A scene that does not end the run decodes no end overlay.
        EXPECT_TRUE(fakeCallsOf(FakeOp::PrepareImage).empty()) << c.fromGallery << c.resume;
        const int firstPicture = game.eventScene.eventPictures[0];

        fakeSetInput(kDecide);
        runFrame(game);
        fakeSetInput(0);
        runFrame(game);
        ASSERT_EQ(game.page.isLastPage, 1);
        fakeClearCalls();
        fakeSetInput(kDecide);
        runFrame(game);
        EXPECT_EQ(game.session.scene, c.next) << c.fromGallery << c.resume;
        EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.seCancel});
        EXPECT_EQ(game.eventScene.eventPictureCount, 0);
        EXPECT_EQ(fakeImagePath(firstPicture), "");
        EXPECT_EQ(fakeCallsOf(FakeOp::DeleteImage).size(), 2u);
    }
}

TEST_F(EventSceneTest, MissingScriptIsOneLastPage) {
    // Without a script the scene is a single last page with empty text, and decide returns 2
    // because resume is 1.
    pictures(4, 1);
    start(4, 0, 1);
    EXPECT_EQ(game.page.isLastPage, 1);
    EXPECT_EQ(frame(0), 0);
    for (const FakeCall& t : fakeCallsOf(FakeOp::DrawText)) EXPECT_EQ(t.text, "");
    EXPECT_EQ(press(kDecide), 2);
}

// Run with event 10, which shows the game-over overlay, and event 16, which shows the final
// overlay.
class EndOverlayTest : public EventSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(EndOverlayTest, DecidesAreIgnoredUntilTheOverlaySettles) {
    const int event = GetParam();
    // Resume 0 makes the scene end the run, so entering prepares its overlay. Decide on the last
    // page sets the timer to 30, switches to music id 5, stops the event music and plays the
    // game-over sound, without yet drawing the overlay.
    const int overlay = event == 16 ? game.images.finImage : game.images.gameOverImage;
    script(event, {0, 0});
    start(event, 0, 0);
    // Its overlay alone is decoded ahead, from the scene's start.
    const std::vector<FakeCall> prepared = fakeCallsOf(FakeOp::PrepareImage);
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].image, overlay);
    press(kDecide);
    ASSERT_EQ(game.page.isLastPage, 1);

    EXPECT_EQ(press(kDecide), 0);
    EXPECT_EQ(game.eventScene.endOverlayTimer, 30);
    EXPECT_EQ(game.sound.bgmId, 5);
    EXPECT_EQ(fakeSoundPlaying(game.sound.bgmEvent), 0);
    EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.seGameOver});
    EXPECT_FALSE(drew(overlay));

    // Frames 1..28 of the slide: a fresh decide every frame, from the pad and
    // the mouse in turn, is ignored.
    for (int k = 1; k <= 28; ++k) {
        // On frame k the timer is 30 − k and the overlay is drawn at y = 7 − 25·(timer + 1). For
        // example, k = 1 gives −743 and k = 28 gives −68.
        const int result = (k % 2) ? frame(kDecide) : frame(0, kLeft, 300, 300);
        EXPECT_EQ(result, 0) << k;
        const std::vector<FakeCall> drawn = drawsAt(0, 7 - 25 * (31 - k));
        ASSERT_EQ(drawn.size(), 1u) << k;
        EXPECT_EQ(drawn[0].image, overlay);
        EXPECT_TRUE(effectsPlayed().empty()) << k;
    }
    // Frame 29 lowers the counter to 1: decide now returns to the title,
    // the overlays' pixels given back.
    EXPECT_EQ(frame(kDecide), 1);
    EXPECT_EQ(drawsAt(0, -43).size(), 1u);
    EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.seCancel});
    EXPECT_EQ(game.eventScene.eventPictureCount, 0);
    std::vector<int> rested;
    for (const FakeCall& c : fakeCallsOf(FakeOp::RestImage)) rested.push_back(c.image);
    EXPECT_EQ(rested, (std::vector<int>{game.images.gameOverImage, game.images.finImage}));
}

TEST_P(EndOverlayTest, OverlayComesToRestAndStays) {
    const int event = GetParam();
    script(event, {0});
    start(event, 0, 0);
    press(kDecide);
    // 29 frames take the timer to 1. The next frame takes it to 0, which places the overlay at 7 −
    // 25 = −18, where it stays.
    for (int k = 1; k <= 29; ++k) frame(0);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(frame(0), 0);
        EXPECT_EQ(drawsAt(0, -18).size(), 1u);
    }
    EXPECT_EQ(press(kDecide), 1);
}

INSTANTIATE_TEST_SUITE_P(GameOverAndFinal, EndOverlayTest, ::testing::Values(10, 16));

TEST_F(EventSceneTest, CancelHideOrSkipLeaveTheSlideAtOnce) {
    struct Case { int pad, mouse, x; };
    // Two frames into the slide, cancel, hide, skip, a right click, or a left click on the hide
    // (780) or skip (900) button ends the scene at once with result 1 and the cancel sound.
    for (const Case& c : {Case{kCancel, 0, 0}, Case{kHide, 0, 0}, Case{kSkip, 0, 0},
                          Case{0, kRight, 0}, Case{0, kLeft, 780}, Case{0, kLeft, 900}}) {
        script(10, {0});
        start(10, 0, 0);
        press(kDecide);
        ASSERT_EQ(game.eventScene.endOverlayTimer, 30);
        frame(0);
        frame(0);
        EXPECT_EQ(press(c.pad, c.mouse, c.x, 750), 1) << c.pad << " " << c.mouse << " " << c.x;
        EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.seCancel});
    }
}

TEST_F(EventSceneTest, SkipEndsTheSceneFromAnyPage) {
    struct Mode { int fromGallery, resume, result; };
    // Skipping, by the skip input or a left click at (900, 750), works from any page. It returns 3
    // from the gallery, 2 with resume 1, and 1 with resume 0 or 2. Even for event 10 it starts no
    // overlay, and the pictures are released.
    for (const Mode& m : {Mode{1, 0, 3}, Mode{0, 1, 2}, Mode{0, 0, 1}, Mode{0, 2, 1}}) {
        for (int page = 0; page < 3; ++page) {
            for (int viaButton = 0; viaButton < 2; ++viaButton) {
                pictures(10, 1);
                script(10, {0, 0, 0});
                start(10, m.fromGallery, m.resume);
                for (int p = 0; p < page; ++p) press(kDecide);
                const int result = viaButton ? press(0, kLeft, 900, 750) : press(kSkip);
                EXPECT_EQ(result, m.result) << m.fromGallery << m.resume << " page " << page;
                EXPECT_EQ(effectsPlayed(), std::vector<int>{game.sound.seCancel});
                EXPECT_EQ(game.eventScene.endOverlayTimer, 0);
                EXPECT_FALSE(drew(game.images.gameOverImage));
                EXPECT_EQ(game.eventScene.eventPictureCount, 0);
            }
        }
    }
}

TEST_F(EventSceneTest, PictureNumbersOutsideTheSceneShowNothing) {
    pictures(6, 3);
    script(6, {0});
    start(6, 0, 1);
    struct Case { int number; bool shown; };
    // Only numbers 0 to 2, the loaded pictures, draw anything. Picture numbers beyond the count,
    // up to 29 and 30, negative ones and huge ones draw nothing.
    for (const Case& c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{29, false},
                          Case{30, false}, Case{-1, false}, Case{100000, false},
                          Case{-2147483647 - 1, false}}) {
        game.page.pictureNumber = c.number;
        fakeClearCalls();
        drawEventScene(game);
        const std::vector<FakeCall> drawn = drawsAt(0, 0);
        EXPECT_EQ(drawn.size(), c.shown ? 1u : 0u) << c.number;
        for (const FakeCall& d : drawn) EXPECT_NE(d.imagePath, "") << c.number;
    }
}

TEST_F(EventSceneTest, ReleasedPicturesAreNeverDrawnAgain) {
    pictures(1, 3);
    script(1, {2});
    start(1, 0, 1);
    std::vector<int> earlier(game.eventScene.eventPictures, game.eventScene.eventPictures + 3);
    EXPECT_EQ(frame(0), 0);
    ASSERT_EQ(drawsAt(0, 0).size(), 1u);
    EXPECT_EQ(drawsAt(0, 0)[0].image, earlier[2]);
    // Ending the scene frees all three handles, leaving them without a path.
    ASSERT_EQ(press(kDecide), 2);
    for (int h : earlier) EXPECT_EQ(fakeImagePath(h), "") << h;

    // The next scene has one picture and no script, so its page keeps
    // picture number 2: an entry that held a freed handle of the scene before.
    pictures(2, 1);
    start(2, 0, 1);
    ASSERT_EQ(game.page.pictureNumber, 2);
    for (int h : earlier) EXPECT_NE(game.eventScene.eventPictures[0], h);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(frame(0), 0);
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage)) {
            EXPECT_NE(c.imagePath, "") << c.x << "," << c.y;
            for (int h : earlier) EXPECT_NE(c.image, h);
        }
        EXPECT_TRUE(drawsAt(0, 0).empty());
    }
    // Were a freed handle drawn all the same, the platform draws nothing.
    fakeClearCalls();
    // A freed handle draws with an empty path, which is why the checks above look at paths as well
    // as handles.
    platDrawImage(0, 0, earlier[2]);
    EXPECT_EQ(drawsAt(0, 0).at(0).imagePath, "");
}

TEST_F(EventSceneTest, MissingFirstPictureLeavesTextAndButtonsWorking) {
    // Event 8 has no picture files, so nothing is drawn at (0, 0). The text still shows, the first
    // decide turns the page, and the second leaves for play with 2.
    script(8, {0, 0});
    start(8, 0, 1);
    EXPECT_EQ(game.eventScene.eventPictureCount, 0);
    EXPECT_EQ(frame(0), 0);
    EXPECT_TRUE(drawsAt(0, 0).empty());
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawText).at(0).text, "p0-1");
    EXPECT_EQ(press(kDecide), 0);
    EXPECT_EQ(press(kDecide), 2);
}

}  // namespace
