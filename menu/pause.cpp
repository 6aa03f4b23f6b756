#include <string>

#include "menu/menu.h"
#include "platform/platform.h"
#include "shell/game.h"

namespace {

constexpr int kItemY[3] = {117, 153, 189};

}  // namespace

void openPauseMenu(Game& game) {
    MenuState& m = game.menu;
    playSe(game.sound, game.sound.sePose);
    resetMenuCursors(m, game.session);
    game.play.paused = 1;
}

void drawPauseMenu(const Game& game) {
    const ImageCatalogue& img = game.images;
    platSetBlendMode(1, game.data.options.windowOpacity);
    platDrawImage(100, 100, img.pauseWindow);
    platSetBlendMode(0, 0);
    for (int i = 0; i < 3; ++i) {
        if (i == game.menu.pauseCursor) platDrawImage(127, kItemY[i], img.pauseItemOn[i]);
        else platDrawImage(130, kItemY[i], img.pauseItemOff[i]);
    }
}

int savePrompt(const Game& game) {
    // "セーブしますか？", or after a save that could not be written
    // "セーブできませんでした" (confirm tries again); Shift-JIS, then English.
    static const char* const kAsk[2] = {
        "\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48", "Save the game?"};
    static const char* const kFailed[2] = {
        "\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd",
        "The game could not be saved."};
    const int language = menuLanguage();
    const std::string lines[4] = {game.menu.saveFailed ? kFailed[language] : kAsk[language], "",
                                  "", ""};
    return drawMessageWindow(game, game.input.mouseX, lines, game.input.mouseY,
                             kButtonAnswer);
}

void saveGame(Game& game) {
    SaveData& save = game.data.save;
    const SaveData before = save;
    storeGame(game.player, save);
    save.hasSave = 1;
    save.checkValue = computeCheckValue(save);
    if (writeSave(game.data) != 0) {
        // Nothing was written and the old save is whole: the record goes
        // back to match it, so the title offers no continue that a restart
        // would take away, and the prompt stays open to say so.
        save = before;
        playSe(game.sound, game.sound.seCancel);
        game.menu.saveFailed = 1;
        return;
    }
    playSe(game.sound, game.sound.seSave);
    game.menu.saveFailed = 0;
    game.menu.savePromptOpen = 0;
}

int pausedBranch(Game& game) {
    MenuState& m = game.menu;
    InputState& in = game.input;
    const SoundBank& sound = game.sound;

    drawPauseMenu(game);

    // The cursor moves behind the prompt too.
    if (in.upPressed) {
        playSe(sound, sound.seSelect);
        m.pauseCursor = m.pauseCursor <= 0 ? 2 : m.pauseCursor - 1;
    } else if (in.downPressed) {
        playSe(sound, sound.seSelect);
        m.pauseCursor = m.pauseCursor >= 2 ? 0 : m.pauseCursor + 1;
    }

    if (m.savePromptOpen == 1) {
        const int hovered = savePrompt(game);
        if (in.mouseLeftClicked) {
            if (hovered == 1) in.decidePressed = 1;
            else if (hovered == 2) in.cancelPressed = 1;
        }
        // Decide wins over a decline in the same frame.
        if (in.decidePressed) {
            saveGame(game);
        } else if (in.cancelPressed) {
            playSe(sound, sound.seCancel);
            m.savePromptOpen = 0;
            m.saveFailed = 0;
        }
        return 0;
    }

    if (in.decidePressed) {
        switch (m.pauseCursor) {
        case 0:
            playSe(sound, sound.seEnter);
            m.savePromptOpen = 1;
            m.saveFailed = 0;
            return 0;
        case 1:
            // Stays paused: the next map entry clears it.
            playSe(sound, sound.seCancel);
            return 1;
        case 2:
            playSe(sound, sound.seCancel);
            game.play.paused = 0;
            return 0;
        default:
            return 0;
        }
    }
    if (in.cancelPressed) {
        playSe(sound, sound.seCancel);
        game.play.paused = 0;
    }
    return 0;
}
