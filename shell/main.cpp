#include <memory>

#include "platform/platform.h"
#include "shell/command_line.h"
#include "shell/game.h"

int main(int argc, char** argv) {
    PlatformConfig config;
    const CommandLine line = parseCommandLine(argc, argv, &config);
    if (line.action != CommandLineAction::Run) return answerCommandLine(line);
    // The records are large (the map grid alone is 40 KB): keep them off the
    // stack.
    auto game = std::make_unique<Game>();
    int code = startGame(*game, config);
    // The platform has already said why it could not start.
    if (code == 1) return -1;
    while (code == -1) code = runFrame(*game);
    shutDown(*game);
    platShutdown();
    return code;
}
