/*
 * Tests for bootScene run on a Game over a FakeContent. On a first start with no dat files, it
 * writes default options and an empty gallery and creates no save. A saved game moves the title
 * cursor onto continue. A stored volume out of range is kept in the options but not given to the
 * sound. Title music starts once and never at volume zero. Each later pass reloads the last save
 * and the event table, keeps the title cursor and creates no second font.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/fake.h"
#include "shell/game.h"
#include "tests/support.h"

namespace {

// content is declared before game, so the language builds it first and destroys it after the Game.
struct BootTest : ::testing::Test {
    FakeContent content;
    std::unique_ptr<Game> game = std::make_unique<Game>();

    // Sounds must exist for the bank's handles to be live.
    void addSounds() {
        // Each name becomes "bin/sound/<name>.ogg" with the body "ogg"; loadSounds must run after
        // this for the test that needs live handles.
        for (const char* name : {"se/enter", "se/cancel", "se/select", "se/swim", "se/page",
                                 "se/pose", "se/save", "se/bub1", "se/bub2", "se/ikitsugi",
                                 "se/gameover", "bgm/title", "bgm/event"})
            content.write(std::string("bin/sound/") + name + ".ogg", "ogg");
    }
};

TEST_F(BootTest, FirstStartWithEmptyDatFolder) {
    bootScene(*game);
    // The three int32 values are the defaults written on a first start; the first one is the music
    // volume that reaches sound.bgmVolume below.
    EXPECT_EQ(content.read("bin/dat/option.dat"), int32Bytes({55, 55, 255}));
    // The gallery file is 80 zero bytes, so no entry is unlocked.
    EXPECT_EQ(content.read("bin/dat/galary.dat"), std::string(80, '\0'));
    // Starts true so that the test only passes if read reports the file as absent.
    bool saveExists = true;
    content.read("bin/dat/data.dat", &saveExists);
    EXPECT_FALSE(saveExists);
    EXPECT_EQ(game->session.continueAvailable, 0);
    EXPECT_EQ(game->menu.titleContinueShown, 0);
    // With nothing to continue, the cursor starts on 1; with a save it starts on 0, as the next
    // test checks.
    EXPECT_EQ(game->menu.titleCursor, 1);
    EXPECT_EQ(game->session.scene, Title);
    EXPECT_EQ(game->sound.bgmVolume, 55);
    EXPECT_EQ(game->font.size, 23);
    EXPECT_GT(game->font.handle, 0);
    EXPECT_EQ(game->session.firstBoot, 0);
}

TEST_F(BootTest, SavedGameOffersContinueWithTheCursorOnIt) {
    SaveData save;
    resetSaveForNewGame(save);
    save.hasSave = 1;
    writeSaveFile(save);
    bootScene(*game);
    EXPECT_EQ(game->session.continueAvailable, 1);
    EXPECT_EQ(game->menu.titleCursor, 0);

    // Later passes keep the title cursor and create no second font.
    game->menu.titleCursor = 4;
    // These values are set so the second pass shows which state it resets (pause cursor, current
    // event) and which it keeps (title cursor).
    game->menu.pauseCursor = 2;
    game->session.currentEventId = 7;
    bootScene(*game);
    EXPECT_EQ(game->menu.titleCursor, 4);
    EXPECT_EQ(game->menu.pauseCursor, 0);
    EXPECT_EQ(game->session.currentEventId, 0);
    EXPECT_EQ(fakeCallsOf(FakeOp::CreateFont).size(), 1u);
}

TEST_F(BootTest, VolumeOutsideRangeIsNotApplied) {
    content.write("bin/dat/option.dat", int32Bytes({300, 0, 128}));
    bootScene(*game);
    // The option holds 300 as read, but the sound keeps 50 because that volume is not applied; the
    // second value, 0, is applied as seVolume.
    EXPECT_EQ(game->data.options.bgmVolume, 300);
    EXPECT_EQ(game->sound.bgmVolume, 50);
    EXPECT_EQ(game->sound.seVolume, 0);
}

TEST_F(BootTest, TitleMusicStartsOnceAndNotAtVolumeZero) {
    addSounds();
    loadSounds(game->sound);
    bootScene(*game);
    EXPECT_TRUE(fakeSoundPlaying(game->sound.bgmTitle));
    fakeClearCalls();
    bootScene(*game);  // back to the title: no restart
    EXPECT_TRUE(fakeCallsOf(FakeOp::PlaySound).empty());

    // A fresh Game whose stored music volume is 0, so its boot must play nothing and leave bgmId
    // at -1.
    auto silent = std::make_unique<Game>();
    content.write("bin/dat/option.dat", int32Bytes({0, 55, 255}));
    loadSounds(silent->sound);
    fakeClearCalls();
    bootScene(*silent);
    EXPECT_TRUE(fakeCallsOf(FakeOp::PlaySound).empty());
    EXPECT_EQ(silent->sound.bgmId, -1);
}

TEST_F(BootTest, ReturnToTitleRestoresTheLastSave) {
    SaveData save;
    resetSaveForNewGame(save);
    save.hasSave = 1;
    save.mapNumber = 3;
    save.eventDone[4] = 1;
    writeSaveFile(save);
    bootScene(*game);
    // These changes are never written to the file, so the next pass must bring back mapNumber 3
    // and eventDone[4] = 1 from it.
    game->data.save.mapNumber = 5;  // unsaved progress
    game->data.save.eventDone[4] = 0;
    bootScene(*game);
    EXPECT_EQ(game->data.save.mapNumber, 3);
    EXPECT_EQ(game->data.save.eventDone[4], 1);
}

TEST_F(BootTest, EventTableIsReloadedOnEveryPass) {
    // A single row; its first field, 4, is read as eventNumber.
    content.write("bin/e/events.txt", "4,1,1,1,1\n");
    bootScene(*game);
    EXPECT_EQ(game->events.rows[0].eventNumber, 4);
    game->events.rows[0].active = 0;
    bootScene(*game);
    EXPECT_EQ(game->events.rows[0].active, 1);
}

}  // namespace
