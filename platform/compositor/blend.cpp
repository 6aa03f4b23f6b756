// The blend loops one pixel at a time and with SSE2, and the choice of the
// widest set the processor runs (see blend.h).
#include "platform/compositor/blend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/compositor/blend_loops.h"

// The AVX2 loops (blend_avx2.cpp): nullptr where they were not built.
const BlendLoops* avx2BlendLoops();

namespace {

struct Plain {
    // Picks the formula for each pixel from kind; any kind other than kBlendAlpha or kBlendText
    // takes the PNG rounding, and m is read only for kBlendAlpha.
    static void blend(uint32_t* d, const uint32_t* s, int n, BlendKind kind, uint32_t m) {
        for (int i = 0; i < n; ++i)
            d[i] = kind == kBlendAlpha ? blendAlphaPixel(d[i], s[i], m)
                   : kind == kBlendText ? blendTextPixel(d[i], s[i])
                                        : blendPngPixel(d[i], s[i]);
    }
    static void wash(uint32_t* d, int n, uint32_t colour, uint32_t inva) {
        for (int i = 0; i < n; ++i) d[i] = washPixel(d[i], colour, inva);
    }
    // Example: colour 0x00112233 and alpha 0x80 give 0x80112233; a colour with its top byte set
    // would be ORed into every alpha.
    static void widen(uint32_t* out, const uint8_t* alphas, int n, uint32_t colour) {
        for (int i = 0; i < n; ++i) out[i] = colour | uint32_t(alphas[i]) << 24;
    }
    // Washes each frame pixel and then blends the one-colour pixel over it; the vector loops fall
    // back to this for their leftover pixels.
    static void washThenBlendOne(uint32_t* d, const uint8_t* alphas, int n, uint32_t colour,
                                 uint32_t washColour, uint32_t inva) {
        for (int i = 0; i < n; ++i) d[i] = washThenBlendPixel(d[i], alphas[i], colour, washColour, inva);
    }
};

#if defined(__SSE2__)
// The register operations Loops<Sse2> is written against: one 128-bit register holds four pixels,
// and lo and hi each unpack two of them into 16-bit lanes.
struct Sse2 {
    using R = __m128i;
    static constexpr int kPixels = 4;
    static R load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const R*>(p)); }
    static void store(uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<R*>(p), v); }
    static R zero() { return _mm_setzero_si128(); }
    static R lo(R v) { return _mm_unpacklo_epi8(v, zero()); }
    static R hi(R v) { return _mm_unpackhi_epi8(v, zero()); }
    static R pack(R a, R b) { return _mm_packus_epi16(a, b); }
    static R mullo(R a, R b) { return _mm_mullo_epi16(a, b); }
    // The unsigned high half of the product, which Loops::div255v shifts further to divide by 255.
    static R mulhi(R a, R b) { return _mm_mulhi_epu16(a, b); }
    template <int n>
    static R shr(R v) { return _mm_srli_epi16(v, n); }
    static R add(R a, R b) { return _mm_add_epi16(a, b); }
    static R sub(R a, R b) { return _mm_sub_epi16(a, b); }
    static R subsU(R a, R b) { return _mm_subs_epu16(a, b); }
    static R set16(short v) { return _mm_set1_epi16(v); }
    static R set32(int v) { return _mm_set1_epi32(v); }
    // Each pixel's alpha lane into all four of its lanes.
    static R alpha(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
    static R and_(R a, R b) { return _mm_and_si128(a, b); }
    static R or_(R a, R b) { return _mm_or_si128(a, b); }
    static R andnot(R a, R b) { return _mm_andnot_si128(a, b); }
    static R eq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
    static R eq32(R a, R b) { return _mm_cmpeq_epi32(a, b); }
    // kPixels alphas, each in the top byte of its pixel.
    static R alphasOf(const uint8_t* a) {
        uint32_t four;
        // memcpy reads the four alpha bytes from any alignment.
        std::memcpy(&four, a, 4);
        // Unpacking with zero as the first operand puts each alpha in the high byte of its 16-bit
        // lane, and the next unpack moves it to the high half of its pixel: alpha 0x80 becomes
        // 0x80000000.
        const R b = _mm_unpacklo_epi8(zero(), _mm_cvtsi32_si128(int(four)));
        return _mm_unpacklo_epi16(zero(), b);
    }
};

// Sixteen alphas a step, each unpacked to the top byte of its pixel.
void widenSse2(uint32_t* out, const uint8_t* alphas, int n, uint32_t colour) {
    const __m128i zero = _mm_setzero_si128(), c = _mm_set1_epi32(int(colour));
    int i = 0;
    // The 16 loaded bytes split into two halves of eight, and each half unpacks again into two
    // registers of four pixels, filling out[i] to out[i + 15].
    for (; i + 16 <= n; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(alphas + i));
        const __m128i lo = _mm_unpacklo_epi8(zero, a), hi = _mm_unpackhi_epi8(zero, a);
        __m128i* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_or_si128(_mm_unpacklo_epi16(zero, lo), c));
        _mm_storeu_si128(o + 1, _mm_or_si128(_mm_unpackhi_epi16(zero, lo), c));
        _mm_storeu_si128(o + 2, _mm_or_si128(_mm_unpacklo_epi16(zero, hi), c));
        _mm_storeu_si128(o + 3, _mm_or_si128(_mm_unpackhi_epi16(zero, hi), c));
    }
    // The last n % 16 pixels, or all of them when n is under 16, go one at a time.
    Plain::widen(out + i, alphas + i, n - i, colour);
}
#endif

}  // namespace

const BlendLoops& plainBlendLoops() {
    // The pointers are in BlendLoops field order, and the static is built once on the first call.
    static const BlendLoops loops{"plain", Plain::blend, Plain::wash, Plain::widen, Plain::washThenBlendOne};
    return loops;
}

const std::vector<const BlendLoops*>& blendLoopsHere() {
    // The list is built once: AVX2 only when avx2BlendLoops finds it, SSE2 where compiled, and the
    // plain set last, so the list is never empty and its front is the widest.
    static const std::vector<const BlendLoops*> here = [] {
        std::vector<const BlendLoops*> sets;
        if (const BlendLoops* avx2 = avx2BlendLoops()) sets.push_back(avx2);
#if defined(__SSE2__)
        // Static, so the pointer pushed below stays valid after the lambda returns.
        static const BlendLoops sse2{"sse2", Loops<Sse2>::blend, Loops<Sse2>::wash, widenSse2,
                                     Loops<Sse2>::washThenBlendOne};
        sets.push_back(&sse2);
#endif
        sets.push_back(&plainBlendLoops());
        return sets;
    }();
    return here;
}
