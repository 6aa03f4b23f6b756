// The blend loops with AVX2, eight pixels a step; this file alone is built
// for AVX2, and its loops are used only where the processor has it.
#include "platform/compositor/blend.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include <cstring>

#include "platform/compositor/blend_loops.h"

namespace {

struct Avx2 {
    using R = __m256i;
    static constexpr int kPixels = 8;
    static R load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const R*>(p)); }
    static void store(uint32_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<R*>(p), v); }
    static R zero() { return _mm256_setzero_si256(); }
    // Unpacking and packing both work within each 128-bit half, so the
    // pixels come back in their order.
    static R lo(R v) { return _mm256_unpacklo_epi8(v, zero()); }
    static R hi(R v) { return _mm256_unpackhi_epi8(v, zero()); }
    static R pack(R a, R b) { return _mm256_packus_epi16(a, b); }
    static R mullo(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R mulhi(R a, R b) { return _mm256_mulhi_epu16(a, b); }
    template <int n>
    static R shr(R v) { return _mm256_srli_epi16(v, n); }
    static R add(R a, R b) { return _mm256_add_epi16(a, b); }
    static R sub(R a, R b) { return _mm256_sub_epi16(a, b); }
    static R subsU(R a, R b) { return _mm256_subs_epu16(a, b); }
    static R set16(short v) { return _mm256_set1_epi16(v); }
    static R set32(int v) { return _mm256_set1_epi32(v); }
    static R alpha(R v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
    static R and_(R a, R b) { return _mm256_and_si256(a, b); }
    static R or_(R a, R b) { return _mm256_or_si256(a, b); }
    static R andnot(R a, R b) { return _mm256_andnot_si256(a, b); }
    static R eq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
    static R eq32(R a, R b) { return _mm256_cmpeq_epi32(a, b); }
    // kPixels alphas, each in the top byte of its pixel.
    static R alphasOf(const uint8_t* a) {
        return _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a))), 24);
    }
};

// Eight alphas a step, each widened to its pixel and moved to the top byte.
void widen(uint32_t* out, const uint8_t* alphas, int n, uint32_t colour) {
    const __m256i c = _mm256_set1_epi32(int(colour));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alphas + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_or_si256(_mm256_slli_epi32(a, 24), c));
    }
    for (; i < n; ++i) out[i] = colour | uint32_t(alphas[i]) << 24;
}

// The wash and a one-colour run over it (Loops::washThenBlendOne), with
// the source's colour held in registers and each alpha spread to its
// pixel's lanes straight from the alphas: the pixels are never made whole.
void washThenBlendOne(uint32_t* d, const uint8_t* alphas, int n, uint32_t colour, uint32_t washColour,
                      uint32_t inva) {
    using V = Avx2;
    const __m256i c = V::lo(V::set32(int(washColour)));
    const __m256i s = V::lo(V::set32(int(colour)));
    const __m256i iv = V::set16(short(inva));
    const __m256i opaque = V::set16(255), whole = V::set16(256);
    // V::lo holds pixels 0, 1 | 4, 5 of eight, V::hi 2, 3 | 6, 7: each alpha
    // byte to the four 16-bit lanes of its pixel.
    const char z = char(0x80);
    const __m256i spreadLo = _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z,
                                              4, z, 4, z, 4, z, 4, z, 5, z, 5, z, 5, z, 5, z);
    const __m256i spreadHi = _mm256_setr_epi8(2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z,
                                              6, z, 6, z, 6, z, 6, z, 7, z, 7, z, 7, z, 7, z);
    const auto lanes = [&](__m256i d16, __m256i a) {
        const __m256i w = V::add(c, Loops<V>::div255v(V::mullo(d16, iv)));
        a = V::sub(a, V::eq16(a, opaque));  // an opaque pixel is the source whole
        return V::shr<8>(V::add(V::mullo(w, V::sub(whole, a)), V::mullo(s, a)));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        int64_t eight;
        std::memcpy(&eight, alphas + i, 8);
        const __m256i a = _mm256_set1_epi64x(eight);
        const __m256i dv = V::load(d + i);
        const __m256i lo = lanes(V::lo(dv), _mm256_shuffle_epi8(a, spreadLo));
        const __m256i hi = lanes(V::hi(dv), _mm256_shuffle_epi8(a, spreadHi));
        V::store(d + i, V::pack(lo, hi));
    }
    if (i < n) Loops<V>::washThenBlendOne(d + i, alphas + i, n - i, colour, washColour, inva);
}

}  // namespace

const BlendLoops* avx2BlendLoops() {
    static const BlendLoops loops{"avx2", Loops<Avx2>::blend, Loops<Avx2>::wash, widen,
                                  washThenBlendOne};
    return __builtin_cpu_supports("avx2") ? &loops : nullptr;
}
#else
const BlendLoops* avx2BlendLoops() { return nullptr; }
#endif
