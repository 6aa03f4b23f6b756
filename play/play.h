// The play scene and the swimmer's per-frame rules.
#pragma once

#include <cstdint>

struct Game;
struct MapGrid;
struct PlayerState;
struct PlayState;
struct SoundBank;

// PlayEnter: one-frame set-up; goes to Play.
void playEnter(Game& game);
// Play: 0 stay, 1 back to the title, 2 start the event in currentEventId.
int playScene(Game& game);

// The per-frame rules: 0, or the number of the event scene to start.
int32_t updatePlay(Game& game);
// Facing and pitch from the held pad bits.
void steer(PlayState& play, int32_t padBits);
// A stroke on the decide button: 1 when one was started.
int startStroke(PlayState& play, PlayerState& player, const SoundBank& sound);
// Changes the pitch within -90..90 and derives the head offsets.
void turnTilt(PlayState& play, int32_t delta);
// One step of the swimmer's point, stopped by rock and air.
void moveSwimmer(PlayState& play, PlayerState& player, const MapGrid& map, int32_t dx, int32_t dy);
// Spends oxygen and lets a bubble rise from (x, y), view-origin convention.
void releaseBubble(PlayState& play, PlayerState& player, int32_t cost, int32_t x, int32_t y);
// Rises, wobbles and bursts the bubbles.
void updateBubbles(PlayState& play, const MapGrid& map, const SoundBank& sound);
