// The swimmer's records: PlayerState (mirrored into the save file), PlayState
// (per-play motion and timing, never saved) and the bubble pool.
#pragma once

#include <cstdint>

// Twelve fields in the order SaveData mirrors them.
struct PlayerState {
    int32_t mapNumber = 0;
    int32_t x = 0;  // view origin: the world point at the screen's top-left
    int32_t y = 0;
    int32_t spareGauge = 0;
    int32_t spareGaugeMax = 0;
    int32_t oxygen = 0;
    int32_t oxygenMax = 0;
    int32_t light = 0;
    int32_t spareFlagA = 0;
    int32_t spareFlagB = 0;
    int32_t hasAttitudeIndicator = 0;
    int32_t hasRadar = 0;
};
static_assert(sizeof(PlayerState) == 48, "PlayerState mirrors 12 save fields");

struct Bubble {
    int32_t active = 0;
    int32_t x = 0;  // view-origin convention: world point is (x + 512, y + 384)
    int32_t y = 0;
    int32_t size = 0;
    int32_t wobble[4] = {};
};

struct PlayState {
    int32_t viewX = 0, viewY = 0;
    int32_t playerCellX = 0, playerCellY = 0;
    int32_t facing = 0;
    int32_t headOffsetX = 0, headOffsetY = 0;
    int32_t tilt = 0;
    int32_t pendingReturnToPlay = 0;
    int32_t paused = 0;
    int32_t frameCounter = 0;
    int32_t strokeTimer = 0;
    int32_t surfaceTimer = 0;
    int32_t surfaceTimerReload = 0;
    int32_t fadeCounter = 0;
    int32_t fadeCounterReload = 0;
    Bubble bubbles[10];
};
