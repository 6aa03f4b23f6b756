// The one door between the game and the machine: window, frame pacing,
// input, images, text, sound, random numbers and files.
//
// Two backends implement this header and one of them is linked in at build
// time: platform/sdl (SDL2, the real game and the tool; one file a concern:
// window and frame, the desktop window, drawing, text, sound, input,
// canvases, the compositor's hold on the window) and platform/fake (no
// window, no audio; records every call for the unit tests, see fake.h).
// Both share the SDL-free pieces beside this header, the compositor's loops
// (platform/compositor) and the file rules (platform/files, with one file of
// system calls per system). Game modules include this header and nothing
// else of the machine's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// Start-up and shutdown

struct PlatformConfig {
    // Folder that holds "bin". Empty: platFindContentRoot's.
    std::string contentRoot;
    // Folder used in place of "bin/dat" (the saves). Empty: bin/dat itself
    // when the game can write there and the content is not an installed
    // copy, else the player's own data folder.
    std::string datDir;
    int headless = 0;    // offscreen video driver and dummy audio (sim, CI)
    int unpaced = 0;     // present without waiting for the 60 Hz deadline
    // 1: draw through SDL's renderer even where no GPU draws (its software
    // renderer), never the own software compositor; the tests compare the two.
    int sdlRenderer = 0;
    // 1: every frame drawn whole, even one that repeats the last (which the
    // software compositor otherwise leaves as it is); for measuring.
    int fullFrames = 0;
    // The language of the texts and pictures: "ja", "en", or "" for the one
    // the player chose last (at the first start, the system's).
    std::string language;
    // 1: start in desktop fullscreen, 0: in a window, -1: as the player left
    // it last time (window.cfg). Only the player's toggles are remembered.
    int fullscreen = -1;
    int seeded = 0;      // 1: seed the random numbers with `seed`
    uint32_t seed = 0;
};

// Finds the content and the save folder, opens the window (caption
// "Tollavine"; the 1024 x 768 picture scaled to fit, as large as the
// display allows, resizable, desktop fullscreen on Alt+Enter or F11; keeps
// running unfocused) and the audio device. The window first shows the
// background colour set before this call. Returns 0, or -1 when the content
// cannot be found or no window can be had: platStartError says which. A
// missing audio device, controller or font is no error.
int platInit(const PlatformConfig& config);
void platShutdown();
// Why the last platInit failed, as a sentence for the player; "" after a
// start that worked.
const char* platStartError();
// The folder that holds the game's content when none is given: the
// executable's folder, PREFIX/share/tollavine for an executable in
// PREFIX/bin or PREFIX/games, or the current directory, whichever first holds the content
// (bin/pic, bin/m/mapping.txt, bin/e/events.txt). "" when none does.
std::string platFindContentRoot();
// 1 when root/bin holds the content (what platFindContentRoot looks for).
int platHoldsContent(const std::string& root);

// ---------------------------------------------------------------------------
// Language of the texts and pictures. "ja" is the content in bin itself;
// another language is the folder bin/lang/NAME, which holds only the files
// that differ, at the same paths: a game path resolves to its copy there
// when there is one. An overlay file that cannot be loaded gives way to the
// content's own file, with a line on standard error.

// The language in force.
const char* platLanguage();
// Switches to a language the content has, from the next file loaded on,
// and keeps it as the player's choice for the next start. 0, or -1 (and
// nothing changes) when the content has no such language.
int platSetLanguage(const char* language);
// The languages the content has, the base one first: "ja", then "en" when
// bin/lang/en is there.
int platLanguageCount();
const char* platLanguageAt(int index);

// ---------------------------------------------------------------------------
// Frame

void platSetBackgroundColor(int r, int g, int b);
// Handles window events; non-zero once the window has been closed.
int platProcessMessages();
// Fills the back buffer with the background colour; non-zero on failure.
int platClearScreen();
// 1 while Escape is down.
int platEscapeDown();
// Shows the back buffer, paced to 60 frames a second; non-zero on failure.
int platPresent();

// ---------------------------------------------------------------------------
// Input

// Pad bits of the keyboard combined with the first controller:
// 0x1 down, 0x2 left, 0x4 right, 0x8 up, 0x10 Z/button 1, 0x20 X/button 2,
// 0x40 C/button 3, 0x80 A/button 4.
int platPadBits();
// Mouse buttons held: 1 left, 2 right, 4 middle.
int platMouseButtons();
// Mouse position in the 1024 x 768 client area.
void platMousePosition(int* x, int* y);

// ---------------------------------------------------------------------------
// Images. A handle is a positive int; -1 is a failed load. 0, -1 and deleted
// handles draw nothing, and a deleted handle's value is never handed out
// again by a later load.

int platLoadImage(const char* path);
void platDeleteImage(int image);
// Size of a loaded image; 0 (and 0, 0) for an invalid handle.
int platImageSize(int image, int* width, int* height);
// A picture is known by its header at load and decoded when first drawn (or
// ahead of that); this decodes it now. 0 when it decoded; -1 when it does
// not (said on standard error), the handle then gone.
int platDecodeImage(int image);
// A picture seldom shown (an overlay at the end of a run): loaded as any,
// but decoded only when asked ahead (platPrepareImage, on the second
// thread where there is one) or when first drawn, and its pixels given back
// by platRestImage until it is wanted again. Both do nothing to other
// images.
int platLoadImageOnDemand(const char* path);
void platPrepareImage(int image);
void platRestImage(int image);
// A picture loaded and not decoded yet is decoded next on the second
// thread, before those loaded earlier (nothing where there is no second
// thread, or once it is decoded).
void platDecodeSoon(int image);

// Blend state for everything drawn until it is set again:
// mode 0 plain drawing, mode 1 alpha blending with alpha 0..255.
void platSetBlendMode(int mode, int alpha);

// Colour as 0x00RRGGBB.
uint32_t platColor(int r, int g, int b);

// Image with its own transparency, top-left corner at (x, y).
void platDrawImage(int x, int y, int image);
// Image at scale 1 centred on (cx, cy), turned clockwise on screen by a
// positive angle in radians.
void platDrawImageRotated(int cx, int cy, double angle, int image);
// Image stretched into the quad top-left, top-right, bottom-right,
// bottom-left.
void platDrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
                       int image);
// Filled box; the right and bottom edges (x2, y2) are exclusive.
void platDrawBox(int x1, int y1, int x2, int y2, uint32_t colour);
void platDrawCircle(int x, int y, int radius, uint32_t colour);
void platDrawLine(int x1, int y1, int x2, int y2, uint32_t colour);

// ---------------------------------------------------------------------------
// Text. Strings are Shift-JIS (code page 932) bytes.

// The game's font: a Japanese-capable face at the given size, anti-aliased
// with a dark edge. Returns a handle > 0, or -1.
int platCreateFont(int size);
void platDeleteFont(int font);
// Draws text with its top-left corner at (x, y), filled with `colour` and
// edged with `edgeColour`.
void platDrawText(int x, int y, const char* sjis, uint32_t colour, int font,
                  uint32_t edgeColour);
// Width in pixels that platDrawText would cover.
int platTextWidth(int font, const char* sjis);

// ---------------------------------------------------------------------------
// Sound. A handle is a positive int; -1 is a failed load. Playing, stopping
// or changing a failed handle does nothing.

int platLoadSound(const char* path);
// Plays from the start in the background: once (loop 0) with up to three
// overlapping plays of one handle, the oldest giving way; or looping (loop 1),
// one background track at a time.
void platPlaySound(int sound, int loop);
// Stops the handle if it plays; harmless when it does not.
void platStopSound(int sound);
// Volume 0..255: 0 silent, 255 full, rising monotonically between.
void platSetSoundVolume(int sound, int volume);

// ---------------------------------------------------------------------------
// Random numbers

// What a draw is for. Every draw names its rule, so that the tool can show
// which rule asked for each number and hand a run the numbers it is told.
enum RandomReason : int {
    kRandomOpenCell = 0,     // the tile of an open map cell as a map is entered (0..9)
    kRandomWanderUpDown,     // a wanderer's turn: 1 up, 2 down, else neither (0..2)
    kRandomWanderLeftRight,  // then 1 left, 2 right, else neither (0..2)
    kRandomBubbleWobble,     // a corner of a rising bubble, less 4 (0..8)
    kRandomReasonCount
};

// A uniformly distributed integer 0..max inclusive, drawn for `reason`.
int platRandom(int max, RandomReason reason);
void platSeedRandom(uint32_t seed);

// ---------------------------------------------------------------------------
// Files. Paths are the game's own relative paths ("bin/e/events.txt");
// the platform resolves them against the content root (and the save folder
// for "bin/dat/..."). Implemented once in platform/files for both backends.

// Resolved file-system path of a game path.
std::string platResolvePath(const char* path);
// 1 when the game path names a plain file (the language's copy or the
// content's own); asking never reports it missing.
int platFileExists(const char* path);
// Whole file as bytes. 0 when read, 1 when it cannot be opened (or is no
// plain file: a FIFO or a device is never read; or is larger than 64 MiB,
// which no file of the game's is, said through platReportContent).
int platReadFile(const char* path, std::string* bytes);
// The file's first `maxBytes` bytes at most (all of a shorter file): a
// record of known size is read as its size plus one byte, to see that the
// file is longer without reading on for ever.
int platReadFileUpTo(const char* path, size_t maxBytes, std::string* bytes);
// Whole text file with CR LF pairs turned into LF, as a text-mode read gives.
int platReadTextFile(const char* path, std::string* text);
// Content the game goes on without (a map, a mapping row, a picture, a
// sound, a script): in a player's run, said on standard error once a run
// for each file and reason, the file's resolved path first and `what`
// after it ("is missing; the scene shows no text"). Silent in headless runs
// and on the fake.
void platReportContent(const char* path, const std::string& what);
// Replaces the file crash-safely: a temporary file beside it is written,
// flushed and synced, then renamed over the old one. 0 on success; on any
// failure the old file is left untouched and errno tells why.
int platWriteFile(const char* path, const void* data, size_t size);
// Removes the temporary file that a write of `path` killed part-way (power
// cut, kill -9) left beside it; the file itself is old or new, never torn.
// 0 when none is left.
int platRemoveStaleWrite(const char* path);

// ---------------------------------------------------------------------------
// Hooks for the companion tool's headless runs.

// Input taken in place of the keyboard, controller and mouse while set;
// nullptr returns to live input.
struct ScriptedInput {
    int padBits = 0;
    int mouseButtons = 0;
    int mouseX = 0;
    int mouseY = 0;
    int escape = 0;
};
void platSetScriptedInput(const ScriptedInput* input);
// Random draws recorded, and answered from a list instead of the generator,
// while set; nullptr returns to the plain generator.
struct RandomDraw {
    int reason = 0;  // a RandomReason
    int max = 0;     // the range asked for: 0..max
    int value = 0;   // the number handed out
};
struct RandomTape {
    std::vector<RandomDraw> drawn;  // every draw, appended in call order
    // 1: draws are answered from `given`, from `next` on, in order. The
    // first draw it cannot answer (none left, or another range or reason)
    // is kept in `refused` and leaves the tape refusing: from then on the
    // generator answers.
    int replay = 0;
    std::vector<RandomDraw> given;
    size_t next = 0;
    int refusing = 0;
    RandomDraw refused;
};
void platSetRandomTape(RandomTape* tape);
// Writes the back buffer as drawn so far this frame to a 1024 x 768 PNG
// (a file-system path, not a game path). 0 on success.
int platSaveScreenshot(const char* file);

// ---------------------------------------------------------------------------
// Off-screen pictures of any size, drawn in software and saved as PNG (the
// tool's map pictures). Independent of the window.

int platCanvasCreate(int width, int height);  // > 0, or -1
// The image file at a game path, scaled into the box at (x, y).
void platCanvasDrawFile(int canvas, const char* path, int x, int y, int width, int height);
// Box blended with the colour at alpha 0..255; x2, y2 exclusive.
void platCanvasFillBox(int canvas, int x1, int y1, int x2, int y2, uint32_t colour, int alpha);
// Text in a font of platCreateFont, drawn as platDrawText draws it: top-left
// corner at (x, y), filled with `colour`, edged with `edgeColour`; its width
// is platTextWidth's.
void platCanvasDrawText(int canvas, int x, int y, const char* sjis, uint32_t colour, int font,
                        uint32_t edgeColour);
// Writes a file-system path; 0 on success.
int platCanvasSave(int canvas, const char* file);
void platCanvasDelete(int canvas);
