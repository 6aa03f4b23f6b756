/*
 * Draws one play frame from the state the last update left, back to front: map, radar face, exits
 * and event objects with their blips and grab line, the layered swimmer, bubbles, a blue wash, the
 * head-up display, then the fade and pause darkening, so each later draw covers the earlier ones.
 * World points become screen points by subtracting the view origin, and the swimmer always sits at
 * the screen centre. Animations pick a picture from an ordered table by a clock taken modulo the
 * cycle length.
 */
#include <cmath>
#include <initializer_list>
#include <string>

#include "map/map.h"
#include "platform/platform.h"
#include "play/screen.h"
#include "shell/game.h"

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
// The swimmer's world point is the view origin plus this centre; radar blips and the grab line are
// measured from it.
constexpr int kCentreX = 512;
constexpr int kCentreY = 384;

// An animation frame: used while the clock is at most `last`.
struct Frame {
    int last;
    int part;
};
// Same rule as Frame, with a picture stem in place of a part number.
struct Sprite {
    int last;
    const char* stem;
};

// Returns the part of the first entry whose `last` is at least t, so entries must ascend. A t
// beyond every `last` gets the final entry. For example, t = 25 in {{10,1},{20,2},{30,1},{39,0}}
// gives 1. The list must not be empty.
int pickPart(int t, std::initializer_list<Frame> frames) {
    int part = frames.begin()->part;
    for (const Frame& f : frames) {
        part = f.part;
        if (t <= f.last) break;
    }
    return part;
}

// Same walk as pickPart over stems; the chosen literal is returned as a std::string so callers can
// append a mirror suffix.
std::string pickStem(int t, std::initializer_list<Sprite> frames) {
    const char* stem = frames.begin()->stem;
    for (const Sprite& f : frames) {
        stem = f.stem;
        if (t <= f.last) break;
    }
    return stem;
}

// Screen coordinate of a world coordinate, kept in range for a wild position.
int toScreen(int64_t world, int64_t view) { return truncToInt(static_cast<double>(world - view)); }

// Both edges of the near test and the on-screen test are taken in 64 bits:
// radii come from events.txt.
bool isNear(int64_t x, int64_t y, int64_t r, int64_t viewX, int64_t viewY) {
    // The object spans x..x+r. The window reaches one screen width left and two right of the view
    // origin, and one screen height up and two down.
    return x + r >= viewX - 1024 && x <= viewX + 2048 && y + r >= viewY - 768 &&
           y <= viewY + 1536;
}

bool isOnScreen(int64_t x, int64_t y, int64_t r, int64_t viewX, int64_t viewY) {
    // Unlike isNear, (x, y) is taken as the centre here, with half the radius on each side.
    const int64_t h = r / 2;
    return x + h >= viewX && x - h <= viewX + kScreenW && y + h >= viewY &&
           y - h <= viewY + kScreenH;
}

// Integer part of 30 times the offset scaled to the radar, the scale
// rounded to single precision.
int radarOffset(int64_t d, double span) {
    // This scales to 45·d/span. For example, an object half a screen right of the swimmer (d =
    // 512, span 1024) gives 0.75·30 = 22.5, truncated to 22 px.
    const float f = static_cast<float>(1.5 * static_cast<double>(d) / span);
    return truncToInt(static_cast<double>(30.0f * f));
}

void drawBlip(int64_t x, int64_t y, int64_t viewX, int64_t viewY, uint32_t colour) {
    // Offsets are taken from the swimmer's point and added to the radar centre (843, 100).
    const int bx = radarOffset(x - (viewX + kCentreX), 1024.0);
    const int by = radarOffset(y - (viewY + kCentreY), 768.0);
    platDrawCircle(843 + bx, 100 + by, 2, colour);
}

void screenPointOf(const EventTable& events, int row, int32_t viewX, int32_t viewY, int* x,
                   int* y) {
    // The row is not range-checked here; every caller checks it against 0..19 first.
    const EventRecord& r = events.rows[row];
    *x = toScreen(r.posX, viewX);
    *y = toScreen(r.posY, viewY);
}

}  // namespace

void drawScreenWash(int alpha, int blue) {
    // The blend mode is reset afterwards so later draws are opaque.
    platSetBlendMode(1, alpha);
    platDrawBox(0, 0, kScreenW, kScreenH, platColor(0, 0, blue));
    platSetBlendMode(0, 0);
}

int fadeAlpha(int32_t fadeCounter) {
    // For example, counter 30 gives 0, 29 gives 51, 26 gives 204, 25 gives 250, and then 10·c
    // falls to 10 at 1. As updatePlay counts down, the black rises fast and then clears slowly.
    return fadeCounter <= 25 ? 10 * fadeCounter : 51 * (30 - fadeCounter);
}

void drawExitMarker(const ImageCatalogue& images, const EventTable& events, int slot,
                    int32_t viewX, int32_t viewY) {
    if (slot < 0 || slot >= 10) return;
    const MapExit& e = events.exits[slot];
    double angle = 0.0;
    // Direction 4 turns the marker a quarter turn, 1 a half turn and 2 three quarters; any other
    // value leaves it unturned.
    if (e.exitDirection == 4) angle = 1.570796327;
    else if (e.exitDirection == 1) angle = 3.141592654;
    else if (e.exitDirection == 2) angle = 4.712388981;
    // Over 40 frames the marker shows part 1 for 0..10, 2 for 11..20, 1 for 21..30 and 0 for
    // 31..39.
    const int t = events.objectFrame % 40;
    const int frame = pickPart(t, {{10, 1}, {20, 2}, {30, 1}, {39, 0}});
    platSetBlendMode(1, 130);
    platDrawImageRotated(toScreen(e.x, viewX), toScreen(e.y, viewY), angle,
                         images.exitMarkerFrames[frame]);
    platSetBlendMode(0, 0);
}

void drawEventSprite(const ImageCatalogue& images, EventTable& events, int row, int32_t viewX,
                     int32_t viewY) {
    if (row < 0 || row >= 20) return;
    EventRecord& r = events.rows[row];
    const int t = events.objectFrame;
    const int fb = r.facingBits;
    // A facing of 4 selects the mirrored picture for events 7, 8 and 9 by appending "re" to the
    // stem.
    const char* mirror = fb == 4 ? "re" : "";
    std::string stem;
    int offsetX = 0, offsetY = 0;
    double angle = 0.0;
    // An unlisted event, or a listed one whose facing or state test fails, leaves the stem empty
    // and nothing is drawn.
    switch (r.eventNumber) {
    case 2:
        stem = pickStem(t % 45, {{14, "020"}, {29, "021"}, {44, "022"}});
        break;
    case 4:
        stem = "040";
        break;
    case 5:
        if (events.grabState != 0) {
            stem = "051";
        } else {
            // Over a 100-frame cycle the two stems alternate every 25 frames while the picture
            // bobs down by 0, 1, 2 and 1 pixels.
            const int p = t % 100;
            stem = p <= 24 || (p >= 50 && p <= 74) ? "050" : "051";
            offsetY = p <= 24 ? 0 : p <= 49 ? 1 : p <= 74 ? 2 : 1;
        }
        break;
    case 6:
    case 14:
        angle = r.heading;
        // Event 14 with facing 0 holds the first picture still instead of animating.
        if (r.eventNumber == 14 && fb == 0) stem = "060";
        else stem = pickStem(t % 60, {{19, "060"}, {39, "061"}, {59, "062"}});
        break;
    case 7:
        angle = r.heading;
        if (fb == 2 || fb == 4)
            stem = pickStem(t % 100, {{19, "070"}, {34, "071"}, {49, "072"}, {69, "073"},
                                      {84, "072"}, {99, "071"}}) + mirror;
        break;
    case 8:
        angle = r.heading;
        // State 0 is a still picture and state 1 is animated; any other state, or a facing other
        // than 2 or 4, draws nothing.
        if (r.moveState == 0 && (fb == 2 || fb == 4))
            stem = std::string("080") + mirror;
        else if (r.moveState == 1 && (fb == 2 || fb == 4))
            stem = pickStem(t % 65, {{14, "081"}, {24, "082"}, {54, "083"}, {64, "082"}}) + mirror;
        break;
    case 9:
        angle = r.heading;
        if (r.moveState == 0) {
            // Asleep it always faces left; the one write the drawing makes.
            r.facingBits = 2;
            stem = "090";
        } else if (r.moveState == 1 && (fb == 2 || fb == 4)) {
            stem = pickStem(t % 210, {{29, "091"}, {59, "092"}, {89, "093"}, {119, "094"},
                                      {149, "093"}, {179, "094"}, {209, "092"}}) + mirror;
        }
        break;
    case 11:
        stem = "110";
        offsetX = -9;
        offsetY = 194;
        break;
    case 12:
        stem = pickStem(t % 50, {{9, "120"}, {24, "121"}, {34, "122"}, {49, "121"}});
        break;
    case 13:
        stem = "130";
        break;
    case 16:
        stem = "160";
        break;
    default:
        break;
    }
    // An empty stem, or one the catalogue does not know (-1), draws nothing.
    const int index = stem.empty() ? -1 : eventSpriteIndex(stem.c_str());
    if (index < 0) return;
    int x = 0, y = 0;
    screenPointOf(events, row, viewX, viewY, &x, &y);
    platDrawImageRotated(x + offsetX, y + offsetY, angle, images.eventSprites[index]);
}

void drawMapObjects(const ImageCatalogue& images, EventTable& events, int32_t viewX,
                    int32_t viewY, int32_t radar) {
    for (int i = 0; i < 10; ++i) {
        const MapExit& e = events.exits[i];
        if (e.inUse != 1 || !isNear(e.x, e.y, e.exitRadius, viewX, viewY)) continue;
        if (radar == 1) drawBlip(e.x, e.y, viewX, viewY, platColor(0, 0, 255));
        if (isOnScreen(e.x, e.y, e.exitRadius, viewX, viewY))
            drawExitMarker(images, events, i, viewX, viewY);
    }
    // rowCount is clamped to the 20 rows the table holds.
    const int rows = events.rowCount < 20 ? events.rowCount : 20;
    for (int i = 0; i < rows; ++i) {
        const EventRecord& r = events.rows[i];
        if (r.onMap != 1 || r.active != 1) continue;
        if (!isNear(r.posX, r.posY, r.touchRadius, viewX, viewY)) continue;
        // Event 1 never gets a blip.
        if (radar == 1 && r.eventNumber != 1) {
            const int32_t n = r.eventNumber;
            // Yellow marks events 13 and 16, plus rows that start no scene other than event 5;
            // every other blip is red.
            const bool yellow = n == 13 || n == 16 || (r.startsScene == 0 && n != 5);
            drawBlip(r.posX, r.posY, viewX, viewY,
                     yellow ? platColor(255, 255, 0) : platColor(255, 0, 0));
        }
        if (isOnScreen(r.posX, r.posY, r.touchRadius, viewX, viewY))
            drawEventSprite(images, events, i, viewX, viewY);
    }
    // The line runs from the swimmer's centre when the swimmer is held, otherwise from the grabbed
    // object. An out-of-range grabbed row skips the line.
    if (events.grabState == 1 && events.grabberRow >= 0 && events.grabberRow < 20) {
        int fromX = kCentreX, fromY = kCentreY;
        if (events.grabbedRow != -1) {
            if (events.grabbedRow < 0 || events.grabbedRow >= 20) return;
            screenPointOf(events, events.grabbedRow, viewX, viewY, &fromX, &fromY);
        }
        int toX = 0, toY = 0;
        screenPointOf(events, events.grabberRow, viewX, viewY, &toX, &toY);
        platDrawLine(fromX, fromY, toX, toY, platColor(0, 255, 0));
    }
}

void drawPlayerSprite(const ImageCatalogue& images, const PlayerState& player,
                      const PlayState& play, int mode) {
    // Facings other than 2 and 4 draw no swimmer.
    if (play.facing != 2 && play.facing != 4) return;
    const int side = play.facing == 4 ? 0 : 1;
    // The sign flips with facing so that the mirrored pictures pitch the same way on screen.
    const double angle = play.facing == 2 ? play.tilt * kDegreesToRadians
                                          : -play.tilt * kDegreesToRadians;
    // The same 90 threshold turns the oxygen bar red.
    const bool low = player.oxygen <= 90;
    const int fc = play.frameCounter;
    int dy = 0;
    // At most four layers, drawn in order, so later layers cover earlier ones.
    int layers[4][2];  // set, part
    int count = 0;
    auto layer = [&](int set, int part) {
        layers[count][0] = set;
        layers[count][1] = part;
        ++count;
    };
    if (mode == 0 && !low) {
        layer(1, 0);
        layer(1, 1);
        layer(1, pickPart(fc % 120, {{74, 2}, {89, 3}, {104, 4}, {119, 5}}));
        layer(1, pickPart(fc % 120, {{29, 6}, {44, 7}, {59, 8}, {89, 9}, {104, 8}, {119, 7}}));
    } else if (mode == 0) {
        layer(2, 0);
        layer(2, pickPart(fc % 100, {{39, 1}, {59, 2}, {79, 3}, {99, 2}}));
    } else if (mode == 1 && play.surfaceTimer > 0) {
        // While the surface timer runs, the picture is raised 8 px and shows the breath frame:
        // part 6, then part 5 for the last five frames.
        dy = -8;
        layer(3, 0);
        layer(3, 3);
        layer(3, play.surfaceTimer > 5 ? 6 : 5);
        layer(3, 9);
    } else if (mode == 1) {
        // Bobs up to 6 px with a 200-frame period, since sin(fc·π/100) repeats every 200.
        dy = truncToInt(6 * std::sin(fc * 0.03141592654));
        layer(3, 0);
        layer(3, fc % 100 < 45 ? 1 : 2);
        layer(3, pickPart(fc % 200, {{139, 4}, {159, 5}, {179, 6}, {199, 5}}));
        layer(3, pickPart(fc % 100, {{27, 7}, {49, 8}, {77, 9}, {99, 8}}));
    } else if (mode == 2) {
        layer(4, low ? 1 : 0);
        const int s = play.strokeTimer;
        if (s > 0) {
            // Chooses the part by frames left. For example, 200..191 gives 6, 190..181 gives 7,
            // 180..166 gives 8, and 135 or below gives 5.
            layer(4, s > 190   ? 6
                     : s > 180 ? 7
                     : s > 165 ? 8
                     : s > 155 ? 2
                     : s > 145 ? 3
                     : s > 135 ? 4
                               : 5);
        }
    }
    for (int i = 0; i < count; ++i) {
        const int index = playerStemIndex(layers[i][0], layers[i][1]);
        // Every layer is drawn centred on the screen centre, with the same angle and vertical
        // offset.
        platDrawImageRotated(kCentreX, kCentreY + dy, angle, images.playerImages[index][side]);
    }
}

void drawBubbles(const ImageCatalogue& images, const PlayState& play) {
    for (const Bubble& b : play.bubbles) {
        if (b.active != 1) continue;
        // Bubbles keep the view-origin convention, so the centre is added before converting.
        const int sx = toScreen(int64_t{b.x} + kCentreX, play.viewX);
        const int sy = toScreen(int64_t{b.y} + kCentreY, play.viewY);
        const int s = b.size;
        const int32_t* w = b.wobble;
        platSetBlendMode(1, 120);
        // Each wobble nudges one corner: top-left x, top-right x, bottom-right y and bottom-left
        // x.
        platDrawImageQuad(sx + w[0], sy, sx + s + w[1], sy, sx + s, sy + s + w[2], sx + w[3], sy + s,
                          images.bubbleImage);
        platSetBlendMode(0, 0);
    }
}

void drawOxygenBar(const ImageCatalogue& images, const PlayerState& player) {
    const double m = player.oxygenMax;
    const double o = player.oxygen;
    // q is the oxygen per bar pixel over a 116 px bar. For example, a maximum of 300 with 150 left
    // gives w = 58, so the right edge is 876; a full tank gives 934 and an empty one 818.
    const float q = static_cast<float>(m / 116.0);
    // An empty tank capacity (q = 0) gives no number: saturate, never trap.
    const int32_t w = truncToInt((m - o) / static_cast<double>(q));
    const uint32_t colour = player.oxygen > 90 ? platColor(200, 255, 0) : platColor(255, 0, 0);
    platDrawBox(816, 6, truncToInt(934.0 - w), 26, colour);
    platDrawImage(755, 2, images.oxygenIcon);
}

void drawHud(const ImageCatalogue& images, const PlayerState& player, const PlayState& play) {
    drawLightMask(images, player.light);
    drawOxygenBar(images, player);
    // Without the attitude indicator, only the light mask and oxygen bar are drawn.
    if (player.hasAttitudeIndicator != 1) return;
    platDrawImage(920, 62, images.horizonImage);
    // The level picture turns with the tilt, signed by facing in the same way as the swimmer.
    if (play.facing == 4)
        platDrawImageRotated(950, 92, -play.tilt * kDegreesToRadians, images.levelImages[0]);
    else if (play.facing == 2)
        platDrawImageRotated(950, 92, play.tilt * kDegreesToRadians, images.levelImages[1]);
}

void drawPlayScreen(Game& game) {
    const ImageCatalogue& images = game.images;
    const PlayState& s = game.play;
    const PlayerState& p = game.player;

    drawMap(images, game.map, s.viewX, s.viewY);
    if (p.hasRadar == 1) platDrawImage(780, 35, images.radarImage);
    drawMapObjects(images, game.events, s.viewX, s.viewY, p.hasRadar);

    // Tested on the swimmer's current cell, as the update's own surface checks do.
    const bool onSurface = isSurfaceTile(tileAt(game.map, s.playerCellX, s.playerCellY));
    if (s.strokeTimer > 0) {
        // A stroke that has just broken the surface head up shows nobody
        // for that one frame.
        if (!(onSurface && s.tilt > 0)) drawPlayerSprite(images, p, s, 2);
    } else {
        // At the surface, level or pitched up shows the floating picture; pitched down keeps the
        // idle swimming one.
        drawPlayerSprite(images, p, s, onSurface && s.tilt >= 0 ? 1 : 0);
    }
    drawBubbles(images, s);
    // The blue wash covers the whole scene but lies under the head-up display.
    drawScreenWash(30, 255);
    drawHud(images, p, s);
    // Fade and pause darkening come last so they also cover the head-up display.
    if (s.fadeCounter > 0) drawScreenWash(fadeAlpha(s.fadeCounter), 0);
    if (s.paused == 1) drawScreenWash(100, 0);
}
