/*
 * Tests drawMap and drawLightMask against the draw calls the fake platform records. SetUp gives
 * each catalogue image a distinct number: background 1, tiles from 100, light overlays from 200
 * and power icons from 300. It also fills the cells with (c*7+r)%33, so every recorded image shows
 * which cell or level produced it. drawMap must draw the background at (0,0) and then an 8 by 6
 * block of tiles, column by column, with rock for cells off the grid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "assets/assets.h"
#include "map/map.h"
#include "platform/fake/fake.h"

namespace {

class MapDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeReset();
        images.playBackground = 1;
        for (int k = 0; k < kTileCount; ++k) images.mapTiles[k] = 100 + k;
        for (int k = 0; k < 4; ++k) {
            images.lightOverlays[k] = 200 + k;
            images.powerIcons[k] = 300 + k;
        }
        // Each cell gets a tile that tells where it came from.
        for (int c = 0; c < kMapSize; ++c)
            for (int r = 0; r < kMapSize; ++r) map->cells[c][r] = (c * 7 + r) % 33;
    }

    // Image a cell of the grid is drawn with.
    int imageOf(int c, int r) const {
        // Any cell outside 0..kMapSize-1 on either axis is expected to draw as kRockTile.
        const bool inside = c >= 0 && c < kMapSize && r >= 0 && r < kMapSize;
        return 100 + (inside ? map->cells[c][r] : kRockTile);
    }

    // Checks the 48 tiles of a view: column by column, rock outside the grid.
    void expectTiles(int viewX, int viewY, int firstColumn, int firstRow) {
        fakeClearCalls();
        drawMap(images, *map, viewX, viewY);
        const std::vector<FakeCall> draws = fakeCallsOf(FakeOp::DrawImage);
        // One background plus 8 columns of 6 rows gives 49 calls.
        ASSERT_EQ(draws.size(), 49u);
        EXPECT_EQ(draws[0].image, 1);
        EXPECT_EQ(draws[0].x, 0);
        EXPECT_EQ(draws[0].y, 0);
        int n = 1;
        for (int c = firstColumn; c < firstColumn + 8; ++c) {
            for (int r = firstRow; r < firstRow + 6; ++r, ++n) {
                // A tile's screen position is its cell index times 200 minus the view offset. For
                // example, view x 350 puts column 0 at x -350.
                EXPECT_EQ(draws[n].x, 200 * c - viewX) << c << "," << r;
                EXPECT_EQ(draws[n].y, 200 * r - viewY) << c << "," << r;
                EXPECT_EQ(draws[n].image, imageOf(c, r)) << c << "," << r;
            }
        }
    }

    ImageCatalogue images;
    std::unique_ptr<MapGrid> map = std::make_unique<MapGrid>();
};

TEST_F(MapDrawTest, ViewPicksTheBlockOfCells) {
    // The first column is viewX/200, truncated towards zero, minus one. For -350 that is -1 - 1 =
    // -2, for 19500 it is 97 - 1 = 96, and for -1 it is 0 - 1 = -1. Rows follow the same rule.
    expectTiles(-350, 0, -2, -1);   // columns -2 and -1 are rock
    expectTiles(350, 420, 0, 1);    // first column starts at x -350
    expectTiles(0, 0, -1, -1);      // top-left cell (-1, -1) at (-200, -200)
    expectTiles(19500, 19300, 96, 95);  // past the right and bottom edges: rock
    expectTiles(-1, -199, -1, -1);  // truncation towards zero
}

TEST_F(MapDrawTest, FloorTileWithoutPictureDrawsNothing) {
    // Tile numbers 35, -1 and 1000000 have no picture, so their cells must draw nothing. Tile 34
    // must appear as the air tile's image.
    map->cells[1][1] = 35;
    map->cells[2][1] = -1;
    map->cells[3][1] = 1000000;
    map->cells[4][1] = 34;
    fakeClearCalls();
    drawMap(images, *map, 200, 200);
    const std::vector<FakeCall> draws = fakeCallsOf(FakeOp::DrawImage);
    // The 49 calls minus the three cells without a picture leave 46.
    ASSERT_EQ(draws.size(), 46u);
    // Cells (1..3, 1) would sit at screen (0..400, 0); cell (4, 1) at (600, 0).
    int airAt600 = 0;
    for (const FakeCall& d : draws) {
        EXPECT_TRUE(d.image == 1 || (d.image >= 100 && d.image < 100 + kTileCount)) << d.image;
        // With the view at (200,200), row 1 lands at y 0, and columns 1 to 3 land at x 0, 200 and
        // 400.
        if (d.image != 1 && d.y == 0) {
            EXPECT_TRUE(d.x < 0 || d.x > 400) << "an unknown floor tile drew at " << d.x;
        }
        if (d.x == 600 && d.y == 0) airAt600 = d.image == 100 + kAirTile;
    }
    EXPECT_EQ(airAt600, 1);
}

TEST_F(MapDrawTest, LightLevelFollowsTheLamp) {
    struct Case { int32_t light; int level; };
    // Light above 300 gives level 3, above 200 gives level 2, above 100 gives level 1, and
    // anything else gives 0. So 301 gives 3, 300 gives 2, and -5 gives 0.
    const Case cases[] = {{400, 3}, {301, 3}, {300, 2}, {201, 2}, {200, 1}, {101, 1},
                          {100, 0}, {0, 0}, {-5, 0}};
    for (const Case& c : cases) {
        fakeClearCalls();
        drawLightMask(images, c.light);
        const std::vector<FakeCall> draws = fakeCallsOf(FakeOp::DrawImage);
        // Each call draws the level's overlay at (0,0) and then the same level's power icon at
        // (20,0).
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].image, 200 + c.level) << c.light;
        EXPECT_EQ(draws[0].x, 0);
        EXPECT_EQ(draws[0].y, 0);
        EXPECT_EQ(draws[1].image, 300 + c.level) << c.light;
        EXPECT_EQ(draws[1].x, 20);
        EXPECT_EQ(draws[1].y, 0);
    }
}

}  // namespace
