#include <algorithm>
#include <sstream>

#include "map/map.h"
#include "platform/fake/fake.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/sandbox.h"
#include "tests/robust/sanity.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// Pad bits a frame for the file targets: strokes, pitch and turns, in play.
const std::string kSwimKeys("\x10\x00\x08\x08\x08\x00\x10\x00\x01\x01\x02\x02\x10\x00\x04\x04\x00", 17);
// Through a scene: next pages, a page back, the window hidden and shown.
const std::string kSceneKeys("\x10\x00\x10\x00\x20\x00\x10\x00\x40\x00\x40\x00\x10\x00", 14);

// Frames of the whole scene machine from the game's current scene, the pad
// bits of each frame taken in turn from `keys`. "" or the first broken rule.
std::string runFrames(Game& game, const std::string& keys, int frames) {
    for (int i = 0; i < frames; ++i) {
        fakeClearCalls();  // the fake keeps every call: only one frame's worth
        fakeSetInput(keys.empty() ? 0 : static_cast<unsigned char>(keys[i % keys.size()]));
        if (stepFrame(game) != -1) break;  // the title's quit item
        const std::string broken = checkGameSane(game, false);
        if (!broken.empty()) {
            std::ostringstream where;
            where << "frame " << i << ", scene " << game.session.scene << ": " << broken;
            return where.str();
        }
    }
    return "";
}

// The records of a program just started. One Game serves every input: a
// fresh allocation of its size each time costs more than the input.
Game& freshGame() {
    static Game* game = new Game;
    *game = Game();
    return *game;
}

// A new game's records on map `mapNumber`, entered as after the opening
// scene, in play.
Game* newGameOn(int32_t mapNumber) {
    Game* game = &freshGame();
    loadEventTable(game->events);
    game->data.options = OptionData{55, 55, 255};
    resetSaveForNewGame(game->data.save);
    loadGame(game->data.save, game->player);
    game->player.mapNumber = mapNumber;
    changeMap(*game, 1);
    game->session.playResetPending = 0;
    game->session.resumePlayAfterScene = 1;
    game->session.scene = Play;
    return game;
}

// Puts the swimmer's point at the centre of cell (column, row).
void placeSwimmer(Game& game, int32_t column, int32_t row) {
    PlayState& s = game.play;
    s.viewX = game.player.x = kCellSize * column + kCellSize / 2 - 512;
    s.viewY = game.player.y = kCellSize * row + kCellSize / 2 - 384;
    s.playerCellX = cellOf(int64_t{s.viewX} + 512);
    s.playerCellY = cellOf(int64_t{s.viewY} + 384);
}

// Into the first open cell of the map, reading column by column, so that a
// map that is not rock where the new game starts is still swum in.
void placeInOpenWater(Game& game) {
    for (int c = 0; c < kMapSize; ++c)
        for (int r = 0; r < kMapSize; ++r)
            if (!isSolidTile(tileAt(game.map, c, r))) return placeSwimmer(game, c, r);
}

// bin/m/02.txt: loaded, swum in, drawn, its exits and objects met.
std::string fuzzMap(const std::string& input) {
    sandboxBegin();
    sandboxPut("bin/m/02.txt", input);
    auto game = newGameOn(2);
    placeInOpenWater(*game);
    return runFrames(*game, kSwimKeys, 30);
}

// bin/m/mapping.txt: the first exits of map 1 taken one after the other,
// with some play after each.
std::string fuzzMapping(const std::string& input) {
    sandboxBegin();
    sandboxPut("bin/m/mapping.txt", input);
    auto game = newGameOn(1);
    for (int32_t exit = 0; exit < 4; ++exit) {
        game->session.scene = Play;
        takeExit(*game, exit);
        game->play.fadeCounter = 0;
        const std::string broken = runFrames(*game, kSwimKeys, 12);
        if (!broken.empty()) return "exit " + std::to_string(exit) + ": " + broken;
    }
    return "";
}

// bin/e/events.txt: read as Boot reads it, then a map of the game entered
// (chosen by the input's length) and played next to its first object.
std::string fuzzEvents(const std::string& input) {
    sandboxBegin();
    sandboxPut("bin/e/events.txt", input);
    static const int32_t kMaps[] = {1, 2, 3, 4, 5, 11};
    auto game = newGameOn(kMaps[input.size() % 6]);
    placeInOpenWater(*game);
    for (const EventRecord& r : game->events.rows) {
        if (r.onMap == 1 && r.active == 1) {
            placeSwimmer(*game, cellOf(r.posX), cellOf(r.posY));
            break;
        }
    }
    return runFrames(*game, kSwimKeys, 60);
}

// bin/e/7.txt: every page parsed, then the scene played page by page from
// play, and play after it.
std::string fuzzScript(const std::string& input) {
    sandboxBegin();
    sandboxPut("bin/e/7.txt", input);
    ScriptPage page;
    const long long lines = std::count(input.begin(), input.end(), '\n');
    for (int32_t p = 0; p <= std::min(lines / 5 + 1, 64LL); ++p) parseScriptPage(page, input, p);
    auto game = newGameOn(2);
    game->session.currentEventId = 7;
    game->session.scene = EventEnter;
    return runFrames(*game, kSceneKeys, 120);
}

// option.dat, galary.dat and data.dat (the input cut at 12 and 92 bytes
// and after 228), read by Boot; then the game from the title, a frame a
// byte of the rest as pad bits: the menus, play, scenes, the pause menu and
// saving.
std::string fuzzSaves(const std::string& input) {
    sandboxBegin();
    const auto part = [&](size_t from, size_t to) {
        return from < input.size() ? input.substr(from, to - from) : std::string();
    };
    sandboxPut("bin/dat/option.dat", part(0, 12));
    sandboxPut("bin/dat/galary.dat", part(12, 92));
    sandboxPut("bin/dat/data.dat", part(92, 228));
    Game* game = &freshGame();
    startUp(*game);
    // Without keys: the title's first choice, then swimming.
    std::string keys = part(228, 228 + 400);
    if (keys.empty()) keys = std::string("\x00\x00\x10", 3) + kSwimKeys;
    std::string broken = runFrames(*game, keys, static_cast<int>(std::max<size_t>(keys.size(), 60)));
    shutDown(*game);
    return broken;
}

// An input recording of `sim`: parsed, and its first 120 frames played.
std::string fuzzRecording(const std::string& input) {
    sandboxBegin();
    const std::string file = sandboxRoot() + "/recording.txt";
    sandboxPut("recording.txt", input);
    ToolArgs args;
    args.binDir = sandboxBin();
    args.rest = {"--input", file, "--frames", "120"};
    runSim(args);
    return "";
}

// A file of random draws fed to `sim --random` while a new game starts and
// swims, the world and the draws traced.
std::string fuzzDraws(const std::string& input) {
    sandboxBegin();
    std::string recording = "2 -\n1 z\n";
    for (int i = 0; i < 12; ++i) recording += "1 -\n1 z\n";
    recording += "40 -\n1 z\n60 down\n";
    sandboxPut("recording.txt", recording);
    sandboxPut("draws.txt", input);
    ToolArgs args;
    args.binDir = sandboxBin();
    args.rest = {"--input", sandboxRoot() + "/recording.txt", "--random", sandboxRoot() + "/draws.txt",
                 "--trace-world", sandboxRoot() + "/world.txt", "--trace-random",
                 sandboxRoot() + "/drawn.txt"};
    runSim(args);
    return "";
}

// A content folder through `check`: the input is a set of text files, each
// opened by a line "@@ m/NAME.txt" or "@@ e/NAME.txt" and put in place of
// (or beside) the game's own.
std::string fuzzCheck(const std::string& input) {
    sandboxBegin();
    std::istringstream lines(input);
    std::string line, name, body;
    bool inFile = false;
    const auto flush = [&] {
        if (inFile) sandboxPut("bin/" + name, body);
        body.clear();
    };
    while (std::getline(lines, line)) {
        if (line.compare(0, 3, "@@ ") == 0) {
            flush();
            name = line.substr(3);
            const bool folderOk = name.compare(0, 2, "m/") == 0 || name.compare(0, 2, "e/") == 0;
            const std::string stem = name.size() > 6 ? name.substr(2, name.size() - 6) : "";
            inFile = folderOk && !stem.empty() && stem.size() <= 16 &&
                     name.compare(name.size() - 4, 4, ".txt") == 0 &&
                     std::all_of(stem.begin(), stem.end(), [](char c) {
                         return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                     });
        } else if (inFile) {
            body += line;
            if (!lines.eof()) body += '\n';
        }
    }
    flush();
    ToolArgs args;
    args.binDir = sandboxBin();
    runCheck(args);
    return "";
}

}  // namespace

const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = [] {
        std::vector<FuzzTarget> all = {
        {"map", "a map file, swum in", fuzzMap},
        {"mapping", "the map link file, its exits taken", fuzzMapping},
        {"events", "the event table, its objects met", fuzzEvents},
        {"script", "an event script, its scene played", fuzzScript},
        {"saves", "option.dat, galary.dat and data.dat, then play", fuzzSaves},
        {"recording", "an input recording of sim", fuzzRecording},
        {"draws", "a file of random draws for sim --random", fuzzDraws},
        {"check", "a content folder through check", fuzzCheck},
        };
        for (const FuzzTarget& t : fastFuzzTargets()) all.push_back(t);
        return all;
    }();
    return targets;
}

const FuzzTarget* findFuzzTarget(const std::string& name) {
    for (const FuzzTarget& t : fuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}
