// Analogue device levels onto the game's units: the mixer's volume scale
// and the stick's dead zone.
#pragma once



// Game volume 0..255 onto a mixer scale 0..maxVolume: 0 silent, 255 full,
// rising monotonically; values outside 0..255 are clamped.
int scaleVolume(int volume, int maxVolume);

// Direction pad bits (0x1 down, 0x2 left, 0x4 right, 0x8 up) of a stick
// position in -32768..32767; each axis counts once past the dead zone.
int stickPadBits(int x, int y, int deadZone);
