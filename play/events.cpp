/*
 * Reads the event-object table from its comma-separated text into the fixed rows of an EventTable
 * and finds rows by event number. loadEventTable hands the file's text to parseEventTable, which
 * resets the rows and then fills one row per data line through splitCsvLine and storeColumn,
 * converting each field with parseInt or parseReal. Rows past rowCount, or past 20, are never
 * written.
 */
#include <cstdlib>
#include <sstream>

#include "platform/platform.h"
#include "play/events.h"

const char* const kEventTableFile = "bin/e/events.txt";

namespace {

// Stores field j of a data line into its column of the row.
void storeColumn(EventRecord& r, int column, const std::string& field) {
    switch (column) {
    case 0: r.eventNumber = parseInt(field); break;
    case 1: r.active = parseInt(field); break;
    case 2: r.touchEffect = parseInt(field); break;
    case 3: r.consumeOnTouch = parseInt(field); break;
    case 4: r.returnToPlay = parseInt(field); break;
    case 5: r.speed = parseReal(field); break;
    case 6: r.facingBits = parseInt(field); break;
    case 7: r.heading = parseReal(field); break;
    case 8: r.touchRadius = parseInt(field); break;
    case 9: r.sightRadius = parseInt(field); break;
    case 10: {
        const int32_t kind = parseInt(field);
        r.movementKind = kind;
        // Kinds 1 and 2 keep their number as the state and kind 4 becomes state 3; kind 3, like
        // any unlisted kind, starts at state 0.
        r.moveState = kind == 1 ? 1 : kind == 2 ? 2 : kind == 4 ? 3 : 0;
        break;
    }
    case 11: r.linkedEvent = parseInt(field); break;
    case 12: r.linkedActive = parseInt(field); break;
    case 13: r.reservedColumn13 = parseInt(field); break;
    case 14: r.startsScene = parseInt(field); break;
    case 15: r.floorTile = parseInt(field); break;
    case 16: r.inGallery = parseInt(field); break;
    default: break;
    }
}

}  // namespace

int32_t parseInt(const std::string& field) {
    // atoi's behaviour, without its undefined overflow: the value saturates.
    const char* p = field.c_str();
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits stop adding once the value reaches ten billion, so it stays far from long long's
        // limit and still clamps below: "99999999999" gives INT32_MAX and "-2147483648" gives
        // INT32_MIN exactly.
        if (value < 10000000000LL) value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative) value = -value;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

double parseReal(const std::string& field) {
    // strtod follows the process locale; the game never changes it from "C".
    return std::strtod(field.c_str(), nullptr);
}

std::vector<std::string> splitCsvLine(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (true) {
        field.clear();
        std::getline(stream, field, ',');
        // A take that reads nothing at the end of the line ends the list.
        if (stream.fail()) break;
        fields.push_back(field);
        if (stream.eof()) break;
    }
    return fields;
}

void resetEventTable(EventTable& table) {
    for (int i = 0; i < table.rowCount && i < 20; ++i) {
        EventRecord& r = table.rows[i];
        // linkedActive alone survives the reset; every other field returns to its default, with
        // eventNumber -1 so that findEventRow, which refuses -1, never finds a reset row.
        const int32_t keptLinkedActive = r.linkedActive;
        r = EventRecord{};
        r.eventNumber = -1;
        r.facingBits = 8;
        r.linkedEvent = -1;
        r.reservedColumn13 = -1;
        r.linkedActive = keptLinkedActive;
    }
}

void parseEventTable(EventTable& table, const std::string& text) {
    resetEventTable(table);
    const int rowLimit = table.rowCount < 20 ? table.rowCount : 20;
    if (rowLimit <= 0) return;
    std::istringstream stream(text);
    std::string line;
    int row = 0;
    while (std::getline(stream, line)) {
        // Comment lines take no row, but an empty line does: it yields no fields and leaves its
        // row at the reset values.
        if (!line.empty() && line[0] == '#') continue;
        const std::vector<std::string> fields = splitCsvLine(line);
        for (size_t j = 0; j < fields.size() && j < 17; ++j)
            storeColumn(table.rows[row], static_cast<int>(j), fields[j]);
        if (++row >= rowLimit) break;
    }
}

int loadEventTable(EventTable& table) {
    std::string text;
    if (platReadTextFile(kEventTableFile, &text) != 0) {
        platReportContent(kEventTableFile, "is missing or cannot be read; no event is placed");
        return 1;
    }
    parseEventTable(table, text);
    return 0;
}

int findEventRow(const EventTable& table, int32_t n) {
    // Unfilled rows carry eventNumber -1 after a reset, hence the early refusal; the scan covers
    // all 20 rows whatever rowCount is.
    if (n == -1) return -1;
    for (int i = 0; i < 20; ++i)
        if (table.rows[i].eventNumber == n) return i;
    return -1;
}
