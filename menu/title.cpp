#include "menu/menu.h"
#include "shell/game.h"

// Placeholder until the menus land: the title draws nothing and stays.
int titleScene(Game&) { return 0; }
int optionsScene(Game&) { return 0; }
void galleryEnter(Game& game) { game.session.scene = Gallery; }
int galleryScene(Game&) { return 0; }
