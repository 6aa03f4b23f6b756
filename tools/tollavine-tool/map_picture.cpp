#include <cstdio>
#include <memory>

#include "assets/assets.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

constexpr int kCell = 25;  // a 200-pixel cell at 1/8

// Marks a world point with a square of the colour.
void mark(int canvas, int worldX, int worldY, int half, uint32_t colour) {
    const int x = worldX / 8, y = worldY / 8;
    platCanvasFillBox(canvas, x - half, y - half, x + half, y + half, colour, 230);
}

}  // namespace

int writeMapPicture(const Game& game, const std::string& file) {
    const int canvas = platCanvasCreate(100 * kCell, 100 * kCell);
    if (canvas <= 0) {
        std::fprintf(stderr, "%s:0: error: cannot make a picture\n", file.c_str());
        return 1;
    }
    // Open water tiles are see-through in the game, over the dark sea.
    platCanvasFillBox(canvas, 0, 0, 100 * kCell, 100 * kCell, platColor(14, 42, 72), 255);
    // The tile files by id, from the catalogue's own list.
    auto images = std::make_unique<ImageCatalogue>();
    std::string tilePaths[35];
    for (const CatalogueEntry& e : catalogueEntries(*images)) {
        const std::ptrdiff_t index = e.handle - images->mapTiles;
        if (index >= 0 && index < 35) tilePaths[index] = e.path;
    }
    for (int column = 0; column < 100; ++column) {
        for (int row = 0; row < 100; ++row) {
            const TileId tile = game.map.cells[column][row];
            if (tile >= 0 && tile < 35)
                platCanvasDrawFile(canvas, tilePaths[tile].c_str(), column * kCell, row * kCell, kCell, kCell);
        }
    }
    for (const MapExit& e : game.events.exits)
        if (e.inUse) mark(canvas, e.x, e.y, 9, platColor(255, 220, 0));
    for (const EventRecord& r : game.events.rows)
        if (r.onMap) mark(canvas, r.posX, r.posY, 7, r.active ? platColor(255, 40, 40) : platColor(140, 140, 140));
    const int saved = platCanvasSave(canvas, file.c_str());
    platCanvasDelete(canvas);
    if (saved != 0) {
        std::fprintf(stderr, "%s:0: error: cannot write the picture\n", file.c_str());
        return 1;
    }
    return 0;
}
