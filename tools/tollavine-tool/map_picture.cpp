// `map --png`: the part of a map its text draws, with its tile images, and a
// label beside every object (its event number) and exit (its direction and
// slot), for an author to check a map at a glance.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "assets/assets.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// Cells the map text covers: its lines (100 at most) by its longest line (a
// cell a byte pair, 100 at most), the rock border the author drew included.
void drawnExtent(const std::string& text, int* columns, int* rows) {
    std::istringstream lines(text);
    std::string line;
    *columns = *rows = 0;
    while (*rows < 100 && std::getline(lines, line)) {
        ++*rows;
        const int bytes = static_cast<int>(std::min<size_t>(line.size(), 200));
        *columns = std::max(*columns, (bytes + 1) / 2);
    }
}

struct Labeller {
    int canvas;
    int font;
    int cell;    // pixels a cell
    int width;   // of the canvas
    int height;  // of a label, about

    // A square marker on a world point and the label beside it: right of
    // the marker, or left where the picture ends.
    void mark(int worldX, int worldY, int halfEighths, uint32_t colour, const std::string& label) const {
        const int x = worldX * cell / kCellSize, y = worldY * cell / kCellSize;
        const int half = std::max(2, cell * halfEighths / 25);
        platCanvasFillBox(canvas, x - half, y - half, x + half, y + half, colour, 230);
        if (font <= 0) return;
        const int textWidth = platTextWidth(font, label.c_str());
        int left = x + half + 1;
        if (left + textWidth > width) left = x - half - 1 - textWidth;
        platCanvasDrawText(canvas, left, y - height / 2, label.c_str(), colour, font, platColor(0, 0, 0));
    }
};

// The exit arrows of the map text, in Shift-JIS, by direction.
const char* arrowOf(int direction) {
    switch (direction) {
        case 1: return "\x81\xab";
        case 2: return "\x81\xa9";
        case 4: return "\x81\xa8";
        default: return "\x81\xaa";
    }
}

}  // namespace

int writeMapPicture(const Game& game, const std::string& mapText, int cellPixels,
                    const std::string& file) {
    int columns, rows;
    drawnExtent(mapText, &columns, &rows);
    if (columns == 0) {
        toolError(file, 0, "the map file draws no cell: no picture");
        return 1;
    }
    const int width = columns * cellPixels, height = rows * cellPixels;
    const int canvas = platCanvasCreate(width, height);
    if (canvas <= 0) {
        toolError(file, 0,
                  "cannot make a picture of " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels");
        return 1;
    }
    // Open water tiles are see-through in the game, over the dark sea.
    platCanvasFillBox(canvas, 0, 0, width, height, platColor(14, 42, 72), 255);
    // The tile files by id, from the catalogue's own list.
    auto images = std::make_unique<ImageCatalogue>();
    std::string tilePaths[35];
    for (const CatalogueEntry& e : catalogueEntries(*images)) {
        const std::ptrdiff_t index = e.handle - images->mapTiles;
        if (index >= 0 && index < 35) tilePaths[index] = e.path;
    }
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const TileId tile = game.map.cells[column][row];
            if (tile >= 0 && tile < 35)
                platCanvasDrawFile(canvas, tilePaths[tile].c_str(), column * cellPixels,
                                   row * cellPixels, cellPixels, cellPixels);
        }
    }
    const int fontSize = std::clamp(cellPixels * 4 / 5, 10, 64);
    const Labeller labels{canvas, platCreateFont(fontSize), cellPixels, width, fontSize + 4};
    for (int k = 0; k < 10; ++k) {
        const MapExit& e = game.events.exits[k];
        if (e.inUse)
            labels.mark(e.x, e.y, 9, platColor(255, 220, 0), arrowOf(e.exitDirection) + std::to_string(k));
    }
    for (const EventRecord& r : game.events.rows) {
        if (r.onMap)
            labels.mark(r.posX, r.posY, 7, r.active ? platColor(255, 70, 70) : platColor(170, 170, 170),
                        std::to_string(r.eventNumber));
    }
    if (labels.font > 0) platDeleteFont(labels.font);
    const int saved = platCanvasSave(canvas, file.c_str());
    platCanvasDelete(canvas);
    if (saved != 0) {
        toolError(file, 0, "cannot write the picture");
        return 1;
    }
    return 0;
}
