#include "tools/tollavine-tool/check.h"

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "assets/assets.h"
#include "platform/platform.h"
#include "play/events.h"
#include "tools/tollavine-tool/tool.h"

namespace {

const char* const kColumnNames[17] = {
    "eventNumber", "active",       "touchEffect",  "consumeOnTouch",   "returnToPlay",
    "speed",       "facingBits",   "heading",      "touchRadius",      "sightRadius",
    "movementKind", "linkedEvent", "linkedActive", "reservedColumn13", "startsScene",
    "floorTile",   "inGallery",
};

// True when the field holds a number and nothing else (blanks around it
// allowed), so the game's lenient conversion gives what the author wrote.
bool convertsCleanly(const std::string& field, bool real) {
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    if (real) {
        double d;
        if (!(in >> d)) return false;
    } else {
        long long v;
        if (!(in >> v) || v < INT32_MIN || v > INT32_MAX) return false;
    }
    in >> std::ws;
    return in.eof();
}

}  // namespace

std::string CheckReport::shown(const std::string& gamePath) const {
    if (gamePath.compare(0, 4, "bin/") != 0) return gamePath;
    std::string dir = binDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + gamePath.substr(4);
}

void checkEventTable(CheckReport& report) {
    std::string text;
    if (platReadTextFile(kEventTableFile, &text) != 0) {
        report.error(kEventTableFile, 0, "cannot open the event table");
        return;
    }
    // Which file line fills which row, as the loader reads them.
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0, row = 0;
    std::map<int, int> rowOfLine;
    while (row < 20 && std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line[0] == '#') continue;
        rowOfLine[row] = lineNumber;
        const std::vector<std::string> fields = splitCsvLine(line);
        if (fields.empty()) {
            report.warning(kEventTableFile, lineNumber,
                           "empty line uses up row " + std::to_string(row));
        }
        for (size_t j = 0; j < fields.size() && j < 17; ++j) {
            if (!convertsCleanly(fields[j], j == 5 || j == 7)) {
                report.error(kEventTableFile, lineNumber,
                             std::string("column ") + std::to_string(j) + " (" + kColumnNames[j] +
                                 ") '" + fields[j] + "' is not a clean number");
            }
        }
        if (fields.size() > 17)
            report.warning(kEventTableFile, lineNumber, "fields after column 16 are ignored");
        ++row;
    }
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line[0] != '#') {
            report.warning(kEventTableFile, lineNumber,
                           "more than 20 data lines: this line and those after it are not read");
            break;
        }
    }

    auto table = std::make_unique<EventTable>();
    parseEventTable(*table, text);
    for (int i = 0; i < row; ++i) {
        const EventRecord& r = table->rows[i];
        const int at = rowOfLine[i];
        if (r.eventNumber == -1) continue;
        if (r.eventNumber < 0 || r.eventNumber > 19)
            report.warning(kEventTableFile, at, "event number " + std::to_string(r.eventNumber) +
                                                    " has no map glyph (0..19)");
        const int first = findEventRow(*table, r.eventNumber);
        if (first != i)
            report.error(kEventTableFile, at,
                         "event " + std::to_string(r.eventNumber) + " already has row " +
                             std::to_string(first) + " (line " + std::to_string(rowOfLine[first]) +
                             "); this row is never found");
        if (r.floorTile < 0 || r.floorTile > 34)
            report.error(kEventTableFile, at,
                         "floorTile " + std::to_string(r.floorTile) + " is outside 0..34");
        if (r.linkedEvent != -1 && findEventRow(*table, r.linkedEvent) == -1)
            report.error(kEventTableFile, at,
                         "linkedEvent " + std::to_string(r.linkedEvent) + " has no row");
        if (r.touchEffect < 0 || r.touchEffect > 4)
            report.warning(kEventTableFile, at,
                           "touchEffect " + std::to_string(r.touchEffect) + " does nothing");
    }
}

void checkAssets(CheckReport& report) {
    auto images = std::make_unique<ImageCatalogue>();
    for (const CatalogueEntry& e : catalogueEntries(*images)) {
        const int handle = platLoadImage(e.path);
        if (handle == -1) {
            std::string bytes;
            report.error(e.path, 0, platReadFile(e.path, &bytes) == 0
                                        ? "image does not decode as PNG"
                                        : "image is missing");
        }
        platDeleteImage(handle);
    }
    SoundBank sound;
    for (const SoundEntry& e : soundEntries(sound)) {
        const int handle = platLoadSound(e.path);
        if (handle == -1) {
            std::string bytes;
            report.error(e.path, 0, platReadFile(e.path, &bytes) == 0
                                        ? "sound does not decode as Ogg Vorbis"
                                        : "sound is missing");
        }
    }
}

int runCheck(const ToolArgs& args) {
    if (!args.rest.empty()) {
        std::fprintf(stderr, "tollavine-tool check: unexpected argument '%s'\n",
                     args.rest[0].c_str());
        return 2;
    }
    PlatformConfig config;
    config.contentRoot = contentRootFor(args.binDir);
    config.headless = 1;
    config.unpaced = 1;
    if (platInit(config) != 0) {
        std::fprintf(stderr, "tollavine-tool check: the headless platform did not start\n");
        return 1;
    }
    CheckReport report;
    report.binDir = args.binDir;
    checkAssets(report);
    checkEventTable(report);
    checkScripts(report);
    checkMaps(report);

    int errors = 0, warnings = 0;
    for (const Finding& f : report.findings) {
        std::printf("%s:%d: %s: %s\n", f.file.c_str(), f.line, f.error ? "error" : "warning",
                    f.message.c_str());
        (f.error ? errors : warnings)++;
    }
    std::printf("%d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    platShutdown();
    return errors > 0 ? 1 : 0;
}
