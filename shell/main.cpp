#include <memory>

#include "platform/platform.h"
#include "shell/game.h"

int main(int, char**) {
    // The records are large (the map grid alone is 40 KB): keep them off the
    // stack.
    auto game = std::make_unique<Game>();
    PlatformConfig config;
    int code = startGame(*game, config);
    // The platform has already said why it could not start.
    if (code == 1) return -1;
    while (code == -1) code = runFrame(*game);
    shutDown(*game);
    platShutdown();
    return code;
}
