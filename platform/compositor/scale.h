// The picture scaled into a view of another size: linear, with
// SDL_SoftStretchLinear's sampling and weights (7 bits each way), each
// pass's sums cut to 8 bits, so that a channel comes out as SDL's or one
// level below it; at whole multiples, nearest, exactly as SDL's. Free of
// SDL: the compositor scales its frame into the window with it, a band at a
// time where only a band changed, and the unit tests check each vector set
// against the plain one. Pixels are 32-bit words, four 8-bit channels
// scaled alike.
#pragma once

#include <cstdint>
#include <vector>

// Where each destination pixel of one axis takes its two source pixels
// from: the first at `at`, the next one after it, weighted (128 - f) and f,
// packed as (128 - f) | f << 16.
struct ScaleAxis {
    std::vector<int32_t> at;
    std::vector<uint32_t> weight;
};

// Destination columns 4g .. 4g + 3 from two 16-byte loads of the source
// row: the four pixels from `at[0]` for columns 4g, 4g + 1, the four from
// `at[1]` for 4g + 2, 4g + 3. For each column of a half, where its two
// pixels start in the load (in bytes) and their weights, for a byte
// multiply-add; a weight of 128 does not fit a signed byte, so that pixel
// is taken twice at 64. One vector, a half a lane.
struct ScaleHalf {
    uint8_t pick[4];
    int8_t weight[4];
};
struct alignas(32) ScaleGroup {
    ScaleHalf first;
    int32_t at[2];
    ScaleHalf second;
    int32_t unused[2];
};

struct LinearScale {
    int srcW = 0, srcH = 0, dstW = 0, dstH = 0;
    ScaleAxis cols, rows;
    // The groups of columns from the first on, as far as each half's pairs
    // fit in four source pixels.
    std::vector<ScaleGroup> groups;
};

// Needs a source of at least 2 x 2 pixels and a destination of at least 1.
LinearScale planLinearScale(int srcW, int srcH, int dstW, int dstH);

struct ScaleLoops {
    const char* name;
    // One source row across: destination columns x0 .. x0 + n - 1, each
    // channel (s[at] * (128 - f) + s[at + 1] * f) >> 7.
    void (*across)(const LinearScale& plan, const uint32_t* src, int x0, int n, uint32_t* out);
    // Two such rows down, weighted as `weight` packs it: n pixels out,
    // (h0 * (128 - f) + h1 * f) >> 7 a channel.
    void (*down)(const uint32_t* h0, const uint32_t* h1, uint32_t weight, int n, uint32_t* out);
};

const ScaleLoops& plainScaleLoops();
// Every set this processor runs, widest first.
const std::vector<const ScaleLoops*>& scaleLoopsHere();

// A part of the destination: columns x0..x1, rows y0..y1 (exclusive).
struct ScaleRegion {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Scales `src` (pitch in pixels) into the region of the destination, whose
// pixel 0, 0 is `dst` (pitch in pixels). `rows` is room the loops use and
// keep between calls.
void scaleLinear(const LinearScale& plan, const ScaleLoops& loops, const uint32_t* src, int srcPitch,
                 uint32_t* dst, int dstPitch, ScaleRegion region, std::vector<uint32_t>* rows);

// The same at a whole multiple k: each source pixel becomes k x k.
void scaleNearest(int k, const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch,
                  ScaleRegion region);

// The destination pixels whose colour can depend on the source pixels of
// x0..x1, y0..y1 (exclusive), under the plan (linear) or at a multiple k.
ScaleRegion scaledReach(const LinearScale& plan, int x0, int y0, int x1, int y1);
