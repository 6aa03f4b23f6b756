// Turning a picture exactly as SDL's software renderer turns it, a row at
// a time, so the compositor draws turned sprites without a renderer.
#pragma once

#include <cstdint>

// A picture turned as SDL's software renderer turns it (nearest pixel, about
// its centre, clockwise on screen for a positive angle): the turned
// picture's rect, relative to the unturned picture's top-left corner, and
// the steps through the source. A plan says nothing for an angle that is no
// number (w = h = 0).
struct TurnPlan {
    int x = 0, y = 0, w = 0, h = 0;
    int quarter = -1;        // 0..3: a whole number of quarter turns, pixels moved exactly
    int64_t icos = 0, isin = 0;  // 16.16 source steps a pixel to the right
    double centreX = 0, centreY = 0;
};
TurnPlan planTurn(int w, int h, double degrees);
// Pixels from..to (exclusive) of row `row` of the turned picture into `out`:
// each the source pixel it takes, or 0 where it takes none. `src` is the
// whole unturned picture, w x h words a row after the other.
void turnRow(const uint32_t* src, int w, int h, const TurnPlan& plan, int row, int from, int to,
             uint32_t* out);
// The pixels from..to (exclusive) of row `row` of the turned picture that
// take a source pixel inside the box x0..x1 by y0..y1 (exclusive): every
// other pixel of the row takes none of them. Empty: from >= to.
void turnRange(const TurnPlan& plan, int row, int x0, int y0, int x1, int y1, int* from, int* to);
