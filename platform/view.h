// Where the 1024 x 768 picture stands in a window of any size: the fitted
// view, its filter, the window's points mapped back to the picture, the
// bands of it that changed, and the first window's size.
#pragma once

#include <cstdint>
#include <vector>

// Where the 1024 x 768 screen is shown inside the window's drawable area:
// as large as fits, centred, aspect kept.
struct ViewRect {
    int x = 0, y = 0, w = 0, h = 0;
};
ViewRect fitView(int outputW, int outputH, int screenW, int screenH);
// The one choice of filter for showing the screen in the view: true (nearest
// pixel, sharp) at a whole multiple of the screen's size, false (linear)
// otherwise, so that no pixel row is doubled where its neighbours are not.
bool sharpScale(const ViewRect& view, int screenW, int screenH);
// What to show again of a screen when only the pixels under `boxes` changed:
// each band of `band` rows the boxes touch becomes one rect from the
// leftmost to the rightmost changed pixel in it, and neighbouring bands
// with the same span are joined. Boxes are clipped to the screen; none
// left, no rect.
std::vector<ViewRect> changedRects(const std::vector<ViewRect>& boxes, int screenW, int screenH,
                                   int band);
// Where `frame` (pitch in pixels) differs from `shown`, a copy of an
// earlier frame of the same w x h kept without padding, inside the rects
// `within` (clipped to the frame): a box a row, from its first differing
// pixel to its last. The differing spans are copied into `shown`, which
// then holds the frame wherever `within` reaches.
std::vector<ViewRect> differingRows(const uint32_t* frame, int pitch, uint32_t* shown, int w, int h,
                                    const std::vector<ViewRect>& within);
// A window point (in window coordinates, which on high-density displays are
// not the drawable's pixels) to a screen point.
void windowToScreen(int wx, int wy, int windowW, int windowH, int outputW, int outputH,
                    const ViewRect& view, int screenW, int screenH, int* sx, int* sy);

// True when a screen point lies inside the screenW x screenH picture, false
// on the black bars around it.
bool onScreen(int sx, int sy, int screenW, int screenH);

// Client size of the first window, given the space the display offers
// (its usable area less the window decorations): a remembered size when it
// fits, else the picture at the largest whole scale that fits, or, when not
// even scale 1 fits, shrunk as far as needed with its aspect kept.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize firstWindowSize(int spaceW, int spaceH, WindowSize remembered, int pictureW,
                           int pictureH);
