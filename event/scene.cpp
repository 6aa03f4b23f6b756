#include <cstdio>

#include "event/event.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace {

constexpr int kMaxPictures = 30;

// Every page change starts without an end overlay.
void loadEventPage(Game& game, int32_t pageNumber) {
    game.eventScene.endOverlayTimer = 0;
    game.eventScene.finalSceneEnding = 0;
    loadScriptPage(game.page, game.session.currentEventId, pageNumber);
}

int endScene(Game& game, int result) {
    playSe(game.sound, game.sound.seCancel);
    releaseEventPictures(game.eventScene);
    platRestImage(game.images.gameOverImage);
    platRestImage(game.images.finImage);
    return result;
}

int skipScene(Game& game) {
    const SessionState& s = game.session;
    return endScene(game, s.sceneFromGallery == 1 ? 3 : s.resumePlayAfterScene == 1 ? 2 : 1);
}

int turnBack(Game& game) {
    playSe(game.sound, game.sound.sePage);
    game.session.eventPage -= 1;
    loadEventPage(game, game.session.eventPage);
    return 0;
}

// Decide on the last page: back to the gallery or to play, or the end
// overlay of a scene that ends the run, which must settle before decide
// leaves it.
int decideOnLastPage(Game& game) {
    const SessionState& s = game.session;
    EventSceneState& es = game.eventScene;
    if (s.sceneFromGallery == 1) return endScene(game, 3);
    if (s.resumePlayAfterScene != 0) return endScene(game, 2);
    if (es.endOverlayTimer == 1) return endScene(game, 1);
    if (es.endOverlayTimer > 1) return 0;
    es.finalSceneEnding = s.currentEventId == 16 ? 1 : 0;
    es.endOverlayTimer = 30;
    changeBgm(game.sound, 5);
    playSe(game.sound, game.sound.seGameOver);
    return 0;
}

int actOnLastPage(Game& game) {
    const InputState& in = game.input;
    EventSceneState& es = game.eventScene;
    if (in.decidePressed) return decideOnLastPage(game);
    if (in.cancelPressed) {
        if (es.endOverlayTimer != 0) return endScene(game, 1);
        if (game.session.eventPage > 0) return turnBack(game);
        return 0;
    }
    if (in.button3Pressed) {
        if (es.endOverlayTimer != 0) return endScene(game, 1);
        es.messageWindowShown = 0;
        return 0;
    }
    if (in.button4Pressed) return skipScene(game);
    return 0;
}

int actOnPage(Game& game) {
    const InputState& in = game.input;
    SessionState& s = game.session;
    if (in.decidePressed) {
        playSe(game.sound, game.sound.sePage);
        s.eventPage += 1;
        loadEventPage(game, s.eventPage);
        return 0;
    }
    if (in.cancelPressed) return s.eventPage > 0 ? turnBack(game) : 0;
    if (in.button3Pressed) {
        game.eventScene.messageWindowShown = 0;
        return 0;
    }
    if (in.button4Pressed) return skipScene(game);
    return 0;
}

}  // namespace

std::string eventPicturePath(int32_t eventId, int32_t picture) {
    char path[48];
    const int e = static_cast<int>(eventId);
    const int i = static_cast<int>(picture);
    if (e >= 0 && e <= 9)
        std::snprintf(path, sizeof path, "bin/pic/e/0%d/%d.png", e, i);
    else if (e >= 10 && e <= 99)
        std::snprintf(path, sizeof path, "bin/pic/e/%d/%d.png", e, i);
    else
        std::snprintf(path, sizeof path, "bin/pic/e/01/%d.png", i);  // unknown ids borrow scene 1's
    return path;
}

void loadEventPictureAhead(EventSceneState& scene, int32_t eventId) {
    if (scene.aheadEvent == eventId) return;
    dropEventPictureAhead(scene);
    scene.aheadEvent = eventId;
    const int32_t picture = firstPictureOf(eventId);
    if (picture < 0 || picture >= kMaxPictures) return;
    const std::string path = eventPicturePath(eventId, picture);
    if (!platFileExists(path.c_str())) return;
    scene.aheadNumber = picture;
    scene.aheadPicture = platLoadImage(path.c_str());
}

void dropEventPictureAhead(EventSceneState& scene) {
    if (scene.aheadPicture > 0) platDeleteImage(scene.aheadPicture);
    scene.aheadEvent = -1;
    scene.aheadNumber = -1;
    scene.aheadPicture = -1;
}

void loadEventPictures(EventSceneState& scene, int32_t eventId) {
    if (scene.aheadEvent != eventId) dropEventPictureAhead(scene);
    int32_t held = scene.aheadPicture > 0 ? scene.aheadPicture : -1;
    const int32_t heldNumber = scene.aheadNumber;
    scene.aheadEvent = -1;
    scene.aheadNumber = -1;
    scene.aheadPicture = -1;
    scene.eventPictureCount = 0;
    for (int i = 0; i < kMaxPictures; ++i) {
        // The pictures are numbered from 0; the first number without a file
        // ends them, and is no missing file to report.
        const std::string path = eventPicturePath(eventId, i);
        int handle = -1;
        if (i == heldNumber && held > 0) {
            handle = held;
            held = -1;
        } else if (platFileExists(path.c_str())) {
            handle = platLoadImage(path.c_str());
        }
        scene.eventPictures[i] = handle;
        if (handle <= 0) break;
        scene.eventPictureCount += 1;
    }
    // Held for a number after a gap: not one of the scene's.
    if (held > 0) platDeleteImage(held);
}

void releaseEventPictures(EventSceneState& scene) {
    for (int i = 0; i < scene.eventPictureCount; ++i) {
        platDeleteImage(scene.eventPictures[i]);
        // A freed handle must never be drawn again, by this scene or the next.
        scene.eventPictures[i] = -1;
    }
    scene.eventPictureCount = 0;
}

void unlockGalleryScene(GalleryData& gallery, int32_t eventId) {
    if (eventId >= 0 && eventId <= 19) gallery.unlocked[eventId] = 1;
}

void enterEventScene(Game& game) {
    SessionState& s = game.session;
    platSetBackgroundColor(0, 0, 0);
    s.eventPage = 0;
    unlockGalleryScene(game.data.gallery, s.currentEventId);
    // Written on every start, replays included; a failed write keeps the old
    // file and the unlock lives on in memory.
    writeGallery(game.data);
    loadEventPictures(game.eventScene, s.currentEventId);
    // A scene that ends the run ends under its overlay: decoded meanwhile,
    // behind the scene's own pictures.
    if (s.sceneFromGallery == 0 && s.resumePlayAfterScene == 0)
        platPrepareImage(s.currentEventId == 16 ? game.images.finImage : game.images.gameOverImage);
    loadEventPage(game, 0);
    changeBgm(game.sound, 4);
    s.scene = Event;
}

EventSceneFrame drawEventScene(Game& game) {
    EventSceneState& es = game.eventScene;
    const ScriptPage& page = game.page;
    EventSceneFrame frame;

    // Only pictures loaded for this scene are drawn: a number outside the
    // table, a failed load or a freed handle shows the black background.
    if (page.pictureNumber >= 0 && page.pictureNumber < es.eventPictureCount)
        platDrawImage(0, 0, es.eventPictures[page.pictureNumber]);

    if (es.messageWindowShown == 1) {
        const int mask = page.pageIndex == 0 ? (kButtonSkip | kButtonHide | kButtonNext)
                                             : (kButtonSkip | kButtonHide | kButtonBack | kButtonNext);
        frame.hovered = drawMessageWindow(game, game.input.mouseX, page.textLines,
                                          game.input.mouseY, mask);
        frame.atLastPage = page.isLastPage == 1 ? 1 : 0;
    }

    if (es.endOverlayTimer > 0) {
        const ImageHandle overlay =
            es.finalSceneEnding == 1 ? game.images.finImage : game.images.gameOverImage;
        // Slides down 25 pixels a frame from y = -743 and rests at y = -18.
        platDrawImage(0, 7 - 25 * es.endOverlayTimer, overlay);
        if (es.endOverlayTimer > 1) es.endOverlayTimer -= 1;
    }
    return frame;
}

int runEventScene(Game& game) {
    const EventSceneFrame frame = drawEventScene(game);
    InputState& in = game.input;
    const bool shown = game.eventScene.messageWindowShown == 1;

    // A left click is decide unless it lands on back, hide or skip (a hidden
    // window has no buttons, so there every click is decide); a right click
    // is cancel.
    if (in.mouseLeftClicked) {
        switch (frame.hovered) {
        case 2: in.cancelPressed = 1; break;
        case 4: in.button3Pressed = 1; break;
        case 16: in.button4Pressed = 1; break;
        default: in.decidePressed = 1; break;
        }
    }
    if (in.mouseRightClicked) in.cancelPressed = 1;

    if (frame.atLastPage) return actOnLastPage(game);
    if (shown) return actOnPage(game);
    // Any press while the window is hidden only brings it back.
    if (in.decidePressed || in.cancelPressed || in.button3Pressed || in.button4Pressed)
        game.eventScene.messageWindowShown = 1;
    return 0;
}
