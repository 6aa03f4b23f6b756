#include "menu/menu.h"
#include "shell/game.h"

// Placeholder until the pause menu lands.
void openPauseMenu(Game& game) { game.play.paused = 1; }
int pausedBranch(Game&) { return 0; }
