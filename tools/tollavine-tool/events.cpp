#include <cstdio>
#include <memory>

#include "platform/files_internal.h"
#include "platform/platform.h"
#include "play/events.h"
#include "tools/tollavine-tool/check.h"
#include "tools/tollavine-tool/tool.h"

int runEvents(const ToolArgs& args) {
    if (!args.rest.empty()) {
        std::fprintf(stderr, "tollavine-tool events: unexpected argument '%s'\n",
                     args.rest[0].c_str());
        return 2;
    }
    // Only the file functions are used; they need no window.
    filesConfigure(contentRootFor(args.binDir), "");
    auto table = std::make_unique<EventTable>();
    if (loadEventTable(*table) != 0) {
        // Named in the folder the user gave, not the link made for it.
        CheckReport names;
        names.binDir = args.binDir;
        std::fprintf(stderr, "%s:0: error: cannot open the event table\n",
                     names.shown(kEventTableFile).c_str());
        return 1;
    }
    for (int i = 0; i < 20; ++i) {
        const EventRecord& r = table->rows[i];
        std::printf("%d %d %d %d %d %d %d %d %d %d %.9g %d %.9g %d %d %d %d %d %d %d %d\n", r.onMap,
                    r.eventNumber, r.active, r.touchEffect, r.consumeOnTouch, r.returnToPlay,
                    r.posX, r.posY, r.movementKind, r.moveState, r.speed, r.facingBits,
                    r.heading, r.touchRadius, r.sightRadius, r.linkedEvent, r.linkedActive,
                    r.reservedColumn13, r.startsScene, r.floorTile, r.inGallery);
    }
    return 0;
}
