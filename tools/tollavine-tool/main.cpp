/*
 * Entry point that reads the command word, answers --version and the help forms at once, then
 * scans every later word. --bin and --lang are taken out wherever they stand, and everything else
 * goes into args.rest for the subcommand. The default content folder is filled in and checked
 * before the subcommand runs. A command line it cannot use exits with 2, and a content folder that
 * is not a folder exits with 1.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "shell/command_line.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

// Both spellings count as a request for help, in first place or after a command.
bool isHelp(const char* word) { return !std::strcmp(word, "--help") || !std::strcmp(word, "-h"); }

int unknownCommand(const std::string& command) {
    std::fprintf(stderr, "tollavine-tool: unknown command '%s'\n\n%s", command.c_str(),
                 toolHelp().c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(toolHelp().c_str(), stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "--version") {
        std::printf("tollavine-tool %s\n", gameVersion());
        return 0;
    }
    // The first word "--help" or "-h" prints the whole help, as "help" does. "help CMD" prints one
    // command's text, both on standard output with exit 0.
    if (isHelp(argv[1]) || command == "help") {
        if (argc > 2 && command == "help") {
            if (!commandHelp(argv[2])) {
                std::fprintf(stderr, "tollavine-tool: unknown command '%s'\n", argv[2]);
                return 2;
            }
            std::printf("usage: %s", commandHelp(argv[2]));
            return 0;
        }
        std::fputs(toolHelp().c_str(), stdout);
        return 0;
    }
    // A command is known by its help or by its line below; one without a
    // help entry answers --help itself.
    ToolArgs args;
    for (int i = 2; i < argc; ++i) {
        // For a command with a help entry, --help anywhere after it prints that help and exits 0,
        // even after other words. Words before it that fail, such as a --bin with no folder,
        // return first.
        if (isHelp(argv[i]) && commandHelp(command)) {
            std::printf("usage: %s", commandHelp(command));
            return 0;
        }
        if (!std::strcmp(argv[i], "--bin")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tollavine-tool: --bin needs a folder\n");
                return 2;
            }
            // The folder is shown as typed. A later --bin overrides an earlier one.
            args.binDir = args.shownBin = argv[++i];
        } else if (!std::strcmp(argv[i], "--lang")) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tollavine-tool: --lang needs a language (ja, en, ...)\n");
                return 2;
            }
            args.language = argv[++i];
        } else {
            args.rest.push_back(argv[i]);
        }
    }
    if (args.binDir.empty()) {
        args.binDir = defaultBinDir();
        args.shownBin = shownDefaultBin(args.binDir);
    }
    if (!fs::is_directory(fs::u8path(args.binDir))) {
        // A missing folder is reported as an unknown command when the command has no help entry,
        // so "tollavine-tool frob" with no content folder still gets exit 2.
        if (!commandHelp(command)) return unknownCommand(command);
        toolError(args.shownBin, 0, "not a folder");
        return 1;
    }

    if (command == "check") return runCheck(args);
    if (command == "map") return runMap(args);
    if (command == "events") return runEvents(args);
    if (command == "script") return runScript(args);
    if (command == "link") return runLink(args);
    if (command == "sim") return runSim(args);
    if (command == "bench") return runBench(args);
    return unknownCommand(command);
}
