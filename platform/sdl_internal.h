// What the rooms of the SDL backend share: the window and its renderer,
// the blend state every draw reads, and each room's start and stop. Only
// the sdl_*.cpp files include this; the game sees platform.h alone.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/sdl_helpers.h"

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

struct SdlImage {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// The window, the renderer and the 1024 x 768 target the game draws into.
struct SdlVideo {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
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

// Drawing (sdl_draw.cpp): releases every image.
void drawShutdown();
// Canvases (sdl_canvas.cpp): frees the canvases left and the image files
// decoded for them.
void canvasShutdown();

// Text (sdl_text.cpp).
bool textInit();
void textShutdown();
// The string in the font, fill over edge, as a new surface the caller
// frees; nullptr for an unknown font, an empty string or a failure.
SDL_Surface* renderTextSurface(int font, const char* sjis, uint32_t colour, uint32_t edgeColour);

// Sound (sdl_sound.cpp): false without an audio device.
bool soundInit();
void soundShutdown();

// Input (sdl_input.cpp). `controllers` opens the game pads too.
void inputInit(bool controllers);
void inputShutdown();
// Called before the frame's events are polled: taps start over.
void inputBeginFrame();
void inputHandleEvent(const SDL_Event& e);
