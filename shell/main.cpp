#include <memory>

#include "platform/platform.h"
#include "shell/game.h"

int main() {
    PlatformConfig config;
    if (platInit(config) != 0) return -1;
    // The records are large (the map grid alone is 40 KB): keep them off the
    // stack.
    auto game = std::make_unique<Game>();
    startUp(*game);
    int code = platPresent() != 0 ? 0 : -1;
    while (code == -1) code = runFrame(*game);
    shutDown(*game);
    platShutdown();
    return code;
}
