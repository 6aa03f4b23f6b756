// The scaler's loops with AVX2, four to eight destination pixels a step; this file
// alone is built for AVX2, and its loops are used only where the processor
// has it.
#include "platform/compositor/scale.h"

#if defined(__AVX2__)
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

__m128i pairOf(const uint32_t* src, int32_t a, int32_t b) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + a)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + b)));
}

// Columns x0 .. x0 + n - 1 by their pairs, four a step.
void pairs(const LinearScale& plan, const uint32_t* src, int x0, int n, uint32_t* out) {
    const int32_t* at = plan.cols.at.data() + x0;
    const uint32_t* weight = plan.cols.weight.data() + x0;
    // Each 8-byte pair a0 a1 a2 a3 b0 b1 b2 b3 to a0 b0 a1 b1 ...
    const __m256i interleave = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                                0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i even = _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2);
    const __m256i odd = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Pixels i, i + 1 in the low half, i + 2, i + 3 in the high.
        __m256i x = _mm256_inserti128_si256(_mm256_castsi128_si256(pairOf(src, at[i], at[i + 1])),
                                            pairOf(src, at[i + 2], at[i + 3]), 1);
        x = _mm256_shuffle_epi8(x, interleave);
        const __m256i w = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + i)));
        const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi8(x, zero), _mm256_permutevar8x32_epi32(w, even));
        const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi8(x, zero), _mm256_permutevar8x32_epi32(w, odd));
        // Pixels i, i + 1 | i + 2, i + 3 as 16-bit sums, then bytes: the
        // low half of each lane holds its two pixels.
        const __m256i sums = _mm256_srli_epi16(_mm256_packs_epi32(lo, hi), 7);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(sums, sums), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
    }
    // The ends of rows one pixel at a time (scale.cpp, built for any processor).
    if (i < n) plainScaleLoops().across(plan, src, x0 + i, n - i, out + i);
}

// The plan's groups of columns (ScaleGroup), the columns before and after
// them by pairs. A group's pixels take one shuffle and one byte
// multiply-add, where pairs take two shuffles, two widenings and two
// multiply-adds; its 32 bytes spread into the shuffle's control and the
// weights with two more shuffles, half the memory of both written out.
void across(const LinearScale& plan, const uint32_t* src, int x0, int n, uint32_t* out) {
    static_assert(sizeof(ScaleGroup) == 32 && offsetof(ScaleGroup, second) == 16, "a group a vector, a half a lane");
    const int x1 = x0 + n;
    const int g0 = (x0 + 3) / 4, g1 = std::min(int(plan.groups.size()), x1 / 4);
    if (g0 >= g1) return pairs(plan, src, x0, n, out);
    pairs(plan, src, x0, 4 * g0 - x0, out);
    // A column's channel c takes bytes a + c and b + c of its half's load,
    // as a0 b0 a1 b1 a2 b2 a3 b3, each pair at the column's two weights.
    const __m256i spreadPick = _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3,
                                                0, 1, 0, 1, 0, 1, 0, 1, 2, 3, 2, 3, 2, 3, 2, 3);
    const __m256i channel = _mm256_setr_epi8(0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3,
                                             0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1, 2, 2, 3, 3);
    const __m256i spreadWeight = _mm256_setr_epi8(4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7,
                                                  4, 5, 4, 5, 4, 5, 4, 5, 6, 7, 6, 7, 6, 7, 6, 7);
    // Read once: the stores below may alias anything.
    const ScaleGroup* groups = plan.groups.data();
    const auto load16 = [&](uint32_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at)); };
    // A group's four columns as 16-bit sums cut to 8 bits: columns 4g,
    // 4g + 1 in the low lane, 4g + 2, 4g + 3 in the high.
    const auto group = [&](int g) {
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(&groups[g]));
        const __m256i pick = _mm256_add_epi8(_mm256_shuffle_epi8(d, spreadPick), channel);
        const __m256i weight = _mm256_shuffle_epi8(d, spreadWeight);
        // Both starts in one read.
        uint64_t at = 0;
        std::memcpy(&at, groups[g].at, sizeof at);
        const __m256i x =
            _mm256_inserti128_si256(_mm256_castsi128_si256(load16(uint32_t(at))), load16(uint32_t(at >> 32)), 1);
        return _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(x, pick), weight), 7);
    };
    int g = g0;
    // Two groups a step: bytes a01 b01 | a23 b23, put in order.
    for (; g + 2 <= g1; g += 2) {
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(group(g), group(g + 1)), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (4 * g - x0)), bytes);
    }
    if (g < g1) {
        const __m256i sums = group(g);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(sums, sums), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (4 * g - x0)), _mm256_castsi256_si128(bytes));
    }
    pairs(plan, src, 4 * g1, x1 - 4 * g1, out + (4 * g1 - x0));
}

// Pixels i .. i + 7 of two rows weighted, in order: the unpacks and the
// pack keep to lanes. Each channel pair takes one byte multiply-add, the
// sum at most 255 * 128.
__m256i weighEight(const uint32_t* h0, const uint32_t* h1, __m256i w) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1));
    const __m256i lo = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), w), 7);
    const __m256i hi = _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), w), 7);
    return _mm256_packus_epi16(lo, hi);
}

void down(const uint32_t* h0, const uint32_t* h1, uint32_t weight, int n, uint32_t* out) {
    uint32_t w0 = weight & 0xffff, w1 = weight >> 16;
    // Rows are planned with w0 = 128 - w1 and w1 < 128; where w1 is 0 the
    // row is h0 itself, weighted with itself at 64 and 64 (128 fits no
    // signed byte).
    if (w0 + w1 != 128 || w1 >= 128) return plainScaleLoops().down(h0, h1, weight, n, out);
    if (w1 == 0) h1 = h0, w0 = w1 = 64;
    const __m256i w = _mm256_set1_epi16(short(w0 | (w1 << 8)));
    // The row is written past the caches: it is the window's, read next by
    // the display, and left there it would push out the frame and the
    // pictures the next frame draws from.
    int i = 0;
    const int head = int((32 - (reinterpret_cast<uintptr_t>(out) & 31)) & 31) / 4;
    if ((reinterpret_cast<uintptr_t>(out) & 3) == 0 && head + 8 <= n) {
        // The pixels before the first aligned one in one plain store of
        // eight (the first few written twice, alike).
        if (head) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), weighEight(h0, h1, w));
        for (i = head; i + 8 <= n; i += 8)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + i), weighEight(h0 + i, h1 + i, w));
    }
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), weighEight(h0 + i, h1 + i, w));
    // The last few likewise as the last eight.
    if (i < n && n >= 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 8), weighEight(h0 + n - 8, h1 + n - 8, w));
    else if (i < n) plainScaleLoops().down(h0 + i, h1 + i, weight, n - i, out + i);
}

}  // namespace

const ScaleLoops* avx2ScaleLoops() {
    static const ScaleLoops loops{"avx2", across, down};
    return __builtin_cpu_supports("avx2") ? &loops : nullptr;
}
#else
const ScaleLoops* avx2ScaleLoops() { return nullptr; }
#endif
