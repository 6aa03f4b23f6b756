/*
 * Tests the title menu through the MenuTest fixture. Each test sets whether a save exists, places
 * titleCursor, and feeds input with press or fakeSetInput. It then runs titleScene or runFrame and
 * checks the result, the cursor, the sounds played, the draw positions, and the fake's load,
 * decode-soon and delete calls. The cursor covers items 0 to 4, and item 0 (continue) is skipped
 * without a save. titleScene returns 0 while the title stays and 1 to 4 for the item decided.
 * runFrame returns 0 when quit ends the program and -1 otherwise.
 */
#include <algorithm>

#include "menu/menu.h"
#include "tests/menu_fixture.h"

namespace menutest {
namespace {

struct TitleMenuTest : MenuTest {
    // Both flags get the same value, so the menu and the session agree on whether item 0 exists.
    void withSave(int shown) {
        game->menu.titleContinueShown = shown;
        game->session.continueAvailable = shown;
    }
};

TEST_F(TitleMenuTest, CursorWrapsBetweenTopItemAndQuit) {
    struct Case { int shown, from, key, to; };
    // With a save, up from 0 wraps to 4 and down from 4 wraps to 0. Without one the top item is 1,
    // so up from 1 goes to 4 and down from 4 goes to 1. Each move plays seSelect once.
    const Case cases[] = {
        {1, 0, kUp, 4}, {1, 4, kDown, 0}, {1, 2, kUp, 1}, {1, 2, kDown, 3},
        {0, 1, kUp, 4}, {0, 4, kDown, 1}, {0, 2, kUp, 1},
    };
    for (const Case& c : cases) {
        withSave(c.shown);
        game->menu.titleCursor = c.from;
        press(c.key);
        EXPECT_EQ(titleScene(*game), 0);
        EXPECT_EQ(game->menu.titleCursor, c.to) << c.shown << " " << c.from;
        EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});
    }
}

TEST_F(TitleMenuTest, ContinueIsNeverReachableWithoutASave) {
    withSave(0);
    game->menu.titleCursor = 1;
    for (int key : {kDown, kUp}) {
        // Nine presses in each direction is more than the number of items, so the cursor wraps
        // both ways. It must stay within 1 to 4 after every press.
        for (int i = 0; i < 9; ++i) {
            press(key);
            titleScene(*game);
            EXPECT_GE(game->menu.titleCursor, 1);
            EXPECT_LE(game->menu.titleCursor, 4);
        }
    }
}

TEST_F(TitleMenuTest, ItemsArePlacedByWhetherContinueIsShown) {
    withSave(1);
    game->menu.titleCursor = 0;
    press(0);
    titleScene(*game);
    // With continue shown, id 21+i is drawn at y 480+50i, so ids 22 to 25 sit at 530, 580, 630 and
    // 680.
    EXPECT_EQ(drawsOf(10), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(drawsOf(11), (std::vector<std::pair<int, int>>{{320, 480}}));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(drawsOf(21 + i), (std::vector<std::pair<int, int>>{{320, 480 + 50 * i}}));

    withSave(0);
    game->menu.titleCursor = 1;
    press(0);
    titleScene(*game);
    // Without a save, nothing is drawn for ids 11 or 21, and the rest move down 15 pixels: 545 for
    // id 12, then 595, 645 and 695 for ids 23 to 25.
    EXPECT_TRUE(drawsOf(11).empty());
    EXPECT_TRUE(drawsOf(21).empty());
    EXPECT_EQ(drawsOf(12), (std::vector<std::pair<int, int>>{{320, 545}}));
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(drawsOf(21 + i), (std::vector<std::pair<int, int>>{{320, 545 + 50 * (i - 1)}}));
}

TEST_F(TitleMenuTest, UpWinsOverDownInOneFrame) {
    withSave(1);
    game->menu.titleCursor = 2;
    // With both keys held, only up applies: the cursor goes from 2 to 1 with one sound.
    press(kUp | kDown);
    titleScene(*game);
    EXPECT_EQ(game->menu.titleCursor, 1);
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(TitleMenuTest, DecideActsOnTheItemMovedToInTheSameFrame) {
    withSave(1);
    game->menu.titleCursor = 1;
    press(kDown | kDecide);
    // The cursor moves from 1 to 2 before decide is read, so the result is 3.
    EXPECT_EQ(titleScene(*game), 3);  // gallery, not new game
    // The frame still shows the cursor where it was.
    EXPECT_EQ(drawsOf(12).size(), 1u);
    EXPECT_TRUE(drawsOf(13).empty());
    EXPECT_EQ(effects(), (std::vector<int>{game->sound.seSelect, game->sound.seEnter}));

    // press(0) runs before the scene is set and the input is given. Up from 0 then wraps to 4
    // (quit), and decide in the same frame ends the program.
    game->menu.titleCursor = 0;
    press(0);
    game->session.scene = Title;
    fakeSetInput(kUp | kDecide);
    EXPECT_EQ(runFrame(*game), 0);  // wrapped to quit: the program ends
}

TEST_F(TitleMenuTest, QuitMakesNoSoundAndEndsTheProgram) {
    withSave(0);
    game->menu.titleCursor = 4;
    game->session.scene = Title;
    fakeSetInput(kDecide);
    EXPECT_EQ(runFrame(*game), 0);
    EXPECT_TRUE(effects().empty());
    // No Present call is recorded, so the quitting frame is never shown.
    EXPECT_TRUE(fakeCallsOf(FakeOp::Present).empty());
}

TEST_F(TitleMenuTest, ResultsLeadToTheirScenes) {
    struct Case { int cursor, result; SceneId next; };
    const Case cases[] = {{0, 1, PlayEnter}, {1, 2, EventEnter}, {2, 3, GalleryEnter},
                          {3, 4, OptionsEnter}};
    for (const Case& c : cases) {
        withSave(1);
        game->menu.titleCursor = c.cursor;
        game->session.scene = Title;
        press(0);
        fakeSetInput(kDecide);
        // -1 means the program goes on. Only seEnter plays because the cursor did not move.
        EXPECT_EQ(runFrame(*game), -1);
        EXPECT_EQ(game->session.scene, c.next) << c.cursor;
        EXPECT_EQ(effects(), std::vector<int>{game->sound.seEnter});
    }
}

// The opening scene's first picture is loaded once while the title waits,
// kept for a new game and let go for anything else. As the title opens,
// the pictures of the item under the cursor are decoded first.
TEST_F(TitleMenuTest, TheOpeningPictureWaitsOnTheTitleForANewGameAlone) {
    // Gives the opening scene a script and a picture file to load. mapTiles[0] is set to 300 so
    // the decode-soon calls for play's pictures can be found.
    content.write("bin/e/0.txt", "0\na\nb\nc\nd\n");
    content.write("bin/pic/e/00/0.png", "");
    game->images.mapTiles[0] = 300;
    struct Case { int cursor, result; bool kept; };
    for (const Case& c : {Case{0, 1, false}, Case{1, 2, true}, Case{2, 3, false}, Case{3, 4, false}}) {
        withSave(1);
        game->menu.titleCursor = c.cursor;
        // Calls are cleared for each case, so the counts below belong to that case alone.
        fakeClearCalls();
        for (int i = 0; i < 3; ++i) {
            fakeSetInput(0);
            sampleInput(game->input);
            EXPECT_EQ(titleScene(*game), 0);
        }
        const std::vector<FakeCall> loads = fakeCallsOf(FakeOp::LoadImage);
        // Three title frames still load the picture only once.
        ASSERT_EQ(loads.size(), 1u) << c.cursor;
        EXPECT_EQ(loads[0].text, "bin/pic/e/00/0.png");
        // Decoded first, with the message window's pictures, when the title
        // opens on "new game"; on "continue", play's pictures instead.
        std::vector<int> soon;
        for (const FakeCall& call : fakeCallsOf(FakeOp::DecodeSoon)) soon.push_back(call.image);
        if (c.cursor == 1) {
            ASSERT_FALSE(soon.empty());
            EXPECT_EQ(soon.back(), loads[0].image);
            EXPECT_NE(std::find(soon.begin(), soon.end(), game->images.messageWindow), soon.end());
        } else if (c.cursor == 0) {
            // On continue, play's tile 300 is asked for, but neither the opening picture nor the
            // message window is.
            EXPECT_NE(std::find(soon.begin(), soon.end(), 300), soon.end());
            EXPECT_EQ(std::find(soon.begin(), soon.end(), loads[0].image), soon.end());
            EXPECT_EQ(std::find(soon.begin(), soon.end(), game->images.messageWindow), soon.end());
        } else {
            EXPECT_TRUE(soon.empty()) << c.cursor;
        }
        press(kDecide);
        EXPECT_EQ(titleScene(*game), c.result);
        const std::vector<FakeCall> deleted = fakeCallsOf(FakeOp::DeleteImage);
        // Only the new-game result keeps the picture. Every other result deletes the image that
        // was loaded.
        EXPECT_EQ(deleted.size(), c.kept ? 0u : 1u) << c.cursor;
        if (!c.kept && !deleted.empty()) {
            EXPECT_EQ(deleted[0].image, loads[0].image);
        }
        EXPECT_EQ(game->eventScene.aheadPicture, c.kept ? loads[0].image : -1);
        // Drops the picture kept for new game, so the next case starts with aheadPicture cleared.
        dropEventPictureAhead(game->eventScene);
    }
}

// Later, the cursor moving onto an item asks again for its pictures, and
// a frame in which it stays asks for nothing.
TEST_F(TitleMenuTest, ThePicturesDecodedFirstFollowTheCursor) {
    withSave(1);
    game->images.mapTiles[0] = 300;
    game->menu.titleCursor = 3;
    press(0);
    // This first frame opens the title with the cursor on 3, before the cases run.
    titleScene(*game);
    struct Case { int key, cursor, asked; };
    // -2 marks a frame that must ask for nothing. The cases go from 3 to 2 (nothing), 1 (message
    // window) and 0 (tile 300), then stay on 0 (nothing), then go down to 1 (message window
    // again).
    const Case cases[] = {{kUp, 2, -2}, {kUp, 1, game->images.messageWindow}, {kUp, 0, 300},
                          {0, 0, -2}, {kDown, 1, game->images.messageWindow}};
    for (const Case& c : cases) {
        press(c.key);
        EXPECT_EQ(titleScene(*game), 0);
        ASSERT_EQ(game->menu.titleCursor, c.cursor);
        std::vector<int> soon;
        for (const FakeCall& call : fakeCallsOf(FakeOp::DecodeSoon)) soon.push_back(call.image);
        if (c.asked == -2) {
            EXPECT_TRUE(soon.empty()) << c.cursor;
        } else {
            EXPECT_NE(std::find(soon.begin(), soon.end(), c.asked), soon.end()) << c.cursor;
        }
    }
}

TEST_F(TitleMenuTest, ContinueLoadsTheSavedPosition) {
    withSave(1);
    SaveData& save = game->data.save;
    // The save is reset first, so only the fields set below differ from a new game's values.
    resetSaveForNewGame(save);
    save.mapNumber = 7;
    save.x = 1234;
    save.oxygen = 99;
    save.hasSave = 1;
    save.eventDone[4] = 1;
    game->session.resumePlayAfterScene = 0;
    game->menu.titleCursor = 0;
    press(kDecide);
    // Continue copies the map number, x and oxygen into the player, keeps eventDone, and sets
    // neither resume-after-scene nor the new-game map flag.
    EXPECT_EQ(titleScene(*game), 1);
    EXPECT_EQ(game->player.mapNumber, 7);
    EXPECT_EQ(game->player.x, 1234);
    EXPECT_EQ(game->player.oxygen, 99);
    EXPECT_EQ(game->data.save.eventDone[4], 1);
    EXPECT_EQ(game->session.resumePlayAfterScene, 0);
    EXPECT_EQ(game->session.newGameMapPending, 0);
}

TEST_F(TitleMenuTest, NewGameResetsOnlyTheSaveInMemory) {
    withSave(1);
    // 136 bytes of 0x07 stand in for a save file on disk. The last check shows they are left byte
    // for byte.
    content.write("bin/dat/data.dat", std::string(136, '\x07'));
    SaveData& save = game->data.save;
    save.mapNumber = 9;
    save.hasSave = 1;
    save.eventDone[3] = 1;
    save.checkValue = 77;
    game->session.currentEventId = 12;
    game->session.sceneFromGallery = 1;
    game->menu.titleCursor = 1;
    press(kDecide);
    // New game puts the player on map 1 at x 2400 with oxygen 460. It clears the save's flags,
    // check value, current event and gallery flag, and sets both session flags to 1.
    EXPECT_EQ(titleScene(*game), 2);
    EXPECT_EQ(game->player.mapNumber, 1);
    EXPECT_EQ(game->player.x, 2400);
    EXPECT_EQ(game->player.oxygen, 460);
    EXPECT_EQ(save.hasSave, 0);
    EXPECT_EQ(save.eventDone[3], 0);
    EXPECT_EQ(save.checkValue, 0);
    EXPECT_EQ(game->session.currentEventId, 0);
    EXPECT_EQ(game->session.sceneFromGallery, 0);
    EXPECT_EQ(game->session.resumePlayAfterScene, 1);
    EXPECT_EQ(game->session.newGameMapPending, 1);
    EXPECT_EQ(content.read("bin/dat/data.dat"), std::string(136, '\x07'));
}

TEST_F(TitleMenuTest, HeldDecideAndOtherButtonsDoNothing) {
    withSave(1);
    game->menu.titleCursor = 2;
    press(kDecide);
    // Every other key and both mouse buttons are held along with decide. None of them moves the
    // cursor or plays a sound.
    fakeSetInput(kDecide | kCancel | kButton3 | kButton4 | kLeft | kRight, kLeftButton | kRightButton);
    sampleInput(game->input);  // decide still held: no new press
    EXPECT_EQ(titleScene(*game), 0);
    EXPECT_EQ(game->menu.titleCursor, 2);
    EXPECT_TRUE(effects().empty());
}

TEST_F(TitleMenuTest, SilentEffectsPlayNothing) {
    withSave(1);
    // With seVolume at 0, the cursor still moves and the result is still 3, but no effect call is
    // made.
    game->sound.seVolume = 0;
    game->menu.titleCursor = 1;
    press(kDown | kDecide);
    EXPECT_EQ(titleScene(*game), 3);
    EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace menutest
