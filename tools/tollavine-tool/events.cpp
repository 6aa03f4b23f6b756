#include <cstdio>
#include <memory>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "play/events.h"
#include "tools/tollavine-tool/tool.h"

int runEvents(const ToolArgs& args) {
    if (!args.rest.empty()) return badUsage("events", "unexpected argument '" + args.rest[0] + "'");
    // Only the file functions are used; they need no window.
    filesConfigure(contentRootFor(args.binDir), "");
    auto table = std::make_unique<EventTable>();
    if (loadEventTable(*table) != 0) {
        // Named in the folder the user gave, not the link made for it.
        toolError(shownPath(args.shownBin, kEventTableFile), 0, "cannot open the event table");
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
