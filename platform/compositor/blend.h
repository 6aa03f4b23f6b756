// The compositor's pixel arithmetic: a run of image pixels blended onto the
// frame, and a box's colour washed over it, with the rounding of SDL's own
// software blitters, so the compositor's frame is the one SDL's renderer
// draws. Pixels are ARGB8888 words; only the colour channels of the frame
// mean anything. The same loops exist one pixel at a time and for the
// vector units of the processor (SSE2 always on x86-64, AVX2 where the
// processor has it), all giving the same colours. Free of SDL, so the unit
// tests check every set against the plain one.
#pragma once

#include <cstdint>
#include <vector>

// How a run of source pixels goes onto the frame, with a = the source's
// alpha, each product floored.
enum BlendKind : int {
    kBlendPng = 0,    // as SDL blends a decoded PNG: d + (s - d) * a / 256, opaque copied
    kBlendText = 1,   // as SDL blends its own ARGB surfaces: s * a / 256 + d * (255 - a) / 256
    kBlendAlpha = 2,  // with a blend alpha m: a' = a * m / 255, s * a' / 255 + d * (255 - a') / 255
};

struct BlendLoops {
    const char* name;
    // n pixels of s onto d; m is the blend alpha of kBlendAlpha.
    void (*blend)(uint32_t* d, const uint32_t* s, int n, BlendKind kind, uint32_t m);
    // A box blended over n pixels: c + d * inva / 255 a channel, with
    // `colour` (0x00RRGGBB) already times the box's alpha.
    void (*wash)(uint32_t* d, int n, uint32_t colour, uint32_t inva);
    // A picture in one colour kept as its alphas, made whole: n pixels
    // `colour` (0x00RRGGBB) | alpha << 24.
    void (*widen)(uint32_t* out, const uint8_t* alphas, int n, uint32_t colour);
    // The wash (as `wash`) and then such a picture's run over it (as
    // kBlendPng), in one pass: what a light mask over the water's tint
    // draws.
    void (*washThenBlendOne)(uint32_t* d, const uint8_t* alphas, int n, uint32_t colour, uint32_t washColour,
                             uint32_t inva);
};

// floor(x / 255) for x < 65536. Each file keeps its own (static): the
// AVX2 file's copy is built for AVX2 and must not stand in for the others'.
static inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

// The loops one pixel at a time: the arithmetic itself.
const BlendLoops& plainBlendLoops();
// Every set of loops this processor runs, widest first: the first is the
// one to draw with.
const std::vector<const BlendLoops*>& blendLoopsHere();
