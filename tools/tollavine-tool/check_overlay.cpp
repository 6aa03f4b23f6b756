// `check --lang NAME`: the overlay folder bin/lang/NAME against the content
// it stands in for. Runs while the base language is in force, so that a
// game path still names the content's own file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "event/event.h"
#include "platform/platform.h"
#include "tools/tollavine-tool/check.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// "e/12.txt" gives 12; -1 for anything that is not an event script's path.
int scriptEvent(const std::string& relative) {
    // For "e/12.txt" (8 bytes) the digits are substr(2, 8 - 6) = "12", the part between "e/" and
    // ".txt". "e/.txt" leaves no digits and gives -1.
    if (relative.compare(0, 2, "e/") != 0 || !endsWith(relative, ".txt")) return -1;
    const std::string digits = relative.substr(2, relative.size() - 6);
    long long n;
    // A leading sign is refused whatever parseWholeNumber makes of it, so "e/+3.txt" and
    // "e/-1.txt" are not scripts. Numbers above 19 fall outside events 0 to 19.
    if (digits.empty() || !parseWholeNumber(digits, &n) || digits[0] == '+' || digits[0] == '-' ||
        n > 19)
        return -1;
    return static_cast<int>(n);
}

void comparePictures(CheckReport& report, const std::string& overlay, const std::string& base) {
    // The overlay is broken when loading returns -1 or decoding fails. Sizes are compared only
    // when the base loaded, with a positive handle, and both sizes could be read. A base that will
    // not load therefore gives no size finding.
    int o = platLoadImage(overlay.c_str());
    const int b = platLoadImage(base.c_str());
    if (o != -1 && platDecodeImage(o) != 0) o = -1;
    int ow = 0, oh = 0, bw = 0, bh = 0;
    if (o == -1) {
        report.error(overlay, 0, "image does not decode as PNG; the game shows " +
                                     report.shown(base) + " in its place");
    } else if (b > 0 && platImageSize(o, &ow, &oh) == 0 && platImageSize(b, &bw, &bh) == 0 &&
               (ow != bw || oh != bh)) {
        report.error(overlay, 0,
                     "picture is " + std::to_string(ow) + " x " + std::to_string(oh) +
                         ", but " + report.shown(base) + " is " + std::to_string(bw) + " x " +
                         std::to_string(bh) + ": the screens place it for that size");
    }
    platDeleteImage(o);
    platDeleteImage(b);
}

// The same pages, so that a scene plays the same in every language: page
// for page, and (less strictly) picture for picture.
void compareScripts(CheckReport& report, const std::string& overlay, const std::string& base) {
    std::string overlayText, baseText;
    // If either file cannot be read, the comparison ends with no finding.
    if (platReadTextFile(overlay.c_str(), &overlayText) != 0 ||
        platReadTextFile(base.c_str(), &baseText) != 0)
        return;
    const ScriptLines o = splitScript(overlayText), b = splitScript(baseText);
    const int oPages = reachablePages(o), bPages = reachablePages(b);
    if (oPages != bPages) {
        report.error(overlay, 0,
                     "script has " + std::to_string(oPages) + " page" + (oPages == 1 ? "" : "s") +
                         ", but " + report.shown(base) + " has " + std::to_string(bPages) +
                         ": a scene must have the same pages in every language");
    }
    ScriptPage op, bp;
    for (int p = 0; p < std::min(oPages, bPages); ++p) {
        scriptPageAt(op, o, p);
        scriptPageAt(bp, b, p);
        if (op.pictureNumber != bp.pictureNumber)
            report.warning(overlay, 5 * p + 1,
                           "page " + std::to_string(p) + " shows picture " +
                               std::to_string(op.pictureNumber) + ", but the same page of " +
                               report.shown(base) + " shows picture " +
                               std::to_string(bp.pictureNumber));
    }
}

}  // namespace

void checkOverlay(CheckReport& report, const std::string& binDir, const std::string& language) {
    const fs::path folder = fs::path(binDir) / "lang" / language;
    std::vector<std::string> files;
    std::error_code ec;
    // A failed step ends the walk. Files listed before it are still compared after the error
    // below.
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder).generic_string());
    if (ec) report.error("bin/lang/" + language, 0, "cannot be read: " + ec.message());
    // Sorting gives the findings one order, whatever order the file system lists.
    std::sort(files.begin(), files.end());
    for (const std::string& relative : files) {
        const std::string overlay = "bin/lang/" + language + "/" + relative;
        const std::string base = "bin/" + relative;
        // Existence is tested under binDir. Findings name game paths under bin/, which
        // report.shown maps to the folder checked.
        if (!fs::is_regular_file(fs::path(binDir) / relative, ec)) {
            report.error(overlay, 0,
                         "stands in for " + report.shown(base) +
                             ", which the content does not have: every file of a language's "
                             "folder replaces one of the content's, so that the languages "
                             "play the same");
            continue;
        }
        // Besides needing a counterpart, only PNG pictures and scripts of events 0 to 19 are
        // compared.
        if (endsWith(relative, ".png")) comparePictures(report, overlay, base);
        else if (scriptEvent(relative) >= 0) compareScripts(report, overlay, base);
    }
}
