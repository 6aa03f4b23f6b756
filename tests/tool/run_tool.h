// Runs the companion tool as a program and collects what it printed, and
// reads its traces.
#pragma once

#include <string>
#include <vector>

struct ToolRun {
    int status = -1;   // exit code
    std::string out;   // standard output
    std::string err;   // standard error
};

// Arguments are joined with spaces; callers quote nothing (test paths have
// no blanks).
ToolRun runTool(const std::string& arguments);
// The same with `folder` as the current directory.
ToolRun runToolIn(const std::string& folder, const std::string& arguments);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// A line the tool is expected to print, written with BIN for the content
// folder and {L} for the line a damage to it returned: filled in.
std::string withBinAndLine(std::string text, const std::string& bin, int line);

// One line of `sim --trace`: the play values after a frame's scene.
struct TraceLine {
    long frame;
    int scene, mapNumber, x, y, oxygen, light, tilt, facing, strokeTimer, surfaceTimer,
        fadeCounter, frameCounter, paused, currentEventId, eventPage;
};

// The lines of a trace after its header.
std::vector<TraceLine> parseTrace(const std::string& out);
