/*
 * Tests the event-object code: chasers, waking objects and wanderers moving, the object clock, the
 * grab sequence, hit tests on objects and exits, the nearest scene object, and what applyTouch
 * does to the player, the save data and linked objects. Each test starts from a reset fake
 * platform, a new Game and a reset event table, and builds objects by writing table rows directly
 * through object(). Random numbers come from fakeQueueRandom, and the fake records each draw's
 * reason and range for checking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "play/objects.h"
#include "shell/game.h"
#include "tests/map_text.h"
#include "tests/support.h"

namespace {

// The chase test expects exactly this literal as the heading for straight up and down. It differs
// from π/2 in the tenth decimal place, far beyond the four-ulp margin of EXPECT_DOUBLE_EQ.
constexpr double kQuarterTurn = 1.570796327;

class EventObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared first, so that queued random numbers and recorded draws never carry over from an
        // earlier test.
        fakeReset();
        game = std::make_unique<Game>();
        resetEventTable(game->events);
    }

    // A live object of event n at (x, y).
    EventRecord& object(int row, int32_t n, int32_t x, int32_t y) {
        // Sets only the event number, the on-map and active flags and the position; every other
        // field keeps its reset value. The reference lets a test set movement or touch fields
        // afterwards.
        EventRecord& r = game->events.rows[row];
        r.eventNumber = n;
        r.onMap = 1;
        r.active = 1;
        r.posX = x;
        r.posY = y;
        return r;
    }

    EventTable& events() { return game->events; }

    std::unique_ptr<Game> game;
};

TEST_F(EventObjectsTest, ChaseStepsTowardsTheSwimmer) {
    struct Case { int dx, dy; int stepX, stepY; int32_t facing; double heading; };
    // π/4: the heading for any 45° step.
    const double diagonal = std::atan(1.0);
    // Speed 3: a straight step moves 3, and a diagonal step moves 3·cos 45° ≈ 2.12, cut to 2 on
    // each axis. Facing is 4 when the swimmer lies right (dx > 0), else 2. Heading is atan(dy/dx)
    // when dx ≠ 0; when dx = 0 it is +π/2 for dy < 0 and −π/2 otherwise, including the zero case.
    const Case cases[] = {
        {100, 0, 3, 0, 4, 0.0},
        {100, 100, 2, 2, 4, diagonal},
        {100, -100, 2, -2, 4, -diagonal},
        {0, -50, 0, -3, 2, kQuarterTurn},
        {0, 50, 0, 3, 2, -kQuarterTurn},
        {-100, 0, -3, 0, 2, -0.0},
        {-100, -100, -2, -2, 2, diagonal},
        {-100, 100, -2, 2, 2, -diagonal},
        {0, 0, 0, 3, 2, -kQuarterTurn},  // on the swimmer's point: moves down
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, because moveEventObject moves the object away from (1000, 1000).
        EventRecord& r = object(0, 7, 1000, 1000);
        r.moveState = 1;
        r.speed = 3.0;
        moveEventObject(events(), 0, 1000 + c.dx, 1000 + c.dy);
        EXPECT_EQ(r.posX - 1000, c.stepX) << c.dx << "," << c.dy;
        EXPECT_EQ(r.posY - 1000, c.stepY) << c.dx << "," << c.dy;
        EXPECT_EQ(r.facingBits, c.facing) << c.dx << "," << c.dy;
        EXPECT_DOUBLE_EQ(r.heading, c.heading) << c.dx << "," << c.dy;
    }
}

TEST_F(EventObjectsTest, WaitingObjectWakesAtItsSightRadius) {
    struct Case { int dx, dy; int32_t state; int32_t movedX; };
    // The radius is inclusive: (360, 480) is exactly 600 away, while (361, 480) is about 600.6. A
    // waking object also steps in the same call: 3 × 360/600 = 1.8 gives 1, and a straight step
    // gives 3.
    const Case cases[] = {
        {360, 480, 1, 1},   // exactly 600.0: wakes and takes its first step
        {600, 0, 1, 3},
        {600, 1, 0, 0},     // just beyond 600: stays dormant
        {361, 480, 0, 0},
    };
    for (const Case& c : cases) {
        EventRecord& r = object(0, 8, 1000, 1000);
        r.movementKind = 3;
        r.moveState = 0;
        r.sightRadius = 600;
        r.speed = 3.0;
        moveEventObject(events(), 0, 1000 + c.dx, 1000 + c.dy);
        EXPECT_EQ(r.moveState, c.state) << c.dx << "," << c.dy;
        EXPECT_EQ(r.posX - 1000, c.movedX) << c.dx << "," << c.dy;
    }
}

// Draws of 1 or 2 (max 2) pick the bits. Up-down 1 gives 8 (up) and 2 gives 1 (down); left-right 1
// gives 2 (left) and 2 gives 4 (right). Speed 2.5 moves +2 right or down but −3 left or up: a
// moves to (1002, 997), and b moves to (997, 1002).
TEST_F(EventObjectsTest, WanderersTurnTogetherAndRoundUpAndLeft) {
    EventRecord& a = object(0, 2, 1000, 1000);
    EventRecord& b = object(1, 12, 1000, 1000);
    a.moveState = b.moveState = 2;
    a.speed = b.speed = 2.5;
    // The turn happens on the update that takes the clock to 201, and again at 401 below, but not
    // at 202.
    events().objectFrame = 200;  // the update makes it 201
    fakeQueueRandom({1, 2, 2, 1});
    updateEventObjects(events(), game->data.save, 0, 0);
    EXPECT_EQ(fakeRandomCalls(), 4);
    // Each wanderer in row order: up or down, then left or right.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(fakeRandomDraws()[i].reason, i % 2 ? kRandomWanderLeftRight : kRandomWanderUpDown);
        EXPECT_EQ(fakeRandomDraws()[i].max, 2);
    }
    EXPECT_EQ(a.facingBits, 8 + 4);
    EXPECT_EQ(a.posX, 1002);
    EXPECT_EQ(a.posY, 997);
    EXPECT_EQ(b.facingBits, 1 + 2);
    EXPECT_EQ(b.posX, 997);
    EXPECT_EQ(b.posY, 1002);

    // Between turns they keep their direction and draw no numbers.
    updateEventObjects(events(), game->data.save, 0, 0);
    EXPECT_EQ(fakeRandomCalls(), 4);
    EXPECT_EQ(a.posX, 1004);
    EXPECT_EQ(a.posY, 994);

    // r1 = 0 and r2 = 0 stop it.
    events().objectFrame = 400;
    fakeQueueRandom({0, 0, 0, 0});
    updateEventObjects(events(), game->data.save, 0, 0);
    EXPECT_EQ(a.facingBits, 0);
    EXPECT_EQ(a.posX, 1004);
}

// With the clock at 20000, one update wraps it to 0. In that same update, neither the moveState 3
// object, nor the inactive one, nor the off-map one moves.
TEST_F(EventObjectsTest, ObjectClockWrapsAndOnlyLiveObjectsMove) {
    EventRecord& still = object(0, 4, 500, 500);
    still.moveState = 3;
    still.speed = 5;
    EventRecord& off = object(1, 6, 500, 500);
    off.moveState = 1;
    off.speed = 5;
    off.active = 0;
    EventRecord& gone = object(2, 7, 500, 500);
    gone.moveState = 1;
    gone.speed = 5;
    gone.onMap = 0;
    events().objectFrame = 20000;
    updateEventObjects(events(), game->data.save, 0, 0);
    EXPECT_EQ(events().objectFrame, 0);
    EXPECT_EQ(still.posX, 500);
    EXPECT_EQ(off.posX, 500);
    EXPECT_EQ(gone.posX, 500);
}

// A speed of 1e300 saturates the position at INT32_MAX. Chasing back towards INT32_MIN, the step
// is clamped to INT32_MAX, leaving INT32_MAX − INT32_MAX = 0. A NaN speed moves the wanderer
// nowhere.
TEST_F(EventObjectsTest, WildSpeedsFromTheTableNeverOverflow) {
    EventRecord& chaser = object(0, 7, 1000, 1000);
    chaser.moveState = 1;
    chaser.speed = 1e300;
    moveEventObject(events(), 0, 2000, 1000);
    EXPECT_EQ(chaser.posX, INT32_MAX);
    moveEventObject(events(), 0, INT32_MIN, 1000);  // far to the left now
    EXPECT_EQ(chaser.posX, 0);  // the step saturates at INT32_MAX too

    EventRecord& wanderer = object(1, 2, 500, 500);
    wanderer.moveState = 2;
    wanderer.facingBits = 8 | 2;
    wanderer.speed = std::nan("");
    moveEventObject(events(), 1, 0, 0);
    EXPECT_EQ(wanderer.posX, 500);
    EXPECT_EQ(wanderer.posY, 500);
}

// The grabber (effect 4) takes row 3, 199 away, but not row 1, 300 away, nor the off-screen row 2.
// The timer starts at 60 and falls by one per update; on the 59th update it reaches 1, the state
// becomes 2, both objects leave the map, and only the grabber's event 11 is marked done.
TEST_F(EventObjectsTest, GrabberSeizesANearObjectAndBothLeaveAfterFiftyNineUpdates) {
    EventRecord& grabber = object(0, 11, 600, 400);
    grabber.touchEffect = 4;
    grabber.touchRadius = 100;
    EventRecord& far = object(1, 12, 900, 400);       // 300: not below the reach
    EventRecord& hidden = object(2, 13, 1100, 400);   // off screen
    EventRecord& victim = object(3, 2, 799, 400);
    (void)far;
    (void)hidden;
    EXPECT_EQ(checkGrabVictims(events(), 100, 0), 3);
    EXPECT_EQ(events().grabState, 1);
    EXPECT_EQ(events().grabTimer, 60);
    EXPECT_EQ(events().grabberRow, 0);
    EXPECT_EQ(events().grabbedRow, 3);
    EXPECT_EQ(checkGrabVictims(events(), 100, 0), -1) << "one grab at a time";

    for (int i = 1; i <= 58; ++i) {
        updateEventObjects(events(), game->data.save, 100, 0);
        ASSERT_EQ(events().grabState, 1) << i;
    }
    updateEventObjects(events(), game->data.save, 100, 0);
    EXPECT_EQ(events().grabState, 2);
    EXPECT_EQ(events().grabTimer, 1);
    EXPECT_EQ(grabber.onMap, 0);
    EXPECT_EQ(victim.onMap, 0);
    EXPECT_EQ(game->data.save.eventDone[11], 1);
    EXPECT_EQ(game->data.save.eventDone[2], 0);
    // One more update takes the timer to 0. State 2 stays and still blocks a new grab.
    updateEventObjects(events(), game->data.save, 100, 0);
    EXPECT_EQ(events().grabTimer, 0);
    EXPECT_EQ(events().grabState, 2);
    EXPECT_EQ(checkGrabVictims(events(), 100, 0), -1);
}

// Without an object of touch effect 4, nothing grabs and the state stays 0.
TEST_F(EventObjectsTest, NoGrabberNoGrab) {
    object(0, 2, 600, 400);
    object(1, 3, 610, 400);
    EXPECT_EQ(checkGrabVictims(events(), 100, 0), -1);
    EXPECT_EQ(events().grabState, 0);
}

// The swimmer sits 512 right and 384 down from the view, the middle of a 1024×768 screen. A touch
// needs the radius to exceed the distance strictly. Objects up to 100 past the left or top edge
// count within their radius, but x beyond view+1024 or y beyond view+768 never counts, however
// large the radius. Exits follow the same rules.
TEST_F(EventObjectsTest, TouchTestHasAsymmetricScreenEdgesAndAStrictRadius) {
    // The swimmer's point is (1512, 1384) with the view at (1000, 1000).
    struct Case { int32_t x, y, r; int32_t touched; };
    const Case cases[] = {
        {1512 + 100, 1384, 101, 1},
        {1512 + 100, 1384, 100, 0},       // r must exceed the distance
        {1000 - 100, 1384, 700, 1},       // left of the screen, within its radius
        {1000 + 1024, 1384, 700, 1},
        {1000 + 1025, 1384, 700, 0},      // right edge ignores the radius
        {1512, 1000 - 100, 700, 1},
        {1512, 1000 + 768, 700, 1},
        {1512, 1000 + 769, 700, 0},       // bottom edge ignores the radius
        {1512, 1384, 0, 0},
        {1512, 1384, -5, 0},
    };
    for (const Case& c : cases) {
        resetEventTable(events());
        // Row 4 is refilled for each case after the table reset; exit slot 2 is likewise refilled
        // after resetExits.
        object(4, 9, c.x, c.y).touchRadius = c.r;
        EXPECT_EQ(hitTestEvents(events(), 1000, 1000), c.touched ? 9 : -1)
            << c.x << "," << c.y << " r " << c.r;
        resetExits(events());
        events().exits[2] = MapExit{1, 2, c.x, c.y, 4, c.r};
        EXPECT_EQ(hitTestExits(events(), 1000, 1000), c.touched ? 2 : -1)
            << c.x << "," << c.y << " r " << c.r;
    }
}

// Distance is measured to the edge of the touch: 700 − 100 = 600, and the limit is inclusive, so
// 599 misses and 600 finds event 5. Rows that start no scene, are inactive or are off the map are
// skipped. Event 9 at 300 − 10 = 290 beats 600, and with a limit of 200 neither counts.
TEST_F(EventObjectsTest, NearestSceneObjectCountsFromTheEdgeOfItsTouch) {
    // The swimmer's point is (1512, 1384) with the view at (1000, 1000).
    EventRecord& far = object(0, 5, 1512 + 700, 1384);
    far.touchRadius = 100;
    far.startsScene = 1;
    EXPECT_EQ(nearestSceneObject(events(), 1000, 1000, 599), -1);
    EXPECT_EQ(nearestSceneObject(events(), 1000, 1000, 600), 5);
    EventRecord& quiet = object(1, 6, 1512, 1384 + 10);  // starts no scene
    quiet.touchRadius = 50;
    EventRecord& asleep = object(2, 7, 1512, 1384 + 10);
    asleep.touchRadius = 50;
    asleep.startsScene = 1;
    asleep.active = 0;
    EventRecord& gone = object(3, 8, 1512, 1384 + 10);
    gone.touchRadius = 50;
    gone.startsScene = 1;
    gone.onMap = 0;
    EXPECT_EQ(nearestSceneObject(events(), 1000, 1000, 600), 5);
    EventRecord& nearer = object(4, 9, 1512 - 300, 1384);
    nearer.touchRadius = 10;
    nearer.startsScene = 1;
    EXPECT_EQ(nearestSceneObject(events(), 1000, 1000, 600), 9);
    EXPECT_EQ(nearestSceneObject(events(), 1000, 1000, 200), -1);
}

// All three rows are 20 away from the swimmer (dx −12, dy 16), within radius 200. Row 1 is
// inactive, so row 2 is the lowest live row. Exit slot 3 has 0 in its first field and is passed
// over, so slot 5 wins over slot 8.
TEST_F(EventObjectsTest, FirstRowAndFirstSlotWin) {
    object(3, 12, 1500, 1400).touchRadius = 200;
    object(1, 13, 1500, 1400).touchRadius = 200;
    object(2, 2, 1500, 1400).touchRadius = 200;
    events().rows[1].active = 0;
    EXPECT_EQ(hitTestEvents(events(), 1000, 1000), 2);
    resetExits(events());
    events().exits[5] = MapExit{1, 5, 1500, 1400, 4, 340};
    events().exits[8] = MapExit{1, 8, 1500, 1400, 4, 340};
    events().exits[3] = MapExit{0, 3, 1500, 1400, 4, 340};
    EXPECT_EQ(hitTestExits(events(), 1000, 1000), 5);
}

TEST_F(EventObjectsTest, TouchEffectsOnTheSwimmer) {
    PlayerState& p = game->player;
    struct Case { int32_t effect; int32_t oxygen, light, spare; };
    // Effect 0 and the unknown effect 9 change nothing. Effect 1 fills oxygen to its maximum.
    // Effect 2 halves oxygen and the spare gauge, cutting off fractions (77 → 38, 999 → 499), and
    // sets light to 400. None of them consumes the object, and without startsScene each returns 0.
    const Case cases[] = {
        {0, 77, 50, 999},
        {1, 460, 50, 999},
        {2, 38, 400, 499},
        {9, 77, 50, 999},
    };
    for (const Case& c : cases) {
        EventRecord& r = object(0, 4, 0, 0);
        r.touchEffect = c.effect;
        p.oxygen = 77;
        p.oxygenMax = 460;
        p.light = 50;
        p.spareGauge = 999;
        EXPECT_EQ(applyTouch(*game, 4), 0);
        EXPECT_EQ(p.oxygen, c.oxygen) << c.effect;
        EXPECT_EQ(p.light, c.light) << c.effect;
        EXPECT_EQ(p.spareGauge, c.spare) << c.effect;
        EXPECT_EQ(r.onMap, 1) << "not consumed";
    }
}

TEST_F(EventObjectsTest, CarriedAwayToMapFiveWhileTheSceneStillStarts) {
    FakeContent content;
    // A one-line map file for map 5, so that the carried-away jump can load it.
    content.write("bin/m/05.txt", sjis("■\n"));
    EventRecord& r = object(0, 6, 0, 0);
    r.touchEffect = 3;
    r.startsScene = 1;
    r.returnToPlay = 1;
    game->player.mapNumber = 2;
    game->player.oxygenMax = 461;
    game->play.facing = 2;
    // Effect 3 moves the player to map 5 at (850, 470), sets the view and cells to match, keeps
    // the facing and sets oxygen to 461/2 = 230. Because startsScene is set, the event number 6 is
    // still returned, and returnToPlay sets the pending flag.
    EXPECT_EQ(applyTouch(*game, 6), 6);
    EXPECT_EQ(game->player.mapNumber, 5);
    EXPECT_EQ(game->player.x, 850);
    EXPECT_EQ(game->player.y, 470);
    EXPECT_EQ(game->play.viewX, 850);
    EXPECT_EQ(game->play.playerCellX, 6);
    EXPECT_EQ(game->play.playerCellY, 4);
    EXPECT_EQ(game->play.facing, 2);
    EXPECT_EQ(game->player.oxygen, 230);
    EXPECT_EQ(game->play.pendingReturnToPlay, 1);
    EXPECT_EQ(r.onMap, 0) << "the map entry took it off";
}

// A consumed key leaves the map and is marked done. With linkedActive 1 it activates the row of
// linked event 9, and with returnToPlay 0 it clears the pending flag.
TEST_F(EventObjectsTest, ConsumeLinkAndSceneStart) {
    SaveData& save = game->data.save;
    EventRecord& door = object(1, 9, 0, 0);
    door.active = 0;
    EventRecord& key = object(0, 7, 0, 0);
    key.consumeOnTouch = 1;
    key.linkedEvent = 9;
    key.linkedActive = 1;
    key.startsScene = 1;
    key.returnToPlay = 0;
    game->play.pendingReturnToPlay = 1;
    EXPECT_EQ(applyTouch(*game, 7), 7);
    EXPECT_EQ(key.onMap, 0);
    EXPECT_EQ(save.eventDone[7], 1);
    EXPECT_EQ(door.active, 1);
    EXPECT_EQ(game->play.pendingReturnToPlay, 0);

    // Any other link value switches nothing.
    key.linkedActive = 2;
    door.active = 0;
    applyTouch(*game, 7);
    EXPECT_EQ(door.active, 0);

    // Event 5 is marked done but stays on the map.
    EventRecord& five = object(2, 5, 0, 0);
    five.consumeOnTouch = 1;
    EXPECT_EQ(applyTouch(*game, 5), 0);
    EXPECT_EQ(five.onMap, 1);
    EXPECT_EQ(save.eventDone[5], 1);

    // Event 0 starting a scene reports 0, which play reads as no event.
    EventRecord& zero = object(3, 0, 0, 0);
    zero.startsScene = 1;
    zero.touchEffect = 1;
    game->player.oxygenMax = 300;
    EXPECT_EQ(applyTouch(*game, 0), 0);
    EXPECT_EQ(game->player.oxygen, 300);
}

// Touching the grabber itself starts the grab with grabbedRow −1, so no row is taken.
TEST_F(EventObjectsTest, TouchingTheGrabberStartsTheSwimmersGrab) {
    object(4, 11, 0, 0).touchEffect = 4;
    applyTouch(*game, 11);
    EXPECT_EQ(events().grabState, 1);
    EXPECT_EQ(events().grabberRow, 4);
    EXPECT_EQ(events().grabbedRow, -1);
}

// Event 14 has no row and −1 is out of range: the touch returns 0, and removing or activating
// returns 1. Marking events 20 and −1 done leaves every byte of the save unchanged.
TEST_F(EventObjectsTest, UnknownEventsChangeNothing) {
    object(0, 3, 0, 0);
    game->player.oxygen = 10;
    const SaveData before = game->data.save;
    EXPECT_EQ(applyTouch(*game, 14), 0);
    EXPECT_EQ(applyTouch(*game, -1), 0);
    EXPECT_EQ(removeEventObject(events(), 14), 1);
    EXPECT_EQ(setEventActive(events(), 14, 0), 1);
    markEventDone(game->data.save, 20);
    markEventDone(game->data.save, -1);
    EXPECT_EQ(std::memcmp(&before, &game->data.save, sizeof before), 0);
    EXPECT_EQ(game->player.oxygen, 10);
    EXPECT_EQ(events().rows[0].onMap, 1);
}

}  // namespace
