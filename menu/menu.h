// Menus: title, options screen, gallery, pause menu with the save prompt.
#pragma once

#include <cstdint>

struct Game;
struct EventTable;

// Title: 0 stay, 1 continue, 2 new game, 3 gallery, 4 options, 5 quit.
int titleScene(Game& game);

// Options: 0 stay, 1 leave (option.dat has been written). Rows: music
// volume, effects volume, window opacity, then the language (kept with the
// window settings, not in option.dat).
constexpr int kOptionRows = 4;
constexpr int kLanguageRow = 3;
int optionsScene(Game& game);
// Which sentences of their own the menus show: 0 Japanese in the base
// language, 1 English in any other.
int menuLanguage();
// Width in pixels of the bar that shows a setting's value.
int optionBarWidth(int32_t value);

// GalleryEnter: one-frame set-up; goes to Gallery.
void galleryEnter(Game& game);
// Gallery: 0 stay, 1 title, 2 replay the chosen event (in currentEventId).
int galleryScene(Game& game);
// The gallery lists the table's rows marked for it, in row order.
int countGalleryEntries(const EventTable& table);
// Event number of entry i; -1 when there is no entry i.
int galleryEventAt(const EventTable& table, int i);
// Entry index of the first listed row of event n; the entry count when none.
int galleryIndexOfEvent(const EventTable& table, int n);
// Draws the gallery (the page holding the cursor), moves the cursor to the
// entry under the mouse; 1 when the mouse is over the back button.
int drawGallery(Game& game);

// Opens the pause menu from an unpaused Play frame.
void openPauseMenu(Game& game);
// The paused branch of Play, after the play screen is drawn: 0 stay,
// 1 back to the title.
int pausedBranch(Game& game);
void drawPauseMenu(const Game& game);
// Draws the save question (or, after a failed save, that it failed); 1 with
// the mouse over confirm, 2 over decline.
int savePrompt(const Game& game);
// Copies the player into the save and writes data.dat; the menu stays open.
// A save that cannot be written changes nothing in memory or on disk and
// keeps the prompt open, saying so.
void saveGame(Game& game);
