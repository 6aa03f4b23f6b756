// The play screen: map, radar, exits and objects, the swimmer, bubbles, the
// blue wash, the head-up display, the fade and the pause darkening.
#pragma once

#include <cstdint>

struct EventTable;
struct Game;
struct ImageCatalogue;
struct PlayerState;
struct PlayState;

// Degrees to the radians the drawing turns by.
constexpr double kDegreesToRadians = 0.017453292522222223;

// One whole play frame from the state the last update left. The only state
// it writes is the facing of a dormant object of event 9.
void drawPlayScreen(Game& game);
// Exits and live objects near the view, with their radar blips, and the line
// of a running grab.
void drawMapObjects(const ImageCatalogue& images, EventTable& events, int32_t viewX,
                    int32_t viewY, int32_t radar);
void drawExitMarker(const ImageCatalogue& images, const EventTable& events, int slot,
                    int32_t viewX, int32_t viewY);
void drawEventSprite(const ImageCatalogue& images, EventTable& events, int row, int32_t viewX,
                     int32_t viewY);
// Mode 0 swimming idle, 1 floating at the surface, 2 stroking.
void drawPlayerSprite(const ImageCatalogue& images, const PlayerState& player,
                      const PlayState& play, int mode);
void drawBubbles(const ImageCatalogue& images, const PlayState& play);
void drawHud(const ImageCatalogue& images, const PlayerState& player, const PlayState& play);
void drawOxygenBar(const ImageCatalogue& images, const PlayerState& player);
// A full-screen box of colour (0, 0, blue) at the given alpha.
void drawScreenWash(int alpha, int blue);
// Alpha of the fade after an exit for a fade counter above 0.
int fadeAlpha(int32_t fadeCounter);
