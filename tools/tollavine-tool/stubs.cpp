/*
 * Placeholders for `map` and `link`: each says on standard error it is unavailable and exits with
 * 2.
 */
#include <cstdio>

#include "tools/tollavine-tool/tool.h"

// Subcommands still to come.
static int notYet(const char* name) {
    std::fprintf(stderr, "tollavine-tool %s: not available in this build\n", name);
    return 2;
}
int runMap(const ToolArgs&) { return notYet("map"); }
int runLink(const ToolArgs&) { return notYet("link"); }
