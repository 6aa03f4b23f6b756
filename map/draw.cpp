/*
 * Draws the play screen: the background, then the map tiles around the view, and separately a
 * light overlay and power icon chosen by the light level.
 */
#include "assets/assets.h"
#include "map/map.h"
#include "platform/platform.h"

void drawMap(const ImageCatalogue& images, const MapGrid& map, int32_t viewX, int32_t viewY) {
    platDrawImage(0, 0, images.playBackground);
    // Starts one cell left of and above the cell that holds viewX, viewY, and covers 8 columns by
    // 6 rows.
    const int64_t c0 = viewX / kCellSize - 1;
    const int64_t r0 = viewY / kCellSize - 1;
    for (int64_t c = c0; c < c0 + 8; ++c) {
        for (int64_t r = r0; r < r0 + 6; ++r) {
            // A floor tile from events.txt outside the known ids has no
            // picture: the background shows through.
            const TileId tile = tileAt(map, c, r);
            if (tile < 0 || tile >= kTileCount) continue;
            platDrawImage(static_cast<int>(kCellSize * c - viewX),
                          static_cast<int>(kCellSize * r - viewY), images.mapTiles[tile]);
        }
    }
}

// The bounds are strict. Example: 300 gives 2 and 301 gives 3; anything up to 100, negatives
// included, gives 0.
int lightLevel(int32_t light) {
    if (light > 300) return 3;
    if (light > 200) return 2;
    if (light > 100) return 1;
    return 0;
}

// The level, 0..3, picks from both four-entry arrays.
void drawLightMask(const ImageCatalogue& images, int32_t light) {
    const int level = lightLevel(light);
    platDrawImage(0, 0, images.lightOverlays[level]);
    platDrawImage(20, 0, images.powerIcons[level]);
}
