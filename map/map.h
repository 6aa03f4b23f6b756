// Maps: the tile grid, map files and tile resolution, map links and map
// change, map drawing and light.
#pragma once

#include <cstdint>

// Tile ids index ImageCatalogue::mapTiles. 33 rock and 34 air block
// movement; 5, 6, 17 and 20 are the surface cells where the swimmer breathes.
using TileId = int32_t;
constexpr TileId kRockTile = 33;
constexpr TileId kAirTile = 34;

struct MapGrid {
    TileId cells[100][100] = {};  // [column][row]
};
