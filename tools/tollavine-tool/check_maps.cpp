// Map checks of `check`: the maps the game can reach, closed in, with every
// exit linked to a place the swimmer can be.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "map/map.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "play/events.h"
#include "play/objects.h"
#include "shell/game.h"
#include "tools/tollavine-tool/check.h"

namespace {

bool fileExists(const std::string& gamePath) {
    std::string bytes;
    return platReadFile(gamePath.c_str(), &bytes) == 0;
}

// A game entering map `mapNumber` at a view origin, as the game would.
std::unique_ptr<Game> enterMap(const EventTable& table, const SaveData& save, int32_t mapNumber,
                               int32_t x, int32_t y) {
    auto game = std::make_unique<Game>();
    game->events = table;
    game->data.save = save;
    game->player.mapNumber = mapNumber;
    game->player.x = x;
    game->player.y = y;
    changeMap(*game, 1);
    return game;
}

std::string cellText(int column, int row) {
    return "cell (" + std::to_string(column) + ", " + std::to_string(row) + ")";
}

// Where the swimmer lands must be open water (in a map that could be read).
void checkLanding(CheckReport& report, const Game& game, const std::set<std::string>& unreadable,
                  const std::string& file, int line, const std::string& what) {
    const std::string landed = mapFileName(game.player.mapNumber, game.data.save);
    if (unreadable.count(landed)) return;
    if (!fileExists(landed)) {
        report.error(file, line, what + " leads to map " + std::to_string(game.player.mapNumber) +
                                     ", whose file " + report.shown(landed) + " is missing");
        return;
    }
    const TileId tile = tileAt(game.map, game.play.playerCellX, game.play.playerCellY);
    if (isSolidTile(tile))
        report.error(file, line,
                     what + " lands the swimmer in " + (tile == kAirTile ? "air" : "rock") + " at " +
                         cellText(game.play.playerCellX, game.play.playerCellY) + " of " +
                         report.shown(landed));
}

// Characters the loader does not know silently become anchors of event 0;
// the glyph of an event without a row places nothing (`table`: null when
// there is no table to ask).
void checkGlyphs(CheckReport& report, const std::string& file, const std::string& text,
                 const EventTable* table) {
    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i < 100 && std::getline(lines, line); ++i) {
        const size_t n = line.size() < 200 ? line.size() : 200;
        bool unknownSeen = false;
        for (size_t offset = 0; offset < n; offset += 2) {
            const bool lone = offset + 1 >= n;
            const unsigned char lead = static_cast<unsigned char>(line[offset]);
            const unsigned char trail = lone ? 0 : static_cast<unsigned char>(line[offset + 1]);
            if (lone || !isMapGlyph(lead, trail)) {
                if (!unknownSeen)
                    report.warning(file, i + 1,
                                   std::string(lone ? "a lone last byte" : "an unknown character") +
                                       " in column " + std::to_string(offset / 2) +
                                       " becomes an anchor of event 0");
                unknownSeen = true;
                continue;
            }
            const int event = lead != 0x82                      ? -1
                              : trail >= 0x4f && trail <= 0x58 ? trail - 0x4f
                              : trail >= 0x60 && trail <= 0x69 ? trail - 0x60 + 10
                                                               : -1;
            if (event >= 0 && table && findEventRow(*table, event) == -1)
                report.error(file, i + 1,
                             "the glyph " + cp932ToUtf8(line.substr(offset, 2)) + " in column " +
                                 std::to_string(offset / 2) + " places event " +
                                 std::to_string(event) + ", but no row of " +
                                 report.shown(kEventTableFile) + " holds event " +
                                 std::to_string(event) + " (was its line deleted?)");
        }
    }
}

// A swimmable cell that can reach the edge of the grid without crossing
// rock or air: the swimmer could leave the map there.
void checkClosed(CheckReport& report, const std::string& file, const MapGrid& map) {
    bool seen[100][100] = {};
    std::vector<std::pair<int, int>> stack;
    for (int c = 0; c < 100; ++c)
        for (int r = 0; r < 100; ++r)
            if ((c == 0 || r == 0 || c == 99 || r == 99) && !isSolidTile(map.cells[c][r])) {
                seen[c][r] = true;
                stack.push_back({c, r});
            }
    if (stack.empty()) return;
    const auto edge = stack.front();
    int open = 0;
    while (!stack.empty()) {
        auto [c, r] = stack.back();
        stack.pop_back();
        ++open;
        const int dc[4] = {1, -1, 0, 0}, dr[4] = {0, 0, 1, -1};
        for (int d = 0; d < 4; ++d) {
            const int nc = c + dc[d], nr = r + dr[d];
            if (nc < 0 || nr < 0 || nc > 99 || nr > 99 || seen[nc][nr]) continue;
            if (isSolidTile(map.cells[nc][nr])) continue;
            seen[nc][nr] = true;
            stack.push_back({nc, nr});
        }
    }
    report.error(file, edge.second + 1,
                 "open water reaches the edge of the grid at " + cellText(edge.first, edge.second) +
                     " (" + std::to_string(open) + " cells are not closed in by rock or air)");
}

// Triples on line m of the link file.
int linkTriples(int32_t m) {
    std::string text;
    if (platReadTextFile(kMapLinkFile, &text) != 0) return 0;
    std::istringstream lines(text);
    std::string line;
    for (int n = 1; std::getline(lines, line); ++n)
        if (n == m) return static_cast<int>(splitCsvLine(line).size() / 3);
    return 0;
}

}  // namespace

void checkMaps(CheckReport& report) {
    auto table = std::make_unique<EventTable>();
    const CheckedTable checked = readCheckedTable(*table);
    SaveData fresh;
    resetSaveForNewGame(fresh);
    SaveData afterThirteen = fresh;
    afterThirteen.eventDone[13] = 1;

    // Map files with the map number whose link line they use, reached from
    // the new-game map through the links.
    std::map<std::string, std::pair<int32_t, const SaveData*>> files;
    std::vector<std::pair<int32_t, const SaveData*>> work = {{1, &fresh}, {1, &afterThirteen}};
    while (!work.empty()) {
        auto [m, save] = work.back();
        work.pop_back();
        const std::string file = mapFileName(m, *save);
        if (files.count(file) || !fileExists(file)) continue;
        files[file] = {m, save};
        const int exits = linkTriples(m);
        for (int k = 0; k < exits; ++k) {
            const int32_t destination = lookupMapLink(m, k, 0);
            work.push_back({destination, &fresh});
            if (destination == 1) work.push_back({1, &afterThirteen});
        }
    }
    // Map files nothing leads to are still checked on their own.
    for (int m = 1; m < 100; ++m) {
        const std::string file = mapFileName(m, fresh);
        if (!files.count(file) && fileExists(file)) files[file] = {m, &fresh};
    }
    if (!fileExists(mapFileName(1, fresh)))
        report.error(mapFileName(1, fresh), 0, "the new-game map is missing");

    if (!fileExists(kMapLinkFile)) report.error(kMapLinkFile, 0, "the map link file is missing");

    // A map saved in another encoding is reported once; what the game makes
    // of its bytes would only bury that under findings of its own.
    std::set<std::string> unreadable;
    for (const auto& [file, entry] : files) {
        std::string text;
        platReadTextFile(file.c_str(), &text);
        if (reportUtf8File(report, file, text)) unreadable.insert(file);
    }

    for (const auto& [file, entry] : files) {
        if (unreadable.count(file)) continue;
        const auto [m, save] = entry;
        std::string text;
        platReadTextFile(file.c_str(), &text);
        checkGlyphs(report, file, text, checked.opened ? table.get() : nullptr);
        auto game = enterMap(*table, *save, m, 0, 0);
        checkClosed(report, file, game->map);

        const int triples = linkTriples(m);
        for (int k = 0; k < 10; ++k) {
            const MapExit exit = game->events.exits[k];
            if (!exit.inUse) continue;
            const int line = exit.y / kCellSize + 1;
            if (k >= triples) {
                report.error(file, line,
                             "exit " + std::to_string(k) + " at " +
                                 cellText(exit.x / kCellSize, exit.y / kCellSize) + " has no triple on line " +
                                 std::to_string(m) + " of " + report.shown(kMapLinkFile));
                continue;
            }
            auto taken = enterMap(*table, *save, m, 0, 0);
            takeExit(*taken, k);
            checkLanding(report, *taken, unreadable, file, line, "exit " + std::to_string(k));
        }
    }

    // The new game's first position, and where "carry the swimmer away"
    // puts it.
    {
        auto game = std::make_unique<Game>();
        game->events = *table;
        game->data.save = fresh;
        loadGame(fresh, game->player);
        changeMap(*game, 1);
        // Named at the landing cell's line, when the map text reaches it.
        const std::string file = mapFileName(1, fresh);
        std::string text;
        platReadTextFile(file.c_str(), &text);
        const int row = game->play.playerCellY;
        const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) +
                          (!text.empty() && text.back() != '\n' ? 1 : 0);
        checkLanding(report, *game, unreadable, file, row >= 0 && row < lines ? row + 1 : 0,
                     "the new-game point");
    }
    for (int i = 0; i < 20; ++i) {
        const EventRecord& r = table->rows[i];
        if (r.touchEffect != 3 || findEventRow(*table, r.eventNumber) != i) continue;
        auto game = std::make_unique<Game>();
        game->events = *table;
        game->data.save = fresh;
        loadGame(fresh, game->player);
        applyTouch(*game, r.eventNumber);
        checkLanding(report, *game, unreadable, kEventTableFile, checked.rowLines[i],
                     "event " + std::to_string(r.eventNumber) + " (touch effect 3)");
    }
}
