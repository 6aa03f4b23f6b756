// Event scenes: script pages, the scene player and the message window.
#pragma once

#include <cstdint>
#include <string>

struct Game;
struct GalleryData;

// The one page of a script in memory, overwritten by every load.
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
    // The picture of the first page of a scene that may start next (the one
    // a menu's cursor is on, the one the swimmer nears), loaded ahead so that
    // the second thread has decoded it by the time the scene starts.
    int32_t aheadEvent = -1;    // -1: none asked for
    int32_t aheadNumber = -1;   // its picture number, -1 when it has none
    int32_t aheadPicture = -1;  // its handle
};

// What one drawn frame of a scene offers to the input step.
struct EventSceneFrame {
    int32_t hovered = 0;     // report value of the button under the mouse
    int32_t atLastPage = 0;  // 1: window shown on the script's last page
};

// --- scripts (bin/e/<id>.txt, five lines a page) ---------------------------

// Reads page `pageNumber` of the event's script from its first line on. A
// script that cannot be opened leaves four empty lines on a last page and
// keeps pictureNumber.
void loadScriptPage(ScriptPage& page, int32_t eventId, int32_t pageNumber);
// The picture number of the script's first page, without a word where the
// script cannot be read (its scene says so when it starts): 0 then.
int32_t firstPictureOf(int32_t eventId);
// The same from the text of a script that could be opened (LF line ends).
void parseScriptPage(ScriptPage& page, const std::string& text, int32_t pageNumber);
// At least one character, and ASCII digits only up to the end or a NUL.
bool isAllDigits(const std::string& line);

// --- scene player ----------------------------------------------------------

// The EventEnter scene: unlocks and records the scene, loads its pictures and
// first page, starts the event music; goes to Event.
void enterEventScene(Game& game);
// The Event scene: 0 stay, 1 title, 2 resume play, 3 back to the gallery.
int runEventScene(Game& game);
// Draws one frame of the running scene and moves the end overlay on.
EventSceneFrame drawEventScene(Game& game);

// Path of picture `picture` of an event ("bin/pic/e/05/0.png").
std::string eventPicturePath(int32_t eventId, int32_t picture);
// Loads 0.png, 1.png, ... of the event up to the first missing one, 30 at
// most, taking the one held ahead for this event; one held for another goes.
void loadEventPictures(EventSceneState& scene, int32_t eventId);
// Loads ahead the picture the event's first page shows (firstPictureOf),
// letting go of one held for another scene; nothing while the event's is
// already held.
void loadEventPictureAhead(EventSceneState& scene, int32_t eventId);
// Lets go of the picture held ahead, if any.
void dropEventPictureAhead(EventSceneState& scene);
// Frees the loaded pictures; their entries no longer name any image.
void releaseEventPictures(EventSceneState& scene);
// Marks a scene 0..19 as seen; other ids change nothing.
void unlockGalleryScene(GalleryData& gallery, int32_t eventId);

// --- message window --------------------------------------------------------

// Button bits of drawMessageWindow.
enum : int {
    kButtonNext = 0x01,
    kButtonBack = 0x02,
    kButtonHide = 0x04,
    kButtonAnswer = 0x08,  // decline, and confirm one slot to its left
    kButtonSkip = 0x10,
};

// Draws the message window at the options' opacity with the buttons of
// `buttonMask` and four text lines; returns the report value of the button
// under the mouse (0 for none).
int drawMessageWindow(const Game& game, int mouseX, const std::string textLines[4], int mouseY,
                      int buttonMask);
