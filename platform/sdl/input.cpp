// Input: the keyboard read by key position, the first game pad (also one
// plugged in later), the mouse mapped into the 1024 x 768 screen (the black
// bars around it take no clicks), taps shorter than a frame, the fullscreen
// keys, and the scripted input of the tool's headless runs.
#include <SDL.h>

#include "platform/platform.h"
#include "platform/levels.h"
#include "platform/view.h"
#include "platform/sdl/internal.h"

namespace {

constexpr int kStickDeadZone = 32767 * 35 / 100;

struct InputState {
    bool controllersReady = false;
    SDL_GameController* controller = nullptr;
    // Keys and buttons that went down since the last poll: a tap shorter
    // than a frame still counts for that frame.
    int tapPadBits = 0;
    int tapMouseButtons = 0;
    int tapEscape = 0;
    // Mouse buttons that went down on the picture and are not up yet: a
    // button pressed on the bars is no click, held or not.
    int pictureButtons = 0;
    // Enter went down with Alt for fullscreen: it decides nothing until it
    // is released.
    bool enterForFullscreen = false;
    const ScriptedInput* scripted = nullptr;
};

InputState gInput;

void openFirstController() {
    if (!gInput.controllersReady || gInput.controller) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        gInput.controller = SDL_GameControllerOpen(i);
        if (gInput.controller) return;
    }
}

void controllerRemoved(SDL_JoystickID which) {
    if (!gInput.controller) return;
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(gInput.controller);
    if (joystick && SDL_JoystickInstanceID(joystick) != which) return;
    SDL_GameControllerClose(gInput.controller);
    gInput.controller = nullptr;
    openFirstController();
}

int controllerPadBits() {
    SDL_GameController* c = gInput.controller;
    if (!c) return 0;
    int bits = 0;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 0x1;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 0x2;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 0x4;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 0x8;
    bits |= stickPadBits(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                         SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), kStickDeadZone);
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A)) bits |= 0x10;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B)) bits |= 0x20;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X)) bits |= 0x40;
    if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_Y)) bits |= 0x80;
    return bits;
}

int scancodePadBit(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: return 0x1;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: return 0x2;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: return 0x4;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: return 0x8;
    // Enter and Space decide and Backspace cancels too, as players expect.
    case SDL_SCANCODE_Z: case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE: return 0x10;
    case SDL_SCANCODE_X: case SDL_SCANCODE_BACKSPACE: return 0x20;
    case SDL_SCANCODE_C: return 0x40;
    case SDL_SCANCODE_A: return 0x80;
    default: return 0;
    }
}

int mouseBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    default: return 0;
    }
}

bool isEnter(SDL_Scancode key) {
    return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
}

int keyboardPadBits() {
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    if (!k) return 0;
    static const SDL_Scancode keys[] = {
        SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4,
        SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, SDL_SCANCODE_UP, SDL_SCANCODE_KP_8,
        SDL_SCANCODE_Z, SDL_SCANCODE_X, SDL_SCANCODE_C, SDL_SCANCODE_A,
        SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_SPACE, SDL_SCANCODE_BACKSPACE,
    };
    int bits = 0;
    for (SDL_Scancode key : keys) {
        if (gInput.enterForFullscreen && isEnter(key)) continue;
        if (k[key]) bits |= scancodePadBit(key);
    }
    return bits;
}

// A point of the window (SDL's window coordinates) in the 1024 x 768
// picture; outside 0..1023, 0..767 on the bars.
void windowPointToScreen(int wx, int wy, int* sx, int* sy) {
    int winW = kScreenW, winH = kScreenH, outW = kScreenW, outH = kScreenH;
    // The drawable's size from the window: the renderer's output size is
    // that of its target, which between frames is the 1024 x 768 picture.
    if (gVideo.window) {
        SDL_GetWindowSize(gVideo.window, &winW, &winH);
        SDL_GetWindowSizeInPixels(gVideo.window, &outW, &outH);
    }
    windowToScreen(wx, wy, winW, winH, outW, outH, fitView(outW, outH, kScreenW, kScreenH),
                   kScreenW, kScreenH, sx, sy);
}

void keyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (key.repeat) return;
    if (code == SDL_SCANCODE_F11 || (isEnter(code) && (key.keysym.mod & KMOD_ALT))) {
        if (isEnter(code)) gInput.enterForFullscreen = true;
        desktopToggleFullscreen();
        return;
    }
    gInput.tapPadBits |= scancodePadBit(code);
    if (code == SDL_SCANCODE_ESCAPE) gInput.tapEscape = 1;
}

void mouseDown(const SDL_MouseButtonEvent& button) {
    int sx = 0, sy = 0;
    windowPointToScreen(button.x, button.y, &sx, &sy);
    if (!onScreen(sx, sy, kScreenW, kScreenH)) return;
    gInput.tapMouseButtons |= mouseBit(button.button);
    gInput.pictureButtons |= mouseBit(button.button);
}

}  // namespace

void inputInit(bool controllers) {
    gInput = InputState{};
    if (controllers) {
        gInput.controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        openFirstController();
    }
    // Keys are read as keys; no input method should pop up over the game.
    SDL_StopTextInput();
}

void inputShutdown() {
    if (gInput.controller) SDL_GameControllerClose(gInput.controller);
    gInput = InputState{};
}

void inputBeginFrame() {
    gInput.tapPadBits = 0;
    gInput.tapMouseButtons = 0;
    gInput.tapEscape = 0;
}

void inputHandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        keyDown(e.key);
        break;
    case SDL_KEYUP:
        if (isEnter(e.key.keysym.scancode)) gInput.enterForFullscreen = false;
        break;
    case SDL_MOUSEBUTTONDOWN:
        mouseDown(e.button);
        break;
    case SDL_MOUSEBUTTONUP:
        gInput.pictureButtons &= ~mouseBit(e.button.button);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        openFirstController();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        controllerRemoved(e.cdevice.which);
        break;
    default:
        break;
    }
}

int platEscapeDown() {
    if (gInput.scripted) return gInput.scripted->escape ? 1 : 0;
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    return gInput.tapEscape || (k && k[SDL_SCANCODE_ESCAPE]) ? 1 : 0;
}

int platPadBits() {
    if (gInput.scripted) return gInput.scripted->padBits;
    return keyboardPadBits() | gInput.tapPadBits | controllerPadBits();
}

int platMouseButtons() {
    if (gInput.scripted) return gInput.scripted->mouseButtons;
    const Uint32 b = SDL_GetMouseState(nullptr, nullptr);
    int held = 0;
    if (b & SDL_BUTTON_LMASK) held |= 1;
    if (b & SDL_BUTTON_RMASK) held |= 2;
    if (b & SDL_BUTTON_MMASK) held |= 4;
    return gInput.tapMouseButtons | (held & gInput.pictureButtons);
}

void platMousePosition(int* x, int* y) {
    if (gInput.scripted) {
        if (x) *x = gInput.scripted->mouseX;
        if (y) *y = gInput.scripted->mouseY;
        return;
    }
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    // On the bars the point lies outside the picture, where nothing can be
    // hovered, as with a pointer outside the game's window.
    windowPointToScreen(wx, wy, x, y);
}

void platSetScriptedInput(const ScriptedInput* input) { gInput.scripted = input; }
