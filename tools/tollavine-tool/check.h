// Findings of `check`, one a line: "FILE:LINE: error|warning: MESSAGE".
#pragma once

#include <string>
#include <vector>

struct Finding {
    std::string file;
    int line;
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

void checkEventTable(CheckReport& report);
void checkAssets(CheckReport& report);
// Scripts of events 0..19: page structure, pictures, encoding, line width.
void checkScripts(CheckReport& report);
// Maps reachable from the new game and every map file: closed in, known
// characters, linked exits, landing places in open water.
void checkMaps(CheckReport& report);
