// The fast fuzz targets: each input kind parsed and checked in memory, no
// files and no frames, so that libFuzzer runs tens of thousands of inputs a
// second and reaches the parsers' rare corners. The play-frame targets
// (targets.cpp) then show what a parsed input does to the game.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "event/event.h"
#include "map/map.h"
#include "platform/fake/fake.h"
#include "platform/font_file.h"
#include "platform/png_header.h"
#include "platform/window_settings.h"
#include "play/events.h"
#include "save/save.h"
#include "shell/game.h"
#include "tests/fuzz/fuzz.h"
#include "tests/robust/sanity.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// One Game for every input, the records a parse fills set back to a new
// game's: a new Game a time would cost more than the parse. The fake
// platform's log of calls and draws starts over too: kept across millions
// of inputs it would fill the memory (it did, at 2.5 million).
Game& cleanGame() {
    fakeReset();
    static Game* game = new Game;
    game->map = MapGrid();
    game->events = EventTable();
    game->data = PersistentData();
    game->player = PlayerState();
    return *game;
}

// A map file resolved as the loader resolves it, into a new game's records.
std::string fastMap(const std::string& input) {
    Game& game = cleanGame();
    resetSaveForNewGame(game.data.save);
    resolveMapText(game.map, game.events, game.data.save, input);
    return checkGameSane(game, false);
}

// The first lines of the link file as exits ask for them: each row's last
// field (the whole row read) and one field that moves with the row. Every
// field of every row cost 24 reads a row and ran a few thousand inputs a
// second; these two reach the same code.
std::string fastMapping(const std::string& input) {
    const long long lines = std::count(input.begin(), input.end(), '\n') + 1;
    for (int32_t m = 0; m <= std::min(lines, 64LL); ++m) {
        const int32_t fields[2][2] = {{7, 2}, {m % 8, m % 3}};
        for (const auto& kf : fields) {
            bool found = false;
            const int32_t value = mapLinkInText(input, m, kf[0], kf[1], &found);
            if (!found && value != 0) return "a missing row gave " + std::to_string(value);
        }
    }
    return "";
}

std::string fastEvents(const std::string& input) {
    Game& game = cleanGame();
    parseEventTable(game.events, input);
    return checkGameSane(game, false);
}

// Every page a scene could turn to.
std::string fastScript(const std::string& input) {
    ScriptPage page;
    const long long lines = std::count(input.begin(), input.end(), '\n');
    for (int32_t p = 0; p <= std::min(lines / 5 + 1, 64LL); ++p) parseScriptPage(page, input, p);
    return "";
}

// The three records as Boot fills them (the input cut at 12 and 92 bytes),
// the saved game taken into play.
std::string fastSaves(const std::string& input) {
    Game& game = cleanGame();
    const auto fill = [&](void* record, size_t size, size_t from) {
        if (from < input.size()) std::memcpy(record, input.data() + from, std::min(size, input.size() - from));
    };
    fill(&game.data.options, sizeof game.data.options, 0);
    fill(&game.data.gallery, sizeof game.data.gallery, 12);
    fill(&game.data.save, sizeof game.data.save, 92);
    loadGame(game.data.save, game.player);
    computeCheckValue(game.data.save);
    return checkGameSane(game, false);
}

// A recording parsed; every run formats back to a line that parses to it.
std::string fastRecording(const std::string& input) {
    std::vector<InputRun> runs;
    if (!parseInputRecording(input, "recording.txt", &runs)) return "";
    for (const InputRun& run : runs) {
        std::vector<InputRun> again;
        const std::string line = formatInputRun(run);
        if (!parseInputRecording(line + "\n", "again", &again) || again.size() != 1 ||
            formatInputRun(again[0]) != line)
            return "a run does not parse back to itself: " + line;
    }
    return "";
}

// A picture's header: a size the game accepts is within the limits.
std::string fastPng(const std::string& input) {
    const PngHeader h =
        readPngHeader(reinterpret_cast<const unsigned char*>(input.data()), input.size());
    if (h.verdict == PictureOk &&
        (h.width < 1 || h.height < 1 || h.width > kMaxPictureSide || h.height > kMaxPictureSide ||
         h.width * h.height > kMaxPicturePixels))
        return "accepted " + std::to_string(h.width) + " x " + std::to_string(h.height);
    if ((h.verdict == PictureOk) != pictureRefusal(h).empty()) return "refusal and verdict differ";
    return "";
}

std::string fastFont(const std::string& input) {
    fontFileProblem(input);
    return "";
}

// window.cfg: what parses formats back to text that parses the same.
std::string fastWindow(const std::string& input) {
    WindowSettings s;
    if (!parseWindowSettings(input, &s)) return "";
    WindowSettings again;
    const std::string text = formatWindowSettings(s);
    if (!parseWindowSettings(text, &again) || formatWindowSettings(again) != text)
        return "settings do not parse back to themselves: " + text;
    return "";
}

}  // namespace

const std::vector<FuzzTarget>& fastFuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"map_fast", "a map file, resolved", fastMap, "map"},
        {"mapping_fast", "the map link file, every field read", fastMapping, "mapping"},
        {"events_fast", "the event table, parsed", fastEvents, "events"},
        {"script_fast", "an event script, every page parsed", fastScript, "script"},
        {"saves_fast", "the three records, taken into play", fastSaves, "saves"},
        {"recording_fast", "an input recording, parsed and formatted back", fastRecording,
         "recording"},
        {"png", "a picture's PNG header", fastPng, "png"},
        {"font", "a font file's structure", fastFont, "font"},
        {"window", "window.cfg, parsed and formatted back", fastWindow, "window"},
    };
    return targets;
}
