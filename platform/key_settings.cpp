/*
 * Reads and writes the player's key bindings. kActions gives each action its keys.cfg name, pad
 * bit and default key list. defaultKeyBindings runs those lists through the same parser as the
 * file, resolving names against the backend's table, so a key code is its index there.
 * parseKeySettings starts from those defaults and lets each valid line replace one action's keys;
 * formatKeyBindings writes bindings back as such lines.
 */
#include "platform/key_settings.h"

#include <cctype>

namespace {

// padBit 0 marks an action that presses no pad bit.
struct ActionSpec {
    const char* name;
    int padBit;
    const char* defaults;  // as keys.cfg would list them
};

// Enter and Space decide and Backspace cancels too, as players expect.
const ActionSpec kActions[kKeyActionCount] = {
    {"down", 0x1, "Down, Keypad 2"},
    {"left", 0x2, "Left, Keypad 4"},
    {"right", 0x4, "Right, Keypad 6"},
    {"up", 0x8, "Up, Keypad 8"},
    {"decide", 0x10, "Z, Return, Keypad Enter, Space"},
    {"cancel", 0x20, "X, Backspace"},
    {"hide", 0x40, "C"},
    {"skip", 0x80, "A"},
    {"quit", 0, "Escape"},
    {"fullscreen", 0, "F11"},
};

std::string trimmed(const std::string& s) {
    size_t from = 0, to = s.size();
    while (from < to && std::isspace(static_cast<unsigned char>(s[from]))) ++from;
    while (to > from && std::isspace(static_cast<unsigned char>(s[to - 1]))) --to;
    return s.substr(from, to - from);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The comma-separated key names as codes; "" on success, else what is wrong.
std::string parseKeyList(const std::string& list, const std::vector<std::string>& names,
                         std::vector<int>* keys) {
    // Cleared first, so a blank list leaves the action with no keys.
    keys->clear();
    if (trimmed(list).empty()) return "";
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        // With no comma left, comma - start is huge and substr takes the rest: "Z, Return" yields
        // "Z", then "Return".
        const std::string name = trimmed(list.substr(start, comma - start));
        // A doubled or trailing comma, as in "Z,,X" or "Z,", leaves an empty name.
        if (name.empty()) return "a key name is missing between commas";
        int code = -1;
        // Names are compared ignoring case, and the lowest matching code wins; empty table entries
        // never match.
        for (size_t i = 0; i < names.size() && code < 0; ++i)
            if (!names[i].empty() && sameName(name, names[i])) code = int(i);
        if (code < 0)
            return "unknown key '" + name + "' (keys go by SDL's names: Z, Return, Space, "
                   "Left Shift, Keypad 2, ...)";
        keys->push_back(code);
        if (comma == std::string::npos) return "";
        start = comma + 1;
    }
}

}  // namespace

const char* keyActionName(int action) {
    return action >= 0 && action < kKeyActionCount ? kActions[action].name : "";
}

int keyActionPadBit(int action) {
    return action >= 0 && action < kKeyActionCount ? kActions[action].padBit : 0;
}

KeyBindings defaultKeyBindings(const std::vector<std::string>& names) {
    KeyBindings b;
    // The result is not checked: a default key missing from the table ends that action's list,
    // keeping the keys before it.
    for (int a = 0; a < kKeyActionCount; ++a) parseKeyList(kActions[a].defaults, names, &b.keys[a]);
    return b;
}

std::string formatKeyBindings(const KeyBindings& bindings, const std::vector<std::string>& names) {
    std::string text;
    for (int a = 0; a < kKeyActionCount; ++a) {
        text += std::string(kActions[a].name) + " =";
        for (size_t i = 0; i < bindings.keys[a].size(); ++i) {
            const int code = bindings.keys[a][i];
            // A code past the end of the names prints as "?".
            text += (i ? ", " : " ") + (code < int(names.size()) ? names[code] : "?");
        }
        text += "\n";
    }
    return text;
}

KeyBindings parseKeySettings(const std::string& text, const std::vector<std::string>& names,
                             std::vector<KeySettingsProblem>* problems) {
    KeyBindings b = defaultKeyBindings(names);
    // The line on which each action was set; 0 means not yet, as lines count from 1.
    int setOn[kKeyActionCount] = {};
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        // A last line without a newline sets start past the end and ends the loop.
        start = end + 1;
        ++lineNumber;
        if (line.empty() || line[0] == '#') continue;
        const size_t equals = line.find('=');
        std::string why;
        int action = -1;
        if (equals == std::string::npos) {
            why = "expected ACTION = KEY, KEY, ...";
        } else {
            const std::string name = trimmed(line.substr(0, equals));
            for (int a = 0; a < kKeyActionCount && action < 0; ++a)
                if (sameName(name, kActions[a].name)) action = a;
            std::vector<int> keys;
            // An unknown action lists every action's name; a second line for one action is
            // refused, keeping the first.
            if (action < 0) {
                why = "unknown action '" + name + "' (actions:";
                for (const ActionSpec& spec : kActions) why += std::string(" ") + spec.name;
                why += ")";
            }
            else if (setOn[action])
                why = "'" + std::string(kActions[action].name) + "' is already set on line " +
                      std::to_string(setOn[action]);
            else
                why = parseKeyList(line.substr(equals + 1), names, &keys);
            // The message is empty here only when the action is known and its list parsed; the
            // keys then replace the defaults wholesale, while a failed list is dropped.
            if (why.empty()) {
                b.keys[action] = keys;
                setOn[action] = lineNumber;
            }
        }
        // Problems are collected only when a list is given.
        if (!why.empty() && problems) problems->push_back({lineNumber, why});
    }
    return b;
}
