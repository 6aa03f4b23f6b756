/*
 * Converts game volume 0..255 to a mixer scale, rounded to nearest (128 on a 128 scale gives 64),
 * and stick positions to pad bits.
 */
#include "platform/levels.h"

#include <algorithm>

int scaleVolume(int volume, int maxVolume) {
    int v = std::clamp(volume, 0, 255);
    return (v * maxVolume + 127) / 255;
}

int stickPadBits(int x, int y, int deadZone) {
    int bits = 0;
    if (y > deadZone) bits |= 0x1;
    if (x < -deadZone) bits |= 0x2;
    if (x > deadZone) bits |= 0x4;
    if (y < -deadZone) bits |= 0x8;
    return bits;
}
