// Menus: title, options screen, gallery, pause menu with the save prompt.
#pragma once

struct Game;

// Title: 0 stay, 1 continue, 2 new game, 3 gallery, 4 options, 5 quit.
int titleScene(Game& game);
// Options: 0 stay, 1 leave.
int optionsScene(Game& game);
// GalleryEnter: one-frame set-up; goes to Gallery.
void galleryEnter(Game& game);
// Gallery: 0 stay, 1 title, 2 replay the chosen event.
int galleryScene(Game& game);

// Opens the pause menu from an unpaused Play frame.
void openPauseMenu(Game& game);
// The paused branch of Play, after the play screen is drawn: 0 stay,
// 1 back to the title.
int pausedBranch(Game& game);
