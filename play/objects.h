// Event objects on the map: their movement, the grab sequence, what the
// swimmer touches and what a touch does.
#pragma once

#include <cstdint>

struct EventTable;
struct Game;
struct SaveData;

// Advances the object clock and the grab, and moves every live object.
void updateEventObjects(EventTable& events, SaveData& save, int32_t viewX, int32_t viewY);
// One step of a row by its movement kind; a chaser heads for (px, py).
void moveEventObject(EventTable& events, int row, int32_t px, int32_t py);
// Lets the first live grabber seize an object near it; the row or -1.
int checkGrabVictims(EventTable& events, int32_t viewX, int32_t viewY);
// Exit slot the swimmer touches, or -1.
int hitTestExits(const EventTable& events, int32_t viewX, int32_t viewY);
// Event number of the object the swimmer touches, or -1.
int32_t hitTestEvents(const EventTable& events, int32_t viewX, int32_t viewY);
// Event number of the nearest live object whose touch starts a scene, no
// further than `reach` beyond its touch from the view's centre, or -1.
int32_t nearestSceneObject(const EventTable& events, int32_t viewX, int32_t viewY, int32_t reach);
// Applies a touch of event n; n when its scene must start, else 0.
int32_t applyTouch(Game& game, int32_t n);
void startGrab(EventTable& events, int grabberRow, int grabbedRow);
// Both return 1 without a change when no row has event n.
int removeEventObject(EventTable& events, int32_t n);
int setEventActive(EventTable& events, int32_t n, int32_t value);
void markEventDone(SaveData& save, int32_t n);
// Euclidean distance of two world points, in double precision.
double worldDistance(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
