#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>

#include "event/event.h"
#include "platform/platform.h"
#include "play/events.h"
#include "tools/tollavine-tool/check.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// Offset of the first byte that is not valid Shift-JIS (code page 932), or
// npos.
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

// Pictures a scene of this event loads: 0.png, 1.png, ... up to the first
// missing one, 30 at most.
int loadablePictures(int eventId) {
    int count = 0;
    std::string bytes;
    while (count < 30 && platReadFile(eventPicturePath(eventId, count).c_str(), &bytes) == 0) ++count;
    return count;
}

}  // namespace

void checkScripts(CheckReport& report) {
    auto table = std::make_unique<EventTable>();
    loadEventTable(*table);
    // The right edge the text must stay inside: the window image's, less the
    // margin the text keeps on its left.
    int windowWidth = 924, windowHeight = 0;
    const int window = platLoadImage("bin/pic/sys/window.png");
    if (window > 0) platImageSize(window, &windowWidth, &windowHeight);
    const int rightEdge = 50 + windowWidth - 35;
    const int font = platCreateFont(23);

    for (int id = 0; id < 20; ++id) {
        char path[32];
        std::snprintf(path, sizeof path, "bin/e/%d.txt", id);
        std::string text;
        const int row = findEventRow(*table, id);
        const bool needed = id == 0 || id == 10 ||
                            (row >= 0 && (table->rows[row].startsScene == 1 ||
                                          table->rows[row].inGallery == 1));
        if (platReadTextFile(path, &text) != 0) {
            if (needed) report.error(path, 0, "script is missing, but the event plays a scene");
            continue;
        }
        const int pictures = loadablePictures(id);
        ScriptPage page;
        int pageNumber = 0;
        for (; pageNumber < 10000; ++pageNumber) {
            loadScriptPage(page, id, pageNumber);
            const int firstLine = 5 * pageNumber + 1;
            if (page.pictureNumber < 0 || page.pictureNumber >= pictures) {
                report.error(path, firstLine,
                             "picture " + std::to_string(page.pictureNumber) + " is not loaded (" +
                                 report.shown(eventPicturePath(id, page.pictureNumber)) +
                                 " missing, or after a gap)");
            }
            for (int k = 0; k < 4; ++k) {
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
        std::istringstream lines(text);
        std::string line;
        int count = 0;
        int firstExtra = 0;
        while (std::getline(lines, line)) {
            ++count;
            if (count > 5 * (pageNumber + 1) && !line.empty() && !firstExtra) firstExtra = count;
        }
        if (count < 5 * (pageNumber + 1))
            report.warning(path, count, "the file ends before the last page's fourth text line");
        if (firstExtra)
            report.error(path, firstExtra,
                         "text after the last page is never shown (does a page have fewer or "
                         "more than five lines?)");
    }
    if (font > 0) platDeleteFont(font);
    if (window > 0) platDeleteImage(window);
}
