// Findings of `check`, one a line: "FILE:LINE: error|warning: MESSAGE".
#pragma once

#include <string>
#include <vector>

struct EventTable;

struct Finding {
    std::string file;
    int line;  // from 1; 0 for what concerns the whole file
    bool error;
    std::string message;
};

struct CheckReport {
    std::string binDir;  // shown in place of the game's "bin"
    std::vector<Finding> findings;

    // The file as the author knows it: the game path with bin/ replaced by
    // the folder checked.
    std::string shown(const std::string& gamePath) const;
    void error(const std::string& gamePath, int line, const std::string& message) {
        findings.push_back({shown(gamePath), line, true, message});
    }
    void warning(const std::string& gamePath, int line, const std::string& message) {
        findings.push_back({shown(gamePath), line, false, message});
    }
};

// The event table as `check` sees it: the loaded rows, and the file line
// (from 1) each data row came from (0 for rows the file does not fill).
// Without the file the rows say nothing of the content: rules about rows
// then stay silent, the missing file being the one finding.
struct CheckedTable {
    bool opened = false;
    std::vector<int> rowLines = std::vector<int>(20, 0);
};
CheckedTable readCheckedTable(EventTable& table);

// Offset of the first byte that is not valid Shift-JIS (code page 932), or
// npos.
size_t firstBadSjisByte(const std::string& text);
// A text saved as UTF-8 where the game reads Shift-JIS: it decodes as UTF-8
// (with at least one character beyond ASCII) and not as Shift-JIS. Reported
// once for the file, at the line (from 1) of its first such character.
bool reportUtf8File(CheckReport& report, const std::string& gamePath, const std::string& text);

void checkEventTable(CheckReport& report);
void checkAssets(CheckReport& report);
// Scripts of events 0..19: page structure, pictures, encoding, line width.
void checkScripts(CheckReport& report);
// The overlay of a language (bin/lang/NAME) against the content, run before
// the language is switched to: every file stands in for one of the
// content's, pictures keep their size, scripts their pages.
void checkOverlay(CheckReport& report, const std::string& binDir, const std::string& language);
// Maps reachable from the new game and every map file: closed in, known
// characters, linked exits, landing places in open water, a row for every
// event glyph.
void checkMaps(CheckReport& report);
