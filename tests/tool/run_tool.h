// Runs the companion tool as a program and collects what it printed.
#pragma once

#include <string>

struct ToolRun {
    int status = -1;   // exit code
    std::string out;   // standard output
    std::string err;   // standard error
};

// Arguments are joined with spaces; callers quote nothing (test paths have
// no blanks).
ToolRun runTool(const std::string& arguments);
