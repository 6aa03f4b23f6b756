#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: tollavine-tool COMMAND [--bin DIR] [ARGS]\n"
    "  check                          validate a content folder\n"
    "  map N [--done LIST] [--seed S] [--png FILE]\n"
    "                                 print map N as the game enters it\n"
    "  events                         print the loaded event table\n"
    "  script E P                     print page P of event E's script\n"
    "  link M K F                     print a map link field\n"
    "  sim [--input FILE] [--frames N] [--seed S] [--dat DIR] [--trace]\n"
    "      [--shot FRAME:FILE]...     run the game headless\n"
    "  bench [--frames N] [--full]    frame costs of each scene, headless\n"
    "--bin DIR names the content folder (default: the bin the game uses).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    ToolArgs args;
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--bin")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tollavine-tool: --bin needs a folder\n");
                return 2;
            }
            args.binDir = argv[++i];
        } else {
            args.rest.push_back(argv[i]);
        }
    }
    if (args.binDir.empty()) args.binDir = defaultBinDir();
    if (!fs::is_directory(args.binDir)) {
        std::fprintf(stderr, "%s:0: error: not a folder\n", args.binDir.c_str());
        return 1;
    }

    const std::string command = argv[1];
    if (command == "check") return runCheck(args);
    if (command == "map") return runMap(args);
    if (command == "events") return runEvents(args);
    if (command == "script") return runScript(args);
    if (command == "link") return runLink(args);
    if (command == "sim") return runSim(args);
    if (command == "bench") return runBench(args);
    std::fprintf(stderr, "tollavine-tool: unknown command '%s'\n%s", command.c_str(), kUsage);
    return 2;
}
