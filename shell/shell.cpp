#include "event/event.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "play/play.h"
#include "shell/game.h"

namespace {

constexpr int kKeepRunning = -1;

// The scene's function for this frame; the result decides the next scene.
// Returns kKeepRunning, or 0 when the title's quit item ends the program.
int dispatch(Game& game) {
    SessionState& s = game.session;
    switch (s.scene) {
    case Boot:
        bootScene(game);
        break;
    case Title:
        switch (titleScene(game)) {
        case 1: s.scene = PlayEnter; break;
        case 2: s.scene = EventEnter; break;
        case 3: s.scene = GalleryEnter; break;
        case 4: s.scene = OptionsEnter; break;
        case 5: return 0;
        default: break;
        }
        break;
    case OptionsEnter:
        optionsEnter(game);
        break;
    case Options:
        if (optionsScene(game) == 1) s.scene = Boot;
        break;
    case GalleryEnter:
        galleryEnter(game);
        break;
    case Gallery:
        switch (galleryScene(game)) {
        case 1: s.scene = Boot; break;
        case 2: s.scene = EventEnter; break;
        default: break;
        }
        break;
    case PlayEnter:
        playEnter(game);
        break;
    case Play:
        switch (playScene(game)) {
        case 1: s.scene = Boot; break;
        case 2: s.scene = EventEnter; break;
        default: break;
        }
        break;
    case EventEnter:
        enterEventScene(game);
        break;
    case Event:
        switch (runEventScene(game)) {
        case 1: s.scene = Boot; break;
        case 2: s.scene = PlayEnter; break;
        case 3: s.scene = GalleryEnter; break;
        default: break;
        }
        break;
    default:
        // An unknown scene draws only the background.
        break;
    }
    return kKeepRunning;
}

}  // namespace

void resetMenuCursors(MenuState& m, const SessionState& s) {
    m.titleContinueShown = s.continueAvailable;
    m.pauseCursor = 0;
    m.savePromptOpen = 0;
    m.saveFailed = 0;
    m.galleryCursor = 0;
    m.optionsCursor = 0;
}

void optionsEnter(Game& game) {
    resetMenuCursors(game.menu, game.session);
    platSetBackgroundColor(0, 200, 200);
    game.session.scene = Options;
}

void startUp(Game& game) {
    removeStaleSaveWrites();
    game.session.firstBoot = 1;
    loadAllImages(game.images);
    loadSounds(game.sound);
    game.session.scene = Boot;
}

int startGame(Game& game, const PlatformConfig& config) {
    // White from before the window opens: the window shows it while the
    // assets load, and the present before the loop shows it again.
    platSetBackgroundColor(255, 255, 255);
    if (platInit(config) != 0) return 1;
    startUp(game);
    return platPresent() != 0 ? 0 : kKeepRunning;
}

int stepFrame(Game& game) {
    if (platProcessMessages() != 0) return 0;
    if (platClearScreen() != 0) return 0;
    // Escape ends the program before this frame's scene runs.
    if (platEscapeDown() == 1) return 0;
    sampleInput(game.input);
    return dispatch(game);
}

int runFrame(Game& game) {
    const int result = stepFrame(game);
    if (result != kKeepRunning) return result;
    if (platPresent() != 0) return 0;
    return kKeepRunning;
}

void shutDown(Game& game) {
    if (game.font.handle > 0) platDeleteFont(game.font.handle);
    game.font.handle = 0;
}
