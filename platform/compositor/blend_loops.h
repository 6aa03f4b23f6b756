// The blend loops written once over a vector unit V (its registers and the
// handful of 16-bit lane operations they need), compiled once for each unit
// by the file that includes this: blend.cpp for SSE2, blend_avx2.cpp
// for AVX2. Each pixel is unpacked to 16-bit lanes, so a register holds
// V::kPixels / 2 pixels' channels at a time; the rest of a run goes one
// pixel at a time. Internal to those two files (and so in an unnamed
// namespace: each file keeps its own copy, built for its own unit).
#pragma once

#include <cstdint>

#include "platform/compositor/blend.h"

namespace {

// Each colour channel of the source and the frame through f; the frame's
// alpha byte is kept.
template <typename F>
inline uint32_t perChannel(uint32_t d, uint32_t s, F f) {
    uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (uint32_t(f(int((s >> shift) & 255), int((d >> shift) & 255))) & 255u) << shift;
    return out;
}

inline uint32_t blendPngPixel(uint32_t d, uint32_t s) {
    const int a = int(s >> 24);
    if (a == 255) return s;
    if (a == 0) return d;
    return perChannel(d, s, [a](int sc, int dc) { return dc + (((sc - dc) * a) >> 8); });
}

inline uint32_t blendTextPixel(uint32_t d, uint32_t s) {
    const int a = int(s >> 24);
    if (a == 255) return s;
    if (a == 0) return d;
    return perChannel(d, s, [a](int sc, int dc) { return ((sc * a) >> 8) + ((dc * (255 - a)) >> 8); });
}

inline uint32_t blendAlphaPixel(uint32_t d, uint32_t s, uint32_t m) {
    const uint32_t a = div255((s >> 24) * m);
    return perChannel(d, s, [a](int sc, int dc) {
        return int(div255(uint32_t(sc) * a) + div255(uint32_t(dc) * (255 - a)));
    });
}

inline uint32_t washPixel(uint32_t d, uint32_t c, uint32_t inva) {
    return perChannel(d, c, [inva](int cc, int dc) { return int(uint32_t(cc) + div255(uint32_t(dc) * inva)); });
}

// The wash, then a one-colour picture's pixel of alpha `alpha` over it.
inline uint32_t washThenBlendPixel(uint32_t d, uint8_t alpha, uint32_t colour, uint32_t washColour, uint32_t inva) {
    return blendPngPixel(washPixel(d, washColour, inva), colour | uint32_t(alpha) << 24);
}

template <typename V>
struct Loops {
    using R = typename V::R;

    static R div255v(R x) { return V::template shr<7>(V::mulhi(x, V::set16(short(0x8081)))); }

    // Where the source is opaque it is taken whole; where it is transparent
    // (with `clear`) the frame stays.
    static R keepWhole(R sv, R dv, R blended, bool clear) {
        const R alpha = V::set32(int(0xff000000u));
        const R sa = V::and_(sv, alpha);
        const R opaque = V::eq32(sa, alpha);
        const R out = V::or_(V::and_(opaque, sv), V::andnot(opaque, blended));
        if (!clear) return out;
        const R none = V::eq32(sa, V::zero());
        return V::or_(V::and_(none, dv), V::andnot(none, out));
    }

    struct Png {
        // d + floor((s - d) * a / 256) is (d * (256 - a) + s * a) / 256
        // floored, no term negative and none past 16 bits; an opaque source
        // pixel, copied, is a = 256.
        R lanes(R s16, R d16) const {
            const R a = V::alpha(s16);
            const R whole = V::sub(a, V::eq16(a, V::set16(255)));
            return V::template shr<8>(
                V::add(V::mullo(d16, V::sub(V::set16(256), whole)), V::mullo(s16, whole)));
        }
        R keep(R, R, R blended) const { return blended; }
        uint32_t pixel(uint32_t d, uint32_t s) const { return blendPngPixel(d, s); }
    };

    struct Text {
        R lanes(R s16, R d16) const {
            const R a = V::alpha(s16);
            return V::add(V::template shr<8>(V::mullo(s16, a)),
                          V::template shr<8>(V::mullo(d16, V::sub(V::set16(255), a))));
        }
        R keep(R sv, R dv, R blended) const { return keepWhole(sv, dv, blended, true); }
        uint32_t pixel(uint32_t d, uint32_t s) const { return blendTextPixel(d, s); }
    };

    struct Alpha {
        uint32_t m;
        R lanes(R s16, R d16) const {
            const R a = div255v(V::mullo(V::alpha(s16), V::set16(short(m))));
            return V::add(div255v(V::mullo(s16, a)), div255v(V::mullo(d16, V::sub(V::set16(255), a))));
        }
        R keep(R, R, R blended) const { return blended; }
        uint32_t pixel(uint32_t d, uint32_t s) const { return blendAlphaPixel(d, s, m); }
    };

    template <typename K>
    static void run(uint32_t* d, const uint32_t* s, int n, const K& k) {
        int i = 0;
        for (; i + V::kPixels <= n; i += V::kPixels) {
            const R sv = V::load(s + i), dv = V::load(d + i);
            const R lo = k.lanes(V::lo(sv), V::lo(dv));
            const R hi = k.lanes(V::hi(sv), V::hi(dv));
            V::store(d + i, k.keep(sv, dv, V::pack(lo, hi)));
        }
        for (; i < n; ++i) d[i] = k.pixel(d[i], s[i]);
    }

    static void blend(uint32_t* d, const uint32_t* s, int n, BlendKind kind, uint32_t m) {
        if (kind == kBlendAlpha) run(d, s, n, Alpha{m});
        else if (kind == kBlendText) run(d, s, n, Text{});
        else run(d, s, n, Png{});
    }

    static void washThenBlendOne(uint32_t* d, const uint8_t* alphas, int n, uint32_t colour,
                                 uint32_t washColour, uint32_t inva) {
        int i = 0;
        const R c = V::lo(V::set32(int(washColour)));
        const R iv = V::set16(short(inva));
        const R sc = V::set32(int(colour));
        const Png k;
        for (; i + V::kPixels <= n; i += V::kPixels) {
            const R sv = V::or_(V::alphasOf(alphas + i), sc), dv = V::load(d + i);
            // The washed frame stays in 16-bit lanes for the blend.
            const R lo = k.lanes(V::lo(sv), V::add(c, div255v(V::mullo(V::lo(dv), iv))));
            const R hi = k.lanes(V::hi(sv), V::add(c, div255v(V::mullo(V::hi(dv), iv))));
            V::store(d + i, k.keep(sv, dv, V::pack(lo, hi)));
        }
        for (; i < n; ++i) d[i] = washThenBlendPixel(d[i], alphas[i], colour, washColour, inva);
    }

    static void wash(uint32_t* d, int n, uint32_t colour, uint32_t inva) {
        int i = 0;
        const R c = V::lo(V::set32(int(colour)));
        const R iv = V::set16(short(inva));
        for (; i + V::kPixels <= n; i += V::kPixels) {
            const R dv = V::load(d + i);
            const R lo = V::add(c, div255v(V::mullo(V::lo(dv), iv)));
            const R hi = V::add(c, div255v(V::mullo(V::hi(dv), iv)));
            V::store(d + i, V::pack(lo, hi));
        }
        for (; i < n; ++i) d[i] = washPixel(d[i], colour, inva);
    }
};

}  // namespace
