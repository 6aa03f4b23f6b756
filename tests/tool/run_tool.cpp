/*
 * Runs the tool through the shell with its output and errors sent to files in a scratch folder and
 * no input, then reads those files back. It also turns `sim --trace` output into TraceLine rows,
 * fills the BIN and {L} marks of expected lines, and splits text into lines.
 */
#include "tests/tool/run_tool.h"

#include <cstdio>
#include <sstream>
#include <sys/wait.h>

#include "tests/support.h"

ToolRun runTool(const std::string& arguments) { return runToolIn("", arguments); }

ToolRun runToolIn(const std::string& folder, const std::string& arguments) {
    TempFolder scratch;
    // The scratch folder lives only for this call, so both files are read before it returns.
    const std::string outFile = scratch.path + "/out", errFile = scratch.path + "/err";
    const std::string command = (folder.empty() ? "" : "cd " + folder + " && ") +
                                std::string(TOLLAVINE_TOOL) + " " + arguments + " >" + outFile +
                                " 2>" + errFile + " </dev/null";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // A tool killed by a signal, or a shell that could not start, reports status -1 rather than an
    // exit code.
    run.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    run.out = readTestFile(scratch.path, "out");
    run.err = readTestFile(scratch.path, "err");
    return run;
}

std::vector<TraceLine> parseTrace(const std::string& out) {
    std::vector<TraceLine> lines;
    std::istringstream in(out);
    std::string line;
    // The first line is the header; empty output gives no rows.
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::istringstream f(line);
        TraceLine t;
        f >> t.frame >> t.scene >> t.mapNumber >> t.x >> t.y >> t.oxygen >> t.light >> t.tilt >>
            t.facing >> t.strokeTimer >> t.surfaceTimer >> t.fadeCounter >> t.frameCounter >>
            t.paused >> t.currentEventId >> t.eventPage;
        // A line missing any of the sixteen fields, or holding a non-number, is dropped rather
        // than kept half-filled.
        if (f) lines.push_back(t);
    }
    return lines;
}

std::string withBinAndLine(std::string text, const std::string& bin, int line) {
    for (size_t at; (at = text.find("BIN")) != std::string::npos;) text.replace(at, 3, bin);
    for (size_t at; (at = text.find("{L}")) != std::string::npos;) text.replace(at, 3, std::to_string(line));
    return text;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}
