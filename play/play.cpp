#include "play/play.h"
#include "shell/game.h"

// Placeholder until play lands.
void playEnter(Game& game) { game.session.scene = Play; }
int playScene(Game&) { return 0; }
