// The mistakes content authors really make, each made once in a copy of the
// game's own bin/ and run through `check`.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/sjis.h"
#include "tests/support.h"
#include "tests/tool/run_tool.h"

namespace fs = std::filesystem;

namespace {

// Each case copies this folder into a temporary one, so the source content is never changed.
const std::string kBin = std::string(TOLLAVINE_SOURCE_DIR) + "/bin";

// Index of the first line that starts with `prefix`; the test stops when the
// game's content no longer has it.
size_t lineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    // compare with a length past the line's end compares only what is there, so short lines simply
    // fail to match.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    // ADD_FAILURE does not stop the test. The caller gets index 0 and carries on.
    ADD_FAILURE() << "no line starts with '" << prefix << "'";
    return 0;
}

// Line (from 1) of the row of an event in events.txt.
int rowLine(const std::string& bin, int event) {
    return static_cast<int>(lineStarting(readTestLines(bin, "e/events.txt"), std::to_string(event) + ",")) + 1;
}

// The file in UTF-8, as an editor that does not know Shift-JIS saves it;
// returns the line of its first character beyond ASCII.
int saveAsUtf8(const std::string& bin, const std::string& file) {
    // Converting to UTF-8 turns each Shift-JIS character into bytes at 0x80 or above.
    const std::string text = cp932ToUtf8(readTestFile(bin, file));
    writeTestFile(bin, file, text);
    size_t first = 0;
    while (first < text.size() && static_cast<unsigned char>(text[first]) < 0x80) ++first;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + first, '\n'));
}

// Each mistake returns the line it concerns (from 1) for {L} below, or 0
// when the lines named are those of rows ({eN}).
int cutRowOfEvent7(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "e/events.txt");
    const size_t i = lineStarting(lines, "7,");
    size_t end = 0;
    // Each pass moves end just past the next comma. After nine passes it is one past the ninth
    // comma, so cutting at end-1 keeps the first 9 fields.
    for (int commas = 0; commas < 9; ++commas) end = lines[i].find(',', end) + 1;
    lines[i] = lines[i].substr(0, end - 1);  // 9 fields of 17
    writeTestLines(bin, "e/events.txt", lines);
    return 0;
}

int addAFieldToEvent7(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "e/events.txt");
    const size_t i = lineStarting(lines, "7,");
    // Adds an 18th field to a 17-field row.
    lines[i] += ",1";
    writeTestLines(bin, "e/events.txt", lines);
    return 0;
}

int deleteRowOf(const std::string& bin, int event) {
    std::vector<std::string> lines = readTestLines(bin, "e/events.txt");
    const size_t i = lineStarting(lines, std::to_string(event) + ",");
    // Erasing moves each later row up one line. This is why the {eN} lines are worked out after
    // the damage is done.
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    writeTestLines(bin, "e/events.txt", lines);
    return 0;
}
int deleteRowOfEvent7(const std::string& bin) { return deleteRowOf(bin, 7); }
int deleteRowOfEvent15(const std::string& bin) { return deleteRowOf(bin, 15); }
int deleteRowOfEvent17(const std::string& bin) { return deleteRowOf(bin, 17); }

int swapRowsOfEvents9And10(const std::string& bin) {
    std::vector<std::string> lines = readTestLines(bin, "e/events.txt");
    const size_t nine = lineStarting(lines, "9,"), ten = lineStarting(lines, "10,");
    // Swaps the two rows' text. Their line numbers stay where they were.
    std::swap(lines[nine], lines[ten]);
    writeTestLines(bin, "e/events.txt", lines);
    return 0;
}

// These return the line of the first character beyond ASCII, which becomes {L}.
int saveMap2AsUtf8(const std::string& bin) { return saveAsUtf8(bin, "m/02.txt"); }
int saveScript7AsUtf8(const std::string& bin) { return saveAsUtf8(bin, "e/7.txt"); }

int emptyScript7(const std::string& bin) {
    // The file is kept but emptied, which gives a different error from the deleted script below.
    writeTestFile(bin, "e/7.txt", "");
    return 0;
}

int deleteScript12(const std::string& bin) {
    // fs::remove returns false when the file is already missing, and that result is ignored here.
    fs::remove(bin + "/e/12.txt");
    return 0;
}

int deleteEventTable(const std::string& bin) {
    fs::remove(bin + "/e/events.txt");
    return 0;
}

// A PNG of 69 bytes whose header states 30000 x 30000 pixels (3.6 GB
// decoded), its CRCs right.
const std::string kPictureBomb(
    "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x75\x30\0\0\x75\x30\x08\x06\0\0\0\x66\x27\xf8\xba"
    "\0\0\0\x0cIDAT\x78\xda\x63\x60\xa0\x0c\0\0\0\x40\0\x01\x89\xc9\xaf\x43\0\0\0\0IEND"
    "\xae\x42\x60\x82",
    69);

int titlePictureTooLarge(const std::string& bin) {
    writeTestFile(bin, "pic/tit/title.png", kPictureBomb);
    return 0;
}

// The same header is put on a scene picture, which must be reported in the same way as the title
// picture.
int scenePictureTooLarge(const std::string& bin) {
    writeTestFile(bin, "pic/e/00/0.png", kPictureBomb);
    return 0;
}

int titlePictureAJpeg(const std::string& bin) {
    // The explicit length keeps the embedded NUL bytes that a C string would end at.
    writeTestFile(bin, "pic/tit/title.png", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11));
    return 0;
}

int titlePictureCutShort(const std::string& bin) {
    // Keeping the first 200 bytes leaves the start of the file in place but cuts the rest. The
    // expected error is a decode failure, not a wrong format.
    writeTestFile(bin, "pic/tit/title.png", readTestFile(bin, "pic/tit/title.png").substr(0, 200));
    return 0;
}

int spareGifNamedPng(const std::string& bin) {
    // The expected result is only a warning with exit status 0, not an error.
    writeTestFile(bin, "pic/spare.png", "GIF89a\x01\0\x01\0");
    return 0;
}

int fontCutInHalf(const std::string& bin) {
    const std::string face = readTestFile(bin, "font/ipag.ttf");
    // Half the font's bytes are kept. The expected message names a table that is cut short.
    writeTestFile(bin, "font/ipag.ttf", face.substr(0, face.size() / 2));
    return 0;
}

int fontDeleted(const std::string& bin) {
    fs::remove(bin + "/font/ipag.ttf");
    return 0;
}

struct BrokenCase {
    const char* name;
    int (*damage)(const std::string& bin);
    // The exit code check must return.
    int status;
    // Output: lines that start so (those starting with BIN or a digit), or
    // text found anywhere, with BIN for the folder, {L} for the line the
    // mistake returned and {eN} for the line of event N's row after it; and
    // text that must not show up (noise the mistake would otherwise cause).
    std::vector<std::string> expected;
    // Matched as raw text anywhere in the output, without filling in BIN or {L}.
    std::vector<std::string> absent;
};

// BIN and {L} filled in, and each {eN}: the line of event N's row.
std::string filled(std::string text, const std::string& bin, int line) {
    // After BIN and {L}, each "{eN}" is replaced with event N's row line, read from the damaged
    // table. For example, "{e12}" takes "12" from between "{e" and "}". Each replacement removes
    // the marker, so the loop ends.
    text = withBinAndLine(text, bin, line);
    for (size_t at; (at = text.find("{e")) != std::string::npos;) {
        const size_t end = text.find('}', at);
        const int event = std::stoi(text.substr(at + 2, end - at - 2));
        text.replace(at, end + 1 - at, std::to_string(rowLine(bin, event)));
    }
    return text;
}

TEST(BrokenContent, CheckNamesEachMistakeWithItsExitCode) {
    const BrokenCase cases[] = {
        {"a row cut to 9 of its 17 fields", cutRowOfEvent7, 0,
         {"BIN/e/events.txt:{e7}: warning: 9 of the table's 17 fields: sightRadius, movementKind, "
          "linkedEvent, linkedActive, reservedColumn13, startsScene, floorTile, inGallery keep "
          "their reset values",
          "BIN/e/events.txt:{e7}: warning: event 7 has a script (BIN/e/7.txt), but no row starts its "
          "scene or lists it in the gallery: it is never shown",
          "0 errors, 2 warnings"},
         {}},
        {"a row with an 18th field", addAFieldToEvent7, 0,
         {"BIN/e/events.txt:{e7}: warning: 18 fields, but the table has 17 columns: the fields after "
          "column 16 (inGallery) are ignored",
          "0 errors, 1 warning"},
         {}},
        {"a deleted row of an event on a map", deleteRowOfEvent7, 1,
         {"BIN/e/events.txt:{e8}: warning: row 7 holds event 8 after rows 0..6 that hold their own "
          "event numbers; no row holds event 7 (was its line deleted?)",
          "BIN/e/events.txt:{e9}: error: row 8 holds event 9, but its link (linkedEvent 11) is "
          "applied when event 8 is done: links of done events go by row; keep event 9 in row 9",
          ": error: the glyph \xef\xbc\x97 in column ",
          "places event 7, but no row of BIN/e/events.txt holds event 7 (was its line deleted?)"},
         {}},
        {"two rows swapped", swapRowsOfEvents9And10, 1,
         {"BIN/e/events.txt:{e10}: warning: row 9 holds event 10 after rows 0..8 that hold their "
          "own event numbers; event 9 is in row 10 (line {e9})",
          "BIN/e/events.txt:{e9}: error: row 10 holds event 9, but its link (linkedEvent 11) is "
          "applied when event 10 is done",
          "1 error, 1 warning"},
         {}},
        {"a deleted row of an unused event", deleteRowOfEvent17, 0,
         {"BIN/e/events.txt:{e18}: warning: row 17 holds event 18 after rows 0..16 that hold their own "
          "event numbers; no row holds event 17 (was its line deleted?)",
          "0 errors, 1 warning"},
         {}},
        {"a deleted row of an event the game starts by number", deleteRowOfEvent15, 1,
         {"BIN/e/events.txt: error: no row holds event 15: after a touchEffect 4 object grabs the "
          "swimmer, no scene follows and nothing can be touched until the next map"},
         {}},
        {"a map saved as UTF-8", saveMap2AsUtf8, 1,
         {"BIN/m/02.txt:{L}: error: the file is saved as UTF-8, but the game reads Shift-JIS: save "
          "it as Shift-JIS (code page 932)",
          "1 error, 0 warnings"},
         {"unknown character", "open water"}},
        {"a script saved as UTF-8", saveScript7AsUtf8, 1,
         {"BIN/e/7.txt:{L}: error: the file is saved as UTF-8, but the game reads Shift-JIS: save "
          "it as Shift-JIS (code page 932)",
          "1 error, 0 warnings"},
         {"is not Shift-JIS", "pixels wide"}},
        {"a script emptied", emptyScript7, 1,
         {"BIN/e/7.txt: error: script has no page, but row 7 of BIN/e/events.txt (line {e7}) plays a "
          "scene of event 7",
          "1 error, 0 warnings"},
         {}},
        {"a script deleted", deleteScript12, 1,
         {"BIN/e/12.txt: error: script is missing, but row 12 of BIN/e/events.txt (line {e12}) plays "
          "a scene of event 12",
          "1 error, 0 warnings"},
         {}},
        {"the title picture stating 30000 x 30000 pixels", titlePictureTooLarge, 1,
         {"BIN/pic/tit/title.png: error: image is too large (30000 x 30000 pixels; a picture may "
          "have at most 65535 on a side and 16777216 in all)",
          "1 error, 0 warnings"},
         {}},
        {"a scene picture stating 30000 x 30000 pixels", scenePictureTooLarge, 1,
         {"BIN/pic/e/00/0.png: error: image is too large (30000 x 30000 pixels;", "1 error, 0 warnings"},
         {}},
        {"a JPEG named title.png", titlePictureAJpeg, 1,
         {"BIN/pic/tit/title.png: error: image is not a PNG (it is a JPEG file)", "1 error, 0 warnings"},
         {}},
        {"the title picture cut short", titlePictureCutShort, 1,
         {"BIN/pic/tit/title.png: error: image is damaged (it does not decode as PNG)",
          "1 error, 0 warnings"},
         {}},
        {"a GIF named .png beside the pictures", spareGifNamedPng, 0,
         {"BIN/pic/spare.png: warning: named .png but is not a PNG (it is a GIF file)",
          "0 errors, 1 warning"},
         {}},
        {"the font cut in half", fontCutInHalf, 1,
         {"BIN/font/ipag.ttf: error: font is cut short (its table '",
          "the game's text depends on the machine having a Japanese font", "1 error, 0 warnings"},
         {}},
        {"the font deleted", fontDeleted, 1,
         {"BIN/font: error: no font (.ttf, .otf or .ttc): the game's text depends on the machine "
          "having a Japanese font",
          "1 error, 0 warnings"},
         {}},
        {"the event table deleted", deleteEventTable, 1,
         {"BIN/e/events.txt: error: cannot open the event table", "1 error, 0 warnings"},
         {"glyph"}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder copy;
        const std::string bin = copy.path + "/bin";
        // A fresh copy for each case means each mistake is checked alone.
        fs::copy(kBin, bin, fs::copy_options::recursive);
        // The damage returns {L}, which is used to fill the expected text.
        const int line = c.damage(bin);
        ToolRun run = runTool("check --bin " + bin);
        EXPECT_EQ(run.status, c.status) << run.out;
        for (const std::string& item : c.expected) {
            const std::string expected = filled(item, bin, line);
            // Items that start with BIN or a digit must begin a line. Putting "\n" before both the
            // item and the output lets the first line match too, and stops "0 errors" from
            // matching inside "10 errors".
            const bool lineStart = item.compare(0, 3, "BIN") == 0 || std::isdigit(static_cast<unsigned char>(item[0]));
            const std::string sought = lineStart ? "\n" + expected : expected;
            EXPECT_NE(("\n" + run.out).find(sought), std::string::npos) << expected << "\n" << run.out;
        }
        for (const std::string& absent : c.absent)
            EXPECT_EQ(run.out.find(absent), std::string::npos) << absent << "\n" << run.out;
    }
}

// A script of 20,000 pages is read once and checked to its last page.
TEST(BrokenContent, CheckReadsAVeryLongScriptToItsEnd) {
    TempFolder copy;
    const std::string bin = copy.path + "/bin";
    fs::copy(kBin, bin, fs::copy_options::recursive);
    std::string script;
    // Each page is five lines: its number, two text lines and two blank lines. Only the last page
    // names picture 29, so it must be the only error.
    for (int page = 0; page < 20000; ++page)
        script += (page == 19999 ? "29" : "0") + std::string("\nline one\nline two\n\n\n");
    writeTestFile(bin, "e/7.txt", script);
    ToolRun run = runTool("check --bin " + bin);
    EXPECT_EQ(run.status, 1);
    // Page 19999 starts at line 99996; its picture 29 is not among event 7's.
    EXPECT_NE(("\n" + run.out).find("\n" + bin + "/e/7.txt:99996: error: picture 29 is not loaded"),
              std::string::npos)
        << run.out;
    // The newlines on both sides make the summary a whole line of output.
    EXPECT_NE(run.out.find("\n1 error, 0 warnings\n"), std::string::npos) << run.out;
}

}  // namespace
