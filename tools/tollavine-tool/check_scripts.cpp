/*
 * Checks the scripts of events 0 to 19 against the event table, the pictures on disk and the width
 * of the message window. For each event it first decides whether a scene is expected: events 0 and
 * 10, which the game plays itself, or a row that starts the scene or lists it in the gallery. It
 * then walks the script page by page with scriptPageAt until a page is marked last. A page spans
 * five file lines, a picture number and then four text lines, and the line numbers in findings
 * follow from that. One font and the window image serve every event.
 */
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "event/event.h"
#include "platform/platform.h"
#include "play/events.h"
#include "tools/tollavine-tool/check.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// Pictures a scene of this event loads: 0.png, 1.png, ... up to the first
// missing one, 30 at most.
int loadablePictures(int eventId) {
    // Counting stops at the first gap: with 0.png, 1.png and 3.png present the result is 2, so a
    // page showing picture 3 is reported.
    int count = 0;
    while (count < 30 && platFileExists(eventPicturePath(eventId, count).c_str())) ++count;
    return count;
}

}  // namespace

void checkScripts(CheckReport& report) {
    auto table = std::make_unique<EventTable>();
    const CheckedTable checked = readCheckedTable(*table);
    // The right edge the text must stay inside: the window image's, less the
    // margin the text keeps on its left.
    int windowWidth = 924, windowHeight = 0;
    const int window = platLoadImage("bin/pic/sys/window.png");
    if (window > 0) platImageSize(window, &windowWidth, &windowHeight);
    // With window width w the edge is 50 + w - 35, or 939 at the default 924 used when the image
    // does not load. A text line of width W runs over when 85 + W exceeds the edge, so at 924 that
    // means any line wider than 854 pixels.
    const int rightEdge = 50 + windowWidth - 35;
    const int font = platCreateFont(23);

    for (int id = 0; id < 20; ++id) {
        char path[32];
        std::snprintf(path, sizeof path, "bin/e/%d.txt", id);
        std::string text;
        // Who expects a scene of this event: the game itself for the
        // opening and the game over, else its row.
        const int row = findEventRow(*table, id);
        const bool rowScene =
            row >= 0 && (table->rows[row].startsScene == 1 || table->rows[row].inGallery == 1);
        const bool needed = id == 0 || id == 10 || rowScene;
        const std::string expecter =
            rowScene ? "row " + std::to_string(row) + " of " + report.shown(kEventTableFile) +
                           " (line " + std::to_string(checked.rowLines[row]) + ")"
                     : std::string("the game");
        // A missing script matters only when a scene is expected.
        if (platReadTextFile(path, &text) != 0) {
            if (needed)
                report.error(path, 0,
                             "script is missing, but " + expecter + " plays a scene of event " +
                                 std::to_string(id));
            continue;
        }
        // Without the table file no row can expect a scene, so this warning is held back. It goes
        // on the event's row when there is one, else on the script.
        if (!needed && checked.opened) {
            const std::string why = "event " + std::to_string(id) + " has a script (" +
                                    report.shown(path) +
                                    "), but no row starts its scene or lists it in the gallery: "
                                    "it is never shown";
            if (row >= 0) report.warning(kEventTableFile, checked.rowLines[row], why);
            else report.warning(path, 0, why);
        }
        const ScriptLines script = splitScript(text);
        const std::vector<size_t>& starts = script.starts;
        const int lineCount = scriptLineCount(script);
        if (lineCount == 0) {
            if (needed)
                report.error(path, 0,
                             "script has no page, but " + expecter + " plays a scene of event " +
                                 std::to_string(id));
            continue;
        }
        // A file found to be UTF-8 is reported once, and the Shift-JIS and width checks of its
        // lines are skipped; picture checks still run.
        const bool utf8 = reportUtf8File(report, path, text);
        const int pictures = loadablePictures(id);
        ScriptPage page;
        int pageNumber = 0;
        for (;; ++pageNumber) {
            scriptPageAt(page, script, pageNumber);
            const int firstLine = 5 * pageNumber + 1;
            if (page.pictureNumber < 0 || page.pictureNumber >= pictures) {
                report.error(path, firstLine,
                             "picture " + std::to_string(page.pictureNumber) + " is not loaded (" +
                                 report.shown(eventPicturePath(id, page.pictureNumber)) +
                                 " missing, or after a gap)");
            }
            for (int k = 0; k < 4 && !utf8; ++k) {
                const std::string& line = page.textLines[k];
                const size_t bad = firstBadSjisByte(line);
                if (bad != std::string::npos) {
                    char message[96];
                    std::snprintf(message, sizeof message,
                                  "byte 0x%02X at offset %zu is not Shift-JIS",
                                  static_cast<unsigned char>(line[bad]), bad);
                    report.error(path, firstLine + 1 + k, message);
                }
                const int width = platTextWidth(font, line.c_str());
                if (85 + width > rightEdge)
                    report.warning(path, firstLine + 1 + k,
                                   "line is " + std::to_string(width) +
                                       " pixels wide and runs past the message window");
            }
            if (page.isLastPage) break;
        }
        // What follows the last page is never shown; a page short of text
        // lines shifts the pages after it, which shows up here.
        const int pageEnd = 5 * (pageNumber + 1);
        // If the last page has index 2, pageEnd is 15. A file with fewer lines gets a warning at
        // its last line.
        if (lineCount < pageEnd)
            report.warning(path, lineCount, "the file ends before the last page's fourth text line");
        for (int line = pageEnd; line < lineCount; ++line) {
            // Blank lines past the last page pass, because the line's trailing newline is dropped.
            // The first line holding any other byte is reported, and the search stops there.
            const size_t end = starts[line + 1] - (text[starts[line + 1] - 1] == '\n' ? 1 : 0);
            if (end > starts[line]) {
                report.error(path, line + 1,
                             "text after the last page is never shown (does a page have fewer or "
                             "more than five lines?)");
                break;
            }
        }
    }
    if (font > 0) platDeleteFont(font);
    if (window > 0) platDeleteImage(window);
}
