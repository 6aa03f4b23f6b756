/*
 * Tests how map changes read bin/m/mapping.txt and the map files in a FakeContent, and what
 * lookupMapLink, takeExit, changeMap and applyEventLinks do to a Game. SetUp builds the content
 * first, which resets the fake, then sets the fake's random fallback and builds a fresh Game with
 * its event table reset, so each test starts alike. lookupMapLink reads line m, triple k, field f.
 * takeExit turns those fields into the next map and position. changeMap reloads the grid, rebuilds
 * objects, exits and grab state, and reapplies event links.
 */
#include <gtest/gtest.h>

#include <memory>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "shell/game.h"
#include "tests/map_text.h"
#include "tests/support.h"

namespace {

class MapLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = std::make_unique<FakeContent>();  // resets the fake
        fakeSetRandomFallback(9);
        game = std::make_unique<Game>();
        resetEventTable(game->events);
    }

    std::unique_ptr<FakeContent> content;
    std::unique_ptr<Game> game;
};

TEST_F(MapLinksTest, LookupReadsFieldsLikeAtoi) {
    content->write("bin/m/mapping.txt", "2,5,3,4,10,7\r\n\r\n7,1,2\n 12 ,x5,-3\n4,,6\n9,8,");
    struct Case { int32_t m, k, f, value; };
    // Lines count from 1, and the field index is k*3+f. So m=1, k=1, f=1 reads the fifth field,
    // 10. Any index past the data, or any negative one, reads 0.
    const Case cases[] = {
        {1, 0, 0, 2}, {1, 0, 1, 5}, {1, 0, 2, 3}, {1, 1, 0, 4}, {1, 1, 1, 10}, {1, 1, 2, 7},
        {1, 2, 0, 0},                 // no third triple
        {2, 0, 0, 0},                 // an empty line still counts
        {3, 0, 0, 7}, {3, 0, 2, 2},
        {4, 0, 0, 12}, {4, 0, 1, 0}, {4, 0, 2, -3},
        {5, 0, 0, 4}, {5, 0, 1, 0}, {5, 0, 2, 6},
        {6, 0, 1, 8}, {6, 0, 2, 0},   // a trailing comma adds no field
        {7, 0, 0, 0},                 // no such line
        {0, 0, 0, 0}, {-2, 0, 0, 0},
        {1, 0, 3, 0}, {1, 0, -1, 0}, {1, -1, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookupMapLink(c.m, c.k, c.f), c.value) << c.m << " " << c.k << " " << c.f;
}

TEST_F(MapLinksTest, MissingLinkFileReadsOne) {
    // With no mapping file, every lookup gives 1.
    EXPECT_EQ(lookupMapLink(1, 0, 0), 1);
    EXPECT_EQ(lookupMapLink(3, 4, 2), 1);
}

TEST_F(MapLinksTest, TakingAnExitEntersTheLinkedMap) {
    content->write("bin/m/mapping.txt", "1,1,1\n\n7,1,2\n");
    content->write("bin/m/07.txt", sjis("■■■■■\n■■■■■\n■■■■■\n■■■　■\n"));
    game->player.mapNumber = 3;
    PlayState& s = game->play;
    s.facing = 2;
    s.tilt = -30;
    s.headOffsetX = -36;
    s.headOffsetY = 18;
    s.fadeCounterReload = 30;
    s.paused = 1;
    s.frameCounter = 777;
    s.strokeTimer = 90;
    takeExit(*game, 0);
    EXPECT_EQ(game->player.mapNumber, 7);
    EXPECT_EQ(game->player.x, 200);
    EXPECT_EQ(game->player.y, 400);
    EXPECT_EQ(s.viewX, 200);
    EXPECT_EQ(s.viewY, 400);
    EXPECT_EQ(s.playerCellX, 3);
    EXPECT_EQ(s.playerCellY, 3);
    EXPECT_NE(tileAt(game->map, 3, 3), kRockTile) << "the map file was read";
    // The fade restarts from its reload value of 30.
    EXPECT_EQ(s.fadeCounter, 30);
    // Not a first entry: pose kept, timers cleared.
    EXPECT_EQ(s.facing, 2);
    EXPECT_EQ(s.tilt, -30);
    EXPECT_EQ(s.headOffsetX, -36);
    EXPECT_EQ(s.headOffsetY, 18);
    EXPECT_EQ(s.paused, 0);
    EXPECT_EQ(s.frameCounter, 0);
    EXPECT_EQ(s.strokeTimer, 0);
}

TEST_F(MapLinksTest, ExitWithoutLinksLeadsToMapOneOrMapZero) {
    game->player.mapNumber = 2;
    // With no link file every field reads 1, giving map 1 at (200,200). A file without a line for
    // map 2 reads 0 everywhere, giving map 0 at (0,0).
    takeExit(*game, 4);  // no link file at all
    EXPECT_EQ(game->player.mapNumber, 1);
    EXPECT_EQ(game->player.x, 200);
    EXPECT_EQ(game->player.y, 200);

    content->write("bin/m/mapping.txt", "3,3,3\n");
    game->player.mapNumber = 2;  // no line for map 2
    takeExit(*game, 0);
    EXPECT_EQ(game->player.mapNumber, 0);
    EXPECT_EQ(game->player.x, 0);
    EXPECT_EQ(game->player.y, 0);
}

TEST_F(MapLinksTest, FirstEntryLevelsTheSwimmerAndStopsTheFade) {
    PlayState& s = game->play;
    s.facing = 2;
    s.tilt = 40;
    s.fadeCounter = 12;
    // A second argument of 1 is a first entry: pose reset to facing 4, level, head offset 54, fade
    // stopped, and reloads of 20 and 30. With 0, the following checks show that pose and fade are
    // left alone.
    changeMap(*game, 1);
    EXPECT_EQ(s.facing, 4);
    EXPECT_EQ(s.tilt, 0);
    EXPECT_EQ(s.headOffsetX, 54);
    EXPECT_EQ(s.headOffsetY, 0);
    EXPECT_EQ(s.fadeCounter, 0);
    EXPECT_EQ(s.surfaceTimerReload, 20);
    EXPECT_EQ(s.fadeCounterReload, 30);

    s.facing = 2;
    s.tilt = 40;
    s.fadeCounter = 12;
    changeMap(*game, 0);
    EXPECT_EQ(s.facing, 2);
    EXPECT_EQ(s.tilt, 40);
    EXPECT_EQ(s.fadeCounter, 12);
}

TEST_F(MapLinksTest, MapChangeRebuildsObjectsExitsAndGrab) {
    // The full-width 3 at column 1 of row 1 places event 3 there at x 300 and writes its floor
    // tile 2 into the cell. The arrow at column 2 makes exit 0 at x 500. Cells the text does not
    // reach stay rock.
    content->write("bin/m/01.txt", sjis("■■■\n■３→\n"));
    EventTable& t = game->events;
    t.rows[0].eventNumber = 3;
    t.rows[0].floorTile = 2;
    t.rows[1].eventNumber = 8;
    t.rows[1].onMap = 1;
    t.rows[1].movementKind = 3;
    t.rows[1].moveState = 1;
    t.rows[1].heading = 1.2;
    t.rows[1].facingBits = 4;
    t.rows[2].eventNumber = 9;
    t.rows[2].movementKind = 1;
    t.rows[2].moveState = 1;
    t.rows[2].heading = 0.5;
    t.grabState = 2;
    t.grabbedRow = 4;
    t.grabberRow = 6;
    t.grabTimer = 9;
    t.exits[7].inUse = 1;
    game->player.mapNumber = 1;
    game->play.pendingReturnToPlay = 1;
    game->play.surfaceTimer = 8;
    // Expected afterwards: event 8, absent from the text, is taken off the map. Its movement kind
    // 3 is reset to state 0, heading 0 and facing 2, while row 2 with kind 1 keeps its motion. The
    // grab is cleared but grabberRow is kept. Unused exits get index -1 and direction 8, and the
    // pending return and surface timer go to 0.
    changeMap(*game, 0);

    EXPECT_EQ(t.rows[0].onMap, 1);
    EXPECT_EQ(t.rows[0].posX, 300);
    EXPECT_EQ(t.rows[1].onMap, 0);
    EXPECT_EQ(t.rows[1].moveState, 0);
    EXPECT_EQ(t.rows[1].heading, 0.0);
    EXPECT_EQ(t.rows[1].facingBits, 2);
    EXPECT_EQ(t.rows[2].moveState, 1) << "only waiting objects go back to sleep";
    EXPECT_EQ(t.rows[2].heading, 0.5);
    EXPECT_EQ(t.grabState, 0);
    EXPECT_EQ(t.grabbedRow, -1);
    EXPECT_EQ(t.grabTimer, 0);
    EXPECT_EQ(t.grabberRow, 6);
    EXPECT_EQ(t.exits[0].inUse, 1);
    EXPECT_EQ(t.exits[0].x, 500);
    for (int k = 1; k < 10; ++k) {
        EXPECT_EQ(t.exits[k].inUse, 0);
        EXPECT_EQ(t.exits[k].exitIndex, -1);
        EXPECT_EQ(t.exits[k].exitDirection, 8);
    }
    EXPECT_EQ(game->play.pendingReturnToPlay, 0);
    EXPECT_EQ(game->play.surfaceTimer, 0);
    EXPECT_EQ(game->map.cells[1][1], 2);
    EXPECT_EQ(game->map.cells[5][5], kRockTile);
}

TEST_F(MapLinksTest, MissingMapFileLeavesAllRockAndNothingOnTheMap) {
    // Map 1 places event 3. Map 6 then has no file, so every cell becomes rock and neither the
    // event nor exit 0 stays in use.
    content->write("bin/m/01.txt", sjis("３→　　"));
    game->events.rows[0].eventNumber = 3;
    game->player.mapNumber = 1;
    changeMap(*game, 1);
    ASSERT_EQ(game->events.rows[0].onMap, 1);
    game->player.mapNumber = 6;
    changeMap(*game, 0);
    EXPECT_EQ(game->events.rows[0].onMap, 0);
    EXPECT_EQ(game->events.exits[0].inUse, 0);
    for (int c = 0; c < kMapSize; ++c)
        for (int r = 0; r < kMapSize; ++r) ASSERT_EQ(game->map.cells[c][r], kRockTile);
}

TEST_F(MapLinksTest, LinksOfDoneEventsSwitchTheirTargets) {
    EventTable& t = game->events;
    SaveData& save = game->data.save;
    for (int i = 0; i < 8; ++i) t.rows[i].eventNumber = 10 + i;
    // Rows 0 and 2 name the same target; the later row wins.
    t.rows[0].linkedEvent = 15;
    t.rows[0].linkedActive = 1;
    t.rows[2].linkedEvent = 15;
    t.rows[2].linkedActive = 0;
    t.rows[3].linkedEvent = 16;   // done 2: does not count
    t.rows[3].linkedActive = 0;
    t.rows[4].linkedEvent = 17;   // mode 5: switches nothing
    t.rows[4].linkedActive = 5;
    t.rows[6].linkedEvent = 11;
    t.rows[6].linkedActive = 1;
    t.rows[7].linkedEvent = 3;    // no row has 3
    t.rows[7].linkedActive = 1;
    t.rows[5].active = 1;
    t.rows[6].active = 1;
    t.rows[7].active = 1;
    save.eventDone[0] = 1;
    save.eventDone[2] = 1;
    save.eventDone[3] = 2;
    save.eventDone[4] = 1;
    save.eventDone[6] = 1;
    save.eventDone[7] = 1;
    t.rows[1].active = 0;
    // Expected: each row whose event is done with value 1 and whose linkedActive is 0 or 1 sets
    // the active flag of the row holding linkedEvent. Rows apply in order, so row 2's 0 overrides
    // row 0's 1 on target 15. Done value 2, mode 5 and a missing target change nothing.
    applyEventLinks(t, save);
    EXPECT_EQ(t.rows[5].active, 0) << "target 15, later row wins";
    EXPECT_EQ(t.rows[6].active, 1) << "target 16 untouched";
    EXPECT_EQ(t.rows[7].active, 1) << "target 17 untouched";
    EXPECT_EQ(t.rows[1].active, 1) << "target 11 switched on";

    // It happens again on every map entry, whichever map.
    t.rows[1].active = 0;
    game->player.mapNumber = 42;
    // Map 42 has no file, yet entering it still reapplies the links.
    changeMap(*game, 0);
    EXPECT_EQ(t.rows[1].active, 1);
}

}  // namespace
