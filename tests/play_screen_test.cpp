/*
 * Tests the play-screen drawers against a fake platform that records each draw call, checking both
 * the order of a whole frame and the single drawers: swimmer, radar blips, exit markers, event
 * sprites, oxygen bar, attitude needle and grab line. The fixture gives every image its own number
 * range, so a recorded image number tells which picture was drawn: tiles from 100, event sprites
 * from 400, player layers from 500. Each test clears the recorded calls, calls one drawer on the
 * Game built in SetUp, then reads the calls back with fakeCallsOf or as text through describe.
 * Case tables pair inputs with the expected image, position, angle or colour.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "play/screen.h"
#include "shell/game.h"

namespace {

// One recorded call as text: kind, image or colour, position and blend.
std::string describe(const FakeCall& c) {
    // snprintf is given sizeof text, so a longer line is cut short instead of running past the
    // buffer.
    char text[160];
    // The suffix is added only for blended calls, so unblended ones compare as plain text;
    // blendMode 1 with alpha 130 gives " blend 130".
    const std::string blend =
        c.blendMode ? " blend " + std::to_string(c.blendAlpha) : std::string();
    switch (c.op) {
    case FakeOp::DrawImage:
        std::snprintf(text, sizeof text, "image %d at %d,%d", c.image, c.x, c.y);
        break;
    case FakeOp::DrawRotated:
        // Nine decimals make angles such as 1.570796327 match the expected strings exactly.
        std::snprintf(text, sizeof text, "rotated %d at %d,%d angle %.9f", c.image, c.x, c.y,
                      c.angle);
        break;
    case FakeOp::DrawQuad:
        std::snprintf(text, sizeof text, "quad %d %d,%d %d,%d %d,%d %d,%d", c.image, c.a, c.b,
                      c.c, c.d, c.e, c.f, c.g, c.h);
        break;
    case FakeOp::DrawBox:
        // Colours print as six hex digits, so 0x0000ff reads "0000ff".
        std::snprintf(text, sizeof text, "box %d,%d %d,%d colour %06x", c.a, c.b, c.c, c.d,
                      c.colour);
        break;
    case FakeOp::DrawCircle:
        std::snprintf(text, sizeof text, "circle %d,%d r %d colour %06x", c.x, c.y, c.a,
                      c.colour);
        break;
    case FakeOp::DrawLine:
        std::snprintf(text, sizeof text, "line %d,%d %d,%d colour %06x", c.a, c.b, c.c, c.d,
                      c.colour);
        break;
    default:
        // An unexpected operation still shows up by its number in a failed comparison.
        std::snprintf(text, sizeof text, "other %d", static_cast<int>(c.op));
        break;
    }
    // The char array decays to a pointer, and adding the std::string suffix builds the result.
    return text + blend;
}

// Each test gets a fresh Game, with image numbers and a swimmer state that the expected values
// rely on.
class PlayScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake is reset before the Game is built, so no calls or state carry over from an
        // earlier test.
        fakeReset();
        game = std::make_unique<Game>();
        resetEventTable(game->events);
        ImageCatalogue& im = game->images;
        // The ranges do not overlap: overlays 200 to 203, power icons 300 to 303, event sprites
        // 400 to 439 and player layers 500 to 565, while frameWithoutTiles treats 100 to 134 as
        // tiles.
        im.playBackground = 1;
        im.radarImage = 2;
        im.bubbleImage = 3;
        im.oxygenIcon = 4;
        im.horizonImage = 5;
        im.levelImages[0] = 6;
        im.levelImages[1] = 7;
        for (int k = 0; k < 3; ++k) im.exitMarkerFrames[k] = 10 + k;
        for (int k = 0; k < kTileCount; ++k) im.mapTiles[k] = 100 + k;
        for (int k = 0; k < 4; ++k) {
            im.lightOverlays[k] = 200 + k;
            im.powerIcons[k] = 300 + k;
        }
        for (int k = 0; k < 40; ++k) im.eventSprites[k] = 400 + k;
        // Each of the 33 player stems has two sides: side 0 gets the even number 500 + 2k and side
        // 1 the odd number after it, which player() reverses.
        for (int k = 0; k < 33; ++k) {
            im.playerImages[k][0] = 500 + 2 * k;
            im.playerImages[k][1] = 501 + 2 * k;
        }
        // The map starts as tile 0 everywhere, so the swimmer's cell (7, 6) is open water unless a
        // test sets it.
        for (auto& column : game->map.cells)
            for (TileId& t : column) t = 0;

        PlayerState& p = game->player;
        // Full oxygen at 460 gives the full-width green-yellow bar, since red only starts at 90.
        p.oxygen = p.oxygenMax = 460;
        p.light = 400;
        p.hasRadar = 1;
        p.hasAttitudeIndicator = 1;
        PlayState& s = game->play;
        // With the view at 1000,1000, a world point at 1600,1300 lands at screen 600,300, and
        // 1512,1384 lands at the screen centre 512,384.
        s.viewX = s.viewY = 1000;
        s.playerCellX = 7;
        s.playerCellY = 6;
        // Facing 4 picks the side-0 player images and the needle image 6, each with the tilt's
        // sign flipped.
        s.facing = 4;
    }

    // Maps a sprite stem such as "130" to the number SetUp gave that event sprite.
    static int sprite(const char* stem) { return 400 + eventSpriteIndex(stem); }
    static int player(int set, int part, int side = 0) {
        return 500 + 2 * playerStemIndex(set, part) + side;
    }

    // The calls of one frame as text, without the map's 48 tiles.
    std::vector<std::string> frameWithoutTiles() {
        // Clearing first means only the calls of this one drawPlayScreen are collected.
        fakeClearCalls();
        drawPlayScreen(*game);
        std::vector<std::string> out;
        for (const FakeCall& c : fakeCalls()) {
            // Tiles are the plain image draws numbered 100 to 134; leaving them out keeps the
            // expected frames short.
            const bool tile = c.op == FakeOp::DrawImage && c.image >= 100 && c.image < 135;
            if (!tile) out.push_back(describe(c));
        }
        return out;
    }

    // Images of the swimmer's layers drawn in the last frame.
    std::vector<int> swimmerLayers() {
        std::vector<int> out;
        // Player layers are the rotated draws at x 512 with numbers from 500 upward; markers (10
        // to 12) and event sprites (400 up) fall outside this test.
        for (const FakeCall& c : fakeCallsOf(FakeOp::DrawRotated))
            if (c.x == 512 && c.image >= 500) out.push_back(c.image);
        return out;
    }

    std::unique_ptr<Game> game;
};

TEST_F(PlayScreenTest, WholeFrameInItsOrder) {
    // The exit at 1300,1100 is at screen 300,100, so it gives the blended marker there with angle
    // pi/2 for direction 4, plus a blip.
    game->events.exits[0] = MapExit{1, 0, 1300, 1100, 4, 340};
    // The expected blips match offsets from the screen centre scaled by 1.5 x 30 / 1024 across and
    // 1.5 x 30 / 768 down, truncated: this event's 88,-84 give 3.87 and -4.92, so 843+3, 100-4 =
    // 846,96.
    EventRecord& r = game->events.rows[0];
    r.eventNumber = 13;
    r.onMap = r.active = 1;
    r.posX = 1600;
    r.posY = 1300;
    r.touchRadius = 50;
    // One live bubble, which shows up as the blended quad of image 3 after the swimmer.
    game->play.bubbles[0] = Bubble{1, 1054, 1000, 24, {1, -2, 3, -4}};
    // Counter 27 gives the fade box with alpha 153, as the fade table below also shows.
    game->play.fadeCounter = 27;
    // Pausing adds a second black box with alpha 100, drawn after the fade box and so last of all.
    game->play.paused = 1;

    const std::vector<std::string> expected = {
        "image 1 at 0,0",
        "image 2 at 780,35",
        "circle 834,84 r 2 colour 0000ff",
        "rotated 11 at 300,100 angle 1.570796327 blend 130",
        "circle 846,96 r 2 colour ffff00",
        "rotated " + std::to_string(sprite("130")) + " at 600,300 angle 0.000000000",
        "rotated " + std::to_string(player(1, 0)) + " at 512,384 angle 0.000000000",
        "rotated " + std::to_string(player(1, 1)) + " at 512,384 angle 0.000000000",
        "rotated " + std::to_string(player(1, 2)) + " at 512,384 angle 0.000000000",
        "rotated " + std::to_string(player(1, 6)) + " at 512,384 angle 0.000000000",
        "quad 3 567,384 588,384 590,411 562,408 blend 120",
        "box 0,0 1024,768 colour 0000ff blend 30",
        "image 203 at 0,0",
        "image 303 at 20,0",
        "box 816,6 934,26 colour c8ff00",
        "image 4 at 755,2",
        "image 5 at 920,62",
        "rotated 6 at 950,92 angle 0.000000000",
        "box 0,0 1024,768 colour 000000 blend 153",
        "box 0,0 1024,768 colour 000000 blend 100",
    };
    // The whole list is compared, so drawing order matters as much as the calls themselves: map
    // objects, swimmer, bubbles, the blue wash, light overlay, icons and bar, horizon and needle,
    // fade, pause.
    EXPECT_EQ(frameWithoutTiles(), expected);
    // Background, 48 tiles, radar frame, light mask and gauge, oxygen icon, plate.
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawImage).size(), 49u + 5u);
}

TEST_F(PlayScreenTest, FadeAlphaRisesThenFalls) {
    struct Case { int32_t counter; int alpha; };
    // By these cases alpha rises 51 per step from counter 30 (0) to 26 (204), reaches 250 at 25,
    // then falls as ten times the counter: 24 gives 240, 1 gives 10.
    const Case cases[] = {{30, 0}, {29, 51}, {28, 102}, {27, 153}, {26, 204}, {25, 250},
                          {24, 240}, {10, 100}, {1, 10}};
    for (const Case& c : cases) {
        game->play.fadeCounter = c.counter;
        const std::vector<std::string> frame = frameWithoutTiles();
        EXPECT_EQ(frame.back(), "box 0,0 1024,768 colour 000000 blend " + std::to_string(c.alpha))
            << c.counter;
    }
    // At counter 0 there is no fade box, which leaves just the blue wash and the oxygen bar.
    game->play.fadeCounter = 0;
    frameWithoutTiles();  // the wash and the oxygen bar only
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawBox).size(), 2u);
}

TEST_F(PlayScreenTest, SwimmerPoseFollowsStrokeSurfaceAndTilt) {
    // Cell (7, 6) is the swimmer's; 5 is a surface tile, 0 open water.
    struct Case { TileId tile; int32_t stroke; int32_t tilt; int firstLayer; };
    // Set 4 is used whenever the stroke timer runs, except on surface tile 5 with a nonzero tilt,
    // where nothing is drawn; tiles 20 and 17 without a stroke give set 3, and tiles 6 and 0 give
    // set 1.
    const Case cases[] = {
        {5, 100, 10, 0},                 // breaking the surface: nobody drawn
        {5, 100, 0, player(4, 0)},
        {0, 100, 10, player(4, 0)},
        {20, 0, 0, player(3, 0)},
        {17, 0, 30, player(3, 0)},
        {6, 0, -2, player(1, 0)},        // head down at the surface
        {0, 0, 10, player(1, 0)},
    };
    for (const Case& c : cases) {
        // Cells are indexed by column then row, so [7][6] is the swimmer's cell.
        game->map.cells[7][6] = c.tile;
        game->play.strokeTimer = c.stroke;
        game->play.tilt = c.tilt;
        frameWithoutTiles();
        const std::vector<int> layers = swimmerLayers();
        if (c.firstLayer == 0) {
            EXPECT_TRUE(layers.empty()) << c.tile << " " << c.stroke << " " << c.tilt;
        } else {
            // ASSERT stops the case before layers[0] is read from an empty vector.
            ASSERT_FALSE(layers.empty()) << c.tile << " " << c.stroke << " " << c.tilt;
            EXPECT_EQ(layers[0], c.firstLayer) << c.tile << " " << c.stroke << " " << c.tilt;
        }
    }
}

TEST_F(PlayScreenTest, SwimmerLayersByClockAndOxygen) {
    struct Case { int mode; int32_t oxygen, frame, stroke, surface; std::vector<int> layers; int dy; };
    // Mode 0 uses set 1 at oxygen 91 and up, set 2 at 90 and below; mode 1 uses set 3 with a
    // vertical bob (dy) by frame or surface timer; mode 2 picks set 4's second layer by stroke
    // timer, with part 1 instead of 0 when oxygen is low.
    const Case cases[] = {
        {0, 91, 74, 0, 0, {player(1, 0), player(1, 1), player(1, 2), player(1, 9)}, 0},
        {0, 91, 75 + 120, 0, 0, {player(1, 0), player(1, 1), player(1, 3), player(1, 9)}, 0},
        {0, 91, 119, 0, 0, {player(1, 0), player(1, 1), player(1, 5), player(1, 7)}, 0},
        {0, 91, 45, 0, 0, {player(1, 0), player(1, 1), player(1, 2), player(1, 8)}, 0},
        {0, 90, 40, 0, 0, {player(2, 0), player(2, 2)}, 0},
        {0, 90, 99, 0, 0, {player(2, 0), player(2, 2)}, 0},
        {0, 0, 60, 0, 0, {player(2, 0), player(2, 3)}, 0},
        {1, 460, 0, 0, 20, {player(3, 0), player(3, 3), player(3, 6), player(3, 9)}, -8},
        {1, 460, 0, 0, 5, {player(3, 0), player(3, 3), player(3, 5), player(3, 9)}, -8},
        {1, 460, 25, 0, 0, {player(3, 0), player(3, 1), player(3, 4), player(3, 7)}, 4},
        {1, 460, 50, 0, 0, {player(3, 0), player(3, 2), player(3, 4), player(3, 9)}, 6},
        {1, 460, 150, 0, 0, {player(3, 0), player(3, 2), player(3, 5), player(3, 9)}, -6},
        {1, 460, 44, 0, 0, {player(3, 0), player(3, 1), player(3, 4), player(3, 8)}, 5},
        {1, 460, 178, 0, 0, {player(3, 0), player(3, 2), player(3, 6), player(3, 8)}, -3},
        {2, 460, 0, 200, 0, {player(4, 0), player(4, 6)}, 0},
        {2, 460, 0, 190, 0, {player(4, 0), player(4, 7)}, 0},
        {2, 460, 0, 180, 0, {player(4, 0), player(4, 8)}, 0},
        {2, 460, 0, 165, 0, {player(4, 0), player(4, 2)}, 0},
        {2, 460, 0, 155, 0, {player(4, 0), player(4, 3)}, 0},
        {2, 460, 0, 145, 0, {player(4, 0), player(4, 4)}, 0},
        {2, 90, 0, 135, 0, {player(4, 1), player(4, 5)}, 0},
        {2, 90, 0, 1, 0, {player(4, 1), player(4, 5)}, 0},
        {2, 460, 0, 0, 0, {player(4, 0)}, 0},
    };
    for (const Case& c : cases) {
        game->player.oxygen = c.oxygen;
        game->play.frameCounter = c.frame;
        game->play.strokeTimer = c.stroke;
        game->play.surfaceTimer = c.surface;
        fakeClearCalls();
        // Only the swimmer is drawn here, so every rotated call is one of its layers.
        drawPlayerSprite(game->images, game->player, game->play, c.mode);
        std::vector<int> layers;
        for (const FakeCall& call : fakeCallsOf(FakeOp::DrawRotated)) {
            layers.push_back(call.image);
            // Every layer is centred on x 512, and y is 384 moved by the case's dy.
            EXPECT_EQ(call.x, 512);
            EXPECT_EQ(call.y, 384 + c.dy) << "mode " << c.mode << " frame " << c.frame;
        }
        EXPECT_EQ(layers, c.layers) << "mode " << c.mode << " frame " << c.frame << " stroke "
                                    << c.stroke;
    }
}

TEST_F(PlayScreenTest, SwimmerFacingPicksFolderAndAngleSign) {
    game->play.tilt = 30;
    game->play.facing = 2;
    fakeClearCalls();
    drawPlayerSprite(game->images, game->player, game->play, 0);
    const FakeCall left = fakeCallsOf(FakeOp::DrawRotated)[0];
    EXPECT_EQ(left.image, player(1, 0, 1));
    // The factor is degrees to radians: facing 2 uses side 1 and keeps the tilt's sign, while
    // facing 4 uses side 0 and flips it.
    EXPECT_DOUBLE_EQ(left.angle, 30 * 0.017453292522222223);

    game->play.facing = 4;
    fakeClearCalls();
    drawPlayerSprite(game->images, game->player, game->play, 0);
    const FakeCall right = fakeCallsOf(FakeOp::DrawRotated)[0];
    EXPECT_EQ(right.image, player(1, 0, 0));
    EXPECT_DOUBLE_EQ(right.angle, -30 * 0.017453292522222223);

    game->play.facing = 0;
    fakeClearCalls();
    drawPlayerSprite(game->images, game->player, game->play, 0);
    // Facing 0 matches neither side, so no layer at all is drawn.
    EXPECT_TRUE(fakeCalls().empty());
}

TEST_F(PlayScreenTest, RadarBlipColoursAndRadarSwitch) {
    struct Case { int32_t number, startsScene; uint32_t colour; };
    // none is a sentinel meaning no blip expected, not a colour.
    const uint32_t yellow = 0xffff00, red = 0xff0000, none = 1;
    // Event 1 gets no blip; 13, 16 and 12 are yellow and 5 is red; 7 is yellow unless startsScene
    // is set, then red; startsScene 2 makes event 0 red.
    const Case cases[] = {
        {1, 0, none}, {1, 1, none}, {13, 1, yellow}, {16, 1, yellow}, {5, 0, red}, {5, 1, red},
        {7, 0, yellow}, {7, 1, red}, {0, 2, red}, {12, 0, yellow},
    };
    for (const Case& c : cases) {
        resetEventTable(game->events);
        EventRecord& r = game->events.rows[2];
        r.eventNumber = c.number;
        r.startsScene = c.startsScene;
        r.onMap = r.active = 1;
        // Placed at the screen centre, the event's blip falls on the radar's centre, 843,100.
        r.posX = 1512;
        r.posY = 1384;
        fakeClearCalls();
        // The last argument switches blips on; only map objects are drawn, so circles are blips
        // alone.
        drawMapObjects(game->images, game->events, 1000, 1000, 1);
        const std::vector<FakeCall> blips = fakeCallsOf(FakeOp::DrawCircle);
        if (c.colour == none) {
            EXPECT_TRUE(blips.empty()) << c.number;
            continue;
        }
        ASSERT_EQ(blips.size(), 1u) << c.number;
        EXPECT_EQ(blips[0].colour, c.colour) << c.number << " " << c.startsScene;
        EXPECT_EQ(blips[0].x, 843);
        EXPECT_EQ(blips[0].y, 100);
    }

    // Without the radar: no frame, no blips, markers and sprites still drawn.
    game->player.hasRadar = 0;
    // Event 13 and an on-screen exit check that the sprite and the marker stay when the radar is
    // gone.
    game->events.rows[2].eventNumber = 13;
    game->events.exits[0] = MapExit{1, 0, 1512, 1384, 8, 340};
    frameWithoutTiles();
    EXPECT_TRUE(fakeCallsOf(FakeOp::DrawCircle).empty());
    // Image 2 is the radar frame, which must not be drawn either.
    for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage)) EXPECT_NE(c.image, 2);
    int markers = 0, sprites = 0;
    for (const FakeCall& c : fakeCallsOf(FakeOp::DrawRotated)) {
        markers += c.image == 10 || c.image == 11 || c.image == 12;
        sprites += c.image == sprite("130");
    }
    EXPECT_EQ(markers, 1);
    EXPECT_EQ(sprites, 1);
}

TEST_F(PlayScreenTest, NearAndOnScreenTests) {
    // An exit 300 pixels left of the screen: a blip but no marker.
    game->events.exits[0] = MapExit{1, 0, 1000 - 300, 1384, 2, 340};
    // An exit too far right: nothing at all.
    game->events.exits[1] = MapExit{1, 1, 1000 + 2049, 1384, 2, 340};
    // An exit just inside the left reach of its half radius: marker drawn.
    game->events.exits[2] = MapExit{1, 2, 1000 - 170, 1000 - 170, 2, 340};
    fakeClearCalls();
    drawMapObjects(game->images, game->events, 1000, 1000, 1);
    const std::vector<FakeCall> blips = fakeCallsOf(FakeOp::DrawCircle);
    // Exits 0 and 2 are within blip reach, and exit 1 at 2049 to the right is not.
    ASSERT_EQ(blips.size(), 2u);
    // dx -812: 1.5 x -812 / 1024 = -1.189453125, times 30 is -35.68.
    EXPECT_EQ(blips[0].x, 843 - 35);
    EXPECT_EQ(blips[0].y, 100);
    const std::vector<FakeCall> markers = fakeCallsOf(FakeOp::DrawRotated);
    ASSERT_EQ(markers.size(), 1u);
    // Exit 2 at 830,830 lies at screen -170,-170, off the screen yet close enough for its marker.
    EXPECT_EQ(markers[0].x, -170);
    EXPECT_EQ(markers[0].y, -170);
    // Direction 2 gives the angle 3pi/2, as in the marker table below.
    EXPECT_DOUBLE_EQ(markers[0].angle, 4.712388981);
}

TEST_F(PlayScreenTest, ExitMarkerFramesAndAngles) {
    struct Case { int32_t direction; int32_t frame; double angle; int image; };
    // Directions 8, 4, 1, 2 give 0, pi/2, pi and 3pi/2, and direction 3 falls back to 0; by these
    // frames the image cycles every 40: 11 up to 10, 12 up to 20, 11 up to 30, then 10, so 19999
    // gives 10.
    const Case cases[] = {
        {8, 0, 0.0, 11}, {4, 10, 1.570796327, 11}, {1, 11, 3.141592654, 12},
        {2, 20, 4.712388981, 12}, {3, 21, 0.0, 11}, {8, 30, 0.0, 11}, {8, 31, 0.0, 10},
        {8, 39, 0.0, 10}, {8, 40, 0.0, 11}, {8, 19999, 0.0, 10},
    };
    for (const Case& c : cases) {
        // Row 4 at 1100,1200 draws at 100,200 against the 1000,1000 view.
        game->events.exits[4] = MapExit{1, 4, 1100, 1200, c.direction, 340};
        game->events.objectFrame = c.frame;
        fakeClearCalls();
        drawExitMarker(game->images, game->events, 4, 1000, 1000);
        const FakeCall call = fakeCallsOf(FakeOp::DrawRotated).at(0);
        EXPECT_EQ(call.image, c.image) << c.frame;
        EXPECT_DOUBLE_EQ(call.angle, c.angle) << c.direction;
        EXPECT_EQ(call.x, 100);
        EXPECT_EQ(call.y, 200);
        EXPECT_EQ(call.blendMode, 1);
        EXPECT_EQ(call.blendAlpha, 130);
    }
}

TEST_F(PlayScreenTest, EventSpritesByNumberClockAndState) {
    struct Case {
        int32_t number, frame, facing, state, grab;
        const char* stem;  // nullptr: nothing drawn
        int dx, dy;
        bool heading;
    };
    // Stems ending in "re" come with facing 4 and plain ones with facing 2; other facings for
    // events 7, 8 and 9, moveState 2 for event 8, and events 1 and 3 draw nothing; event 5 bobs by
    // dy, and event 11 is drawn offset by -9,194.
    const Case cases[] = {
        {2, 14, 0, 0, 0, "020", 0, 0, false}, {2, 15, 0, 0, 0, "021", 0, 0, false},
        {2, 44 + 45, 0, 0, 0, "022", 0, 0, false},
        {4, 7, 0, 0, 0, "040", 0, 0, false},
        {5, 24, 0, 0, 0, "050", 0, 0, false}, {5, 25, 0, 0, 0, "051", 0, 1, false},
        {5, 50, 0, 0, 0, "050", 0, 2, false}, {5, 99, 0, 0, 0, "051", 0, 1, false},
        {5, 10, 0, 0, 1, "051", 0, 0, false},
        {6, 19, 0, 0, 0, "060", 0, 0, true}, {6, 20, 0, 0, 0, "061", 0, 0, true},
        {6, 59, 0, 0, 0, "062", 0, 0, true},
        {14, 30, 0, 0, 0, "060", 0, 0, true}, {14, 30, 4, 0, 0, "061", 0, 0, true},
        {7, 0, 2, 1, 0, "070", 0, 0, true}, {7, 34, 2, 1, 0, "071", 0, 0, true},
        {7, 60, 4, 1, 0, "073re", 0, 0, true}, {7, 84, 4, 1, 0, "072re", 0, 0, true},
        {7, 99, 2, 1, 0, "071", 0, 0, true}, {7, 0, 8, 1, 0, nullptr, 0, 0, false},
        {8, 0, 2, 0, 0, "080", 0, 0, true}, {8, 0, 4, 0, 0, "080re", 0, 0, true},
        {8, 0, 1, 0, 0, nullptr, 0, 0, false}, {8, 14, 2, 1, 0, "081", 0, 0, true},
        {8, 24, 4, 1, 0, "082re", 0, 0, true}, {8, 54, 2, 1, 0, "083", 0, 0, true},
        {8, 64, 2, 1, 0, "082", 0, 0, true}, {8, 0, 2, 2, 0, nullptr, 0, 0, false},
        {9, 0, 4, 0, 0, "090", 0, 0, true}, {9, 29, 2, 1, 0, "091", 0, 0, true},
        {9, 119, 4, 1, 0, "094re", 0, 0, true}, {9, 150, 2, 1, 0, "094", 0, 0, true},
        {9, 209, 2, 1, 0, "092", 0, 0, true}, {9, 0, 6, 1, 0, nullptr, 0, 0, false},
        {11, 0, 0, 0, 0, "110", -9, 194, false},
        {12, 9, 0, 0, 0, "120", 0, 0, false}, {12, 10, 0, 0, 0, "121", 0, 0, false},
        {12, 34, 0, 0, 0, "122", 0, 0, false}, {12, 49, 0, 0, 0, "121", 0, 0, false},
        {13, 0, 0, 0, 0, "130", 0, 0, false}, {16, 0, 0, 0, 0, "160", 0, 0, false},
        {3, 0, 0, 0, 0, nullptr, 0, 0, false}, {1, 0, 0, 0, 0, nullptr, 0, 0, false},
    };
    for (const Case& c : cases) {
        EventRecord& r = game->events.rows[6];
        r.eventNumber = c.number;
        r.facingBits = c.facing;
        r.moveState = c.state;
        // 0.25 tells the events that are rotated by their heading (those marked heading) from the
        // others, which draw at angle 0.
        r.heading = 0.25;
        r.posX = 1300;
        r.posY = 1400;
        game->events.objectFrame = c.frame;
        // A grab state of 1 makes event 5 show its second image with no bob.
        game->events.grabState = c.grab;
        fakeClearCalls();
        drawEventSprite(game->images, game->events, 6, 1000, 1000);
        const std::vector<FakeCall> calls = fakeCallsOf(FakeOp::DrawRotated);
        if (!c.stem) {
            EXPECT_TRUE(calls.empty()) << c.number << " frame " << c.frame;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.number << " frame " << c.frame;
        EXPECT_EQ(calls[0].image, sprite(c.stem)) << c.number << " frame " << c.frame;
        EXPECT_EQ(calls[0].x, 300 + c.dx) << c.number;
        EXPECT_EQ(calls[0].y, 400 + c.dy) << c.number;
        // 0.25 is exact in binary, so an exact comparison holds.
        EXPECT_EQ(calls[0].angle, c.heading ? 0.25 : 0.0) << c.number;
    }
}

TEST_F(PlayScreenTest, DormantEventNineIsTurnedLeftByTheDrawing) {
    EventRecord& r = game->events.rows[0];
    r.eventNumber = 9;
    r.facingBits = 4;
    r.moveState = 0;
    // Drawing a dormant event 9 rewrites its facing from 4 to 2; with moveState 1 the facing is
    // left at 4.
    drawEventSprite(game->images, game->events, 0, 0, 0);
    EXPECT_EQ(r.facingBits, 2);
    r.moveState = 1;
    r.facingBits = 4;
    drawEventSprite(game->images, game->events, 0, 0, 0);
    EXPECT_EQ(r.facingBits, 4);
}

TEST_F(PlayScreenTest, OxygenBarWidthAndColour) {
    struct Case { int32_t max, oxygen; int right; uint32_t colour; };
    // The left edge stays at 816 and the right edge runs from 819 when empty to 934 when full; the
    // colour turns red at oxygen 90 and below.
    const Case cases[] = {
        {460, 230, 934 - 57, 0xc8ff00}, {460, 0, 934 - 115, 0xff0000},
        {460, 459, 934, 0xc8ff00}, {460, 460, 934, 0xc8ff00},
        {460, 91, 934 - 93, 0xc8ff00}, {460, 90, 934 - 93, 0xff0000},
    };
    for (const Case& c : cases) {
        game->player.oxygenMax = c.max;
        game->player.oxygen = c.oxygen;
        fakeClearCalls();
        drawOxygenBar(game->images, game->player);
        const FakeCall box = fakeCallsOf(FakeOp::DrawBox).at(0);
        EXPECT_EQ(box.a, 816);
        EXPECT_EQ(box.b, 6);
        EXPECT_EQ(box.c, c.right) << c.oxygen;
        EXPECT_EQ(box.d, 26);
        EXPECT_EQ(box.colour, c.colour) << c.oxygen;
        // The oxygen icon stays at x 755 whatever the level.
        EXPECT_EQ(fakeCallsOf(FakeOp::DrawImage).at(0).x, 755);
    }
    // No capacity at all (a damaged save) still draws, without a trap.
    game->player.oxygenMax = 0;
    // A zero capacity must not trap on a division and still yields one box.
    game->player.oxygen = 0;
    fakeClearCalls();
    drawOxygenBar(game->images, game->player);
    EXPECT_EQ(fakeCallsOf(FakeOp::DrawBox).size(), 1u);
}

TEST_F(PlayScreenTest, AttitudeNeedleFollowsFacing) {
    game->play.tilt = -20;
    game->play.facing = 2;
    fakeClearCalls();
    drawHud(game->images, game->player, game->play);
    std::vector<FakeCall> needles = fakeCallsOf(FakeOp::DrawRotated);
    ASSERT_EQ(needles.size(), 1u);
    // Facing 2 uses needle image 7 with the tilt as it is; facing 4 uses image 6 with the sign
    // flipped.
    EXPECT_EQ(needles[0].image, 7);
    EXPECT_DOUBLE_EQ(needles[0].angle, -20 * 0.017453292522222223);

    game->play.facing = 4;
    fakeClearCalls();
    drawHud(game->images, game->player, game->play);
    needles = fakeCallsOf(FakeOp::DrawRotated);
    ASSERT_EQ(needles.size(), 1u);
    EXPECT_EQ(needles[0].image, 6);
    EXPECT_DOUBLE_EQ(needles[0].angle, 20 * 0.017453292522222223);

    game->player.hasAttitudeIndicator = 0;
    fakeClearCalls();
    drawHud(game->images, game->player, game->play);
    EXPECT_TRUE(fakeCallsOf(FakeOp::DrawRotated).empty());
    // Without the indicator, neither the needle nor the horizon image 5 is drawn.
    for (const FakeCall& c : fakeCallsOf(FakeOp::DrawImage)) EXPECT_NE(c.image, 5);
}

TEST_F(PlayScreenTest, GrabLineRunsFromTheGrabbedToTheGrabber) {
    EventTable& t = game->events;
    for (int i = 0; i < 2; ++i) {
        t.rows[i].eventNumber = 2;
        t.rows[i].onMap = t.rows[i].active = 1;
    }
    t.rows[0].posX = 1200;
    t.rows[0].posY = 1100;
    t.rows[1].posX = 1400;
    t.rows[1].posY = 1300;
    t.grabState = 1;
    t.grabberRow = 0;
    // With no grabbed row, the line starts at the screen centre 512,384, where the swimmer is
    // drawn.
    t.grabbedRow = -1;
    fakeClearCalls();
    // Radar blips are off here, so the only line calls come from the grab.
    drawMapObjects(game->images, t, 1000, 1000, 0);
    std::vector<FakeCall> lines = fakeCallsOf(FakeOp::DrawLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(describe(lines[0]), "line 512,384 200,100 colour 00ff00");

    t.grabbedRow = 1;
    fakeClearCalls();
    drawMapObjects(game->images, t, 1000, 1000, 0);
    lines = fakeCallsOf(FakeOp::DrawLine);
    ASSERT_EQ(lines.size(), 1u);
    // With row 1 grabbed, the line runs from its screen point 400,300 to the grabber's 200,100.
    EXPECT_EQ(describe(lines[0]), "line 400,300 200,100 colour 00ff00");

    // Grab state 2 draws no line even though both rows are still set.
    t.grabState = 2;
    fakeClearCalls();
    drawMapObjects(game->images, t, 1000, 1000, 0);
    EXPECT_TRUE(fakeCallsOf(FakeOp::DrawLine).empty());
}

}  // namespace
