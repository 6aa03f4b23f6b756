/*
 * Tests the map loader, which turns Shift-JIS map text into a 100-by-100 tile grid, event
 * placements and exit slots. Each test starts from a grid of rock, a reset event table and a fake
 * platform whose random fallback is 9. The test then feeds text through `resolveMapText` (via
 * `load`) or `loadMapFile`, and reads back `cells[column][row]`, event rows and exits. Random
 * draws are queued, counted and inspected through the fake, which tells randomly chosen cells from
 * cells chosen by their neighbours. Tests that load twice call `fillWithRock` in between, because
 * every load writes over the same grid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "play/events.h"
#include "save/save.h"
#include "tests/map_text.h"
#include "tests/support.h"

namespace {

class MapLoaderTest : public ::testing::Test {
protected:
    // Runs before each test, so no test sees tiles, events or queued random numbers left by
    // another.
    void SetUp() override {
        fakeReset();
        fillWithRock(map);
        resetEventTable(events);
        // Open cells get the plain tile unless a test queues other numbers.
        fakeSetRandomFallback(9);
    }

    // Resolves map text written with the map glyphs.
    void load(const std::string& text) { resolveMapText(map, events, save, sjis(text)); }

    // Row `row` of the grid, columns first..last.
    std::vector<TileId> rowOf(int row, int first, int last) const {
        // Cells are indexed column first, so a row is read by stepping the first index: `rowOf(0,
        // 0, 2)` gives `cells[0][0]`, `cells[1][0]` and `cells[2][0]`.
        std::vector<TileId> out;
        for (int c = first; c <= last; ++c) out.push_back(map.cells[c][row]);
        return out;
    }

    // The table row index and the event number are separate, so a test can put event 6 in row 2.
    // The row is returned so a test can set more fields, such as `posX`.
    EventRecord& addEvent(int row, int32_t number, int32_t floorTile) {
        EventRecord& r = events.rows[row];
        r.eventNumber = number;
        r.floorTile = floorTile;
        r.active = 1;
        return r;
    }

    MapGrid map;
    EventTable events;
    SaveData save;
};

TEST_F(MapLoaderTest, FileNameFollowsTheMapNumber) {
    // Maps 1 to 99 give their two-digit number, and numbers outside that range (0, -3, 100, 250)
    // give 01. Map 1 gives 11 only when `eventDone[13]` is exactly 1; 0 and 2 keep 01, and map 2
    // ignores the flag.
    struct Case { int32_t map; int32_t done13; const char* file; };
    const Case cases[] = {
        {1, 1, "bin/m/11.txt"}, {1, 0, "bin/m/01.txt"}, {1, 2, "bin/m/01.txt"},
        {0, 0, "bin/m/01.txt"}, {-3, 0, "bin/m/01.txt"}, {100, 0, "bin/m/01.txt"},
        {250, 1, "bin/m/01.txt"}, {10, 0, "bin/m/10.txt"}, {7, 0, "bin/m/07.txt"},
        {9, 0, "bin/m/09.txt"}, {99, 0, "bin/m/99.txt"}, {2, 1, "bin/m/02.txt"},
    };
    for (const Case& c : cases) {
        save.eventDone[13] = c.done13;
        EXPECT_EQ(mapFileName(c.map, save), c.file) << "map " << c.map << " done13 " << c.done13;
    }
}

TEST_F(MapLoaderTest, LoadsTheFileOfTheMapAndReportsAMissingOne) {
    FakeContent content;
    content.write("bin/m/01.txt", sjis("■■\n"));
    content.write("bin/m/11.txt", sjis("□□\n"));
    save.eventDone[13] = 1;
    // Map 1 with flag 13 set reads 11.txt, so its air glyph lands in `cells[1][0]`, and success
    // returns 0.
    EXPECT_EQ(loadMapFile(map, events, save, 1), 0);
    EXPECT_EQ(map.cells[1][0], kAirTile);

    fillWithRock(map);
    // Map 3 has no file: the call returns 1 and every cell keeps the rock from the refill above.
    EXPECT_EQ(loadMapFile(map, events, save, 3), 1);
    for (int c = 0; c < kMapSize; ++c)
        for (int r = 0; r < kMapSize; ++r) ASSERT_EQ(map.cells[c][r], kRockTile);
}

TEST_F(MapLoaderTest, CellsTheFileDoesNotReachStayRock) {
    fakeSetRandomFallback(0);  // tile 1: tells written cells from rock
    // Each glyph is two bytes and one cell, so three lines of ten fill columns 0 to 9 of rows 0 to
    // 2.
    load("　　　　　　　　　　\n　　　　　　　　　　\n　　　　　　　　　　");
    for (int c = 0; c < kMapSize; ++c)
        for (int r = 0; r < kMapSize; ++r)
            ASSERT_EQ(map.cells[c][r], c <= 9 && r <= 2 ? 1 : kRockTile) << c << "," << r;
}

TEST_F(MapLoaderTest, OutlineGlyphsInTheFirstColumnStayRockAndTopEdgeInRowZero) {
    // Outline glyphs in column 0 have nothing to their left and stay rock. The "─" after a rock
    // cell in row 5 reads 21.
    load("┐\n┘\n┌\n└\n│\n■─\n");
    for (int r = 0; r <= 4; ++r) EXPECT_EQ(map.cells[0][r], kRockTile) << r;
    EXPECT_EQ(map.cells[1][5], 21) << "top edge below rock";
    fillWithRock(map);
    load("─■─");
    // The test expects 33 for "■" and 21 for "─" beside it, even in row 0.
    EXPECT_EQ(rowOf(0, 0, 2), (std::vector<TileId>{21, 33, 21}));
}

TEST_F(MapLoaderTest, AirPocketAtTheTopOfARoom) {
    // Walls and corners pick their variant from their neighbours. The top edge under air reads 22
    // rather than the 21 it reads in a plain room, and cells directly below air take 5 and 6
    // without a random draw.
    load("■┌──┐■\n■│□□│■\n■│　　│■");
    EXPECT_EQ(rowOf(0, 0, 5), (std::vector<TileId>{33, 12, 22, 22, 8, 33}));
    EXPECT_EQ(rowOf(1, 0, 5), (std::vector<TileId>{33, 19, 34, 34, 16, 33}));
    EXPECT_EQ(rowOf(2, 0, 5), (std::vector<TileId>{33, 20, 5, 6, 17, 33}));
    EXPECT_EQ(fakeRandomCalls(), 0) << "cells below air are never random";
}

TEST_F(MapLoaderTest, PlainRoomGetsRandomOpenCells) {
    // The first open cell draws 3 and becomes tile 4. The second draws 7 and becomes tile 0.
    fakeQueueRandom({3, 7});
    load("■┌──┐■\n■│　　│■\n■└──┘■");
    EXPECT_EQ(rowOf(0, 0, 5), (std::vector<TileId>{33, 11, 21, 21, 7, 33}));
    EXPECT_EQ(rowOf(1, 0, 5), (std::vector<TileId>{33, 18, 4, 0, 15, 33}));
    EXPECT_EQ(rowOf(2, 0, 5), (std::vector<TileId>{33, 13, 23, 23, 9, 33}));
    EXPECT_EQ(fakeRandomCalls(), 2);
    for (const RandomDraw& d : fakeRandomDraws()) {
        EXPECT_EQ(d.reason, kRandomOpenCell);
        EXPECT_EQ(d.max, 9);
    }
}

TEST_F(MapLoaderTest, RandomNumbersPickTheOpenVariants) {
    // The mapping traced here is: a draw n from 0 to 3 gives tile n + 1, and any draw from 4 to 9
    // gives tile 0.
    fakeQueueRandom({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    load("　　　　　　　　　　");
    EXPECT_EQ(rowOf(0, 0, 9), (std::vector<TileId>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MapLoaderTest, RockBlockInOpenSpace) {
    // A rock block inside open cells takes corners 25, 26, 27 and 28, and edges 23, 15, 18 and 21.
    load("　　　　　\n　┌─┐　\n　│■│　\n　└─┘　\n　　　　　");
    EXPECT_EQ(rowOf(1, 1, 3), (std::vector<TileId>{25, 23, 26}));
    EXPECT_EQ(rowOf(2, 1, 3), (std::vector<TileId>{15, 33, 18}));
    EXPECT_EQ(rowOf(3, 1, 3), (std::vector<TileId>{27, 21, 28}));
}

TEST_F(MapLoaderTest, RockBlockInAirAndEdgesOfAnAirArea) {
    load("□□□□□\n□┌─┐□\n□│■│□\n□└─┘□\n■□□□■");
    // In air, the top corners read 29 and 30 and the top edge reads 24, instead of 25, 26 and 23.
    EXPECT_EQ(rowOf(1, 1, 3), (std::vector<TileId>{29, 24, 30}));
    // Later cells change earlier ones: the air right of "│" makes it 19, the
    // air below the bottom edge makes it 22 after "┘" has already read 21.
    EXPECT_EQ(rowOf(2, 1, 3), (std::vector<TileId>{16, 33, 19}));
    // The bottom-right corner keeps 28 because the cell below it is rock, not air.
    EXPECT_EQ(rowOf(3, 1, 3), (std::vector<TileId>{31, 22, 28}));
    fillWithRock(map);
    load("■┌┐\n■└┘");  // corners after 11 and 13 match no rule
    EXPECT_EQ(rowOf(0, 1, 2), (std::vector<TileId>{11, 33}));
    EXPECT_EQ(rowOf(1, 1, 2), (std::vector<TileId>{33, 33}));
}

TEST_F(MapLoaderTest, AirInTheLastColumnNeverReachesPastTheGrid) {
    // A guard right behind the grid: a column 100 would land on it.
    struct Guarded {
        MapGrid map;
        TileId after[100];
    };
    auto g = std::make_unique<Guarded>();
    fillWithRock(g->map);
    for (TileId& t : g->after) t = 7;
    auto repeat = [](const char* glyph, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += glyph;
        return s;
    };
    // Every line holds 100 cells, one "■" plus 99 glyphs. This puts air in column 99 of rows 1 and
    // 3, below the "─" of row 0 and below the "┐" of row 2.
    const std::string text = "■" + repeat("─", 99) + "\n" +
                             "■" + repeat("　", 97) + "■□\n" +
                             "■" + repeat("─", 98) + "┐\n" +
                             "■" + repeat("　", 98) + "□\n";
    resolveMapText(g->map, events, save, sjis(text));
    // Air below column 99 turns its edge to 22, while column 98, with an open cell below, stays
    // 21.
    EXPECT_EQ(g->map.cells[99][0], 22);
    EXPECT_EQ(g->map.cells[98][0], 21);
    EXPECT_EQ(g->map.cells[99][1], kAirTile);
    EXPECT_EQ(g->map.cells[99][2], 7);
    EXPECT_EQ(g->map.cells[99][3], kAirTile);
    for (TileId t : g->after) ASSERT_EQ(t, 7);
}

TEST_F(MapLoaderTest, DoneEventAnchorBecomesPlainOpenCell) {
    // Event 4 is done, so its anchor does not place it. `posX` must keep the 77 set here.
    addEvent(0, 4, 12).posX = 77;
    save.eventDone[4] = 1;
    fakeSetRandomFallback(0);
    load("■４");
    // With a fallback of 0 a random open cell would read 1, so 0 shows that the anchor became the
    // plain tile without a draw.
    EXPECT_EQ(map.cells[1][0], 0);
    EXPECT_EQ(events.rows[0].onMap, 0);
    EXPECT_EQ(events.rows[0].posX, 77);
    EXPECT_EQ(fakeRandomCalls(), 0);
}

TEST_F(MapLoaderTest, EventZeroIsDoneByItsOwnFlag) {
    // `isEventDone(save, 0)` returns 0 even when the flag is set, yet the loader still treats
    // event 0 as done here.
    addEvent(0, 0, 12);
    save.eventDone[0] = 3;  // any non-zero value counts
    load("０");
    EXPECT_EQ(map.cells[0][0], 0);
    EXPECT_EQ(events.rows[0].onMap, 0);
}

TEST_F(MapLoaderTest, AnchorsPlaceTheFirstRowOfTheirEvent) {
    addEvent(2, 6, 14);
    addEvent(5, 6, 30);  // a second row with the same number is never found
    addEvent(7, 19, 2);
    // "６" is event 6, "Ｅ" is 14 and "Ｊ" is 19. Positions are 200 × column + 100 and 200 × row +
    // 100, so "Ｊ" at column 2, row 1 gives 500, 300.
    load("■■■\n■６Ｊ\n■■Ｅ\n■■６");
    // The second anchor moves the event; both cells get its floor tile.
    EXPECT_EQ(map.cells[1][1], 14);
    EXPECT_EQ(map.cells[2][3], 14);
    EXPECT_EQ(events.rows[2].onMap, 1);
    EXPECT_EQ(events.rows[2].posX, 500);
    EXPECT_EQ(events.rows[2].posY, 700);
    EXPECT_EQ(events.rows[5].onMap, 0);
    EXPECT_EQ(events.rows[7].onMap, 1);
    EXPECT_EQ(events.rows[7].posX, 500);
    EXPECT_EQ(events.rows[7].posY, 300);
    EXPECT_EQ(map.cells[2][1], 2);
    // Event 14 ("Ｅ") has no row.
    EXPECT_EQ(map.cells[2][2], 0);
}

TEST_F(MapLoaderTest, ElevenArrowsMakeTenExits) {
    // Directions read → 4, ← 2, ↓ 1 and ↑ 8. Exit k sits at the centre of its cell, like event
    // anchors. The eleventh arrow, at column 0 of row 2, gets no exit, but its cell still becomes
    // tile 0.
    load("→←↓↑→\n←↓↑→←\n↓");
    const int32_t directions[10] = {4, 2, 1, 8, 4, 2, 1, 8, 4, 2};
    for (int k = 0; k < 10; ++k) {
        const MapExit& e = events.exits[k];
        EXPECT_EQ(e.inUse, 1) << k;
        EXPECT_EQ(e.exitIndex, k);
        EXPECT_EQ(e.x, 200 * (k % 5) + 100);
        EXPECT_EQ(e.y, 200 * (k / 5) + 100);
        EXPECT_EQ(e.exitDirection, directions[k]);
        EXPECT_EQ(e.exitRadius, 340);
    }
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(map.cells[c][0], 0);
        EXPECT_EQ(map.cells[c][1], 0);
    }
    EXPECT_EQ(map.cells[0][2], 0);
}

TEST_F(MapLoaderTest, OddBytesAreAnchorsOfEventZero) {
    addEvent(0, 0, 3);
    // A lone last byte forms a cell of its own in the next column.
    load("■■x");
    EXPECT_EQ(map.cells[2][0], 3);
    EXPECT_EQ(events.rows[0].onMap, 1);
    EXPECT_EQ(events.rows[0].posX, 500);
    // A one-byte character misaligns the rest of the line.
    fillWithRock(map);
    // "x" pairs with the first byte of "■", so no later pair matches a glyph, and all three cells
    // become event 0's floor tile.
    load("x■■");
    EXPECT_EQ(rowOf(0, 0, 2), (std::vector<TileId>{3, 3, 3}));
}

TEST_F(MapLoaderTest, OnlyHundredLinesAndTwoHundredBytesCount) {
    std::string longLine;
    for (int c = 0; c < 110; ++c) longLine += "　";
    // 110 glyphs on one line give only 100 random draws, because only the first 200 bytes of a
    // line count.
    load(longLine);
    EXPECT_EQ(fakeRandomCalls(), 100);

    // Clears the count of the first half; the fallback is set again after the reset.
    fakeReset();
    fakeSetRandomFallback(9);
    std::string text;
    // 105 lines give 100 draws, because only the first 100 lines count.
    for (int r = 0; r < 105; ++r) text += "　\n";
    load(text);
    EXPECT_EQ(fakeRandomCalls(), 100);
}

TEST_F(MapLoaderTest, EventLookupsAndExitSlots) {
    addEvent(3, 8, 0);
    // Returns 0 and sets `onMap` when the number has a row, and 1 when none matches.
    EXPECT_EQ(putEventOnMap(events, 8), 0);
    EXPECT_EQ(events.rows[3].onMap, 1);
    EXPECT_EQ(putEventOnMap(events, 9), 1);
    // `placeEvent` adds 100 to each coordinate: 400, 600 becomes 500, 700.
    placeEvent(events, 8, 400, 600);
    EXPECT_EQ(events.rows[3].posX, 500);
    EXPECT_EQ(events.rows[3].posY, 700);

    save.eventDone[0] = 1;
    save.eventDone[19] = 5;
    // A non-zero flag is returned as it stands (5 for event 19). Event 0 and numbers outside the
    // table (20, -1) read 0.
    EXPECT_EQ(isEventDone(save, 0), 0);
    EXPECT_EQ(isEventDone(save, 19), 5);
    EXPECT_EQ(isEventDone(save, 20), 0);
    EXPECT_EQ(isEventDone(save, -1), 0);

    // Twelve calls are made, but the check covers only the first ten slots, which take indices 0
    // to 9 in call order.
    for (int k = 0; k < 12; ++k) spawnExit(events, k, 0, 0, 1);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(events.exits[k].exitIndex, k);
}

}  // namespace
