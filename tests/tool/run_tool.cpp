#include "tests/tool/run_tool.h"

#include <cstdio>
#include <sys/wait.h>

#include "tests/support.h"

ToolRun runTool(const std::string& arguments) {
    TempFolder scratch;
    const std::string outFile = scratch.path + "/out", errFile = scratch.path + "/err";
    const std::string command = std::string(TOLLAVINE_TOOL) + " " + arguments + " >" + outFile +
                                " 2>" + errFile + " </dev/null";
    ToolRun run;
    const int raw = std::system(command.c_str());
    run.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
    run.out = readTestFile(scratch.path, "out");
    run.err = readTestFile(scratch.path, "err");
    return run;
}
