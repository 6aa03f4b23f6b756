// keys.cfg: lines that rebind an action, and lines that are reported and
// leave the defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_settings.h"

namespace {

// A few key names by code, as SDL names them; code 0 has no key.
const std::vector<std::string> kNames = {
    "", "Z", "X", "C", "A", "Return", "Space", "Backspace", "Escape", "F11", "Up", "Down",
    "Left", "Right", "Keypad 2", "Keypad 4", "Keypad 6", "Keypad 8", "Keypad Enter",
    "Left Shift", "W", "Q", "J", "K",
};

// Maps a key name back to its index in kNames, which is the code the parser works with. An unknown
// name fails the test and gives -1.
int code(const std::string& name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return int(i);
    ADD_FAILURE() << "no key " << name;
    return -1;
}

// Keeps the order of the names, so expected bindings compare as ordered vectors.
std::vector<int> codes(const std::vector<std::string>& names) {
    std::vector<int> out;
    for (const std::string& n : names) out.push_back(code(n));
    return out;
}

TEST(KeySettings, DefaultsAreTheGamesKeysAndEveryActionHasABit) {
    const KeyBindings b = defaultKeyBindings(kNames);
    EXPECT_EQ(b.keys[kKeyDecide], codes({"Z", "Return", "Keypad Enter", "Space"}));
    EXPECT_EQ(b.keys[kKeyCancel], codes({"X", "Backspace"}));
    EXPECT_EQ(b.keys[kKeyDown], codes({"Down", "Keypad 2"}));
    EXPECT_EQ(b.keys[kKeyQuit], codes({"Escape"}));
    EXPECT_EQ(b.keys[kKeyFullscreen], codes({"F11"}));
    int bits = 0;
    // ORing every action's pad bit must give 0xff, so the actions together cover all eight low
    // bits.
    for (int a = 0; a < kKeyActionCount; ++a) bits |= keyActionPadBit(a);
    EXPECT_EQ(bits, 0xff);
    // Written out and read back, the defaults are themselves.
    std::vector<KeySettingsProblem> problems;
    // Formatting the defaults and parsing them back must report no problems and give the same
    // keys, in the same order, for every action.
    const KeyBindings again = parseKeySettings(formatKeyBindings(b, kNames), kNames, &problems);
    EXPECT_TRUE(problems.empty());
    for (int a = 0; a < kKeyActionCount; ++a) EXPECT_EQ(again.keys[a], b.keys[a]) << a;
}

// One parser input and what it must do to a single action. problemStart is checked only against
// the first reported problem.
struct Case {
    const char* text;
    int action;                      // the action looked at
    std::vector<std::string> keys;   // its keys afterwards
    std::vector<int> problemLines;   // lines reported
    const char* problemStart;        // the first report begins so
};

TEST(KeySettings, LinesRebindOrAreReportedWithTheirNumberAndIgnored) {
    // These cases show that comments, blank lines, CR and surrounding spaces are tolerated and
    // action and key names match in any case. A lone "quit =" binds no key. A line with any error
    // keeps that action's defaults while other lines still apply. A repeated action keeps the
    // first line's keys, and each bad line is reported under its own number.
    const Case cases[] = {
        {"decide = Space", kKeyDecide, {"Space"}, {}, ""},
        {"# mine\n\n  decide=J ,K  \r\nskip = Q\n", kKeyDecide, {"J", "K"}, {}, ""},
        {"DECIDE = return, keypad enter", kKeyDecide, {"Return", "Keypad Enter"}, {}, ""},
        {"cancel = Left Shift", kKeyCancel, {"Left Shift"}, {}, ""},
        {"quit =", kKeyQuit, {}, {}, ""},  // no key quits
        {"up = W\nleft = Q", kKeyDecide, {"Z", "Return", "Keypad Enter", "Space"}, {}, ""},
        {"decide Z", kKeyDecide, {"Z", "Return", "Keypad Enter", "Space"}, {1},
         "expected ACTION = KEY"},
        {"jump = Space", kKeyDecide, {"Z", "Return", "Keypad Enter", "Space"}, {1},
         "unknown action 'jump' (actions: down left right up decide cancel hide skip quit "
         "fullscreen)"},
        {"\n# a\ndecide = Z, Enterr", kKeyDecide, {"Z", "Return", "Keypad Enter", "Space"}, {3},
         "unknown key 'Enterr'"},
        {"decide = Z,,X", kKeyDecide, {"Z", "Return", "Keypad Enter", "Space"}, {1},
         "a key name is missing"},
        {"decide = Z,", kKeyDecide, {"Z", "Return", "Keypad Enter", "Space"}, {1},
         "a key name is missing"},
        {"decide = J\ndecide = K", kKeyDecide, {"J"}, {2}, "'decide' is already set on line 1"},
        // A bad line between good ones: only it is lost.
        {"hide = J\nskip = @@\ncancel = K", kKeyCancel, {"K"}, {2}, "unknown key '@@'"},
        {"= Z\nfullscreen = Q = W", kKeyFullscreen, {"F11"}, {1, 2}, "unknown action ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<KeySettingsProblem> problems;
        const KeyBindings b = parseKeySettings(c.text, kNames, &problems);
        EXPECT_EQ(b.keys[c.action], codes(c.keys));
        std::vector<int> lines;
        for (const KeySettingsProblem& p : problems) lines.push_back(p.line);
        EXPECT_EQ(lines, c.problemLines);
        if (!problems.empty()) {
            // rfind at position 0 can only match at the very start, so this checks that the
            // message begins with problemStart.
            EXPECT_EQ(problems[0].message.rfind(c.problemStart, 0), 0u) << problems[0].message;
        }
    }
}

}  // namespace
