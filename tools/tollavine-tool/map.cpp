// `map` and `link`: a map as the game enters it, and one map link field.
#include <cstdio>
#include <memory>
#include <sstream>

#include "map/map.h"
#include "platform/files/files.h"
#include "platform/platform.h"
#include "play/events.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// "3,13" -> eventDone[3] = eventDone[13] = 1.
bool parseDoneList(const std::string& list, SaveData& save) {
    // Each comma-separated item must be a number from 0 to 19. "3,,4" fails on its empty item.
    // Items before a bad one are already marked, but the caller stops.
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        int32_t n;
        // The 0..19 limit keeps n inside eventDone's indexes used here.
        if (!parseInt32(item, &n) || n < 0 || n > 19) return false;
        save.eventDone[n] = 1;
    }
    return true;
}

// Cells are indexed [column][row], so each printed line is one row, read across 100 columns.
// Objects are listed as "event SLOT NUMBER X Y" only where onMap is exactly 1. Exits in use are
// listed as "exit SLOT X Y DIRECTION".
void printMap(const Game& game) {
    for (int row = 0; row < 100; ++row) {
        std::string line;
        for (int column = 0; column < 100; ++column) {
            if (column) line += ' ';
            line += std::to_string(game.map.cells[column][row]);
        }
        std::printf("%s\n", line.c_str());
    }
    for (int i = 0; i < 20; ++i) {
        const EventRecord& r = game.events.rows[i];
        if (r.onMap == 1) std::printf("event %d %d %d %d\n", i, r.eventNumber, r.posX, r.posY);
    }
    for (int k = 0; k < 10; ++k) {
        const MapExit& e = game.events.exits[k];
        if (e.inUse) std::printf("exit %d %d %d %d\n", k, e.x, e.y, e.exitDirection);
    }
}

}  // namespace

// Options may come in any order around the map number. The first whole number is taken as the map,
// and any later number is unexpected. An option given last, with no value, is not read as an
// option and fails as an unexpected argument.
int runMap(const ToolArgs& args) {
    const std::vector<std::string>& a = args.rest;
    auto game = std::make_unique<Game>();
    int32_t mapNumber = 0;
    bool haveMap = false;
    long long seed = 1;
    int32_t scale = 25;
    std::string png;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool hasValue = i + 1 < a.size();
        if (a[i] == "--done" && hasValue) {
            if (!parseDoneList(a[++i], game->data.save))
                return badUsage("map", "bad --done list '" + a[i] + "'");
        } else if (a[i] == "--seed" && hasValue) {
            // The seed is limited to 0..0xffffffff because it is narrowed to uint32_t for
            // platSeedRandom.
            if (!parseWholeNumber(a[++i], &seed) || seed < 0 || seed > 0xffffffffLL)
                return badUsage("map", "bad --seed '" + a[i] + "'");
        } else if (a[i] == "--scale" && hasValue) {
            if (!parseInt32(a[++i], &scale) || scale < 4 || scale > 200)
                return badUsage("map", "--scale takes pixels a cell, 4..200, not '" + a[i] + "'");
        } else if (a[i] == "--png" && hasValue) {
            png = a[++i];
        } else if (!haveMap && parseInt32(a[i], &mapNumber)) {
            haveMap = true;
        } else {
            return badUsage("map", "unexpected argument '" + a[i] + "'");
        }
    }
    if (!haveMap) return badUsage("map", "which map? (a map number)");

    // The picture needs the platform's canvases and fonts; the grid alone
    // needs only its files.
    const std::string root = contentRootFor(args.binDir);
    // The platform is started only for a picture and shut down again after writeMapPicture.
    if (!png.empty()) {
        PlatformConfig config;
        config.contentRoot = root;
        config.headless = 1;
        config.unpaced = 1;
        if (platInit(config) != 0) {
            std::fprintf(stderr, "tollavine-tool map: the headless platform did not start\n");
            return 1;
        }
    } else {
        filesConfigure(root, "");
    }
    // Seeded before changeMap, so the same --seed gives the same open cells.
    platSeedRandom(static_cast<uint32_t>(seed));
    // A missing event table is only a warning. The map is still entered, with the table as
    // constructed.
    if (loadEventTable(game->events) != 0)
        std::fprintf(stderr, "%s\n",
                     findingText(shownPath(args.shownBin, kEventTableFile), 0, "warning",
                                 "cannot open the event table; no objects are placed")
                         .c_str());
    game->player.mapNumber = mapNumber;
    // The file name comes from the map number and the save, which holds the --done list.
    const std::string file = mapFileName(mapNumber, game->data.save);
    std::string text;
    // The text is read here to tell whether the file exists and to give the picture its drawn
    // extent.
    const bool found = platReadTextFile(file.c_str(), &text) == 0;
    changeMap(*game, 1);

    int status = 0;
    if (!png.empty()) {
        status = found ? writeMapPicture(*game, text, scale, png) : 1;
        platShutdown();
    } else {
        printMap(*game);  // what the game has, all rock when the file is missing
    }
    // The grid has already been printed by now, so a missing file prints output and also exits
    // with 1.
    if (!found) {
        toolError(shownPath(args.shownBin, file), 0,
                  "no such map file: the game enters map " + std::to_string(mapNumber) +
                      " as all rock, with no objects and no exits");
        return 1;
    }
    return status;
}

// Prints the value the game reads first. It then checks, one case after another, why that value
// could be a fallback, naming the case and exiting with 1.
int runLink(const ToolArgs& args) {
    int32_t m, k, f;
    if (args.rest.size() != 3 || !parseInt32(args.rest[0], &m) || !parseInt32(args.rest[1], &k) ||
        !parseInt32(args.rest[2], &f))
        return badUsage("link", "MAP, EXIT and FIELD are whole numbers");
    filesConfigure(contentRootFor(args.binDir), "");
    std::printf("%d\n", lookupMapLink(m, k, f));

    // What was printed is what the game reads; say when the file holds no
    // such field.
    const std::string shown = shownPath(args.shownBin, kMapLinkFile);
    std::string text;
    if (platReadTextFile(kMapLinkFile, &text) != 0) {
        toolError(shown, 0, "cannot open the map link file: the game reads 1 for every field");
        return 1;
    }
    if (f < 0 || f > 2) {
        toolError(shown, 0,
                  "field " + std::to_string(f) +
                      " does not exist (0 destination map, 1 column, 2 row): the game reads 0");
        return 1;
    }
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    // Map m is line m, counted from 1, so map 3 reads lines[2].
    if (m < 1 || m > static_cast<int64_t>(lines.size())) {
        toolError(shown, 0,
                  "no line " + std::to_string(m) + " (the file has " + std::to_string(lines.size()) +
                      "): map " + std::to_string(m) + " has no links, the game reads 0");
        return 1;
    }
    const size_t fields = splitCsvLine(lines[m - 1]).size();
    if (fields == 0) {
        toolError(shown, m, "the line is empty: map " + std::to_string(m) + " has no links, the game reads 0");
        return 1;
    }
    // Exit k's field f is field 3k+f, so exit 2, field 1 needs at least 8 fields. Widening to long
    // long keeps 3k from overflowing for a large k.
    if (k < 0 || 3 * static_cast<long long>(k) + f >= static_cast<long long>(fields)) {
        toolError(shown, m,
                  "exit " + std::to_string(k) + " has no field " + std::to_string(f) + ": the line has " +
                      std::to_string(fields) + " fields, 3 an exit from exit 0; the game reads 0");
        return 1;
    }
    return 0;
}
