#include "menu/menu.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace {

constexpr int kBottomItem = 4;
// The scene a new game opens with.
constexpr int32_t kOpeningScene = 0;

void drawTitle(const Game& game) {
    const ImageCatalogue& img = game.images;
    const MenuState& m = game.menu;
    platDrawImage(0, 0, img.titleBackground);
    const int first = m.titleContinueShown == 1 ? 0 : 1;
    for (int i = first; i <= kBottomItem; ++i) {
        const int y = m.titleContinueShown == 1 ? 480 + 50 * i : 545 + 50 * (i - 1);
        platDrawImage(320, y, i == m.titleCursor ? img.titleItemOn[i] : img.titleItemOff[i]);
    }
}

// The cursor moved or an item chosen: 0 stay, else the title's result.
int chooseTitleItem(Game& game) {
    MenuState& m = game.menu;
    const InputState& in = game.input;
    const SoundBank& sound = game.sound;
    const int top = m.titleContinueShown == 1 ? 0 : 1;
    if (in.upPressed) {
        playSe(sound, sound.seSelect);
        m.titleCursor = m.titleCursor == top ? kBottomItem : m.titleCursor - 1;
    } else if (in.downPressed) {
        playSe(sound, sound.seSelect);
        m.titleCursor = m.titleCursor == kBottomItem ? top : m.titleCursor + 1;
    }

    if (!in.decidePressed) return 0;
    switch (m.titleCursor) {
    case 0:
        playSe(sound, sound.seEnter);
        loadGame(game.data.save, game.player);
        return 1;
    case 1: {
        playSe(sound, sound.seEnter);
        // Only the in-memory save is reset: data.dat keeps the old game
        // until the player saves again.
        resetSaveForNewGame(game.data.save);
        loadGame(game.data.save, game.player);
        SessionState& s = game.session;
        s.currentEventId = kOpeningScene;
        s.sceneFromGallery = 0;
        s.resumePlayAfterScene = 1;
        s.newGameMapPending = 1;
        return 2;
    }
    case 2:
        playSe(sound, sound.seEnter);
        return 3;
    case 3:
        playSe(sound, sound.seEnter);
        return 4;
    case 4:
        return 5;  // quitting makes no sound
    default:
        return 0;
    }
}

// While start-up's pictures are still being decoded, those of the item
// under the cursor go first: play's for "continue", the opening scene's
// first picture and the message window for "new game". A player who
// chooses at once finds them ready.
void decodeForTheCursor(Game& game) {
    if (game.menu.titleCursor == 0) {
        decodePlayImagesSoon(game.images);
    } else if (game.menu.titleCursor == 1) {
        decodeMessageWindowImagesSoon(game.images);
        platDecodeSoon(game.eventScene.aheadPicture);
    }
}

}  // namespace

int titleScene(Game& game) {
    // The frame shows the cursor as it was before this frame's move.
    drawTitle(game);
    // A new game opens with a scene: its first picture is decoded while the
    // title waits, and let go when the player goes elsewhere.
    const bool opens = game.eventScene.aheadEvent != kOpeningScene;
    loadEventPictureAhead(game.eventScene, kOpeningScene);
    const int cursor = game.menu.titleCursor;
    const int result = chooseTitleItem(game);
    if (opens || game.menu.titleCursor != cursor) decodeForTheCursor(game);
    if (result != 0 && result != 2) dropEventPictureAhead(game.eventScene);
    return result;
}
