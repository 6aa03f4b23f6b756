// Event scenes: script pages, the scene player and the message window.
#pragma once

#include <cstdint>
#include <string>

struct ScriptPage {
    int32_t pictureNumber = 0;
    std::string textLines[4];
    int32_t isLastPage = 0;
    int32_t pageIndex = 0;
};

// The running scene's pictures and window state.
struct EventSceneState {
    int32_t eventPictures[30] = {};
    int32_t eventPictureCount = 0;
    int32_t messageWindowShown = 1;
    int32_t endOverlayTimer = 0;
    int32_t finalSceneEnding = 0;
};

struct Game;

// The EventEnter scene: unlocks and records the scene, loads its pictures and
// first page, starts the event music; goes to Event.
void enterEventScene(Game& game);
// The Event scene: 0 stay, 1 title, 2 resume play, 3 back to the gallery.
int runEventScene(Game& game);

// Draws the message window at the options' opacity with the buttons of
// `buttonMask` and four text lines; returns the report value of the button
// under the mouse (0 for none).
int drawMessageWindow(const Game& game, int mouseX, const std::string textLines[4], int mouseY,
                      int buttonMask);
