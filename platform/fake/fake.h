// Controls of the recording backend (fake.cpp), for the unit tests.
// The fake opens no window and plays nothing: it records every draw and sound
// call in order, takes each frame's input from the test, and gives the random
// numbers the test queues. An image or sound "loads" when its file exists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

enum class FakeOp {
    Init,             // platInit
    BackgroundColor,  // a = r, b = g, c = b
    Clear,
    Present,
    DrawImage,        // x, y, image
    DrawRotated,      // x, y (centre), angle, image
    DrawQuad,         // a..h = the four corners, image
    DrawBox,          // a, b, c, d = x1, y1, x2, y2; colour
    DrawCircle,       // x, y, a = radius; colour
    DrawLine,         // a, b, c, d; colour
    DrawText,         // x, y, text, colour, a = font, b = edge colour
    LoadImage,        // path, image = result, a = 1 when on demand
    DeleteImage,      // image
    PrepareImage,     // image
    RestImage,        // image
    DecodeSoon,       // image
    LoadSound,        // path, sound = result
    PlaySound,        // sound, a = loop
    StopSound,        // sound
    SoundVolume,      // sound, a = volume
    CreateFont,       // a = size, b = result
    DeleteFont,       // a = font
};

struct FakeCall {
    FakeOp op;
    int x = 0, y = 0;
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0;
    double angle = 0.0;
    int image = 0;         // handle as passed (drawn or not)
    int sound = 0;
    uint32_t colour = 0;
    std::string text;      // text bytes, or the path of a load
    std::string imagePath; // path the image was loaded from; "" if invalid
    int blendMode = 0;     // blend state in force when the call was made
    int blendAlpha = 0;
};

// Back to the state of a fresh start: no calls, no handles, no input, no
// random numbers queued, content root "" (the current directory), save
// folder override "".
void fakeReset();
// Folder that holds "bin" for this test (usually a temporary folder), and an
// optional folder used in place of bin/dat.
void fakeSetContentRoot(const std::string& root, const std::string& datDir = "");

// Input seen by the platform from now on (until set again).
void fakeSetInput(int padBits, int mouseButtons = 0, int mouseX = 0, int mouseY = 0);
void fakeSetEscape(int down);
void fakeSetWindowClosed(int closed);

// Random numbers: queued values are handed out first (clamped to 0..max),
// then `fallback` (clamped) for every further call.
void fakeQueueRandom(const std::vector<int>& values);
void fakeSetRandomFallback(int value);
// How many random numbers have been asked for since the reset.
int fakeRandomCalls();
// Every draw since the reset, in call order: reason, range and value.
const std::vector<RandomDraw>& fakeRandomDraws();

// The recorded calls since the reset or the last clear.
const std::vector<FakeCall>& fakeCalls();
void fakeClearCalls();
// Only the calls of one kind.
std::vector<FakeCall> fakeCallsOf(FakeOp op);
// Path an image handle was loaded from ("" when it is not a live image).
std::string fakeImagePath(int image);
// 1 while a looping play of the sound was started and not stopped since.
int fakeSoundPlaying(int sound);

// Makes the next platWriteFile fail after writing `afterBytes` bytes of the
// temporary file, as a full disk or a kill would (-1: no fault).
void fakeFailNextWrite(int afterBytes);
