// Input recordings and the real game run headless: shared by `sim` and the
// route autopilot, so that a recording the autopilot writes replays the very
// same run in `sim`.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

// Key names and their pad bits. This order is also the order in which formatInputRun writes the
// keys.
const struct {
    const char* name;
    int bits;
} kKeys[] = {
    {"down", 0x1}, {"left", 0x2}, {"right", 0x4}, {"up", 0x8},
    {"z", 0x10},   {"x", 0x20},   {"c", 0x40},     {"a", 0x80},
};

// "-" means no key. Otherwise the names joined by '+' are each ORed into padBits, so "up+z" gives
// 0x8|0x10 = 0x18, and a repeated name changes nothing. An empty name, as in "up++z", is unknown
// and is handed back through bad.
bool parseKeys(const std::string& text, InputRun* run, std::string* bad) {
    if (text == "-") return true;
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, '+')) {
        bool known = false;
        for (const auto& key : kKeys) {
            if (name == key.name) {
                run->padBits |= key.bits;
                known = true;
            }
        }
        if (name == "esc") {
            run->escape = 1;
            known = true;
        }
        if (!known) {
            *bad = name;
            return false;
        }
    }
    return true;
}

// "X,Y" with an optional "+L" or "+R".
bool parseMouse(std::string text, InputRun* run) {
    // Only the text after the first '+' is a button, and it must be exactly L or R.
    size_t plus = text.find('+');
    if (plus != std::string::npos) {
        const std::string button = text.substr(plus + 1);
        if (button == "L") run->mouseButtons = 1;
        else if (button == "R") run->mouseButtons = 2;
        else return false;
        text = text.substr(0, plus);
    }
    size_t comma = text.find(',');
    if (comma == std::string::npos) return false;
    long long x, y;
    if (!parseWholeNumber(text.substr(0, comma), &x) || !parseWholeNumber(text.substr(comma + 1), &y))
        return false;
    // Each coordinate is kept within plus or minus 100000 before it is narrowed to int.
    if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
    run->hasMouse = 1;
    run->mouseX = static_cast<int>(x);
    run->mouseY = static_cast<int>(y);
    return true;
}

}  // namespace

// Reads a recording line by line as COUNT KEYS [MOUSE]. Blank lines and lines whose first word
// starts with '#' are skipped but still counted, so each error names the file's own line. The
// first error stops the parse, with the runs before it already in runs.
bool parseInputRecording(const std::string& text, const std::string& file,
                         std::vector<InputRun>* runs) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    long long total = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Lines ending in CR LF read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string count, keys, mouse, extra;
        if (!(words >> count) || count[0] == '#') continue;
        InputRun run;
        long long n;
        if (!parseWholeNumber(count, &n) || n < 0) {
            toolError(file, number, "frame count '" + count + "' is not a whole number >= 0");
            return false;
        }
        // The frame total stays a number a run can count to.
        if (n > INT64_MAX - total) {
            toolError(file, number,
                      "the frame counts add up to more than " + std::to_string(INT64_MAX) +
                          " frames");
            return false;
        }
        total += n;
        run.count = n;
        if (!(words >> keys)) {
            toolError(file, number, "keys missing (use - for none)");
            return false;
        }
        std::string bad;
        if (!parseKeys(keys, &run, &bad)) {
            toolError(file, number,
                      "unknown key '" + bad + "' (keys: up down left right z x c a esc)");
            return false;
        }
        // The mouse is optional, and a third word that is present must parse.
        if (words >> mouse && !parseMouse(mouse, &run)) {
            toolError(file, number, "mouse '" + mouse + "' is not X,Y[+L|+R]");
            return false;
        }
        if (words >> extra) {
            toolError(file, number, "unexpected '" + extra + "'");
            return false;
        }
        runs->push_back(run);
    }
    return true;
}

// Writes a run in the form parseInputRecording reads: the keys in kKeys order, then esc, with "-"
// for none. The mouse is written only with hasMouse. A count of 30 with padBits 0x18 and no mouse
// gives "30 up+z".
std::string formatInputRun(const InputRun& run) {
    std::string keys;
    for (const auto& key : kKeys) {
        if (run.padBits & key.bits) keys += (keys.empty() ? "" : "+") + std::string(key.name);
    }
    if (run.escape) keys += keys.empty() ? "esc" : "+esc";
    std::string line = std::to_string(run.count) + " " + (keys.empty() ? "-" : keys);
    if (run.hasMouse) {
        line += " " + std::to_string(run.mouseX) + "," + std::to_string(run.mouseY);
        if (run.mouseButtons == 1) line += "+L";
        else if (run.mouseButtons == 2) line += "+R";
    }
    return line;
}

// Returns 0 with the game started, or 1 after removing any temporary folder it made. After a 0,
// the caller steps the game and ends with stopHeadless. The random tape is set before startGame,
// and scripted input only after it succeeds.
int startHeadless(HeadlessRun& run, const std::string& binDir, const std::string& datDir,
                  uint32_t seed, const char* who) {
    // A user's saves are never touched: by default the saves go to a new
    // temporary folder that is removed at the end.
    std::string dat = datDir;
    if (dat.empty()) {
        const std::string made = sysMakeTempFolder("tollavine-dat");
        if (made.empty()) {
            std::fprintf(stderr, "%s: cannot make a temporary save folder\n", who);
            return 1;
        }
        // Kept in tempDat so that the failure paths and stopHeadless remove it.
        run.tempDat = dat = made;
    } else if (!fs::is_directory(fs::u8path(dat))) {
        toolError(dat, 0, "not a folder");
        return 1;
    }

    if (!run.windowSettings.empty()) {
        // The window settings are written into the save folder before the game starts.
        FILE* f = sysOpenFile(dat + "/window.cfg", "wb");
        const bool written = f && std::fwrite(run.windowSettings.data(), 1, run.windowSettings.size(), f) ==
                                      run.windowSettings.size();
        if (f) std::fclose(f);
        if (!written) {
            std::fprintf(stderr, "%s: cannot write the window's settings into %s\n", who, dat.c_str());
            if (!run.tempDat.empty()) fs::remove_all(run.tempDat);
            run.tempDat.clear();
            return 1;
        }
    }
    PlatformConfig config;
    config.contentRoot = contentRootFor(binDir);
    config.datDir = dat;
    // A windowed run is paced and shown. Otherwise the game runs headless and as fast as it can.
    config.headless = run.windowed ? 0 : 1;
    config.unpaced = run.windowed ? 0 : 1;
    // The run is always seeded, so the same seed and input repeat a run.
    config.seeded = 1;
    config.seed = seed;
    config.sdlRenderer = run.sdlRenderer;
    config.fullFrames = run.fullFrames;
    config.language = run.language;
    run.game = std::make_unique<Game>();
    // Draws made while the game starts are on the tape too.
    platSetRandomTape(run.randomTape);
    run.code = startGame(*run.game, config);
    // Only the code 1 counts as a failed start. Any other code is kept in run.code.
    if (run.code == 1) {
        std::fprintf(stderr, "%s: the headless platform did not start: %s\n", who,
                     platStartError());
        run.game.reset();
        platSetRandomTape(nullptr);
        if (!run.tempDat.empty()) fs::remove_all(fs::u8path(run.tempDat));
        run.tempDat.clear();
        return 1;
    }
    // The platform is handed a pointer to run.input, which stepHeadless rewrites before every
    // frame.
    platSetScriptedInput(&run.input);
    return 0;
}

// Pad bits, escape and buttons are replaced every frame, so a run without +L releases the button.
// The pointer position changes only when the run gives one.
void stepHeadless(HeadlessRun& run, const InputRun& keys) {
    run.input.padBits = keys.padBits;
    run.input.escape = keys.escape;
    run.input.mouseButtons = keys.mouseButtons;
    // The pointer stays where it was last put.
    if (keys.hasMouse) {
        run.input.mouseX = keys.mouseX;
        run.input.mouseY = keys.mouseY;
    }
    run.code = stepFrame(*run.game);
}

void presentHeadless(HeadlessRun& run) {
    // Presents only while run.code is -1. A failing present turns the code into 0.
    if (run.code == -1 && platPresent() != 0) run.code = 0;
}

// Detaches the scripted input and the random tape before shutting the game and platform down.
// Standard output is flushed first. The game is shut down only when one exists, but the platform
// is shut down either way.
void stopHeadless(HeadlessRun& run) {
    std::fflush(stdout);
    platSetScriptedInput(nullptr);
    platSetRandomTape(nullptr);
    if (run.game) shutDown(*run.game);
    platShutdown();
    run.game.reset();
    if (!run.tempDat.empty()) fs::remove_all(fs::u8path(run.tempDat));
    run.tempDat.clear();
}
