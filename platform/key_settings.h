// The player's keys: which keys do what, read from keys.cfg beside the
// saves. Keys are named as SDL names key positions ("Z", "Return",
// "Keypad 2", "Left Shift"); the backend hands over its table of names, so
// this stays free of SDL.
#pragma once

#include <string>
#include <vector>

enum KeyAction {
    kKeyDown, kKeyLeft, kKeyRight, kKeyUp, kKeyDecide, kKeyCancel, kKeyHide, kKeySkip,
    kKeyQuit, kKeyFullscreen,
    kKeyActionCount
};

// The action's name in keys.cfg ("decide").
const char* keyActionName(int action);
// The pad bit the action's keys press (platPadBits); 0 for quit and fullscreen.
int keyActionPadBit(int action);
// The keys of each action as indexes of `names`, the key names by code
// ("" for a code without a key).
struct KeyBindings {
    std::vector<int> keys[kKeyActionCount];
};
KeyBindings defaultKeyBindings(const std::vector<std::string>& names);
// The default lines of keys.cfg, one an action, as the README shows them.
std::string formatKeyBindings(const KeyBindings& bindings, const std::vector<std::string>& names);

struct KeySettingsProblem {
    int line;             // from 1
    std::string message;  // what is wrong with it
};
// Lines "ACTION = KEY, KEY, ..." (names in any case; no key: the action has
// none), '#' comments and blank lines. Each line sets its action's keys in
// place of the defaults; a bad line is listed in `problems` and leaves its
// action as it was.
KeyBindings parseKeySettings(const std::string& text, const std::vector<std::string>& names,
                             std::vector<KeySettingsProblem>* problems);
