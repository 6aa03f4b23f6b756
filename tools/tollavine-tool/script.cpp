// `script`: one page as the game loads it; and a script split once into its
// pages, shared with `check`.
#include <cstdio>

#include "event/event.h"
#include "platform/files/files.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "tools/tollavine-tool/tool.h"

// Records where each line starts, then the text's length as an end marker, so line k spans
// starts[k] to starts[k+1]. A last line with no '\n' still gets a start. For example, "a\nb" gives
// {0, 2, 3} (two lines), "a\n" gives {0, 2} (one line), and "" gives {0} (none).
ScriptLines splitScript(const std::string& text) {
    ScriptLines script;
    script.text = text;
    for (size_t pos = 0; pos < text.size();) {
        script.starts.push_back(pos);
        const size_t end = text.find('\n', pos);
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    script.starts.push_back(text.size());
    return script;
}

// Subtracts the end marker: "a\n" has starts {0, 2}, so one line.
int scriptLineCount(const ScriptLines& script) { return static_cast<int>(script.starts.size()) - 1; }

void scriptPageAt(ScriptPage& page, const ScriptLines& script, int pageNumber) {
    // The loader looks at the page's five lines and the one after it only.
    const size_t lines = script.starts.size() - 1;
    const size_t first = 5 * static_cast<size_t>(pageNumber);
    const size_t from = script.starts[first < lines ? first : lines];
    const size_t to = script.starts[first + 6 < lines ? first + 6 : lines];
    parseScriptPage(page, script.text.substr(from, to - from), 0);
    // Set after parsing, so the page carries the requested number whatever parseScriptPage left
    // there.
    page.pageIndex = pageNumber;
}

int reachablePages(const ScriptLines& script) {
    if (scriptLineCount(script) == 0) return 0;
    ScriptPage page;
    int pages = 1;
    // Page 0 is parsed first. Each page that is not the last makes the next one load and bumps the
    // count. Example: page 0 not last loads page 1 and `pages` becomes 2; page 1 last stops the
    // loop and returns 2.
    for (scriptPageAt(page, script, 0); !page.isLastPage; scriptPageAt(page, script, pages++)) {
    }
    return pages;
}

// Prints the page exactly as the game's loader returns it, and only afterwards reads the script
// itself to say whether that page is reachable. Returns 2 for a bad command line and 1 for a
// missing language, a missing or empty script, or a page past the end.
int runScript(const ToolArgs& args) {
    int32_t eventId, page;
    if (args.rest.size() != 2 || !parseInt32(args.rest[0], &eventId) ||
        !parseInt32(args.rest[1], &page) || page < 0)
        return badUsage("script", "EVENT and PAGE are whole numbers, PAGE >= 0");
    filesConfigure(contentRootFor(args.binDir), "");
    if (!languageAvailable(args.language)) {
        toolError(shownPath(args.shownBin, "bin/lang/" + args.language), 0,
                  "no such language folder");
        return 1;
    }
    filesSetLanguage(args.language);
    ScriptPage result;
    loadScriptPage(result, eventId, page);
    std::printf("picture %d\nlast %d\npage %d\n", result.pictureNumber, result.isLastPage,
                result.pageIndex);
    for (const std::string& line : result.textLines) std::printf("%s\n", cp932ToUtf8(line, true).c_str());

    // What was printed is what the game shows; say when that page is not
    // part of the script.
    char path[32];
    // Thirty-two bytes hold "bin/e/", any int's digits and sign, ".txt" and the terminator (at
    // most 22).
    std::snprintf(path, sizeof path, "bin/e/%d.txt", static_cast<int>(eventId));
    const std::string shown = shownPath(args.shownBin, path);
    std::string text;
    if (platReadTextFile(path, &text) != 0) {
        toolError(shown, 0, "no such script: the game shows one empty last page");
        return 1;
    }
    const int pages = reachablePages(splitScript(text));
    if (pages == 0) {
        toolError(shown, 0, "the script is empty: the game shows one empty last page");
        return 1;
    }
    // Example: with 3 reachable pages, asking for page 5 reports "the script has 3 pages (0..2)".
    if (page >= pages) {
        toolError(shown, 0,
                  "page " + std::to_string(page) + " does not exist: the script has " +
                      std::to_string(pages) + (pages == 1 ? " page (0)" : " pages (0.." +
                      std::to_string(pages - 1) + ")"));
        return 1;
    }
    return 0;
}
