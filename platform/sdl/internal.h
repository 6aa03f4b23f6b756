// What the rooms of the SDL backend share: the window and its renderer,
// the blend state every draw reads, and each room's start and stop. Only
// the files of platform/sdl include this; the game sees platform.h alone.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/view.h"

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

struct SoftImage;

// An image as the drawing path holds it: a texture of the renderer, or the
// software compositor's own.
struct SdlImage {
    SDL_Texture* texture = nullptr;
    SoftImage* soft = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // no alpha channel
    int pending = 0;      // the decoder's ticket while the picture is not yet taken
    std::string file;     // while pending (always, on demand): the file, to name it should it fail
    bool onDemand = false;  // decoded when asked or drawn, its pixels given back at rest
};

// The window and what draws into it: SDL's renderer with its 1024 x 768
// target texture (a GPU), or the software compositor (no GPU).
struct SdlVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    bool soft = false;
    bool player = false;  // a player's window, not a headless run
    int blendMode = 0;
    int blendAlpha = 255;
    std::map<int, SdlImage> images;
};
extern SdlVideo gVideo;

Uint8 clampByte(int v);
// The alpha of the current blend state: the blend alpha, or 255 for plain
// drawing.
Uint8 blendAlpha();
SDL_Color colourOf(uint32_t c, Uint8 alpha = 255);

// True while something can be drawn: a renderer or the compositor.
bool canDraw();

// Drawing (draw.cpp): releases every image.
void drawShutdown();
// A filled circle as one span a row, so a blended circle covers each pixel
// once.
std::vector<SDL_Rect> circleRows(int x, int y, int radius);

// The software compositor (compositor.cpp). It draws into the window's own
// pixels when they are 1024 x 768, else into a picture of its own that the
// present scales into the window.
// `fullFrames`: never keep a repeated frame, draw each whole.
bool softStart(SDL_Window* window, bool fullFrames);
void softStop();
// The surface converted for drawing (the caller keeps its own); `text`
// blends it as SDL blends its ARGB surfaces, else as a decoded PNG.
SoftImage* softImageFromSurface(SDL_Surface* surface, Uint32 loadedFormat, bool text);
// The same in two steps, the first free of the compositor's state (any
// thread, with its own `packing` room), the second on the drawing thread.
SoftImage* softImagePack(SDL_Surface* surface, Uint32 loadedFormat, bool text, std::vector<uint32_t>* packing);
void softImageAdopt(SoftImage* image);
void softImageFree(SoftImage* image);
size_t softImageBytes(const SoftImage* image);
void softBeginFrame(Uint8 r, Uint8 g, Uint8 b);
void softDrawImage(SoftImage* image, int x, int y, Uint8 alpha);
void softDrawImageRotated(SoftImage* image, int cx, int cy, double angle, Uint8 alpha);
// Corners x1, y1 .. x4, y4: top-left, top-right, bottom-right, bottom-left.
void softDrawImageQuad(SoftImage* image, const int* corners, Uint8 alpha);
// x2, y2 exclusive.
void softFillBox(int x1, int y1, int x2, int y2, SDL_Color colour, bool blend);
void softDrawCircle(int x, int y, int radius, SDL_Color colour, bool blend);
void softDrawLine(int x1, int y1, int x2, int y2, SDL_Color colour, bool blend);
// The frame as drawn so far.
SDL_Surface* softFrame();
int softPresent();
// What the last present handed the window system of the window's pixels:
// all of them, these rects, or nothing (it shows them already).
struct SoftShown {
    bool whole = false;
    std::vector<SDL_Rect> rects;
};
const SoftShown& softLastShown();
// The window's pixels may have changed under the compositor (resized, full
// screen, exposed): the next frame is drawn whole and shown.
void softWindowLost();

// Pictures from their files (decode.cpp). Every picture is decoded by
// decodePicture (nullptr: SDL_GetError says why), after checkPicture.
SDL_Surface* decodePicture(const std::string& file);
// A picture decoded: the surface, or (`pack`) the compositor's image;
// nothing, and why, where the file could not be read.
struct DecodedPicture {
    SDL_Surface* surface = nullptr;
    SoftImage* soft = nullptr;
    Uint32 format = 0;
    std::string why;
};
// Decodes the file here and now, `packing` the packer's room.
DecodedPicture decodeNow(const std::string& file, bool pack, std::vector<uint32_t>* packing);
void decodedFree(DecodedPicture& p);
// Later (decode_thread.cpp on a second thread; the page, which has one
// thread, at the take: platform/web/decode_at_draw.cpp). Queues the file;
// the ticket takes the picture (waiting for it, or decoding it at once when
// it is not begun), once.
int decodeLater(const std::string& file, bool pack);
// A queued file decoded next, before those queued earlier.
void decodeSoon(int ticket);
DecodedPicture decodeTake(int ticket);
void decodeDrop(int ticket);
// Stops the decoding and frees what was decoded that no one took.
void decodeShutdown();

// Canvases (canvas.cpp): frees the canvases left and the image files
// decoded for them.
void canvasShutdown();

// Text (text.cpp).
bool textInit();
void textShutdown();
// The string in the font, fill over edge, as a new surface the caller
// frees; nullptr for an unknown font, an empty string or a failure.
SDL_Surface* renderTextSurface(int font, const char* sjis, uint32_t colour, uint32_t edgeColour);

// The machine's own faces, best for Japanese first, as (file, index in the
// file): faces_fontconfig.cpp, or the Windows Fonts folder. Asked only when
// the content ships no face; systemFacesDone at shutdown.
std::vector<std::pair<std::string, long>> systemFaces();
void systemFacesDone();

// Sound (sound.cpp). A headless run opens its (dummy) device at once; a
// player's run begins opening the device and goes on: sounds loaded
// meanwhile are decoded, and the loop asked for started, once it is open,
// and a device that does not open is told in one line on standard error.
void soundInit(bool headless);
// Each frame: takes the device once it has opened, or tells that it has not.
void soundPoll();
// False when the device is still being opened (it is abandoned, and SDL's
// audio must then not be shut down under it).
bool soundShutdown();
// The device opened (sound.cpp) on the thread of soundOpenStart
// (sound_open_thread.cpp; the page opens at once: platform/web/
// sound_open_now.cpp). soundOpenResult: -1 while opening, 0 failed, 1 open.
// soundOpenAbandon: true when the opening is still under way and is left.
bool soundOpenDevice();
void soundOpenStart();
int soundOpenResult();
bool soundOpenAbandon();

// Input (input.cpp). `player`: a player's run, with the game pads and the
// keys of keys.cfg (else the default keys and no pads).
void inputInit(bool player);
void inputShutdown();
// Called before the frame's events are polled: taps start over.
void inputBeginFrame();
void inputHandleEvent(const SDL_Event& e);

// Pictures (picture.cpp). checkPicture reads a game path's PNG header (a
// language's copy that does not read falls back to the base picture): the
// file to decode and its size, or false (said once through
// platReportContent) when it is missing, no PNG, damaged or past the size
// limits of png_header.h. loadPicture checks, then decodes.
bool checkPicture(const char* gamePath, std::string* file, int* w, int* h);
SDL_Surface* loadPicture(const char* gamePath);

// Signals (signals.cpp): SIGTERM and SIGINT noted as well as handed to
// SDL's quit event, so that a start-up still under way can cut itself short.
// After SDL_Init, which installs SDL's handlers.
void signalsInit();
void signalsShutdown();
bool quitSignalled();

// Shows the window (show.cpp), waiting on the window system a few seconds
// at most: past that, one line on standard error and the game goes on.
void showWindowBounded(SDL_Window* window);
// False when the window system is X11 and no window manager runs, so that
// no decorations will come to wait for; true elsewhere.
bool windowManagerRunning(SDL_Window* window);
// Where no window manager runs on X11: the window moved and sized to
// `where`, as a window manager would have on going full screen or back;
// elsewhere nothing.
void placeWithoutWindowManager(SDL_Window* window, const SDL_Rect& where);

// Desktop (desktop.cpp; the page's platform/web/desktop.cpp). Before SDL starts: the video drivers worth
// trying for a real display (the player's SDL_VIDEODRIVER stands) and the
// window's class.
void desktopPrepareVideo();
// The window, hidden: 1024 x 768 for a headless run, else the player's,
// sized to the display or as remembered, fullscreen as remembered or as
// `fullscreen` says (0 or 1; -1: remembered). nullptr when none can be had.
SDL_Window* desktopCreateWindow(bool headless, int fullscreen);
// Shows the player's window, fitted with its decorations into the display's
// usable area. After the renderer is made: making one may make the window
// anew, which would lose its place.
void desktopShowWindow();
void desktopWindowEvent(const SDL_WindowEvent& e);
// Alt+Enter and F11: desktop fullscreen on or off.
void desktopToggleFullscreen();
// Remembers the window in its settings file (when it changed).
void desktopShutdown();
// After the window is made: the language the run starts in (the one asked
// for, else the player's last, else the system's; a headless run never
// looks at the machine's and starts in the one asked for or the base).
void desktopChooseLanguage(const std::string& asked, bool headless);
// That language (language.cpp, shared by the desktop and the page), with
// the player's last choice (`remembered`, "" for none); a language asked
// for that the content lacks is said on standard error.
std::string languageToStart(const std::string& asked, const std::string& remembered, bool headless);
