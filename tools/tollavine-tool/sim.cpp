// `sim`: the real game, headless and unpaced, fed from an input recording.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

const struct {
    const char* name;
    int bits;
} kKeys[] = {
    {"down", 0x1}, {"left", 0x2}, {"right", 0x4}, {"up", 0x8},
    {"z", 0x10},   {"x", 0x20},   {"c", 0x40},     {"a", 0x80},
};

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
    if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
    run->hasMouse = 1;
    run->mouseX = static_cast<int>(x);
    run->mouseY = static_cast<int>(y);
    return true;
}

struct Shot {
    long long frame;
    std::string file;
};

void printTraceHeader() {
    std::printf("frame scene mapNumber x y oxygen light tilt facing strokeTimer surfaceTimer "
                "fadeCounter frameCounter paused currentEventId eventPage\n");
}

void printTrace(long long frame, const Game& g) {
    std::printf("%lld %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", frame, g.session.scene,
                g.player.mapNumber, g.player.x, g.player.y, g.player.oxygen, g.player.light,
                g.play.tilt, g.play.facing, g.play.strokeTimer, g.play.surfaceTimer,
                g.play.fadeCounter, g.play.frameCounter, g.play.paused, g.session.currentEventId,
                g.session.eventPage);
}

}  // namespace

bool parseInputRecording(const std::string& text, const std::string& file,
                         std::vector<InputRun>* runs) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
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

int runSim(const ToolArgs& args) {
    std::string inputFile, datDir;
    long long frames = -1;
    long long seed = 1;
    bool trace = false;
    std::vector<Shot> shots;
    const std::vector<std::string>& a = args.rest;
    for (size_t i = 0; i < a.size(); ++i) {
        auto value = [&](const char* option) -> const std::string* {
            if (i + 1 >= a.size()) {
                std::fprintf(stderr, "tollavine-tool sim: %s needs a value\n", option);
                return nullptr;
            }
            return &a[++i];
        };
        const std::string* v = nullptr;
        if (a[i] == "--trace") {
            trace = true;
        } else if (a[i] == "--input") {
            if (!(v = value("--input"))) return 2;
            inputFile = *v;
        } else if (a[i] == "--dat") {
            if (!(v = value("--dat"))) return 2;
            datDir = *v;
        } else if (a[i] == "--frames" || a[i] == "--seed") {
            const bool isFrames = a[i] == "--frames";
            if (!(v = value(a[i].c_str()))) return 2;
            long long n;
            if (!parseWholeNumber(*v, &n) || n < 0 || (!isFrames && n > 0xffffffffLL)) {
                std::fprintf(stderr, "tollavine-tool sim: %s takes a whole number >= 0, not '%s'\n",
                             a[i].c_str(), v->c_str());
                return 2;
            }
            (isFrames ? frames : seed) = n;
        } else if (a[i] == "--shot") {
            if (!(v = value("--shot"))) return 2;
            size_t colon = v->find(':');
            long long frame;
            if (colon == std::string::npos || !parseWholeNumber(v->substr(0, colon), &frame) ||
                frame < 1 || colon + 1 == v->size()) {
                std::fprintf(stderr, "tollavine-tool sim: --shot takes FRAME:FILE, not '%s'\n",
                             v->c_str());
                return 2;
            }
            shots.push_back({frame, v->substr(colon + 1)});
        } else {
            std::fprintf(stderr, "tollavine-tool sim: unknown argument '%s'\n", a[i].c_str());
            return 2;
        }
    }

    std::vector<InputRun> runs;
    if (!inputFile.empty()) {
        std::string text;
        FILE* f = std::fopen(inputFile.c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "%s:0: error: cannot open the input recording\n", inputFile.c_str());
            return 1;
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
        if (!parseInputRecording(text, inputFile, &runs)) return 1;
    }
    long long recorded = 0;
    for (const InputRun& r : runs) recorded += r.count;
    // Without --frames the run ends with the recording (one frame at least).
    if (frames < 0) frames = recorded > 0 ? recorded : 1;

    // A user's saves are never touched: by default the saves go to a new
    // temporary folder that is removed at the end.
    std::string tempDat;
    if (datDir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "tollavine-dat-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::fprintf(stderr, "tollavine-tool sim: cannot make a temporary save folder\n");
            return 1;
        }
        tempDat = datDir = pattern;
    } else if (!fs::is_directory(datDir)) {
        std::fprintf(stderr, "%s:0: error: not a folder\n", datDir.c_str());
        return 1;
    }

    PlatformConfig config;
    config.contentRoot = contentRootFor(args.binDir);
    config.datDir = datDir;
    config.headless = 1;
    config.unpaced = 1;
    config.seeded = 1;
    config.seed = static_cast<uint32_t>(seed);
    if (platInit(config) != 0) {
        std::fprintf(stderr, "tollavine-tool sim: the headless platform did not start\n");
        if (!tempDat.empty()) fs::remove_all(tempDat);
        return 1;
    }

    auto game = std::make_unique<Game>();
    startUp(*game);
    if (trace) printTraceHeader();
    ScriptedInput input;
    platSetScriptedInput(&input);
    size_t runIndex = 0;
    long long leftInRun = runs.empty() ? 0 : runs[0].count;
    int status = 0;
    int code = platPresent() != 0 ? 0 : -1;
    for (long long frame = 1; frame <= frames && code == -1; ++frame) {
        while (runIndex < runs.size() && leftInRun == 0) {
            if (++runIndex < runs.size()) leftInRun = runs[runIndex].count;
        }
        input.padBits = 0;
        input.escape = 0;
        input.mouseButtons = 0;
        if (runIndex < runs.size()) {
            const InputRun& r = runs[runIndex];
            input.padBits = r.padBits;
            input.escape = r.escape;
            input.mouseButtons = r.mouseButtons;
            if (r.hasMouse) {
                input.mouseX = r.mouseX;
                input.mouseY = r.mouseY;
            }
            --leftInRun;
        }
        code = stepFrame(*game);
        if (trace) printTrace(frame, *game);
        for (const Shot& shot : shots) {
            if (shot.frame == frame && platSaveScreenshot(shot.file.c_str()) != 0) {
                std::fprintf(stderr, "%s:0: error: cannot write the screenshot\n", shot.file.c_str());
                status = 1;
            }
        }
        if (code == -1 && platPresent() != 0) code = 0;
    }
    std::fflush(stdout);
    platSetScriptedInput(nullptr);
    shutDown(*game);
    platShutdown();
    if (!tempDat.empty()) fs::remove_all(tempDat);
    return status;
}
