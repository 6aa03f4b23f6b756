/*
 * Reads event scripts, five lines per page: a picture number, then four text lines, then the first
 * line of the next page. That sixth line decides whether another page follows. loadScriptPage
 * reads the file and parses one page into the shared ScriptPage, and firstPictureOf parses page 0
 * into a fresh local page.
 */
#include <cstdio>

#include "event/event.h"
#include "platform/platform.h"
#include "play/events.h"

namespace {

// The page counts as the last until a following number line is found; pictureNumber is left as it
// was.
void beginPage(ScriptPage& page, int32_t pageNumber) {
    for (std::string& line : page.textLines) line.clear();
    page.isLastPage = 1;
    page.pageIndex = pageNumber;
}

}  // namespace

// A NUL ends the check early. Example: "12\0x" counts as digits.
bool isAllDigits(const std::string& line) {
    if (line.empty()) return false;
    for (char c : line) {
        if (c == '\0') break;
        if (c < '0' || c > '9') return false;
    }
    return true;
}

void parseScriptPage(ScriptPage& page, const std::string& text, int32_t pageNumber) {
    beginPage(page, pageNumber);
    const long long first = 5LL * pageNumber;
    long long index = 0;
    size_t pos = 0;
    // An empty remainder after the last line end is no line.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        if (index == first) {
            page.pictureNumber = parseInt(text.substr(pos, end - pos));
        } else if (index > first && index <= first + 4) {
            page.textLines[index - first - 1] = text.substr(pos, end - pos);
        } else if (index == first + 5) {
            // Only a bare number line opens another page; whatever follows
            // anything else is never reached.
            if (isAllDigits(text.substr(pos, end - pos))) page.isLastPage = 0;
            // When the text ends before line first+5, the page stays the last one.
            return;
        }
        pos = end + 1;
        ++index;
    }
}

namespace {

std::string scriptPath(int32_t eventId) {
    char path[32];
    // The id is written in plain decimal without padding. Example: 5 gives "bin/e/5.txt".
    std::snprintf(path, sizeof path, "bin/e/%d.txt", static_cast<int>(eventId));
    return path;
}

}  // namespace

void loadScriptPage(ScriptPage& page, int32_t eventId, int32_t pageNumber) {
    const std::string path = scriptPath(eventId);
    std::string text;
    // Any nonzero result counts as failure.
    if (platReadTextFile(path.c_str(), &text) != 0) {
        platReportContent(path.c_str(), "is missing or cannot be read; the scene shows no text");
        beginPage(page, pageNumber);
        return;
    }
    parseScriptPage(page, text, pageNumber);
}

int32_t firstPictureOf(int32_t eventId) {
    std::string text;
    ScriptPage first;
    // When the file cannot be read, the default pictureNumber of a fresh ScriptPage is returned.
    if (platReadTextFile(scriptPath(eventId).c_str(), &text) == 0) parseScriptPage(first, text, 0);
    return first.pictureNumber;
}
