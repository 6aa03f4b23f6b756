/*
 * Looks up where map exits lead in a comma-separated link file and rebuilds play state when the
 * player enters a map. takeExit reads an exit's destination map, column and row from the link
 * file, moves the player there and calls changeMap. changeMap fills the grid with rock, resets
 * view, timers, grab state and exit slots, loads the map file and only then applies the links of
 * done events.
 */
#include <sstream>
#include <vector>

#include "map/map.h"
#include "platform/platform.h"
#include "play/events.h"
#include "shell/game.h"

const char* const kMapLinkFile = "bin/m/mapping.txt";

// Lines count from 1, so an m of 0 or less never matches. Each line's fields are taken in threes,
// and field f of triple k is field 3k + f: for "5,3,4,7,1,2", k 1 and f 0 give 7. A short line, or
// an f outside 0..2, gives 0.
int32_t mapLinkInText(const std::string& text, int32_t m, int32_t k, int32_t f, bool* rowFound) {
    if (rowFound) *rowFound = false;
    std::istringstream stream(text);
    std::string line;
    int32_t lineNumber = 0;
    while (std::getline(stream, line)) {
        if (++lineNumber != m) continue;
        if (rowFound) *rowFound = true;
        int32_t triple = 0, position = 0;
        for (const std::string& field : splitCsvLine(line)) {
            if (triple == k && position == f) return parseInt(field);
            if (position == 2) {
                position = 0;
                ++triple;
            } else {
                ++position;
            }
        }
        return 0;
    }
    return 0;
}

int32_t lookupMapLink(int32_t m, int32_t k, int32_t f) {
    // Read afresh on every call: the file is tiny and may be edited between runs.
    std::string text;
    // An unreadable file gives 1 for map, column and row alike, so every exit leads to cell (1, 1)
    // of map 1.
    if (platReadTextFile(kMapLinkFile, &text) != 0) {
        platReportContent(kMapLinkFile, "is missing or cannot be read; every map link reads 1");
        return 1;
    }
    bool rowFound = false;
    const int32_t value = mapLinkInText(text, m, k, f, &rowFound);
    if (!rowFound)
        platReportContent(kMapLinkFile, "has no row " + std::to_string(m) + "; map " +
                                            std::to_string(m) + "'s exits lead to map 0");
    return value;
}

void resetExits(EventTable& events) {
    for (MapExit& e : events.exits) {
        e.inUse = 0;
        e.exitIndex = -1;
        e.x = 0;
        e.y = 0;
        e.exitDirection = 8;
        e.exitRadius = 0;
    }
}

// Row i is paired with the done flag of event number i, for i 0..19; event 0 reads eventDone[0]
// directly because isEventDone gives 0 for it. A linkedActive other than 0 or 1 leaves the target
// as it is, and a later row linking the same target overrides an earlier one.
void applyEventLinks(EventTable& events, const SaveData& save) {
    for (int32_t i = 0; i < 20; ++i) {
        const int32_t done = i == 0 ? save.eventDone[0] : isEventDone(save, i);
        if (done != 1) continue;
        const EventRecord& r = events.rows[i];
        if (r.linkedEvent == -1) continue;
        const int target = findEventRow(events, r.linkedEvent);
        if (target < 0) continue;
        if (r.linkedActive == 1) events.rows[target].active = 1;
        else if (r.linkedActive == 0) events.rows[target].active = 0;
    }
}

void changeMap(Game& game, int firstEntry) {
    PlayState& s = game.play;
    EventTable& events = game.events;

    fillWithRock(game.map);
    game.player.x = clampToWorld(game.player.x);
    game.player.y = clampToWorld(game.player.y);
    s.viewX = game.player.x;
    s.viewY = game.player.y;
    // The player's cell is taken 512 and 384 pixels past the view origin: a view at (1000, 600)
    // gives cell (7, 4).
    s.playerCellX = cellOf(int64_t{s.viewX} + 512);
    s.playerCellY = cellOf(int64_t{s.viewY} + 384);
    s.paused = 0;
    s.pendingReturnToPlay = 0;
    s.frameCounter = 0;
    s.strokeTimer = 0;
    s.surfaceTimer = 0;
    s.surfaceTimerReload = 20;
    s.fadeCounterReload = 30;
    if (firstEntry == 1) {
        s.tilt = 0;
        s.facing = 4;
        s.headOffsetX = 54;
        s.headOffsetY = 0;
        s.fadeCounter = 0;
    }
    events.grabState = 0;
    events.grabbedRow = -1;
    events.grabTimer = 0;
    for (int i = 0; i < events.rowCount && i < 20; ++i) {
        EventRecord& r = events.rows[i];
        r.onMap = 0;
        if (r.movementKind == 3) {
            r.heading = 0.0;
            r.facingBits = 2;
            r.moveState = 0;
        }
    }
    resetExits(events);
    // When the map file cannot be read, the grid stays all rock, with no events on the map and no
    // exits.
    loadMapFile(game.map, events, game.data.save, game.player.mapNumber);
    applyEventLinks(events, game.data.save);
}

void takeExit(Game& game, int32_t k) {
    game.play.fadeCounter = game.play.fadeCounterReload;
    // All three lookups name the map being left.
    const int32_t from = game.player.mapNumber;
    const int32_t destination = lookupMapLink(from, k, 0);
    const int32_t column = lookupMapLink(from, k, 1);
    const int32_t row = lookupMapLink(from, k, 2);
    game.player.mapNumber = destination;
    // Column and row are cell numbers, so column 3 and row 7 give the origin (600, 1400). A wild
    // value saturates here, and changeMap then clamps it into the world.
    game.player.x = truncToInt(double{kCellSize} * column);
    game.player.y = truncToInt(double{kCellSize} * row);
    changeMap(game, 0);
}
