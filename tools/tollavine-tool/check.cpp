/*
 * Checks the game's content folder without a window and prints what the game would get wrong.
 * `runCheck` starts the headless platform, checks a language overlay first when one is asked for,
 * then switches the platform to that language so the remaining checks read files as the game
 * would. Each check appends findings to the shared `CheckReport`. The event table is read twice:
 * once line by line for field problems, then through the game's own parser for meaning, with file
 * lines matched to rows. `checkPictureFiles` runs last because it skips any file already named in
 * a finding; findings are then grouped by file, sorted by line and printed.
 */
#include "tools/tollavine-tool/check.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "assets/assets.h"
#include "platform/files/files.h"
#include "platform/font_file.h"
#include "platform/platform.h"
#include "platform/png_header.h"
#include "play/events.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// Indexed by field position 0..16; the messages about missing fields and unclean numbers take
// their column names from here.
const char* const kColumnNames[17] = {
    "eventNumber", "active",       "touchEffect",  "consumeOnTouch",   "returnToPlay",
    "speed",       "facingBits",   "heading",      "touchRadius",      "sightRadius",
    "movementKind", "linkedEvent", "linkedActive", "reservedColumn13", "startsScene",
    "floorTile",   "inGallery",
};

// True when the field holds a number and nothing else (blanks around it
// allowed), so the game's lenient conversion gives what the author wrote.
bool convertsCleanly(const std::string& field, bool real) {
    // The classic locale keeps '.' as the decimal point whatever the user's locale is.
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    if (real) {
        double d;
        if (!(in >> d)) return false;
    } else {
        long long v;
        // A value beyond int32 is refused even when it parses, so "3000000000" fails.
        if (!(in >> v) || v < INT32_MIN || v > INT32_MAX) return false;
    }
    in >> std::ws;
    // True only if the whole field was consumed after trailing blanks: " 12 " passes, "12a" fails,
    // "3.5" in an integer column reads 3, leaves ".5" and fails, and an empty field fails at the
    // read.
    return in.eof();
}

std::string rowsText(int count) {
    // 1 gives "row 0" and 3 gives "rows 0..2", for the warning below.
    return count == 1 ? "row 0" : "rows 0.." + std::to_string(count - 1);
}

// Where a row sits matters: the game applies the link of a done event n from
// row n, whatever event that row holds, and the game's own table keeps event
// n in row n. A deleted, added or moved line shifts the rows after it.
void checkRowPlaces(CheckReport& report, const EventTable& table, const std::vector<int>& rowLines,
                    int rows) {
    for (int i = 0; i < rows; ++i) {
        const EventRecord& r = table.rows[i];
        // Only a linked row that holds some other event's number is reported; unlinked rows and
        // rows holding their own number pass.
        if (r.linkedEvent == -1 || r.eventNumber == i) continue;
        report.error(kEventTableFile, rowLines[i],
                     "row " + std::to_string(i) + " holds event " + std::to_string(r.eventNumber) +
                         ", but its link (linkedEvent " + std::to_string(r.linkedEvent) +
                         ") is applied when event " + std::to_string(i) +
                         " is done: links of done events go by row; keep event " +
                         std::to_string(r.eventNumber) + " in row " + std::to_string(r.eventNumber));
    }
    // The first row out of step after rows that hold their own numbers.
    for (int i = 1; i < rows; ++i) {
        // The warning is given only while every earlier row holds its own number, and only for the
        // first row out of step. Rows 0..2 holding 0..2 and row 3 holding 4 gives one warning at
        // row 3, naming where event 3 is or that no row holds it.
        if (table.rows[i - 1].eventNumber != i - 1) break;
        const int32_t n = table.rows[i].eventNumber;
        if (n == i) continue;
        const int own = findEventRow(table, i);
        report.warning(kEventTableFile, rowLines[i],
                       "row " + std::to_string(i) + " holds event " + std::to_string(n) + " after " +
                           rowsText(i) + " that hold their own event numbers; " +
                           (own == -1 ? "no row holds event " + std::to_string(i) +
                                            " (was its line deleted?)"
                                      : "event " + std::to_string(i) + " is in row " +
                                            std::to_string(own) + " (line " +
                                            std::to_string(rowLines[own]) + ")"));
        break;
    }
    // Events the game starts by number: without a row nothing happens.
    std::string bytes;
    // Checked only when the map 4 file can be read.
    if (platReadFile("bin/m/04.txt", &bytes) == 0 && findEventRow(table, 3) == -1)
        report.error(kEventTableFile, 0,
                     "no row holds event 3: running out of air on map 4 before its scene would "
                     "do nothing");
    // Set when any row, up to the data row count, has touchEffect 4.
    bool grabber = false;
    for (int i = 0; i < rows; ++i) grabber |= table.rows[i].touchEffect == 4;
    if (grabber && findEventRow(table, 15) == -1)
        report.error(kEventTableFile, 0,
                     "no row holds event 15: after a touchEffect 4 object grabs the swimmer, no "
                     "scene follows and nothing can be touched until the next map");
}

}  // namespace

// When the path has an overlay copy, the overlay's path is shown; substr(4) drops the leading
// "bin/", so "bin/m/04.txt" is shown under "bin/lang/<language>/m/04.txt".
std::string CheckReport::shown(const std::string& gamePath) const {
    // In another language, the overlay's copy where it has one.
    if (!overlayPathOf(gamePath.c_str()).empty())
        return shownPath(binDir, "bin/lang/" + filesLanguage() + "/" + gamePath.substr(4));
    return shownPath(binDir, gamePath);
}

// When the file cannot be read, `opened` stays false and the table is left as it was. Otherwise,
// lines starting with '#' are skipped, and every other line, empty ones included, takes the next
// of at most 20 rows; its 1-based line number is recorded for that row.
CheckedTable readCheckedTable(EventTable& table) {
    CheckedTable checked;
    std::string text;
    if (platReadTextFile(kEventTableFile, &text) != 0) return checked;
    checked.opened = true;
    parseEventTable(table, text);
    // Which file line fills which row, as the loader reads them.
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1, row = 0; row < 20 && std::getline(lines, line); ++lineNumber) {
        if (!line.empty() && line[0] == '#') continue;
        checked.rowLines[row++] = lineNumber;
    }
    return checked;
}

size_t firstBadSjisByte(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 || (c >= 0xa1 && c <= 0xdf)) continue;
        const bool lead = (c >= 0x81 && c <= 0x9f) || (c >= 0xe0 && c <= 0xfc);
        if (!lead || i + 1 >= text.size()) return i;
        const unsigned char t = static_cast<unsigned char>(text[i + 1]);
        if (t < 0x40 || t == 0x7f || t > 0xfc) return i;
        ++i;
    }
    return std::string::npos;
}

namespace {

// Offset of the first character beyond ASCII when the whole text decodes as
// UTF-8, else npos (also for plain ASCII).
size_t firstUtf8Character(const std::string& text) {
    // The byte count comes from the lead byte: 0xc2..0xdf gives 2, 0xe0..0xef 3, 0xf0..0xf4 4.
    // Each following byte must have the form 10xxxxxx, and one bad or truncated sequence makes the
    // result npos.
    size_t first = std::string::npos;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const int length = c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3
                           : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        if (length == 0 || i + length > text.size()) return std::string::npos;
        for (int k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80) return std::string::npos;
        if (first == std::string::npos) first = i;
        i += length;
    }
    return first;
}

}  // namespace

bool reportUtf8File(CheckReport& report, const std::string& gamePath, const std::string& text) {
    const size_t first = firstUtf8Character(text);
    if (first == std::string::npos || firstBadSjisByte(text) == std::string::npos) return false;
    const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + first, '\n'));
    report.error(gamePath, line,
                 "the file is saved as UTF-8, but the game reads Shift-JIS: save it as Shift-JIS "
                 "(code page 932)");
    return true;
}

void checkEventTable(CheckReport& report) {
    std::string text;
    // An unreadable table ends the check here, so none of the row checks below run.
    if (platReadTextFile(kEventTableFile, &text) != 0) {
        report.error(kEventTableFile, 0, "cannot open the event table");
        return;
    }
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0, row = 0;
    // The loader's own rules are followed: '#' lines are skipped, and every other line, empty or
    // not, fills a row, up to 20 rows.
    while (row < 20 && std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line[0] == '#') continue;
        const std::vector<std::string> fields = splitCsvLine(line);
        if (fields.empty()) {
            report.warning(kEventTableFile, lineNumber,
                           "empty line uses up row " + std::to_string(row));
        } else if (fields.size() < 17) {
            std::string missing;
            for (size_t j = fields.size(); j < 17; ++j)
                missing += std::string(missing.empty() ? "" : ", ") + kColumnNames[j];
            report.warning(kEventTableFile, lineNumber,
                           std::to_string(fields.size()) + " of the table's 17 fields: " + missing +
                               " keep their reset values");
        } else if (fields.size() > 17) {
            report.warning(kEventTableFile, lineNumber,
                           std::to_string(fields.size()) +
                               " fields, but the table has 17 columns: the fields after column 16 "
                               "(inGallery) are ignored");
        }
        // Columns 5 (speed) and 7 (heading) are read as real numbers; every other column is read
        // as an integer.
        for (size_t j = 0; j < fields.size() && j < 17; ++j) {
            if (!convertsCleanly(fields[j], j == 5 || j == 7)) {
                report.error(kEventTableFile, lineNumber,
                             std::string("column ") + std::to_string(j) + " (" + kColumnNames[j] +
                                 ") '" + fields[j] + "' is not a clean number");
            }
        }
        ++row;
    }
    // After the 20th row, only the first later line that is neither empty nor a comment is
    // reported, then reading stops.
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line[0] != '#') {
            report.warning(kEventTableFile, lineNumber,
                           "more than 20 data lines: this line and those after it are not read");
            break;
        }
    }

    // The table is parsed again, as the game does, for the checks that need values. `row` from the
    // pass above bounds the loop, and both passes count rows the same way.
    auto table = std::make_unique<EventTable>();
    const CheckedTable checked = readCheckedTable(*table);
    const std::vector<int>& rowLines = checked.rowLines;
    for (int i = 0; i < row; ++i) {
        const EventRecord& r = table->rows[i];
        const int at = rowLines[i];
        // Event number -1 is skipped by every check below.
        if (r.eventNumber == -1) continue;
        if (r.eventNumber < 0 || r.eventNumber > 19)
            report.warning(kEventTableFile, at, "event number " + std::to_string(r.eventNumber) +
                                                    " has no map glyph (0..19)");
        // `findEventRow` gives the first row holding a number, so a duplicate makes every later
        // row with that number an error that points back to the first.
        const int first = findEventRow(*table, r.eventNumber);
        if (first != i)
            report.error(kEventTableFile, at,
                         "event " + std::to_string(r.eventNumber) + " already has row " +
                             std::to_string(first) + " (line " + std::to_string(rowLines[first]) +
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
    checkRowPlaces(report, *table, rowLines, row);
}

namespace {

// Why the game would refuse a picture, read from its header first (a
// picture too large is never decoded), then from decoding it.
void checkPicture(CheckReport& report, const char* path) {
    // The header is read first, so a picture whose header is refused is never decoded.
    const PngHeader header = readPngHeaderOfFile(platResolvePath(path));
    std::error_code ec;
    // An unreadable header is reported as missing only when the file does not exist; otherwise the
    // header's own refusal is reported below.
    if (header.verdict == PictureUnreadable && !std::filesystem::exists(platResolvePath(path), ec)) {
        report.error(path, 0, "image is missing");
        return;
    }
    if (header.verdict != PictureOk) {
        report.error(path, 0, "image " + pictureRefusal(header));
        return;
    }
    const int handle = platLoadImage(path);
    if (handle == -1 || platDecodeImage(handle) != 0)
        report.error(path, 0, "image is damaged (it does not decode as PNG)");
    platDeleteImage(handle);
}

// The shipped face the game opens first (the first of bin/font by name):
// one that is missing or damaged leaves the game to the machine's fonts,
// and without a Japanese one, without its text.
void checkFont(CheckReport& report) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // Extensions are compared in lower case, so "FONT.TTF" counts. A folder that cannot be listed
    // leaves `names` empty and gives the no-font error.
    for (const auto& entry : fs::directory_iterator(platResolvePath("bin/font"), ec)) {
        std::string ext = entry.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".ttf" || ext == ".otf" || ext == ".ttc")
            names.push_back(entry.path().filename().string());
    }
    if (names.empty()) {
        report.error("bin/font", 0,
                     "no font (.ttf, .otf or .ttc): the game's text depends on the machine "
                     "having a Japanese font");
        return;
    }
    // Sorting by file name picks the face the game opens first.
    std::sort(names.begin(), names.end());
    const std::string path = "bin/font/" + names.front();
    std::string bytes;
    if (platReadFile(path.c_str(), &bytes) != 0) {
        report.error(path, 0, "font cannot be read");
        return;
    }
    const std::string problem = fontFileProblem(bytes);
    if (!problem.empty())
        report.error(path, 0, "font " + problem + ": the game's text depends on the machine "
                              "having a Japanese font");
}

// Every file named .png in bin, by its header alone: no PNG (a decoder by
// content would take it, the game does not), damaged or too large.
void checkPictureFiles(CheckReport& report) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string root = platResolvePath("bin");
    // An iteration error stops the walk; `ec` is also set by `relative` and `is_regular_file` for
    // a single entry.
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        std::string ext = it->path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext != ".png" || !it->is_regular_file(ec)) continue;
        const PngHeader header = readPngHeaderOfFile(it->path().string());
        const std::string shown = "bin/" + fs::relative(it->path(), root, ec).generic_string();
        // A file that already has a finding, compared in its shown form, is skipped so the
        // catalogue checks' reports are not repeated.
        const bool named = std::any_of(report.findings.begin(), report.findings.end(),
                                       [&](const Finding& f) { return f.file == report.shown(shown); });
        if (named || header.verdict == PictureOk) continue;
        // A picture too large or damaged is refused wherever the game
        // would load it; a file of another kind may be no picture of the
        // game's at all.
        if (header.verdict == PictureNotPng)
            report.warning(shown, 0, "named .png but " + pictureRefusal(header));
        else
            report.error(shown, 0, "image " + pictureRefusal(header));
    }
}

}  // namespace

void checkAssets(CheckReport& report) {
    auto images = std::make_unique<ImageCatalogue>();
    // Every catalogue entry is checked, on-demand ones included.
    for (const CatalogueEntry& e : catalogueEntries(*images)) checkPicture(report, e.path);
    checkFont(report);
    SoundBank sound;
    for (const SoundEntry& e : soundEntries(sound)) {
        const int handle = platLoadSound(e.path);
        if (handle == -1) {
            std::string bytes;
            // A failed load is reported as missing or as undecodable, depending on whether the raw
            // bytes can be read.
            report.error(e.path, 0, platReadFile(e.path, &bytes) == 0
                                        ? "sound does not decode as Ogg Vorbis"
                                        : "sound is missing");
        }
    }
}

int runCheck(const ToolArgs& args) {
    // The check takes no arguments of its own.
    if (!args.rest.empty()) return badUsage("check", "unexpected argument '" + args.rest[0] + "'");
    PlatformConfig config;
    config.contentRoot = contentRootFor(args.binDir);
    config.headless = 1;
    // Unpaced, so the platform does not hold the run to the game's frame timing.
    config.unpaced = 1;
    if (platInit(config) != 0) {
        std::fprintf(stderr, "tollavine-tool check: the headless platform did not start\n");
        return 1;
    }
    CheckReport report;
    report.binDir = args.shownBin;
    if (args.language != kBaseLanguage) {
        if (!languageAvailable(args.language)) {
            toolError(shownPath(args.shownBin, "bin/lang/" + args.language), 0,
                      "no such language folder");
            platShutdown();
            return 1;
        }
        checkOverlay(report, args.binDir, args.language);
        // Everything else as the game reads it in that language.
        platSetLanguage(args.language.c_str());
    }
    checkAssets(report);
    checkEventTable(report);
    checkScripts(report);
    checkMaps(report);
    checkPictureFiles(report);

    // A file's findings together, in line order, files in the order first
    // named.
    std::map<std::string, size_t> fileOrder;
    // `emplace` keeps a file's first index, so files keep the order in which they were first
    // named. The index is read before the insert, which makes the indexes 0, 1, 2 and so on.
    for (const Finding& f : report.findings) fileOrder.emplace(f.file, fileOrder.size());
    // The sort is stable, so findings on the same line of a file stay in the order they were
    // reported.
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [&](const Finding& a, const Finding& b) {
                         const size_t fa = fileOrder[a.file], fb = fileOrder[b.file];
                         return fa != fb ? fa < fb : a.line < b.line;
                     });
    int errors = 0, warnings = 0;
    for (const Finding& f : report.findings) {
        std::printf("%s\n",
                    findingText(f.file, f.line, f.error ? "error" : "warning", f.message).c_str());
        (f.error ? errors : warnings)++;
    }
    std::printf("%d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
                warnings == 1 ? "" : "s");
    platShutdown();
    // Warnings alone leave the exit status at 0; one error makes it 1.
    return errors > 0 ? 1 : 0;
}
