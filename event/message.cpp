#include "event/event.h"
#include "shell/game.h"

// Placeholder until the message window lands.
int drawMessageWindow(const Game&, int, const std::string*, int, int) { return 0; }
