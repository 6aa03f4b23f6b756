/*
 * Turns map text, two Shift-JIS bytes per cell, into tile ids in a rock-filled grid, and sets up
 * the map's exits and events as it goes. Lines are rows and byte pairs are columns, read top to
 * bottom and left to right. A Loader resolving a box-drawing glyph therefore looks at the cell
 * already resolved to its left or above, and may rewrite those neighbours. Small helpers around it
 * read the grid, convert world coordinates and name map files.
 */
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "map/map.h"
#include "platform/platform.h"
#include "play/events.h"
#include "save/save.h"

namespace {

// Shift-JIS codes of the map glyphs, compared as raw byte pairs.
constexpr int code(int lead, int trail) { return (lead << 8) | trail; }
constexpr int kSpace = code(0x81, 0x40);       // "　"
constexpr int kRock = code(0x81, 0xA1);        // "■"
constexpr int kAir = code(0x81, 0xA0);         // "□"
constexpr int kTopRight = code(0x84, 0xA2);    // "┐"
constexpr int kBottomRight = code(0x84, 0xA3); // "┘"
constexpr int kTopLeft = code(0x84, 0xA1);     // "┌"
constexpr int kBottomLeft = code(0x84, 0xA4);  // "└"
constexpr int kVertical = code(0x84, 0xA0);    // "│"
constexpr int kHorizontal = code(0x84, 0x9F);  // "─"
constexpr int kRight = code(0x81, 0xA8);       // "→"
constexpr int kLeft = code(0x81, 0xA9);        // "←"
constexpr int kDown = code(0x81, 0xAB);        // "↓"
constexpr int kUp = code(0x81, 0xAA);          // "↑"
constexpr int kLoneByte = -1;

// Tiles 0..4 are the open-water tiles that openCell produces.
bool isOpen(TileId t) { return t <= 4; }

// The right-hand corners are chosen by the tile on their left alone: the
// first rule naming it gives the corner.
struct LeftRule {
    TileId left1, left2, tile;
};
// A left tile that matches no rule leaves the corner rock, since the grid starts rock-filled; for
// example, a top-right corner after tile 24 becomes 30.
constexpr LeftRule kTopRightRules[4] = {{23, 13, 26}, {24, 14, 30}, {21, 27, 7}, {22, 22, 8}};
constexpr LeftRule kBottomRightRules[4] = {{23, 25, 9}, {24, 29, 10}, {21, 11, 28}, {22, 22, 32}};

void byLeft(TileId& cell, TileId left, const LeftRule (&rules)[4]) {
    for (const LeftRule& r : rules) {
        if (left == r.left1 || left == r.left2) {
            cell = r.tile;
            return;
        }
    }
}

// Event number of a digit or letter glyph; 0 for anything else, which the
// loader treats like "０".
int32_t anchorEvent(int glyph) {
    // The digit range gives 0..9 and the letter range 10..19, so anchors cover events 0..19.
    if (glyph >= code(0x82, 0x4F) && glyph <= code(0x82, 0x58)) return glyph - code(0x82, 0x4F);
    if (glyph >= code(0x82, 0x60) && glyph <= code(0x82, 0x69))
        return 10 + glyph - code(0x82, 0x60);
    return 0;
}

struct Loader {
    MapGrid& map;
    EventTable& events;
    const SaveData& save;
    // Counts every exit glyph met, whether or not spawnExit found a free slot for it, so the nth
    // exit in reading order keeps index n.
    int exitCounter = 0;

    TileId& at(int j, int i) { return map.cells[j][i]; }

    void openCell(int j, int i) {
        // Below an air cell, an open cell becomes a surface tile: 5 in an even column, 6 in an odd
        // one. A tile 18 on its left turns to 20.
        if (i > 0 && at(j, i - 1) == kAirTile) {
            at(j, i) = j % 2 == 0 ? 5 : 6;
            if (j > 0 && at(j - 1, i) == 18) at(j - 1, i) = 20;
            return;
        }
        // A draw of 0..3 gives tile 1..4; any other draw gives 0.
        const int r = platRandom(9, kRandomOpenCell);
        at(j, i) = r >= 0 && r <= 3 ? r + 1 : 0;
    }

    void airCell(int j, int i) {
        at(j, i) = kAirTile;
        // An air cell rewrites neighbours that are already resolved. A tile 18 on its left becomes
        // 19. A tile 21 above becomes 22, and that cell's left neighbour turns from 11 to 12 and
        // its right neighbour from 7 to 8; the j > 0 test guards the right-hand one as well.
        if (j > 0 && at(j - 1, i) == 18) at(j - 1, i) = 19;
        if (i > 0 && at(j, i - 1) == 21) {
            at(j, i - 1) = 22;
            if (j > 0) {
                if (at(j - 1, i - 1) == 11) at(j - 1, i - 1) = 12;
                if (j + 1 < kMapSize && at(j + 1, i - 1) == 7) at(j + 1, i - 1) = 8;
            }
        }
    }

    void exitCell(int j, int i, int32_t direction) {
        at(j, i) = 0;
        spawnExit(events, exitCounter, kCellSize * j, kCellSize * i, direction);
        ++exitCounter;
    }

    void anchorCell(int j, int i, int32_t n) {
        // A done event's anchor is left as open water (tile 0) and the event stays off the map.
        // Otherwise the cell takes the event row's floor tile, or 0 when no row has that event.
        const int32_t done = n == 0 ? save.eventDone[0] : isEventDone(save, n);
        if (done != 0) {
            at(j, i) = 0;
            return;
        }
        putEventOnMap(events, n);
        placeEvent(events, n, kCellSize * j, kCellSize * i);
        const int row = findEventRow(events, n);
        at(j, i) = row >= 0 ? events.rows[row].floorTile : 0;
    }

    void cell(int j, int i, int glyph) {
        TileId& c = at(j, i);
        switch (glyph) {
        case kSpace: openCell(j, i); return;
        case kRock: c = kRockTile; return;
        case kTopRight:
            // In the first column there is no left neighbour, so the corner stays rock.
            if (j > 0) byLeft(c, at(j - 1, i), kTopRightRules);
            return;
        case kBottomRight:
            if (j > 0) byLeft(c, at(j - 1, i), kBottomRightRules);
            return;
        case kTopLeft: {
            if (j == 0) return;
            const TileId l = at(j - 1, i);
            if (isOpen(l)) c = 25;
            else if (l == kAirTile) c = 29;
            else if (l == kRockTile) c = 11;
            return;
        }
        // Each box glyph is chosen by its neighbour: open water, air and rock give different
        // tiles, and an unmatched neighbour leaves rock. A bottom-left corner after rock also
        // looks above it, giving 13 under tile 18 or 26 and 14 under 19.
        case kBottomLeft: {
            if (j == 0) return;
            const TileId l = at(j - 1, i);
            if (isOpen(l)) {
                c = 27;
            } else if (l == kAirTile) {
                c = 31;
            } else if (l == kRockTile && i > 0) {
                const TileId a = at(j, i - 1);
                if (a == 18 || a == 26) c = 13;
                else if (a == 19) c = 14;
            }
            return;
        }
        case kVertical: {
            if (j == 0) return;
            const TileId l = at(j - 1, i);
            if (l == kAirTile) c = 16;
            else if (isOpen(l)) c = 15;
            else if (l == 5 || l == 6) c = 17;
            else if (l == kRockTile) c = 18;
            return;
        }
        case kHorizontal: {
            // In the top row, a horizontal edge is always 21.
            if (i == 0) {
                c = 21;
                return;
            }
            const TileId a = at(j, i - 1);
            if (a == kAirTile) c = 24;
            else if (isOpen(a)) c = 23;
            else if (a == kRockTile) c = 21;
            return;
        }
        case kAir: airCell(j, i); return;
        case kRight: exitCell(j, i, 4); return;
        case kLeft: exitCell(j, i, 2); return;
        case kDown: exitCell(j, i, 1); return;
        case kUp: exitCell(j, i, 8); return;
        // Any other pair, a lone byte included, is an anchor; an unknown pair anchors event 0.
        default: anchorCell(j, i, anchorEvent(glyph)); return;
        }
    }
};

}  // namespace

int isMapGlyph(unsigned char lead, unsigned char trail) {
    const int glyph = code(lead, trail);
    switch (glyph) {
    case kSpace: case kRock: case kAir: case kTopRight: case kBottomRight: case kTopLeft:
    case kBottomLeft: case kVertical: case kHorizontal: case kRight: case kLeft: case kDown:
    case kUp:
        return 1;
    default:
        // The first digit glyph gives event 0, just as an unknown pair does, so it is named here
        // to count as a map glyph.
        return glyph == code(0x82, 0x4F) || anchorEvent(glyph) != 0;
    }
}

TileId tileAt(const MapGrid& map, int64_t column, int64_t row) {
    if (column < 0 || column >= kMapSize || row < 0 || row >= kMapSize) return kRockTile;
    return map.cells[column][row];
}

void fillWithRock(MapGrid& map) {
    for (auto& column : map.cells)
        for (TileId& t : column) t = kRockTile;
}

int isSurfaceTile(TileId tile) { return tile == 5 || tile == 6 || tile == 17 || tile == 20; }
int isSolidTile(TileId tile) { return tile == kRockTile || tile == kAirTile; }

int32_t cellOf(int64_t worldCoordinate) {
    // Integer division truncates towards zero: 399 gives cell 1, and -150 gives cell 0, as 150
    // does.
    return static_cast<int32_t>(worldCoordinate / kCellSize);
}

int32_t truncToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t clampToWorld(int64_t coordinate) {
    constexpr int64_t low = -int64_t{kWorldMargin};
    // With 100 cells of 200 pixels, the world runs from -1000000 to 1020000.
    constexpr int64_t high = int64_t{kMapSize} * kCellSize + kWorldMargin;
    return static_cast<int32_t>(coordinate < low ? low : coordinate > high ? high : coordinate);
}

std::string mapFileName(int32_t m, const SaveData& save) {
    // Numbers outside 1..99 read map 1's file. Below 10 the number is zero-padded, so map 7 reads
    // "bin/m/07.txt".
    if (m <= 0 || m >= 100) return "bin/m/01.txt";
    if (m == 1 && save.eventDone[13] == 1) return "bin/m/11.txt";
    char name[32];
    std::snprintf(name, sizeof name, m <= 9 ? "bin/m/0%d.txt" : "bin/m/%d.txt", m);
    return name;
}

void resolveMapText(MapGrid& map, EventTable& events, const SaveData& save,
                    const std::string& text) {
    Loader loader{map, events, save};
    std::istringstream stream(text);
    std::string line;
    for (int i = 0; i < kMapSize && std::getline(stream, line); ++i) {
        // At most 100 lines and 200 bytes per line are read, one glyph per two bytes. A shorter or
        // missing line leaves the rest of its row rock, and an odd last byte becomes kLoneByte,
        // which is an anchor of event 0.
        const size_t n = line.size() < 200 ? line.size() : 200;
        for (size_t offset = 0; offset < n; offset += 2) {
            const int j = static_cast<int>(offset / 2);
            int glyph = kLoneByte;
            if (offset + 1 < n)
                glyph = code(static_cast<unsigned char>(line[offset]),
                             static_cast<unsigned char>(line[offset + 1]));
            loader.cell(j, i, glyph);
        }
    }
}

int loadMapFile(MapGrid& map, EventTable& events, const SaveData& save, int32_t mapNumber) {
    std::string text;
    const std::string file = mapFileName(mapNumber, save);
    if (platReadTextFile(file.c_str(), &text) != 0) {
        platReportContent(file.c_str(), "is missing or cannot be read; the map is not loaded");
        return 1;
    }
    resolveMapText(map, events, save, text);
    return 0;
}

int32_t isEventDone(const SaveData& save, int32_t n) {
    return n >= 1 && n <= 19 ? save.eventDone[n] : 0;
}

int putEventOnMap(EventTable& events, int32_t n) {
    const int row = findEventRow(events, n);
    if (row < 0) return 1;
    events.rows[row].onMap = 1;
    return 0;
}

void placeEvent(EventTable& events, int32_t n, int32_t x, int32_t y) {
    const int row = findEventRow(events, n);
    if (row < 0) return;
    // Adding half a cell (100) moves a cell's corner to its centre.
    events.rows[row].posX = x + kCellSize / 2;
    events.rows[row].posY = y + kCellSize / 2;
}

void spawnExit(EventTable& events, int32_t exitNumber, int32_t x, int32_t y, int32_t direction) {
    for (MapExit& e : events.exits) {
        // Slots are taken lowest first, and each exit gets an exitRadius of 340 around its cell's
        // centre.
        if (e.inUse != 0) continue;
        e.inUse = 1;
        e.exitIndex = exitNumber;
        e.x = x + kCellSize / 2;
        e.y = y + kCellSize / 2;
        e.exitDirection = direction;
        e.exitRadius = 340;
        return;
    }
}
