#include "event/event.h"
#include "shell/game.h"

// Placeholder until event scenes land.
void enterEventScene(Game& game) { game.session.scene = Event; }
int runEventScene(Game&) { return 0; }
