// The event-object table read from bin/e/events.txt, the current map's exit
// slots and the grab sequence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct EventRecord {
    int32_t onMap = 0;
    int32_t eventNumber = 0;
    int32_t active = 0;
    int32_t touchEffect = 0;
    int32_t consumeOnTouch = 0;
    int32_t returnToPlay = 0;
    int32_t posX = 0;
    int32_t posY = 0;
    int32_t movementKind = 0;
    int32_t moveState = 0;
    double speed = 0.0;
    int32_t facingBits = 0;
    double heading = 0.0;
    int32_t touchRadius = 0;
    int32_t sightRadius = 0;
    int32_t linkedEvent = 0;
    int32_t linkedActive = 0;
    int32_t reservedColumn13 = 0;
    int32_t startsScene = 0;
    int32_t floorTile = 0;
    int32_t inGallery = 0;
};

struct MapExit {
    int32_t inUse = 0;
    int32_t exitIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t exitDirection = 0;
    int32_t exitRadius = 0;
};

struct EventTable {
    EventRecord rows[20];
    int32_t rowCount = 20;
    MapExit exits[10];
    int32_t objectFrame = 0;
    int32_t grabState = 0;
    int32_t grabberRow = 0;
    int32_t grabbedRow = 0;
    int32_t grabTimer = 0;
};

extern const char* const kEventTableFile;  // "bin/e/events.txt"

// 0 when read, 1 when the file cannot be opened (the table is left as it was).
int loadEventTable(EventTable& table);
// Parses the text of an events file into the table (after resetting it).
void parseEventTable(EventTable& table, const std::string& text);
void resetEventTable(EventTable& table);
// Fields of one line split at commas; a final comma adds no field and an
// empty line gives none.
std::vector<std::string> splitCsvLine(const std::string& line);
// Row of event n: the first row whose eventNumber is n; -1 when none (and
// for n = -1).
int findEventRow(const EventTable& table, int32_t n);

// atoi and atof as the C library converts them ("C" locale).
int32_t parseInt(const std::string& field);
double parseReal(const std::string& field);
