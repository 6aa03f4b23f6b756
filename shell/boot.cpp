/*
 * Runs on first start and on every return to the title. A missing options or gallery file is
 * recreated from defaults and written back, so the next Boot finds it. The session is then reset
 * for the title.
 */
#include "platform/platform.h"
#include "shell/game.h"

void bootScene(Game& game) {
    SessionState& s = game.session;
    MenuState& m = game.menu;
    PersistentData& data = game.data;

    platSetBackgroundColor(255, 255, 255);

    if (readOptions(data) != 0) {
        data.options = OptionData{55, 55, 255};
        writeOptions(data);
    }
    // Volumes outside 0..255 are not applied: the bank keeps its own.
    if (data.options.bgmVolume >= 0 && data.options.bgmVolume <= 255) {
        game.sound.bgmVolume = data.options.bgmVolume;
        applyVolumes(game.sound);
    }
    if (data.options.seVolume >= 0 && data.options.seVolume <= 255) {
        game.sound.seVolume = data.options.seVolume;
        applyVolumes(game.sound);
    }
    changeBgm(game.sound, 0);

    if (readGallery(data) != 0) {
        resetGallery(data.gallery);
        writeGallery(data);
    }
    // A missing data.dat only means there is no saved game.
    readSave(data);
    // continueAvailable follows the hasSave mark, not readSave's result.
    s.continueAvailable = data.save.hasSave == 1 ? 1 : 0;

    loadEventTable(game.events);

    s.playResetPending = 1;
    s.resumePlayAfterScene = 0;
    // The title cursor is chosen only on first boot, on continue (0) when a save exists, else 1;
    // later Boots leave it where it was.
    if (s.firstBoot) m.titleCursor = s.continueAvailable == 1 ? 0 : 1;
    resetMenuCursors(m, s);
    s.currentEventId = 0;

    if (s.firstBoot) {
        game.font.size = 23;
        game.font.handle = platCreateFont(23);
        s.firstBoot = 0;
    }
    s.scene = Title;
}
