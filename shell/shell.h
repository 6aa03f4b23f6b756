// Application shell: the scene machine, the per-run session values, the menu
// cursors, input sampling and the Boot scene.
#pragma once

#include <cstdint>

struct Game;
struct PlatformConfig;

enum SceneId : int32_t {
    Boot = 0,
    Title = 1,
    OptionsEnter = 2,
    Options = 3,
    GalleryEnter = 4,
    Gallery = 5,
    PlayEnter = 6,
    Play = 7,
    EventEnter = 8,
    Event = 9,
};

// Values that carry a run from one scene to the next; never saved.
struct SessionState {
    int32_t scene = Boot;
    int32_t continueAvailable = 0;
    int32_t resumePlayAfterScene = 0;
    int32_t newGameMapPending = 0;
    int32_t currentEventId = 0;
    int32_t eventPage = 0;
    int32_t sceneFromGallery = 0;
    int32_t playResetPending = 1;
    int32_t firstBoot = 1;
};

struct MenuState {
    int32_t titleContinueShown = 0;
    int32_t titleCursor = 0;
    int32_t pauseCursor = 0;
    int32_t savePromptOpen = 0;
    int32_t saveFailed = 0;  // 1 while the prompt says the last save failed
    int32_t galleryCursor = 0;
    int32_t optionsCursor = 0;
};

// Pad bits and mouse of one frame, with a latch per bit so that menus see a
// press exactly once.
struct InputState {
    int32_t padBits = 0;
    int32_t mouseButtons = 0;
    int32_t mouseLeftHeld = 0;
    int32_t mouseRightHeld = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    int32_t upHeld = 0, downHeld = 0, rightHeld = 0, leftHeld = 0;
    int32_t decideHeld = 0, cancelHeld = 0, button3Held = 0, button4Held = 0;
    int32_t mouseLeftClicked = 0;
    int32_t mouseRightClicked = 0;
    int32_t upPressed = 0, downPressed = 0, rightPressed = 0, leftPressed = 0;
    int32_t decidePressed = 0, cancelPressed = 0, button3Pressed = 0, button4Pressed = 0;
};

struct MessageFont {
    int32_t size = 0;
    int32_t handle = 0;
};

// Every menu that opens starts its cursors afresh: the pause, save prompt,
// gallery and options cursors back to 0, and the title's continue item
// shown as the last Boot found it.
void resetMenuCursors(MenuState& menu, const SessionState& session);

// Reads keyboard, controller and mouse through the platform and updates the
// latches and one-frame edge flags.
void sampleInput(InputState& input);

// The Boot scene: re-reads the saved files, applies the volumes, selects the
// title music, reloads the event table, resets the cursors; goes to Title.
void bootScene(Game& game);
// The options screen's one-frame set-up.
void optionsEnter(Game& game);

// Start-up after the platform is up: loads every image and sound. The frame
// loop then starts with scene Boot.
void startUp(Game& game);
// The whole start: the white background, the platform, startUp, and the
// one present before the loop, which shows the white frame. Returns -1 to
// run the frame loop; 0 when that present failed (end normally); 1 when the
// platform did not start (platStartError says why; nothing to shut down).
int startGame(Game& game, const PlatformConfig& config);
// A pass of the frame loop up to the scene's drawing, without showing the
// frame: -1 to go on, else the exit code.
int stepFrame(Game& game);
// One pass of the frame loop. Returns -1 to go on, or the exit code once the
// program is to end (window closed, Escape, quit). The caller shuts down.
int runFrame(Game& game);
// Releases the font (what the kit would release at its end is the
// platform's shutdown).
void shutDown(Game& game);
