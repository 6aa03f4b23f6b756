// Maps: the tile grid, map files and tile resolution, map links and map
// change, map drawing and light.
#pragma once

#include <cstdint>
#include <string>

struct EventTable;
struct Game;
struct ImageCatalogue;
struct SaveData;

// Tile ids index ImageCatalogue::mapTiles. 33 rock and 34 air block
// movement; 5, 6, 17 and 20 are the surface cells where the swimmer breathes.
using TileId = int32_t;
constexpr TileId kRockTile = 33;
constexpr TileId kAirTile = 34;
constexpr int kTileCount = 35;
constexpr int kMapSize = 100;   // columns and rows
constexpr int kCellSize = 200;  // pixels a cell, drawn 1:1

struct MapGrid {
    TileId cells[100][100] = {};  // [column][row]
};

// --- grid -------------------------------------------------------------------

// The one way to read the grid: every cell outside 0..99 reads as rock, so a
// content mistake that lets something leave the map can never read past it.
TileId tileAt(const MapGrid& map, int64_t column, int64_t row);
void fillWithRock(MapGrid& map);
int isSurfaceTile(TileId tile);
int isSolidTile(TileId tile);
// Cell of a world coordinate, dividing with truncation towards zero. Taken in
// 64 bits so that a wild position from a damaged save cannot overflow.
int32_t cellOf(int64_t worldCoordinate);
// Truncation towards zero that saturates instead of overflowing (NaN gives 0).
int32_t truncToInt(double value);
// The world a view origin may lie in: the grid with a wide margin of rock all
// round. A map entry brings a position from a damaged save or link file into
// it, so that no sum built on a position (head, bubbles, drawing) can
// overflow; anywhere in the margin the swimmer is just as stuck in rock.
constexpr int32_t kWorldMargin = 1000000;
int32_t clampToWorld(int64_t coordinate);

// --- map files and tile resolution -------------------------------------------

// "bin/m/NN.txt" for a map number; map 1 reads 11.txt once event 13 is done.
std::string mapFileName(int32_t mapNumber, const SaveData& save);
// Reads the map file of `mapNumber` into the grid, puts the map's events on
// the map and places them, creates its exits. 0 when read, 1 when the file
// cannot be opened. Expects a rock-filled grid, no event on the map and free
// exit slots (changeMap sees to that).
int loadMapFile(MapGrid& map, EventTable& events, const SaveData& save, int32_t mapNumber);
// Resolves map text (Shift-JIS, LF line ends) as loadMapFile does.
void resolveMapText(MapGrid& map, EventTable& events, const SaveData& save,
                    const std::string& text);
// 1 when the Shift-JIS pair is one of the map characters; any other pair is
// read as an anchor of event 0.
int isMapGlyph(unsigned char lead, unsigned char trail);
// eventDone[n] for n = 1..19, 0 for any other n.
int32_t isEventDone(const SaveData& save, int32_t n);
// Sets onMap of the row of event n; 1 when no row has n.
int putEventOnMap(EventTable& events, int32_t n);
// Puts the row of event n at the centre of the cell whose corner is (x, y).
void placeEvent(EventTable& events, int32_t n, int32_t x, int32_t y);
// Fills the lowest free exit slot; nothing when all ten are taken.
void spawnExit(EventTable& events, int32_t exitNumber, int32_t x, int32_t y, int32_t direction);

// --- links and map change ----------------------------------------------------

extern const char* const kMapLinkFile;  // "bin/m/mapping.txt"

// Field f (0 map, 1 column, 2 row) of triple k on line m of the link file;
// 0 when absent, 1 when the file cannot be opened.
int32_t lookupMapLink(int32_t m, int32_t k, int32_t f);
// The same on the file's text; `rowFound` (when given) tells whether line m
// exists.
int32_t mapLinkInText(const std::string& text, int32_t m, int32_t k, int32_t f,
                      bool* rowFound = nullptr);
// Enters the map PlayerState.mapNumber at the view origin PlayerState.x, y.
void changeMap(Game& game, int firstEntry);
// Takes exit slot k of the current map to the map it links to.
void takeExit(Game& game, int32_t k);
void resetExits(EventTable& events);
// Switches the targets of done events' links.
void applyEventLinks(EventTable& events, const SaveData& save);

// --- drawing -----------------------------------------------------------------

// Background and the 8 x 6 tiles around the view, column by column.
void drawMap(const ImageCatalogue& images, const MapGrid& map, int32_t viewX, int32_t viewY);
// Darkness over the scene and the lamp gauge, by the lamp energy left.
void drawLightMask(const ImageCatalogue& images, int32_t light);
int lightLevel(int32_t light);
