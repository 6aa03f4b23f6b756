// Input: the keyboard read by key position (as keys.cfg binds the keys),
// the first game pad (also one plugged in later; SDL's controller database,
// which SDL_GAMECONTROLLERCONFIG extends, names its buttons), the mouse
// mapped into the 1024 x 768 screen (the black bars around it take no
// clicks), taps shorter than a frame, the fullscreen keys, and the scripted
// input of the tool's headless runs.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/key_settings.h"
#include "platform/levels.h"
#include "platform/view.h"
#include "platform/sdl/internal.h"

namespace {

constexpr int kStickDeadZone = 32767 * 35 / 100;
const char kKeysFile[] = "bin/dat/keys.cfg";

// What each key position does, from the player's bindings.
struct KeyMap {
    int padBits[SDL_NUM_SCANCODES] = {};
    bool quit[SDL_NUM_SCANCODES] = {};
    bool fullscreen[SDL_NUM_SCANCODES] = {};
    std::vector<SDL_Scancode> padKeys;  // the keys with pad bits
};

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
    KeyMap keys;
};

InputState gInput;

// The key names by scancode, as keys.cfg names them.
std::vector<std::string> scancodeNames() {
    std::vector<std::string> names(SDL_NUM_SCANCODES);
    for (int i = 1; i < SDL_NUM_SCANCODES; ++i) names[i] = SDL_GetScancodeName(SDL_Scancode(i));
    return names;
}

// The player's keys.cfg over the defaults; each bad line said once, with
// its number, and left out.
KeyBindings readKeyBindings(bool player) {
    const std::vector<std::string> names = scancodeNames();
    std::string text;
    if (!player || platReadTextFile(kKeysFile, &text) != 0) return defaultKeyBindings(names);
    std::vector<KeySettingsProblem> problems;
    const KeyBindings bindings = parseKeySettings(text, names, &problems);
    for (const KeySettingsProblem& p : problems)
        std::fprintf(stderr, "tollavine: %s:%d: %s; the line is ignored\n",
                     platResolvePath(kKeysFile).c_str(), p.line, p.message.c_str());
    return bindings;
}

void mapKeys(const KeyBindings& bindings) {
    KeyMap& map = gInput.keys;
    for (int action = 0; action < kKeyActionCount; ++action) {
        for (int code : bindings.keys[action]) {
            if (code <= 0 || code >= SDL_NUM_SCANCODES) continue;
            const int bit = keyActionPadBit(action);
            if (bit && !map.padBits[code]) map.padKeys.push_back(SDL_Scancode(code));
            map.padBits[code] |= bit;
            if (action == kKeyQuit) map.quit[code] = true;
            if (action == kKeyFullscreen) map.fullscreen[code] = true;
        }
    }
}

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
    int bits = 0;
    for (SDL_Scancode key : gInput.keys.padKeys) {
        if (gInput.enterForFullscreen && isEnter(key)) continue;
        if (k[key]) bits |= gInput.keys.padBits[key];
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
    if (code < 0 || code >= SDL_NUM_SCANCODES) return;
    if (gInput.keys.fullscreen[code] || (isEnter(code) && (key.keysym.mod & KMOD_ALT))) {
        if (isEnter(code)) gInput.enterForFullscreen = true;
        desktopToggleFullscreen();
        return;
    }
    gInput.tapPadBits |= gInput.keys.padBits[code];
    if (gInput.keys.quit[code]) gInput.tapEscape = 1;
}

void mouseDown(const SDL_MouseButtonEvent& button) {
    int sx = 0, sy = 0;
    windowPointToScreen(button.x, button.y, &sx, &sy);
    if (!onScreen(sx, sy, kScreenW, kScreenH)) return;
    gInput.tapMouseButtons |= mouseBit(button.button);
    gInput.pictureButtons |= mouseBit(button.button);
}

}  // namespace

void inputInit(bool player) {
    gInput = InputState{};
    mapKeys(readKeyBindings(player));
    if (player) {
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
    if (gInput.tapEscape) return 1;
    const Uint8* k = SDL_GetKeyboardState(nullptr);
    for (int code = 0; k && code < SDL_NUM_SCANCODES; ++code)
        if (gInput.keys.quit[code] && k[code]) return 1;
    return 0;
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
