#include <algorithm>
#include <cstdlib>

#include "map/map.h"
#include "menu/menu.h"
#include "platform/platform.h"
#include "play/objects.h"
#include "play/play.h"
#include "play/screen.h"
#include "shell/game.h"

namespace {

// How far beyond an object's touch its scene's first picture is loaded: half
// a screen, many frames of swimming for the second thread.
constexpr int32_t kSceneAheadReach = 512;

// Air left at which running out is near enough to load its scene ahead: two
// strokes' worth (a stroke spends 3).
constexpr int32_t kAirAhead = 6;

bool isBreathingCell(TileId tile) { return tile == 5 || tile == 6; }

// The scene that running out of air starts: on map 4, before its own scene
// has been seen, that scene (3); anywhere else the game over (10).
int32_t outOfAirScene(const Game& game) {
    return game.data.save.eventDone[3] == 1 || game.player.mapNumber != 4 ? 10 : 3;
}

// A grab holds the swimmer (not another creature): its scene follows.
bool swimmerHeld(const EventTable& events) { return events.grabState != 0 && events.grabbedRow == -1; }

// The scene most likely to start next, whose first picture is decoded
// before it does: the grab's once the swimmer is held (it starts a second
// later), running out of air's when little is left, else that of the
// nearest object the swimmer may touch. -1 when none is near.
int32_t sceneAhead(const Game& game) {
    if (swimmerHeld(game.events)) return 15;
    if (game.player.oxygen <= kAirAhead) return outOfAirScene(game);
    return nearestSceneObject(game.events, game.play.viewX, game.play.viewY, kSceneAheadReach);
}

// Speed of a stroke by the frames it has left: a run-up, a fast phase, a
// long glide and a slow end.
int32_t strokeDivisor(int32_t timer) {
    if (timer >= 106 && timer <= 135) return 10;
    if (timer >= 1 && timer <= 30) return 30;
    return 20;
}

TileId currentTile(const Game& game) {
    return tileAt(game.map, game.play.playerCellX, game.play.playerCellY);
}

// Where the swimmer's head was at the start of the frame's update, before
// any move: the breath bubbles of the frame leave from there.
struct HeadPoint {
    int32_t x, y;
};

// The breath bubble that leaves the head every 200 frames.
void breatheOut(Game& game, HeadPoint head) {
    releaseBubble(game.play, game.player, 1, head.x, head.y);
    playSe(game.sound, game.sound.seBubble1);
}

void strokeStep(Game& game, HeadPoint head) {
    PlayState& s = game.play;
    if (isSurfaceTile(currentTile(game)) && s.tilt > 0) {
        s.strokeTimer = 0;
        s.surfaceTimer = s.surfaceTimerReload;
        playSe(game.sound, game.sound.seBreath);
        return;
    }
    const int32_t d = strokeDivisor(s.strokeTimer);
    const int32_t sign = s.facing == 4 ? 1 : -1;
    moveSwimmer(s, game.player, game.map, sign * ((90 - std::abs(s.tilt)) / d), -s.tilt / d);
    if (s.frameCounter % 200 == 0) breatheOut(game, head);
}

void idleStep(Game& game, HeadPoint head) {
    PlayState& s = game.play;
    PlayerState& p = game.player;
    if (isSurfaceTile(currentTile(game))) {
        if (s.tilt >= 0) {
            // Level at the surface; the head offsets follow the pitch so the
            // next bubble leaves from the head as drawn.
            s.tilt = 0;
            turnTilt(s, 0);
            if (s.frameCounter % 2 == 0)
                p.oxygen = static_cast<int32_t>(std::min<int64_t>(int64_t{p.oxygen} + 2, p.oxygenMax));
        } else if (s.frameCounter % 200 == 0) {
            breatheOut(game, head);
        }
    } else {
        if (s.frameCounter % 5 == 0) {
            moveSwimmer(s, p, game.map, 0, -1);
            if (isSurfaceTile(currentTile(game))) {
                s.surfaceTimer = s.surfaceTimerReload;
                playSe(game.sound, game.sound.seBreath);
            }
        }
        if (s.frameCounter % 200 == 0) breatheOut(game, head);
    }
    if (s.frameCounter % 3 == 0) {
        if (s.tilt < 0) turnTilt(s, 1);
        else if (s.tilt > 0) turnTilt(s, -1);
    }
}

}  // namespace

void turnTilt(PlayState& s, int32_t delta) {
    const int64_t t = int64_t{s.tilt} + delta;
    if (t >= -90 && t <= 90) s.tilt = static_cast<int32_t>(t);
    const int32_t m = std::abs(s.tilt);
    if (s.facing == 4) s.headOffsetX = static_cast<int32_t>((90 - m) * 0.6);
    else if (s.facing == 2) s.headOffsetX = static_cast<int32_t>((m - 90) * 0.6);
    s.headOffsetY = static_cast<int32_t>(-s.tilt * 0.6);
}

void steer(PlayState& s, int32_t bits) {
    if (s.paused == 1) return;
    // Pitch and facing are locked through the main part of a stroke.
    if (s.strokeTimer > 0 && s.strokeTimer <= 135) return;
    if (bits & 0x4) {
        if (s.facing == 2) {
            s.facing = 4;
            turnTilt(s, 0);
        }
    } else if (bits & 0x2) {
        if (s.facing == 4) {
            s.facing = 2;
            turnTilt(s, 0);
        }
    }
    if (bits & 0x8) turnTilt(s, 2);
    else if (bits & 0x1) turnTilt(s, -2);
}

int startStroke(PlayState& s, PlayerState& player, const SoundBank& sound) {
    if (s.paused == 1) return 0;
    if (s.strokeTimer == 0) s.strokeTimer = 180;
    else if (s.strokeTimer > 135) return 0;  // no chaining during the run-up
    else s.strokeTimer = 200;
    releaseBubble(s, player, 3, s.viewX + s.headOffsetX, s.viewY + s.headOffsetY);
    playSe(sound, sound.seBubble1);
    return 1;
}

void moveSwimmer(PlayState& s, PlayerState& player, const MapGrid& map, int32_t dx, int32_t dy) {
    const TileId dest = tileAt(map, cellOf(int64_t{s.viewX} + dx + 512),
                               cellOf(int64_t{s.viewY} + dy + 384));
    if (isSolidTile(dest)) {
        dx = 0;
        dy = 0;
    } else if (isSurfaceTile(dest) && isBreathingCell(tileAt(map, s.playerCellX, s.playerCellY))) {
        // At the surface the swimmer cannot rise further, only swim along or dive.
        if (dy <= 0) dy = 0;
    }
    s.viewX += dx;
    s.viewY += dy;
    s.playerCellX = cellOf(int64_t{s.viewX} + 512);
    s.playerCellY = cellOf(int64_t{s.viewY} + 384);
    player.x = s.viewX;
    player.y = s.viewY;
}

void releaseBubble(PlayState& s, PlayerState& player, int32_t cost, int32_t x, int32_t y) {
    // The oxygen is spent even when the pool is full.
    player.oxygen = static_cast<int32_t>(std::max<int64_t>(int64_t{player.oxygen} - cost, 0));
    for (Bubble& b : s.bubbles) {
        if (b.active != 0) continue;
        b.active = 1;
        b.x = x;
        b.y = y;
        b.size = 8 * cost;
        for (int32_t& w : b.wobble) w = 0;
        return;
    }
}

void updateBubbles(PlayState& s, const MapGrid& map, const SoundBank& sound) {
    for (Bubble& b : s.bubbles) {
        if (b.active != 1) continue;
        for (int32_t& w : b.wobble) w = platRandom(8, kRandomBubbleWobble) - 4;
        b.y -= 5;
        const TileId tile = tileAt(map, cellOf(int64_t{b.x} + 512), cellOf(int64_t{b.y} + 384));
        if (isSurfaceTile(tile) || isSolidTile(tile)) {
            b.active = 0;
            playSe(sound, sound.seBubble2);
        } else if (int64_t{s.viewY} - b.y > 384) {
            b.active = 0;
        }
    }
}

int32_t updatePlay(Game& game) {
    PlayState& s = game.play;
    PlayerState& p = game.player;
    EventTable& events = game.events;

    if (s.paused == 1) return 0;
    s.frameCounter = s.frameCounter == 20000 ? 0 : s.frameCounter + 1;
    if (s.strokeTimer > 0) --s.strokeTimer;
    if (s.surfaceTimer > 0) --s.surfaceTimer;
    if (s.fadeCounter > 0) {
        // Frozen while the screen fades in after an exit.
        --s.fadeCounter;
        if (s.fadeCounter > 0) return 0;
    }
    if (s.frameCounter % 200 == 0)
        p.light = static_cast<int32_t>(std::max<int64_t>(int64_t{p.light} - 2, 0));

    const HeadPoint head{s.viewX + s.headOffsetX, s.viewY + s.headOffsetY};
    if (s.strokeTimer > 0) strokeStep(game, head);
    else idleStep(game, head);

    updateBubbles(s, game.map, game.sound);
    updateEventObjects(events, game.data.save, s.viewX, s.viewY);
    checkGrabVictims(events, s.viewX, s.viewY);

    const bool outOfAir = p.oxygen <= 0;
    if (outOfAir && outOfAirScene(game) == 10) {
        s.pendingReturnToPlay = 0;
        return 10;  // the game-over scene
    }
    const int exit = hitTestExits(events, s.viewX, s.viewY);
    if (exit != -1) {
        takeExit(game, exit);
        return 0;
    }
    int32_t n;
    if (swimmerHeld(events)) n = events.grabState == 2 ? 15 : -1;
    else n = hitTestEvents(events, s.viewX, s.viewY);
    // Out of air on map 4 before its scene: that scene takes over.
    if (outOfAir) n = outOfAirScene(game);
    else if (n == -1) return 0;
    return applyTouch(game, n);
}

void playEnter(Game& game) {
    SessionState& session = game.session;
    platSetBackgroundColor(0, 0, 0);
    session.sceneFromGallery = 0;
    if (session.resumePlayAfterScene == 0) {
        changeMap(game, session.playResetPending);
        session.playResetPending = 0;
    } else if (session.newGameMapPending == 1) {
        changeMap(game, session.playResetPending);
        session.newGameMapPending = 0;
        session.playResetPending = 0;
    }
    // Play has no music.
    if (game.sound.bgmVolume > 0 && game.sound.bgmId != 2) {
        game.sound.bgmId = 2;
        stopBgm(game.sound);
    }
    session.scene = Play;
}

int playScene(Game& game) {
    drawPlayScreen(game);
    if (game.play.paused == 1) {
        const int result = pausedBranch(game);
        if (result != 0) dropEventPictureAhead(game.eventScene);
        return result;
    }
    steer(game.play, game.input.padBits);
    if (game.input.decidePressed && startStroke(game.play, game.player, game.sound) == 1)
        playSe(game.sound, game.sound.seSwim);
    const int32_t event = updatePlay(game);
    if (event == 0) {
        const int32_t next = sceneAhead(game);
        if (next >= 0) loadEventPictureAhead(game.eventScene, next);
        else dropEventPictureAhead(game.eventScene);
    }
    if (event != 0) {
        game.session.currentEventId = event;
        game.session.resumePlayAfterScene = game.play.pendingReturnToPlay;
        return 2;
    }
    if (game.input.cancelPressed) {
        openPauseMenu(game);
        return 0;
    }
    return 0;
}
