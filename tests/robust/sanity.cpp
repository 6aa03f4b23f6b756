/*
 * Checks a Game's state against a fixed list of range and agreement rules and returns the first
 * broken one as text, or an empty string when all hold. A Verdict collects the result: once one
 * rule has failed, every later require call does nothing, so the message names only the earliest
 * failure in the order the checks are written. The rules on the swimmer's position, view cells and
 * bubbles apply only while the scene is Play. The rules that need the game's own content (map
 * bounds, open water, the oxygen and light gauges) apply only when validContent is set.
 */
#include "tests/robust/sanity.h"

#include <sstream>

#include "map/map.h"
#include "menu/menu.h"
#include "shell/game.h"

namespace {

// Collects the first broken rule.
struct Verdict {
    std::ostringstream out;
    bool broken = false;
    // Only the first false rule is recorded, together with the offending value; a tilt of 95, for
    // example, gives "tilt -90..90 (is 95)".
    void require(bool holds, const char* rule, long long value) {
        if (holds || broken) return;
        broken = true;
        out << rule << " (is " << value << ")";
    }
};

// Both ends are inclusive; taking long long lets int32 fields and 64-bit sums be compared without
// narrowing.
bool within(long long v, long long low, long long high) { return v >= low && v <= high; }

}  // namespace

std::string checkGameSane(const Game& game, bool validContent) {
    Verdict v;
    const SessionState& s = game.session;
    const MenuState& m = game.menu;
    const PlayState& p = game.play;
    const PlayerState& player = game.player;
    const EventTable& events = game.events;

    v.require(within(s.scene, Boot, Event), "scene is one of the ten", s.scene);
    v.require(within(m.titleCursor, 0, 4), "title cursor 0..4", m.titleCursor);
    v.require(within(m.pauseCursor, 0, 2), "pause cursor 0..2", m.pauseCursor);
    v.require(within(m.optionsCursor, 0, kOptionRows - 1), "options cursor 0..3 (the language row last)",
              m.optionsCursor);
    v.require(s.eventPage >= 0, "event page >= 0", s.eventPage);
    v.require(within(game.eventScene.eventPictureCount, 0, 30), "scene pictures 0..30",
              game.eventScene.eventPictureCount);
    v.require(within(game.eventScene.endOverlayTimer, 0, 30), "end overlay timer 0..30",
              game.eventScene.endOverlayTimer);

    v.require(within(p.tilt, -90, 90), "tilt -90..90", p.tilt);
    v.require(within(p.headOffsetX, -54, 54), "head offset x -54..54", p.headOffsetX);
    v.require(within(p.headOffsetY, -54, 54), "head offset y -54..54", p.headOffsetY);
    v.require(within(p.frameCounter, 0, 20000), "play clock 0..20000", p.frameCounter);
    v.require(within(p.strokeTimer, 0, 200), "stroke timer 0..200", p.strokeTimer);
    v.require(within(p.surfaceTimer, 0, 20), "surface timer 0..20", p.surfaceTimer);
    v.require(within(p.fadeCounter, 0, 30), "fade counter 0..30", p.fadeCounter);
    v.require(within(p.paused, 0, 1), "paused 0 or 1", p.paused);
    v.require(within(events.objectFrame, 0, 20000), "object clock 0..20000", events.objectFrame);
    v.require(within(events.grabState, 0, 2), "grab state 0..2", events.grabState);
    v.require(within(events.grabTimer, 0, 60), "grab timer 0..60", events.grabTimer);

    // In play the swimmer's copies agree and it is inside the world.
    if (s.scene == Play) {
        v.require(p.facing == 2 || p.facing == 4, "facing left or right", p.facing);
        // The reported value is the gap between the two copies rather than either coordinate, and
        // it is computed in 64 bits.
        v.require(p.viewX == player.x, "view x is the player's x", p.viewX - int64_t{player.x});
        v.require(p.viewY == player.y, "view y is the player's y", p.viewY - int64_t{player.y});
        // The world reaches kWorldMargin beyond the map's kMapSize * kCellSize extent on every
        // side.
        const long long low = -kWorldMargin;
        const long long high = kMapSize * kCellSize + kWorldMargin;
        v.require(within(p.viewX, low, high), "view x inside the world", p.viewX);
        v.require(within(p.viewY, low, high), "view y inside the world", p.viewY);
        // The player's cell is taken at the point 512 to the right of the view position, and, for
        // the row, 384 below it.
        v.require(p.playerCellX == cellOf(int64_t{p.viewX} + 512), "cell column follows the view",
                  p.playerCellX);
        v.require(p.playerCellY == cellOf(int64_t{p.viewY} + 384), "cell row follows the view",
                  p.playerCellY);
        // Inactive bubble slots are skipped whole, so whatever their other fields hold is never
        // checked.
        for (const Bubble& b : p.bubbles) {
            if (b.active == 0) continue;
            v.require(b.active == 1, "bubble active 0 or 1", b.active);
            v.require(b.size == 8 || b.size == 24, "bubble size 8 or 24", b.size);
            // Released at the head and burst when it leaves the grid; an exit
            // leaves it behind where it was.
            v.require(within(b.x, low - 1000, high + 1000), "bubble x inside the world", b.x);
            v.require(within(b.y, low - 1000, high + 1000), "bubble y inside the world", b.y);
            for (int32_t w : b.wobble) v.require(within(w, -4, 4), "wobble -4..4", w);
        }
        // With arbitrary content the swimmer may legitimately stand off the map, so these checks
        // apply only to the game's own content.
        if (validContent) {
            v.require(within(p.playerCellX, 0, kMapSize - 1), "swimmer's column on the map",
                      p.playerCellX);
            v.require(within(p.playerCellY, 0, kMapSize - 1), "swimmer's row on the map",
                      p.playerCellY);
            v.require(!isSolidTile(tileAt(game.map, p.playerCellX, p.playerCellY)),
                      "swimmer in open water", tileAt(game.map, p.playerCellX, p.playerCellY));
        }
    }
    if (validContent) {
        // The upper bound is the player's own oxygenMax, not a constant.
        v.require(within(player.oxygen, 0, player.oxygenMax), "oxygen within its gauge",
                  player.oxygen);
        v.require(within(player.light, 0, 400), "light 0..400", player.light);
    }
    return v.out.str();
}
