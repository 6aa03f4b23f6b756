// `map` and `link`: a map as the game enters it, and one map link field.
#include <cstdio>
#include <memory>
#include <sstream>

#include "map/map.h"
#include "platform/files_internal.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

bool parseInt32(const std::string& text, int32_t* value) {
    long long v;
    if (!parseWholeNumber(text, &v) || v < INT32_MIN || v > INT32_MAX) return false;
    *value = static_cast<int32_t>(v);
    return true;
}

// "3,13" -> eventDone[3] = eventDone[13] = 1.
bool parseDoneList(const std::string& list, SaveData& save) {
    std::stringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        int32_t n;
        if (!parseInt32(item, &n) || n < 0 || n > 19) return false;
        save.eventDone[n] = 1;
    }
    return true;
}

}  // namespace

int runMap(const ToolArgs& args) {
    const char kUsage[] =
        "usage: tollavine-tool map N [--done LIST] [--seed S] [--png FILE]\n"
        "  LIST: comma-separated event numbers 0..19 that are done\n";
    const std::vector<std::string>& a = args.rest;
    auto game = std::make_unique<Game>();
    int32_t mapNumber = 0;
    bool haveMap = false;
    long long seed = 1;
    std::string png;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool hasValue = i + 1 < a.size();
        if (a[i] == "--done" && hasValue) {
            if (!parseDoneList(a[++i], game->data.save)) {
                std::fprintf(stderr, "tollavine-tool map: bad --done list '%s'\n%s", a[i].c_str(), kUsage);
                return 2;
            }
        } else if (a[i] == "--seed" && hasValue) {
            if (!parseWholeNumber(a[++i], &seed) || seed < 0 || seed > 0xffffffffLL) {
                std::fprintf(stderr, "tollavine-tool map: bad --seed '%s'\n%s", a[i].c_str(), kUsage);
                return 2;
            }
        } else if (a[i] == "--png" && hasValue) {
            png = a[++i];
        } else if (!haveMap && parseInt32(a[i], &mapNumber)) {
            haveMap = true;
        } else {
            std::fprintf(stderr, "tollavine-tool map: unexpected argument '%s'\n%s", a[i].c_str(), kUsage);
            return 2;
        }
    }
    if (!haveMap) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    const std::string root = contentRootFor(args.binDir);
    filesConfigure(root, "");
    platSeedRandom(static_cast<uint32_t>(seed));
    if (loadEventTable(game->events) != 0)
        std::fprintf(stderr, "%s:0: warning: cannot open the event table; no objects are placed\n",
                     platResolvePath(kEventTableFile).c_str());
    game->player.mapNumber = mapNumber;
    const std::string file = mapFileName(mapNumber, game->data.save);
    std::string bytes;
    if (platReadFile(file.c_str(), &bytes) != 0) {
        std::fprintf(stderr, "%s:0: error: cannot open the map\n", platResolvePath(file.c_str()).c_str());
        return 1;
    }
    changeMap(*game, 1);

    if (!png.empty()) return writeMapPicture(*game, png);

    for (int row = 0; row < 100; ++row) {
        std::string line;
        for (int column = 0; column < 100; ++column) {
            if (column) line += ' ';
            line += std::to_string(game->map.cells[column][row]);
        }
        std::printf("%s\n", line.c_str());
    }
    for (int i = 0; i < 20; ++i) {
        const EventRecord& r = game->events.rows[i];
        if (r.onMap == 1) std::printf("event %d %d %d %d\n", i, r.eventNumber, r.posX, r.posY);
    }
    for (int k = 0; k < 10; ++k) {
        const MapExit& e = game->events.exits[k];
        if (e.inUse) std::printf("exit %d %d %d %d\n", k, e.x, e.y, e.exitDirection);
    }
    return 0;
}

int runLink(const ToolArgs& args) {
    int32_t m, k, f;
    if (args.rest.size() != 3 || !parseInt32(args.rest[0], &m) || !parseInt32(args.rest[1], &k) ||
        !parseInt32(args.rest[2], &f)) {
        std::fprintf(stderr, "usage: tollavine-tool link MAP EXIT FIELD (whole numbers)\n");
        return 2;
    }
    filesConfigure(contentRootFor(args.binDir), "");
    std::printf("%d\n", lookupMapLink(m, k, f));
    return 0;
}
