/*
 * These tests drive the pause menu one frame at a time through pausedBranch and openPauseMenu. The
 * MenuTest fixture presses pad and mouse input, records the draw calls and sound effects of a
 * frame, and reads the files written under its content root. Every test starts paused, with a
 * player and an event flag set to values a save should carry. expectedSave builds the exact bytes
 * a save must write from a copy of the record, so a test can compare the file with it byte for
 * byte. The tests cover cursor movement, the save prompt, mouse clicks on its buttons, failed
 * writes and a full trip out to the title and back through continue.
 */
#include <cstring>
#include <filesystem>

#include "menu/menu.h"
#include "tests/menu_fixture.h"

namespace menutest {
namespace {

using Points = std::vector<std::pair<int, int>>;

// Gives the player distinct non-default values and raises event flag 6, so a test can tell whether
// a save stored the player and whether it kept the flags already in the record.
struct PauseMenuTest : MenuTest {
    PauseMenuTest() {
        game->play.paused = 1;
        PlayerState& p = game->player;
        p.mapNumber = 3;
        p.x = 1500;
        p.y = 2200;
        p.oxygen = 321;
        p.oxygenMax = 460;
        p.light = 250;
        p.hasRadar = 1;
        game->data.save.eventDone[6] = 1;
    }
    // Applies pad bits, plus an optional mouse button at x,y, and runs one paused frame. The
    // return value is pausedBranch's; ItemsAndCancel expects it to be 1 only when the title item
    // is chosen.
    int frame(int pad, int mouse = 0, int x = 0, int y = 0) {
        press(pad, mouse, x, y);
        return pausedBranch(*game);
    }
    // The bytes a save of the current player and flags gives.
    std::string expectedSave() const {
        // A local copy, so building the expected bytes never changes game->data.save, which the
        // tests compare against afterwards.
        SaveData s = game->data.save;
        storeGame(game->player, s);
        s.hasSave = 1;
        // The check value is computed last, after storeGame and hasSave, so it covers the record's
        // final contents.
        s.checkValue = computeCheckValue(s);
        // The whole struct as raw memory, padding included, because the test compares it with the
        // file byte for byte.
        return std::string(reinterpret_cast<const char*>(&s), sizeof s);
    }
    std::string savedFile(bool* exists = nullptr) const {
        return content.read("bin/dat/data.dat", exists);
    }
};

// With continueAvailable set, opening the menu must also set titleContinueShown. The summed check
// needs all four cursor and prompt fields back at 0, and exactly one sePose effect must play.
TEST_F(PauseMenuTest, OpeningResetsTheCursors) {
    game->play.paused = 0;
    game->session.continueAvailable = 1;
    game->menu.titleContinueShown = 0;
    game->menu.pauseCursor = 2;
    game->menu.savePromptOpen = 1;
    game->menu.galleryCursor = 5;
    game->menu.optionsCursor = 2;
    press(kCancel);
    openPauseMenu(*game);
    EXPECT_EQ(game->play.paused, 1);
    EXPECT_EQ(game->menu.titleContinueShown, 1);
    EXPECT_EQ(game->menu.pauseCursor + game->menu.savePromptOpen + game->menu.galleryCursor +
                  game->menu.optionsCursor, 0);
    EXPECT_EQ(effects(), std::vector<int>{game->sound.sePose});
}

// The window comes first, drawn with blend mode 1 and its alpha taken from windowOpacity; then the
// three items follow, each unblended. With the cursor on item 1 the middle entry is image 52 at x
// 127, three pixels left of the other two at x 130.
TEST_F(PauseMenuTest, WindowIsBlendedAndTheSelectedItemStandsOut) {
    game->data.options.windowOpacity = 128;
    game->menu.pauseCursor = 1;
    frame(0);
    const auto draws = fakeCallsOf(FakeOp::DrawImage);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].image, 50);
    EXPECT_EQ(draws[0].x, 100);
    EXPECT_EQ(draws[0].y, 100);
    EXPECT_EQ(draws[0].blendMode, 1);
    EXPECT_EQ(draws[0].blendAlpha, 128);
    const int items[3][3] = {{55, 130, 117}, {52, 127, 153}, {57, 130, 189}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[1 + i].image, items[i][0]);
        EXPECT_EQ(draws[1 + i].x, items[i][1]);
        EXPECT_EQ(draws[1 + i].y, items[i][2]);
        EXPECT_EQ(draws[1 + i].blendMode, 0);
    }
}

// Each case runs with the prompt closed and again with it open. Moves wrap from 0 up to 2 and from
// 2 down to 0, and with both keys held up wins (1 goes to 0). Every move plays seSelect, and none
// of them writes the save file.
TEST_F(PauseMenuTest, CursorWrapsAlsoBehindThePrompt) {
    struct Case { int from, key, to; };
    const Case cases[] = {{0, kUp, 2}, {2, kDown, 0}, {1, kUp, 0}, {1, kDown, 2}, {1, kUp | kDown, 0}};
    for (int prompt : {0, 1}) {
        for (const Case& c : cases) {
            game->menu.savePromptOpen = prompt;
            game->menu.pauseCursor = c.from;
            EXPECT_EQ(frame(c.key), 0);
            EXPECT_EQ(game->menu.pauseCursor, c.to);
            EXPECT_EQ(game->menu.savePromptOpen, prompt);
            EXPECT_EQ(effects(), std::vector<int>{game->sound.seSelect});
        }
    }
    bool exists = true;
    savedFile(&exists);
    EXPECT_FALSE(exists);
}

// The sound column holds raw effect ids. Decide with cancel held on item 0 acts as decide alone
// and opens the prompt. Choosing the title returns 1 but leaves paused set.
TEST_F(PauseMenuTest, ItemsAndCancel) {
    struct Case { int cursor, key, result, paused, prompt, sound; };
    const Case cases[] = {
        {0, kDecide, 0, 1, 1, 201},  // save: the prompt opens
        {1, kDecide, 1, 1, 0, 202},  // title: still paused until the next map entry
        {2, kDecide, 0, 0, 0, 202},  // resume
        {1, kCancel, 0, 0, 0, 202},  // cancel resumes from any item
        {0, kDecide | kCancel, 0, 1, 1, 201},
    };
    for (const Case& c : cases) {
        game->play.paused = 1;
        game->menu.savePromptOpen = 0;
        game->menu.pauseCursor = c.cursor;
        EXPECT_EQ(frame(c.key), c.result) << c.cursor;
        EXPECT_EQ(game->play.paused, c.paused) << c.cursor;
        EXPECT_EQ(game->menu.savePromptOpen, c.prompt) << c.cursor;
        EXPECT_EQ(effects(), std::vector<int>{c.sound});
    }
}

// While the prompt is open, the menu underneath still draws its item at the cursor, image 53 at
// the third row. Image 60 goes under the message text, and only the first of the four text lines
// holds anything.
TEST_F(PauseMenuTest, PromptAsksThroughTheMessageWindow) {
    game->menu.savePromptOpen = 1;
    game->menu.pauseCursor = 2;
    frame(0, 0, 780, 750);
    // "セーブしますか？" and three empty lines over the pause menu.
    const auto texts = fakeCallsOf(FakeOp::DrawText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "\x83\x5a\x81\x5b\x83\x75\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48");
    EXPECT_EQ(texts[1].text + texts[2].text + texts[3].text, "");
    EXPECT_EQ(drawsOf(53), (Points{{127, 189}}));
    EXPECT_EQ(drawsOf(60), (Points{{50, 556}}));
    // The mouse rests on confirm, and decline is beside it.
    EXPECT_EQ(drawsOf(62), (Points{{722, 737}}));
    EXPECT_EQ(drawsOf(63), (Points{{845, 737}}));
    EXPECT_EQ(game->menu.savePromptOpen, 1);
}

// The frame after each case's removal shows by the file's existence whether this frame wrote it. A
// click at x 722 does nothing even though the confirm image is drawn from x 722, so the button's
// hit area lies inside its picture.
TEST_F(PauseMenuTest, ClicksOnThePromptButtons) {
    struct Case { int pad, x, y; bool saved; int prompt; int sound; };
    const Case cases[] = {
        {0, 780, 750, true, 0, 205},        // confirm
        {0, 900, 750, false, 0, 202},       // decline
        {kDecide, 900, 750, true, 0, 205},  // decide wins over a decline click
        {0, 300, 600, false, 1, 0},         // the window's text
        {0, 722, 750, false, 1, 0},         // the slot's edge
    };
    for (const Case& c : cases) {
        std::filesystem::remove(content.root.path + "/bin/dat/data.dat");
        game->menu.savePromptOpen = 1;
        const std::string expected = expectedSave();
        EXPECT_EQ(frame(c.pad, kLeftButton, c.x, c.y), 0);
        bool exists = false;
        const std::string file = savedFile(&exists);
        EXPECT_EQ(exists, c.saved) << c.x;
        if (c.saved) {
            EXPECT_EQ(file, expected);
        }
        EXPECT_EQ(game->menu.savePromptOpen, c.prompt) << c.x;
        EXPECT_EQ(game->play.paused, 1);
        EXPECT_EQ(effects(), c.sound ? std::vector<int>{c.sound} : std::vector<int>{});
    }
    // Clicks do nothing while the prompt is closed.
    game->menu.savePromptOpen = 0;
    game->menu.pauseCursor = 2;
    frame(0, kLeftButton, 780, 750);
    EXPECT_EQ(game->play.paused, 1);
    EXPECT_TRUE(effects().empty());
}

// Cancel closes only the prompt: the menu stays paused, seCancel plays and no file is written.
TEST_F(PauseMenuTest, CancelInThePromptReturnsToTheMenu) {
    game->menu.savePromptOpen = 1;
    game->menu.pauseCursor = 0;
    EXPECT_EQ(frame(kCancel), 0);
    EXPECT_EQ(game->menu.savePromptOpen, 0);
    EXPECT_EQ(game->play.paused, 1);
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seCancel});
    bool exists = true;
    savedFile(&exists);
    EXPECT_FALSE(exists);
}

// A successful save also updates the in-memory record in place, with the map and flags, yet leaves
// continueAvailable at 0.
TEST_F(PauseMenuTest, DecideInThePromptSavesAndKeepsTheMenuOpen) {
    game->menu.savePromptOpen = 1;
    const std::string expected = expectedSave();
    EXPECT_EQ(frame(kDecide | kCancel), 0);  // decide wins
    EXPECT_EQ(savedFile(), expected);
    EXPECT_EQ(game->data.save.hasSave, 1);
    EXPECT_EQ(game->data.save.mapNumber, 3);
    EXPECT_EQ(game->data.save.eventDone[6], 1);
    EXPECT_EQ(game->menu.savePromptOpen, 0);
    EXPECT_EQ(game->play.paused, 1);
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seSave});
    EXPECT_EQ(game->session.continueAvailable, 0);  // until Boot reads the file
}

// The file is overwritten with other bytes before each pass, so the second pass proves a real
// rewrite. The first decide on item 0 opens the prompt and the second confirms it.
TEST_F(PauseMenuTest, SavingTwiceWritesTheFileTwice) {
    const std::string expected = expectedSave();
    for (int i = 0; i < 2; ++i) {
        content.write("bin/dat/data.dat", "stale");
        game->menu.pauseCursor = 0;
        frame(kDecide);
        EXPECT_EQ(game->menu.savePromptOpen, 1);
        frame(kDecide);
        EXPECT_EQ(savedFile(), expected) << i;
        EXPECT_EQ(game->menu.savePromptOpen, 0);
        EXPECT_EQ(game->play.paused, 1);
    }
}

// Only the next write fails. Afterwards the file keeps its old bytes and the record, checkValue
// 4242 included, stays identical to before. stderr names the file, seCancel plays instead of a
// save sound, and the next frame draws the failure text. A second decide then succeeds and clears
// saveFailed.
TEST_F(PauseMenuTest, FailedSaveSaysSoAndChangesNothing) {
    const std::string old = int32Bytes({9, 9, 9});
    content.write("bin/dat/data.dat", old);
    game->data.save.checkValue = 4242;
    const SaveData before = game->data.save;
    fakeFailNextWrite(20);
    game->menu.savePromptOpen = 1;
    testing::internal::CaptureStderr();
    frame(kDecide);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(savedFile(), old);
    // The record still matches the file: no continue that a restart takes away.
    EXPECT_EQ(std::memcmp(&game->data.save, &before, sizeof before), 0);
    EXPECT_NE(said.find("data.dat"), std::string::npos) << said;
    // The prompt stays and says "セーブできませんでした", with no save sound.
    EXPECT_EQ(game->menu.savePromptOpen, 1);
    EXPECT_EQ(effects(), std::vector<int>{game->sound.seCancel});
    frame(0);
    const auto texts = fakeCallsOf(FakeOp::DrawText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "\x83\x5a\x81\x5b\x83\x75\x82\xc5\x82\xab\x82\xdc"
                             "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd");

    // Confirm again tries again; now it works, and the question is back
    // the next time the prompt opens.
    frame(kDecide);
    EXPECT_EQ(savedFile(), expectedSave());
    EXPECT_EQ(game->data.save.hasSave, 1);
    EXPECT_EQ(game->menu.savePromptOpen, 0);
    EXPECT_EQ(game->menu.saveFailed, 0);
}

// Two failures in a row print the file name only once, which find equal to rfind proves.
// saveFailed survives until cancel closes the prompt and item 0 reopens it.
TEST_F(PauseMenuTest, AFailedSaveIsToldOnStandardErrorOnceAndLeftBehindByCancel) {
    game->menu.savePromptOpen = 1;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 2; ++i) {
        fakeFailNextWrite(0);
        frame(kDecide);
        frame(0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("data.dat"), said.rfind("data.dat")) << said;
    EXPECT_EQ(game->menu.saveFailed, 1);
    frame(kCancel);
    EXPECT_EQ(game->menu.savePromptOpen, 0);
    game->menu.pauseCursor = 0;
    frame(kDecide);
    EXPECT_EQ(game->menu.savePromptOpen, 1);
    EXPECT_EQ(game->menu.saveFailed, 0);
}

// Runs whole frames through runFrame rather than pausedBranch, so scene changes happen as in play.
// It saves, plays on and changes the map and flag 9, then quits to the title. Boot reads the file
// back, and continue restores the saved player and flags: flag 2 is kept and flag 9 is back to 0.
TEST_F(PauseMenuTest, ContinueAfterReturningToTheTitleRestoresTheSave) {
    // One pass of the frame loop in which `pad` goes down.
    auto loop = [this](int pad) {
        press(0);
        fakeSetInput(pad);
        return runFrame(*game);
    };
    // A first start without a save; a new game through its opening scene.
    game->session.scene = Boot;
    loop(0);
    ASSERT_EQ(game->menu.titleCursor, 1);
    loop(kDecide);
    loop(0);
    ASSERT_EQ(game->session.scene, Event);
    loop(kDecide);
    loop(0);
    ASSERT_EQ(game->session.scene, Play);

    // Swum a little, paused and saved; the world stands still meanwhile.
    for (int i = 0; i < 5; ++i) loop(0);
    game->data.save.eventDone[2] = 1;
    loop(kCancel);
    ASSERT_EQ(game->play.paused, 1);
    loop(kDecide);
    loop(kDecide);
    // The player is snapshotted right after the save, and a paused frame must not move it.
    const PlayerState saved = game->player;
    loop(0);
    EXPECT_EQ(std::memcmp(&saved, &game->player, sizeof saved), 0);

    // Swum on without saving, then back to the title.
    loop(kCancel);
    ASSERT_EQ(game->play.paused, 0);
    for (int i = 0; i < 5; ++i) loop(0);
    game->player.mapNumber = 6;
    game->data.save.eventDone[9] = 1;
    loop(kCancel);
    loop(kDown);
    loop(kDecide);
    ASSERT_EQ(game->session.scene, Boot);
    loop(0);
    EXPECT_EQ(game->session.continueAvailable, 1);
    EXPECT_EQ(game->menu.titleContinueShown, 1);
    EXPECT_EQ(game->menu.titleCursor, 1);  // still on new game

    loop(kUp);
    loop(kDecide);
    EXPECT_EQ(game->session.scene, PlayEnter);
    EXPECT_EQ(std::memcmp(&saved, &game->player, sizeof saved), 0);
    EXPECT_EQ(game->data.save.eventDone[2], 1);
    EXPECT_EQ(game->data.save.eventDone[9], 0);
}

}  // namespace
}  // namespace menutest
