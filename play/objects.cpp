/*
 * Moves the event objects each frame and tests what the player, taken as the centre of the 1024 x
 * 768 view, touches or is near. updateEventObjects advances the frame counter and the grab timer,
 * then moves each live row by chasing or wandering; the hit tests look up exits, objects and scene
 * starters, and applyTouch carries out a touched event's effects. A grab starts with startGrab and
 * ends when the update's timer runs out.
 */
#include <cmath>

#include "map/map.h"
#include "platform/platform.h"
#include "play/objects.h"
#include "shell/game.h"

namespace {

// Written with nine decimals in the content's tuning, not as pi / 2: its
// cosine times a speed truncates to 0.
constexpr double kQuarterTurn = 1.570796327;

// The rows array holds 20, so a larger rowCount is capped here.
int rowLimit(const EventTable& events) {
    return events.rowCount < 20 ? events.rowCount : 20;
}

bool isLive(const EventRecord& r) { return r.onMap == 1 && r.active == 1; }

bool isValidRow(int row) { return row >= 0 && row < 20; }

// A position moved by a step, saturating instead of overflowing; a speed
// that is not a number (atof reads "nan") leaves the object where it is.
int32_t stepped(int32_t position, double step) {
    if (std::isnan(step)) return position;
    return truncToInt(static_cast<double>(position) + step);
}

// The touch test shared by objects and exits: skipped when off screen (the
// left and top edges allow for the radius, the right and bottom do not),
// touched when the radius is strictly greater than the distance.
bool touches(int64_t x, int64_t y, int64_t r, int32_t viewX, int32_t viewY) {
    // With the view at (0, 0) the centre is (512, 384): an object at (600, 384) is 88 away, so a
    // radius of 100 touches it and a radius of 88 does not.
    if (viewX > x + r || x > int64_t{viewX} + 1024 || viewY > y + r || y > int64_t{viewY} + 768)
        return false;
    return static_cast<double>(r) > worldDistance(int64_t{viewX} + 512, int64_t{viewY} + 384, x, y);
}

}  // namespace

double worldDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const double dx = static_cast<double>(x1 - x2);
    const double dy = static_cast<double>(y1 - y2);
    return std::sqrt(dx * dx + dy * dy);
}

void markEventDone(SaveData& save, int32_t n) {
    if (n >= 0 && n <= 19) save.eventDone[n] = 1;
}

int removeEventObject(EventTable& events, int32_t n) {
    const int row = findEventRow(events, n);
    if (row < 0) return 1;
    events.rows[row].onMap = 0;
    return 0;
}

int setEventActive(EventTable& events, int32_t n, int32_t value) {
    const int row = findEventRow(events, n);
    if (row < 0) return 1;
    events.rows[row].active = value;
    return 0;
}

void startGrab(EventTable& events, int grabberRow, int grabbedRow) {
    // A grab already running or finished is left alone, so only the first caller sets the rows and
    // the timer.
    if (events.grabState != 0) return;
    events.grabState = 1;
    events.grabTimer = 60;
    events.grabberRow = grabberRow;
    events.grabbedRow = grabbedRow;
}

void moveEventObject(EventTable& events, int row, int32_t px, int32_t py) {
    if (!isValidRow(row)) return;
    EventRecord& r = events.rows[row];
    const int64_t dx = int64_t{px} - r.posX;
    const int64_t dy = int64_t{py} - r.posY;
    const double ratio =
        dx != 0 ? std::fabs(static_cast<double>(dy) / static_cast<double>(dx)) : 0.0;

    // Kind 3 waits still until the player comes within sightRadius, then chases from this same
    // call on.
    if (r.movementKind == 3 && r.moveState == 0) {
        if (worldDistance(px, py, r.posX, r.posY) <= r.sightRadius) r.moveState = 1;
    }

    // A chase steps by speed along the line to the player, each axis truncated on its own: with dx
    // = dy = 100 and speed 3 both cos and sin of the angle times 3 truncate to 2, so the object
    // moves 2 right and 2 down.
    if (r.moveState == 1) {
        const double a = std::atan(ratio);
        if (dx > 0) {
            r.facingBits = 4;
            r.heading = dy >= 0 ? a : -a;
            r.posX = stepped(r.posX, truncToInt(std::cos(a) * r.speed));
            const int32_t rise = truncToInt(std::sin(a) * r.speed);
            r.posY = stepped(r.posY, dy >= 0 ? rise : -static_cast<double>(rise));
        } else {
            r.facingBits = 2;
            double h;
            // With dx = 0 the heading is kQuarterTurn up or down, whose cosine leaves no
            // horizontal step; facingBits is 2 here even then.
            if (dy < 0) h = dx == 0 ? kQuarterTurn : a;
            else h = dx == 0 ? -kQuarterTurn : -a;
            r.heading = h;
            r.posX = stepped(r.posX, -static_cast<double>(truncToInt(std::cos(std::fabs(h)) * r.speed)));
            const int32_t rise = truncToInt(std::sin(std::fabs(h)) * r.speed);
            r.posY = stepped(r.posY, dy < 0 ? -static_cast<double>(rise) : rise);
        }
    } else if (r.moveState == 2) {
        // At objectFrame 1, 201, 401 and so on a wandering object picks a new direction: a result
        // of 1 or 2 from each draw sets one bit, 8 up or 1 down and 2 left or 4 right, and any
        // other result leaves that axis still.
        if (events.objectFrame % 200 == 1) {
            r.facingBits = 0;
            const int r1 = platRandom(2, kRandomWanderUpDown);
            const int r2 = platRandom(2, kRandomWanderLeftRight);
            if (r1 == 1) r.facingBits += 8;
            if (r1 == 2) r.facingBits += 1;
            if (r2 == 1) r.facingBits += 2;
            if (r2 == 2) r.facingBits += 4;
        }
        // Formed in double and truncated: with a fractional speed an object
        // goes one pixel further up or left than down or right.
        if (r.facingBits & 8) r.posY = stepped(r.posY, -r.speed);
        else if (r.facingBits & 1) r.posY = stepped(r.posY, r.speed);
        if (r.facingBits & 2) r.posX = stepped(r.posX, -r.speed);
        else if (r.facingBits & 4) r.posX = stepped(r.posX, r.speed);
    }
}

void updateEventObjects(EventTable& events, SaveData& save, int32_t viewX, int32_t viewY) {
    // objectFrame counts 0 to 20000 and wraps back to 0.
    events.objectFrame = events.objectFrame == 20000 ? 0 : events.objectFrame + 1;

    if (events.grabTimer > 0) {
        --events.grabTimer;
        // The timer set to 60 reaches 1 on the 59th update; grabState then becomes 2 and stays so
        // here, while startGrab and checkGrabVictims act only at 0. A grab from applyTouch has
        // grabbedRow -1, so only the grabber is removed.
        if (events.grabTimer == 1) {
            events.grabState = 2;
            if (isValidRow(events.grabberRow)) {
                EventRecord& grabber = events.rows[events.grabberRow];
                grabber.onMap = 0;
                markEventDone(save, grabber.eventNumber);
            }
            if (isValidRow(events.grabbedRow)) events.rows[events.grabbedRow].onMap = 0;
        }
    }

    // The player's point is the view's centre, which the chase aims at.
    const int32_t px = truncToInt(static_cast<double>(viewX) + 512);
    const int32_t py = truncToInt(static_cast<double>(viewY) + 384);
    for (int i = 0; i < rowLimit(events); ++i)
        if (isLive(events.rows[i])) moveEventObject(events, i, px, py);
}

int checkGrabVictims(EventTable& events, int32_t viewX, int32_t viewY) {
    if (events.grabState != 0) return -1;
    int grabber = -1;
    // The first live row with touchEffect 4 is the grabber; only that one is tried.
    for (int i = 0; i < rowLimit(events) && grabber < 0; ++i)
        if (isLive(events.rows[i]) && events.rows[i].touchEffect == 4) grabber = i;
    if (grabber < 0) return -1;

    const EventRecord& g = events.rows[grabber];
    const double reach = static_cast<double>(g.touchRadius) + 200.0;
    for (int j = 0; j < rowLimit(events); ++j) {
        const EventRecord& v = events.rows[j];
        if (j == grabber || !isLive(v)) continue;
        // A victim must lie inside the view, edges included, and closer to the grabber than its
        // touchRadius plus 200.
        if (v.posX < viewX || v.posX > int64_t{viewX} + 1024 || v.posY < viewY ||
            v.posY > int64_t{viewY} + 768)
            continue;
        if (worldDistance(g.posX, g.posY, v.posX, v.posY) < reach) {
            startGrab(events, grabber, j);
            return j;
        }
    }
    return -1;
}

int hitTestExits(const EventTable& events, int32_t viewX, int32_t viewY) {
    for (int k = 0; k < 10; ++k) {
        const MapExit& e = events.exits[k];
        if (e.inUse == 1 && touches(e.x, e.y, e.exitRadius, viewX, viewY)) return k;
    }
    return -1;
}

int32_t hitTestEvents(const EventTable& events, int32_t viewX, int32_t viewY) {
    for (int i = 0; i < rowLimit(events); ++i) {
        const EventRecord& r = events.rows[i];
        if (isLive(r) && touches(r.posX, r.posY, r.touchRadius, viewX, viewY))
            return r.eventNumber;
    }
    return -1;
}

int32_t nearestSceneObject(const EventTable& events, int32_t viewX, int32_t viewY, int32_t reach) {
    int32_t nearest = -1;
    double best = 0;
    for (int i = 0; i < rowLimit(events); ++i) {
        const EventRecord& r = events.rows[i];
        if (!isLive(r) || r.startsScene != 1) continue;
        // d is the distance to the edge of the touch circle, negative inside it: an object 150
        // away with radius 100 has d = 50 and counts for a reach of 60; on a tie the earlier row
        // wins.
        const double d = worldDistance(int64_t{viewX} + 512, int64_t{viewY} + 384, r.posX, r.posY) -
                         static_cast<double>(r.touchRadius);
        if (d <= reach && (nearest == -1 || d < best)) {
            nearest = r.eventNumber;
            best = d;
        }
    }
    return nearest;
}

int32_t applyTouch(Game& game, int32_t n) {
    EventTable& events = game.events;
    PlayerState& p = game.player;
    const int row = findEventRow(events, n);
    EventRecord none;
    none.linkedEvent = -1;
    // An unknown n reads a blank row with touchEffect 0 and no link, consumption or scene, so
    // nothing happens and 0 is returned.
    const EventRecord& r = row >= 0 ? events.rows[row] : none;
    // Copied first: the effects below may change the row.
    const int32_t touchEffect = r.touchEffect, startsScene = r.startsScene,
                  consumeOnTouch = r.consumeOnTouch, returnToPlay = r.returnToPlay,
                  linkedEvent = r.linkedEvent, linkedActive = r.linkedActive;

    // linkedActive values other than 0 and 1 leave the linked row as it is.
    if (linkedEvent != -1) {
        if (linkedActive == 0) setEventActive(events, linkedEvent, 0);
        else if (linkedActive == 1) setEventActive(events, linkedEvent, 1);
    }
    if (consumeOnTouch == 1) {
        // Event 5 stays on the map once done.
        if (n != 5) removeEventObject(events, n);
        markEventDone(game.data.save, n);
    }
    switch (touchEffect) {
    case 1:
        p.oxygen = p.oxygenMax;
        break;
    case 2:
        p.light = 400;
        p.oxygen = p.oxygen / 2;
        p.spareGauge = p.spareGauge / 2;
        break;
    case 3:
        p.mapNumber = 5;
        p.x = 850;
        p.y = 470;
        changeMap(game, 0);
        p.oxygen = p.oxygenMax / 2;
        break;
    case 4:
        startGrab(events, row, -1);
        break;
    default:
        break;
    }
    // A scene start returns n and records whether play resumes after it; every other touch returns
    // 0.
    if (startsScene == 1) {
        game.play.pendingReturnToPlay = returnToPlay == 1 ? 1 : 0;
        return n;
    }
    return 0;
}
