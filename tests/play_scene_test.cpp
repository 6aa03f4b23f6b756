#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "play/objects.h"
#include "play/play.h"
#include "shell/game.h"
#include "tests/map_text.h"
#include "tests/support.h"

namespace {

constexpr int kSwim = 11, kBubble1 = 12, kBubble2 = 13, kBreath = 14;

class PlaySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeReset();
        fakeSetRandomFallback(4);
        game = std::make_unique<Game>();
        resetEventTable(game->events);
        resetExits(game->events);
        // Open water everywhere but a rock border.
        for (int c = 0; c < kMapSize; ++c)
            for (int r = 0; r < kMapSize; ++r)
                game->map.cells[c][r] = (c == 0 || r == 0 || c == 99 || r == 99) ? kRockTile : 0;
        SoundBank& sound = game->sound;
        sound.seSwim = kSwim;
        sound.seBubble1 = kBubble1;
        sound.seBubble2 = kBubble2;
        sound.seBreath = kBreath;
        PlayerState& p = game->player;
        p.mapNumber = 2;
        p.oxygen = p.oxygenMax = 460;
        p.light = 400;
        PlayState& s = game->play;
        s.facing = 4;
        s.headOffsetX = 54;
        s.surfaceTimerReload = 20;
        s.fadeCounterReload = 30;
        placeSwimmer(2000, 2000);
    }

    // View origin; the swimmer's point is 512 right and 384 below it.
    void placeSwimmer(int32_t viewX, int32_t viewY) {
        PlayState& s = game->play;
        s.viewX = game->player.x = viewX;
        s.viewY = game->player.y = viewY;
        s.playerCellX = cellOf(int64_t{viewX} + 512);
        s.playerCellY = cellOf(int64_t{viewY} + 384);
    }

    int plays(int sound) {
        int n = 0;
        for (const FakeCall& c : fakeCallsOf(FakeOp::PlaySound)) n += c.sound == sound;
        return n;
    }

    int activeBubbles() const {
        int n = 0;
        for (const Bubble& b : game->play.bubbles) n += b.active;
        return n;
    }

    int32_t update(int frames = 1) {
        int32_t r = 0;
        for (int i = 0; i < frames; ++i) r = updatePlay(*game);
        return r;
    }

    // A Play frame with the given pad bits; decide and cancel as edges.
    int frame(int pad = 0, int decide = 0, int cancel = 0) {
        game->input.padBits = pad;
        game->input.decidePressed = decide;
        game->input.cancelPressed = cancel;
        return playScene(*game);
    }

    EventRecord& object(int row, int32_t n, int32_t x, int32_t y, int32_t radius) {
        EventRecord& r = game->events.rows[row];
        r.eventNumber = n;
        r.onMap = r.active = 1;
        r.posX = x;
        r.posY = y;
        r.touchRadius = radius;
        return r;
    }

    std::unique_ptr<Game> game;
};

TEST_F(PlaySceneTest, NewGameStartsAtItsPointFacingRight) {
    FakeContent content;
    content.write("bin/m/01.txt", sjis("■\n"));
    SessionState& session = game->session;
    resetSaveForNewGame(game->data.save);
    loadGame(game->data.save, game->player);
    game->play.facing = 2;
    game->play.tilt = 20;
    game->sound.bgmId = 0;
    session.resumePlayAfterScene = 1;
    session.newGameMapPending = 1;
    session.playResetPending = 1;
    session.sceneFromGallery = 1;
    playEnter(*game);
    const PlayState& s = game->play;
    EXPECT_EQ(s.viewX + 512, 2912);
    EXPECT_EQ(s.viewY + 384, 1384);
    EXPECT_EQ(s.playerCellX, 14);
    EXPECT_EQ(s.playerCellY, 6);
    EXPECT_EQ(s.facing, 4);
    EXPECT_EQ(s.tilt, 0);
    EXPECT_EQ(session.newGameMapPending, 0);
    EXPECT_EQ(session.playResetPending, 0);
    EXPECT_EQ(session.sceneFromGallery, 0);
    EXPECT_EQ(session.scene, Play);
    EXPECT_EQ(game->sound.bgmId, 2);
    ASSERT_EQ(fakeCallsOf(FakeOp::BackgroundColor).size(), 1u);
    EXPECT_EQ(fakeCallsOf(FakeOp::BackgroundColor)[0].a, 0);
    EXPECT_EQ(fakeCallsOf(FakeOp::StopSound).size(), 2u);
}

TEST_F(PlaySceneTest, ReturningFromASceneKeepsThePlayAsItWas) {
    SessionState& session = game->session;
    session.resumePlayAfterScene = 1;
    session.newGameMapPending = 0;
    game->play.frameCounter = 345;
    game->play.strokeTimer = 77;
    game->sound.bgmVolume = 0;
    game->sound.bgmId = 4;
    playEnter(*game);
    EXPECT_EQ(game->play.frameCounter, 345);
    EXPECT_EQ(game->play.strokeTimer, 77);
    EXPECT_EQ(tileAt(game->map, 12, 11), 0) << "no map change";
    EXPECT_EQ(game->sound.bgmId, 4) << "silent music is not switched";

    // Continue from the title: a map entry, first only after a Boot pass.
    session.resumePlayAfterScene = 0;
    session.playResetPending = 0;
    game->play.facing = 2;
    playEnter(*game);
    EXPECT_EQ(game->play.frameCounter, 0);
    EXPECT_EQ(game->play.facing, 2);
}

TEST_F(PlaySceneTest, StrokesChainOnlyAfterTheRunUp) {
    PlayState& s = game->play;
    EXPECT_EQ(frame(0, 1), 0);
    EXPECT_EQ(s.strokeTimer, 179);  // started at 180, then one update
    EXPECT_EQ(game->player.oxygen, 457);
    EXPECT_EQ(game->play.bubbles[0].size, 24);
    EXPECT_EQ(plays(kSwim), 1);
    for (int i = 0; i < 9; ++i) frame();
    frame(0, 1);  // timer 170: refused
    for (int i = 0; i < 9; ++i) frame();
    frame(0, 1);  // timer 160: refused
    EXPECT_EQ(plays(kSwim), 1);
    EXPECT_EQ(game->player.oxygen, 457);
    EXPECT_EQ(activeBubbles(), 1);

    s.strokeTimer = 120;
    EXPECT_EQ(startStroke(s, game->player, game->sound), 1);
    EXPECT_EQ(s.strokeTimer, 200);
    EXPECT_EQ(game->player.oxygen, 454);
    EXPECT_EQ(activeBubbles(), 2);

    s.paused = 1;
    s.strokeTimer = 0;
    EXPECT_EQ(startStroke(s, game->player, game->sound), 0);
    EXPECT_EQ(s.strokeTimer, 0);
}

TEST_F(PlaySceneTest, LevelStrokeCovers836Pixels) {
    for (int32_t facing : {4, 2}) {
        placeSwimmer(5000, 5000);
        PlayState& s = game->play;
        s.facing = facing;
        s.strokeTimer = 0;
        ASSERT_EQ(startStroke(s, game->player, game->sound), 1);
        update(179);  // timer values 179 down to 1 each move
        EXPECT_EQ(s.strokeTimer, 1);
        EXPECT_EQ(s.viewX - 5000, facing == 4 ? 836 : -836);
        EXPECT_EQ(s.viewY, 5000);
        EXPECT_EQ(game->player.x, s.viewX);
        update();
        EXPECT_EQ(s.strokeTimer, 0);
        EXPECT_EQ(s.viewX - 5000, facing == 4 ? 836 : -836);
    }
}

TEST_F(PlaySceneTest, StrokePhasesSetTheStep) {
    struct Case { int32_t timer, tilt, facing, dx, dy; };
    const Case cases[] = {
        {180, 0, 4, 4, 0}, {136, 0, 4, 9, 0}, {107, 0, 4, 9, 0}, {106, 0, 4, 4, 0},
        {31, 0, 4, 3, 0}, {2, 0, 2, -3, 0}, {201, 0, 4, 4, 0},
        {120, 90, 4, 0, -9}, {120, -90, 2, 0, 9}, {120, 45, 2, -4, -4}, {60, -45, 4, 2, 2},
        {10, 20, 4, 2, 0},
    };
    for (const Case& c : cases) {
        placeSwimmer(5000, 5000);
        game->play.strokeTimer = c.timer;
        game->play.tilt = c.tilt;
        game->play.facing = c.facing;
        game->play.frameCounter = 7;
        update();
        EXPECT_EQ(game->play.viewX - 5000, c.dx) << c.timer << " " << c.tilt;
        EXPECT_EQ(game->play.viewY - 5000, c.dy) << c.timer << " " << c.tilt;
        EXPECT_EQ(game->play.tilt, c.tilt) << "a stroke never relaxes the pitch";
    }
}

TEST_F(PlaySceneTest, TiltStaysWithinLimitsAndMovesTheHead) {
    PlayState& s = game->play;
    struct Case { int32_t facing, from, delta, tilt, headX, headY; };
    const Case cases[] = {
        {4, 89, 2, 89, 0, -53}, {4, 88, 2, 90, 0, -54}, {4, -89, -2, -89, 0, 53},
        {4, 0, 0, 0, 54, 0}, {2, 0, 0, 0, -54, 0}, {2, -90, 0, -90, 0, 54},
        {4, 45, 0, 45, 27, -27}, {2, 30, 0, 30, -36, -18}, {4, -13, 0, -13, 46, 7},
    };
    for (const Case& c : cases) {
        s.facing = c.facing;
        s.tilt = c.from;
        turnTilt(s, c.delta);
        EXPECT_EQ(s.tilt, c.tilt) << c.from << " + " << c.delta;
        EXPECT_EQ(s.headOffsetX, c.headX) << c.from << " facing " << c.facing;
        EXPECT_EQ(s.headOffsetY, c.headY) << c.from << " facing " << c.facing;
    }
    // The double products always agree with 6 x value / 10 in integers.
    for (int32_t facing : {2, 4}) {
        for (int32_t t = -90; t <= 90; ++t) {
            s.facing = facing;
            s.tilt = t;
            turnTilt(s, 0);
            const int32_t m = std::abs(t);
            ASSERT_EQ(s.headOffsetX, facing == 4 ? 6 * (90 - m) / 10 : 6 * (m - 90) / 10) << t;
            ASSERT_EQ(s.headOffsetY, 6 * -t / 10) << t;
        }
    }
}

TEST_F(PlaySceneTest, SteeringDuringStrokesAndIdle) {
    PlayState& s = game->play;
    // Run-up: up raises the pitch by 2 a frame up to 90.
    s.strokeTimer = 0;
    frame(0x8, 1);
    EXPECT_EQ(s.tilt, 2);
    for (int i = 0; i < 43; ++i) frame(0x8);
    EXPECT_EQ(s.tilt, 88);
    EXPECT_EQ(s.strokeTimer, 136);
    frame(0x8);  // steered at 136, still the run-up
    EXPECT_EQ(s.tilt, 90);
    frame(0x8);  // timer 135: locked
    frame(0x1);
    EXPECT_EQ(s.tilt, 90);
    EXPECT_EQ(s.headOffsetX, 0);
    EXPECT_EQ(s.headOffsetY, -54);

    // Locked facing too; left while facing left changes nothing.
    s.strokeTimer = 120;
    frame(0x4);
    EXPECT_EQ(s.facing, 4);
    steer(s, 0x2);
    EXPECT_EQ(s.facing, 4);
    s.strokeTimer = 0;
    steer(s, 0x2);
    EXPECT_EQ(s.facing, 2);
    EXPECT_EQ(s.headOffsetX, 0);
    steer(s, 0x2);
    EXPECT_EQ(s.facing, 2);
    steer(s, 0x2 | 0x4);  // right wins
    EXPECT_EQ(s.facing, 4);

    // Idle and submerged, holding up fights the relaxation: 88..90.
    placeSwimmer(5000, 5000);
    s.strokeTimer = 0;
    s.tilt = 90;
    for (int i = 0; i < 60; ++i) {
        frame(0x8);
        ASSERT_GE(s.tilt, 88);
        ASSERT_LE(s.tilt, 90);
    }
    s.paused = 1;
    const int32_t before = s.tilt;
    steer(s, 0x1);
    EXPECT_EQ(s.tilt, before);
}

TEST_F(PlaySceneTest, IdleSwimmerRelaxesTowardsLevel) {
    PlayState& s = game->play;
    s.tilt = -7;
    s.frameCounter = 2;  // the update makes it 3
    update();
    EXPECT_EQ(s.tilt, -6);
    update();
    EXPECT_EQ(s.tilt, -6);
    update(2);
    EXPECT_EQ(s.tilt, -5);
}

TEST_F(PlaySceneTest, SwimmerRisesToTheSurfaceAndBreathes) {
    // Air in row 9, surface cells below it in row 10.
    for (int c = 1; c < 99; ++c) {
        game->map.cells[c][9] = kAirTile;
        game->map.cells[c][10] = c % 2 == 0 ? 5 : 6;
    }
    // Swimmer's point at y 2203, three pixels below the surface row.
    placeSwimmer(2000, 2203 - 384);
    game->player.oxygen = 100;
    PlayState& s = game->play;
    s.frameCounter = 1;
    int frames = 0;
    while (s.playerCellY != 10 && frames < 100) {
        update();
        ++frames;
    }
    EXPECT_EQ(frames, 19);  // frames 5, 10, 15 and 20 each lift 1 pixel
    EXPECT_EQ(s.viewY + 384, 2199);
    EXPECT_EQ(s.surfaceTimer, 20);
    EXPECT_EQ(plays(kBreath), 1);

    // At the surface it cannot rise further but refills 2 every second frame.
    const int32_t y = s.viewY;
    update(10);
    EXPECT_EQ(s.viewY, y);
    EXPECT_EQ(game->player.oxygen, 110) << "ten frames, five refills";
    update(400);
    EXPECT_EQ(game->player.oxygen, 460);

    // Head down at the surface: nothing refills.
    game->player.oxygen = 100;
    s.tilt = -10;
    s.frameCounter = 0;
    update(2);
    EXPECT_EQ(game->player.oxygen, 100);
}

TEST_F(PlaySceneTest, StrokeEndsWhenItBreaksTheSurfaceHeadUp) {
    for (int c = 1; c < 99; ++c) game->map.cells[c][10] = 5;
    placeSwimmer(2000, 2205 - 384);
    PlayState& s = game->play;
    s.strokeTimer = 120;
    s.tilt = 90;
    s.headOffsetX = 0;
    s.headOffsetY = -54;
    update();  // fast phase straight up: (0, -9) into the surface row
    EXPECT_EQ(s.viewY + 384, 2196);
    EXPECT_EQ(s.strokeTimer, 119);
    update();
    EXPECT_EQ(s.strokeTimer, 0);
    EXPECT_EQ(s.surfaceTimer, 20);
    EXPECT_EQ(plays(kBreath), 1);
}

TEST_F(PlaySceneTest, MoveStopsAtRockAndAirAndAtTheSurface) {
    PlayState& s = game->play;
    game->map.cells[13][11] = kRockTile;
    game->map.cells[12][10] = kAirTile;
    placeSwimmer(2000, 2000);  // point (2512, 2384), cell (12, 11)
    moveSwimmer(s, game->player, game->map, 100, 5);  // into rock: nothing at all
    EXPECT_EQ(s.viewX, 2000);
    EXPECT_EQ(s.viewY, 2000);
    moveSwimmer(s, game->player, game->map, -3, -200);  // into air
    EXPECT_EQ(s.viewX, 2000);
    moveSwimmer(s, game->player, game->map, -3, 4);
    EXPECT_EQ(s.viewX, 1997);
    EXPECT_EQ(s.viewY, 2004);
    EXPECT_EQ(game->player.x, 1997);
    EXPECT_EQ(game->player.y, 2004);

    // From a surface cell into a surface cell: the rise is dropped, not the glide.
    game->map.cells[12][11] = 5;
    game->map.cells[11][11] = 6;
    placeSwimmer(2000, 2000);
    moveSwimmer(s, game->player, game->map, -20, -6);
    EXPECT_EQ(s.viewX, 1980);
    EXPECT_EQ(s.viewY, 2000);
    moveSwimmer(s, game->player, game->map, 0, 6);
    EXPECT_EQ(s.viewY, 2006);
}

TEST_F(PlaySceneTest, OutsideTheGridEverythingIsRock) {
    // A damaged save puts the swimmer beyond the last column.
    PlayState& s = game->play;
    placeSwimmer(20100, 2000);
    EXPECT_EQ(s.playerCellX, 103);
    s.strokeTimer = 120;
    update(3);
    EXPECT_EQ(s.viewX, 20100);
    EXPECT_EQ(s.viewY, 2000);
    placeSwimmer(-2000000000, 2147483000);
    update(5);
    EXPECT_EQ(s.viewX, -2000000000);

    // A bubble that drifts out of the grid bursts on the rock there.
    releaseBubble(s, game->player, 1, 19600, 2000);
    updateBubbles(s, game->map, game->sound);
    EXPECT_EQ(activeBubbles(), 0);
    EXPECT_EQ(plays(kBubble2), 1);
}

TEST_F(PlaySceneTest, WildPositionsFromASaveOrTheLinkFileStayInTheWorld) {
    // A damaged data.dat or a hand-edited mapping.txt: a position near the
    // int32 limits comes into the world's margin on map entry, and strokes,
    // breaths and drawing there stay in range.
    constexpr int32_t kLow = -kWorldMargin, kHigh = 20000 + kWorldMargin;
    struct Case {
        const char* what;
        const char* mapping;  // taken through exit 0 of map 1; else continued from the save
        int32_t saveX, saveY;
        int32_t x, y;  // view origin after the entry
    };
    const Case cases[] = {
        {"saved x near the top", nullptr, 2147483600, 1000, kHigh, 1000},
        {"saved y at the bottom", nullptr, 2400, INT32_MIN, 2400, kLow},
        {"linked column at the top", "5,2147483647,3\n", 0, 0, kHigh, 600},
        {"linked row at the bottom", "5,3,-2147483648\n", 0, 0, 600, kLow},
        {"inside the margin kept", "5,-4000,5000\n", 0, 0, -800000, 1000000},
    };
    for (const Case& c : cases) {
        FakeContent content;  // no map files: every map is rock
        game->player.mapNumber = 1;
        if (c.mapping) {
            content.write("bin/m/mapping.txt", c.mapping);
            takeExit(*game, 0);
        } else {
            resetSaveForNewGame(game->data.save);
            game->data.save.x = c.saveX;
            game->data.save.y = c.saveY;
            loadGame(game->data.save, game->player);
            changeMap(*game, 1);
        }
        PlayState& s = game->play;
        s.fadeCounter = 0;
        EXPECT_EQ(s.viewX, c.x) << c.what;
        EXPECT_EQ(s.viewY, c.y) << c.what;
        EXPECT_EQ(game->player.x, s.viewX) << c.what;
        EXPECT_EQ(game->player.y, s.viewY) << c.what;
        game->player.oxygen = 460;
        for (int i = 0; i < 250; ++i) {
            ASSERT_EQ(frame(i % 7 < 3 ? 0x8 : 0x1 | 0x2, i % 60 == 0), 0) << c.what << " " << i;
            ASSERT_EQ(s.viewX, c.x) << c.what << ": stuck in the rock";
            for (const Bubble& b : s.bubbles)
                ASSERT_EQ(b.active, 0) << c.what << ": a bubble bursts in the rock at once";
        }
        EXPECT_GT(plays(kBubble2), 0) << c.what;
    }
}

TEST_F(PlaySceneTest, OxygenOneAtAStrokeEndsTheRun) {
    game->player.oxygen = 1;
    EXPECT_EQ(frame(0, 1), 2);
    EXPECT_EQ(game->player.oxygen, 0);
    EXPECT_EQ(game->session.currentEventId, 10);
    EXPECT_EQ(game->session.resumePlayAfterScene, 0);

    // On map 4 before event 3 is done, event 3 takes over.
    EventRecord& three = object(0, 3, 0, 0, 0);
    three.startsScene = 1;
    three.returnToPlay = 1;
    game->player.mapNumber = 4;
    game->player.oxygen = 1;
    game->play.strokeTimer = 0;
    EXPECT_EQ(frame(0, 1), 2);
    EXPECT_EQ(game->session.currentEventId, 3);
    EXPECT_EQ(game->session.resumePlayAfterScene, 1);

    game->data.save.eventDone[3] = 1;
    EXPECT_EQ(update(), 10);
}

TEST_F(PlaySceneTest, FrameCounterWrapsWithTwoDrainsInARow) {
    PlayState& s = game->play;
    s.frameCounter = 19998;
    update();
    EXPECT_EQ(s.frameCounter, 19999);
    EXPECT_EQ(game->player.light, 400);
    update();
    EXPECT_EQ(s.frameCounter, 20000);
    EXPECT_EQ(game->player.light, 398);
    EXPECT_EQ(game->player.oxygen, 459);
    update();
    EXPECT_EQ(s.frameCounter, 0);
    EXPECT_EQ(game->player.light, 396);
    EXPECT_EQ(game->player.oxygen, 458);
    update();
    EXPECT_EQ(s.frameCounter, 1);
    EXPECT_EQ(plays(kBubble1), 2);

    game->player.light = 1;
    s.frameCounter = 199;
    update();
    EXPECT_EQ(game->player.light, 0);
}

TEST_F(PlaySceneTest, ExitFreezesTheWorldFor29Frames) {
    FakeContent content;
    content.write("bin/m/mapping.txt", "\n3,10,10\n");
    std::string row = "■";
    for (int c = 1; c < 30; ++c) row += "　";
    std::string text;
    for (int r = 0; r < 30; ++r) text += row + "\n";
    content.write("bin/m/03.txt", sjis(text));
    game->events.exits[0] = MapExit{1, 0, 2512, 2384, 4, 340};
    EventRecord& chaser = object(0, 7, 0, 0, 10);
    chaser.moveState = 1;
    chaser.speed = 5;
    game->play.strokeTimer = 50;
    fakeSetRandomFallback(9);

    EXPECT_EQ(update(), 0);
    PlayState& s = game->play;
    EXPECT_EQ(game->player.mapNumber, 3);
    EXPECT_EQ(s.viewX, 2000);
    EXPECT_EQ(s.viewY, 2000);
    EXPECT_EQ(s.fadeCounter, 30);
    EXPECT_EQ(s.strokeTimer, 0);
    EXPECT_EQ(s.frameCounter, 0);
    // The chaser is not on this map; put it back to watch it stand still.
    chaser.onMap = 1;
    chaser.posX = 100;
    chaser.posY = 2383;  // level with the swimmer after its drift in frame 30
    releaseBubble(s, game->player, 1, 2000, 2000);
    for (int i = 1; i <= 29; ++i) {
        update();
        ASSERT_EQ(s.viewY, 2000) << i;
        ASSERT_EQ(chaser.posX, 100) << i;
        ASSERT_EQ(s.bubbles[0].y, 2000) << i;
        ASSERT_EQ(s.frameCounter, i);
    }
    EXPECT_EQ(s.fadeCounter, 1);
    update();  // the counter reaches 0 and this frame runs
    EXPECT_EQ(s.fadeCounter, 0);
    EXPECT_EQ(s.viewY, 1999);  // frame 30 drifts up
    EXPECT_EQ(chaser.posX, 105);
    EXPECT_EQ(s.bubbles[0].y, 1995);
}

TEST_F(PlaySceneTest, ExitWinsOverATouchedObject) {
    FakeContent content;
    content.write("bin/m/mapping.txt", "\n6,1,1\n");
    object(0, 4, 2512, 2384, 100).startsScene = 1;
    game->events.exits[3] = MapExit{1, 3, 2512, 2384, 4, 340};
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(game->player.mapNumber, 0) << "exit 3 has no triple: map 0";
}

TEST_F(PlaySceneTest, BeingGrabbedBlocksTouchesThenHandsOverEvent15) {
    // The swimmer touches both, the grabber first; they are beyond the
    // grabber's reach of each other (310 >= 100 + 200).
    EventRecord& grabber = object(0, 11, 2512 - 60, 2384, 100);
    grabber.touchEffect = 4;
    EventRecord& refill = object(1, 4, 2512 + 250, 2384, 300);
    refill.touchEffect = 1;
    EventRecord& fifteen = game->events.rows[5];
    fifteen.eventNumber = 15;
    fifteen.startsScene = 1;
    fifteen.returnToPlay = 1;

    EXPECT_EQ(update(), 0);
    EXPECT_EQ(game->events.grabState, 1);
    EXPECT_EQ(game->events.grabbedRow, -1);
    game->player.oxygen = 300;
    for (int i = 1; i <= 58; ++i) ASSERT_EQ(update(), 0) << i;
    EXPECT_EQ(game->player.oxygen, 300) << "no refill while held";
    EXPECT_EQ(update(), 15);
    EXPECT_EQ(game->events.grabState, 2);
    EXPECT_EQ(grabber.onMap, 0);
    EXPECT_EQ(game->data.save.eventDone[11], 1);
    EXPECT_EQ(game->play.pendingReturnToPlay, 1);
    EXPECT_EQ(update(), 15) << "every frame until the next map entry";
}

TEST_F(PlaySceneTest, TouchingAnObjectReportsItsScene) {
    EventRecord& r = object(2, 8, 2600, 2384, 120);
    r.startsScene = 1;
    r.returnToPlay = 1;
    r.touchEffect = 2;
    game->player.light = 12;
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(game->session.currentEventId, 8);
    EXPECT_EQ(game->session.resumePlayAfterScene, 1);
    EXPECT_EQ(game->player.light, 400);
}

// The scene of an object the swimmer nears has its first picture loaded
// before the touch, taken by the scene; swimming away or leaving play for
// the title lets it go.
TEST_F(PlaySceneTest, TheSceneOfANearObjectIsLoadedAhead) {
    FakeContent content;
    content.write("bin/e/8.txt", "0\na\nb\nc\nd\n");
    content.write(eventPicturePath(8, 0), "");
    EventRecord& r = object(2, 8, 2512 + 700, 2384, 120);
    r.startsScene = 1;
    fakeClearCalls();
    EXPECT_EQ(frame(), 0);
    EXPECT_TRUE(fakeCallsOf(FakeOp::LoadImage).empty());  // 580 beyond its touch
    r.posX = 2512 + 600;
    EXPECT_EQ(frame(), 0);
    const std::vector<FakeCall> loads = fakeCallsOf(FakeOp::LoadImage);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].text, "bin/pic/e/08/0.png");
    r.posX = 2512 + 700;
    fakeClearCalls();
    EXPECT_EQ(frame(), 0);
    const std::vector<FakeCall> deleted = fakeCallsOf(FakeOp::DeleteImage);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].image, loads[0].image);

    // Near again, then touched: the scene starts with it held.
    r.posX = 2512 + 600;
    EXPECT_EQ(frame(), 0);
    r.posX = 2512 + 100;
    EXPECT_EQ(frame(), 2);
    EXPECT_EQ(game->session.currentEventId, 8);
    EXPECT_EQ(game->eventScene.aheadEvent, 8);
    EXPECT_GT(game->eventScene.aheadPicture, 0);

    // Paused, back to the title: let go.
    game->play.paused = 1;
    game->menu.pauseCursor = 1;
    fakeClearCalls();
    EXPECT_EQ(frame(0, 1), 1);
    EXPECT_EQ(game->eventScene.aheadPicture, -1);
    EXPECT_EQ(fakeCallsOf(FakeOp::DeleteImage).size(), 1u);
}

// A scene no position foretells is still loaded ahead when it is sure or
// near: the grab's once the swimmer is held, running out of air's (the game
// over, or map 4's own scene before it is seen) when two strokes' air is
// left. Either goes before a near object's.
TEST_F(PlaySceneTest, TheGrabsAndTheAirsScenesGoBeforeANearObjects) {
    FakeContent content;
    for (int event : {3, 8, 10, 15}) {
        content.write("bin/e/" + std::to_string(event) + ".txt", "0\na\nb\nc\nd\n");
        content.write(eventPicturePath(event, 0), "");
    }
    EventRecord& r = object(2, 8, 2512 + 300, 2384, 120);
    r.startsScene = 1;
    struct Case { int32_t oxygen, map, done3, grabbed, ahead; };
    const Case cases[] = {
        {7, 2, 0, 0, 8},  {6, 2, 0, 0, 10}, {6, 4, 0, 0, 3},
        {6, 4, 1, 0, 10}, {460, 2, 0, 1, 15}, {1, 2, 0, 1, 15},
    };
    for (const Case& c : cases) {
        game->player.oxygen = c.oxygen;
        game->player.mapNumber = c.map;
        game->data.save.eventDone[3] = c.done3;
        game->events.grabState = c.grabbed;
        game->events.grabbedRow = -1;
        EXPECT_EQ(frame(), 0);
        EXPECT_EQ(game->eventScene.aheadEvent, c.ahead) << c.oxygen << " " << c.map << " " << c.grabbed;
        EXPECT_EQ(fakeImagePath(game->eventScene.aheadPicture), eventPicturePath(c.ahead, 0));
    }
    dropEventPictureAhead(game->eventScene);
}

TEST_F(PlaySceneTest, BubblesRiseWobbleAndBurst) {
    PlayState& s = game->play;
    game->player.oxygen = 50;
    for (int i = 0; i < 11; ++i) releaseBubble(s, game->player, 1, 2000 + 10 * i, 2000);
    EXPECT_EQ(activeBubbles(), 10);
    EXPECT_EQ(game->player.oxygen, 39) << "the eleventh is spent but not shown";
    game->player.oxygen = 2;
    releaseBubble(s, game->player, 3, 0, 0);
    EXPECT_EQ(game->player.oxygen, 0);

    for (Bubble& b : s.bubbles) b.active = 0;
    releaseBubble(s, game->player, 3, 2000, 2000);
    EXPECT_EQ(s.bubbles[0].size, 24);
    fakeQueueRandom({0, 8, 3, 5});
    const size_t drawn = fakeRandomDraws().size();
    updateBubbles(s, game->map, game->sound);
    ASSERT_EQ(fakeRandomDraws().size(), drawn + 4);
    for (size_t i = drawn; i < drawn + 4; ++i) {
        EXPECT_EQ(fakeRandomDraws()[i].reason, kRandomBubbleWobble);
        EXPECT_EQ(fakeRandomDraws()[i].max, 8);
    }
    EXPECT_EQ(s.bubbles[0].y, 1995);
    EXPECT_EQ(s.bubbles[0].wobble[0], -4);
    EXPECT_EQ(s.bubbles[0].wobble[1], 4);
    EXPECT_EQ(s.bubbles[0].wobble[2], -1);
    EXPECT_EQ(s.bubbles[0].wobble[3], 1);

    // It bursts on the surface, with a sound.
    game->map.cells[12][10] = 17;  // bubble point (2512, 2379 - 5k)
    int frames = 0;
    while (s.bubbles[0].active && frames < 100) {
        updateBubbles(s, game->map, game->sound);
        ++frames;
    }
    EXPECT_EQ(s.bubbles[0].y + 384, 2199);
    EXPECT_EQ(plays(kBubble2), 1);

    // More than half a screen above the swimmer it vanishes silently.
    releaseBubble(s, game->player, 1, 3000, 2000 - 379);
    updateBubbles(s, game->map, game->sound);
    EXPECT_EQ(s.bubbles[0].active, 1);
    updateBubbles(s, game->map, game->sound);
    EXPECT_EQ(s.bubbles[0].active, 0);
    EXPECT_EQ(plays(kBubble2), 1);
}

TEST_F(PlaySceneTest, BreathBubbleLeavesFromTheHeadBeforeTheMove) {
    // The head point is taken before the frame's move; the move would carry
    // it into the next cell, where the bubble would burst at once.
    struct Case {
        const char* what;
        int32_t strokeTimer;
        int32_t headX, headY;  // world point of the head before the move
        int cellColumn, cellRow, tile;
    };
    const Case cases[] = {
        // Fast phase, level, facing right: 9 pixels on, from column 12 into
        // the rock of column 13.
        {"stroke by rock", 121, 2599, 2300, 13, 11, kRockTile},
        // Idle: the drift lifts it 1 pixel, and the bubble's first rise of 5
        // would end in the surface row 10 instead of at its edge.
        {"idle below the surface", 0, 2600, 2205, 13, 10, 5},
    };
    for (const Case& c : cases) {
        SetUp();
        game->map.cells[c.cellColumn][c.cellRow] = c.tile;
        placeSwimmer(c.headX - 54 - 512, c.headY - 384);
        PlayState& s = game->play;
        s.strokeTimer = c.strokeTimer;
        s.frameCounter = 199;  // this update is a breath frame
        const int32_t x0 = s.viewX, y0 = s.viewY;
        update();
        ASSERT_EQ(s.frameCounter, 200);
        ASSERT_TRUE(s.viewX != x0 || s.viewY != y0) << c.what << ": the swimmer moved";
        EXPECT_EQ(s.bubbles[0].active, 1) << c.what;
        EXPECT_EQ(s.bubbles[0].x + 512, c.headX) << c.what;
        EXPECT_EQ(s.bubbles[0].y + 384, c.headY - 5) << c.what;
        EXPECT_EQ(plays(kBubble1), 1) << c.what;
        EXPECT_EQ(plays(kBubble2), 0) << c.what << ": no burst";
    }
}

TEST_F(PlaySceneTest, PausedPlayStandsStill) {
    PlayState& s = game->play;
    EXPECT_EQ(frame(0, 0, 1), 0);
    EXPECT_EQ(s.paused, 1);
    const int32_t counter = s.frameCounter;
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(frame(0x8, 1), 0);
    EXPECT_EQ(s.frameCounter, counter);
    EXPECT_EQ(s.tilt, 0);
    EXPECT_EQ(s.strokeTimer, 0);
    // The frame is still drawn, darkened.
    const std::vector<FakeCall> boxes = fakeCallsOf(FakeOp::DrawBox);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().blendAlpha, 100);
}

}  // namespace
