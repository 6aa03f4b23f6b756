// The scaler's plan, its loops one pixel at a time and with SSE2, and the
// choice of the widest set (see scale.h).
#include "platform/compositor/scale.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The AVX2 loops (scale_avx2.cpp): nullptr where they were not built.
const ScaleLoops* avx2ScaleLoops();

namespace {

constexpr int kFracOne = 128;

// SDL's walk along one axis: the first destination pixel's centre in
// source coordinates (16.16, rounded as pixman rounds it), then one step a
// pixel; before the first source pixel the edge pixel alone, past the last
// pair the last pixel alone.
ScaleAxis planAxis(int src, int dst) {
    ScaleAxis axis;
    const int step = int((uint32_t(src) << 16) / uint32_t(dst));
    const int64_t half = int64_t(step) * 0x8000;
    int fp = int((half + 0x8000) >> 16) - 0x8000;
    axis.at.resize(size_t(dst));
    axis.weight.resize(size_t(dst));
    for (int i = 0; i < dst; ++i, fp += step) {
        int at = 0, f = 0;
        if (fp < 0) {
            at = 0, f = 0;
        } else if (int(uint32_t(fp) >> 16) > src - 2) {
            at = src - 2, f = kFracOne;
        } else {
            at = int(uint32_t(fp) >> 16);
            f = (fp >> 9) & (kFracOne - 1);
        }
        axis.at[size_t(i)] = at;
        axis.weight[size_t(i)] = uint32_t(kFracOne - f) | (uint32_t(f) << 16);
    }
    return axis;
}

// The groups of columns the byte multiply-add loop takes (see ScaleGroup).
std::vector<ScaleGroup> planGroups(const ScaleAxis& cols, int srcW) {
    std::vector<ScaleGroup> groups;
    groups.reserve(cols.at.size() / 4);
    for (size_t g = 0; 4 * g + 4 <= cols.at.size(); ++g) {
        ScaleGroup group{};
        for (int h = 0; h < 2; ++h) {
            const size_t first = 4 * g + 2 * size_t(h);
            ScaleHalf& half = h == 0 ? group.first : group.second;
            // The load ends at the row's end at the latest.
            const int at = group.at[h] = std::min(cols.at[first], srcW - 4);
            if (at < 0 || cols.at[first + 1] + 1 - at > 3) return groups;
            for (int k = 0; k < 2; ++k) {
                int a = cols.at[first + size_t(k)] - at, b = a + 1;
                const uint32_t w = cols.weight[first + size_t(k)];
                int w0 = int(w & 0xffff), w1 = int(w >> 16);
                if (w0 == kFracOne) b = a, w0 = w1 = kFracOne / 2;
                else if (w1 == kFracOne) a = b, w0 = w1 = kFracOne / 2;
                half.pick[2 * k] = uint8_t(4 * a), half.pick[2 * k + 1] = uint8_t(4 * b);
                half.weight[2 * k] = int8_t(w0), half.weight[2 * k + 1] = int8_t(w1);
            }
        }
        groups.push_back(group);
    }
    return groups;
}

// One channel of each of a and b weighted, the sum cut to 8 bits.
uint32_t weighed(uint32_t a, uint32_t b, uint32_t w0, uint32_t w1) {
    uint32_t p = 0;
    for (int c = 0; c < 4; ++c) p |= ((((a >> (8 * c)) & 255) * w0 + ((b >> (8 * c)) & 255) * w1) >> 7) << (8 * c);
    return p;
}

struct Plain {
    static void across(const LinearScale& plan, const uint32_t* src, int x0, int n, uint32_t* out) {
        const int32_t* at = plan.cols.at.data() + x0;
        const uint32_t* weight = plan.cols.weight.data() + x0;
        for (int i = 0; i < n; ++i) out[i] = weighed(src[at[i]], src[at[i] + 1], weight[i] & 0xffff, weight[i] >> 16);
    }
    static void down(const uint32_t* h0, const uint32_t* h1, uint32_t weight, int n, uint32_t* out) {
        const uint32_t w0 = weight & 0xffff, w1 = weight >> 16;
        for (int i = 0; i < n; ++i) out[i] = weighed(h0[i], h1[i], w0, w1);
    }
};

#if defined(__SSE2__)
struct Sse2 {
    // Channels widened to 16 bits, weighted and summed (at most 255 * 128,
    // so no lane overflows), cut to 8 bits.
    static __m128i weigh(__m128i a, __m128i b, __m128i w0, __m128i w1) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), w0),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), w1));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), w0),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), w1));
        return _mm_packus_epi16(_mm_srli_epi16(lo, 7), _mm_srli_epi16(hi, 7));
    }
    // The two source pixels of one destination pixel, their channels
    // paired (a0 b0 a1 b1 ...), times the weights.
    static __m128i pair(const uint32_t* src, int32_t at, uint32_t weight) {
        const __m128i zero = _mm_setzero_si128();
        __m128i x = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + at));
        x = _mm_unpacklo_epi8(x, _mm_srli_si128(x, 4));
        return _mm_madd_epi16(_mm_unpacklo_epi8(x, zero), _mm_set1_epi32(int(weight)));
    }
    static void across(const LinearScale& plan, const uint32_t* src, int x0, int n, uint32_t* out) {
        const int32_t* at = plan.cols.at.data() + x0;
        const uint32_t* weight = plan.cols.weight.data() + x0;
        const auto two = [&](int i) {
            const __m128i sums = _mm_packs_epi32(pair(src, at[i], weight[i]), pair(src, at[i + 1], weight[i + 1]));
            return _mm_srli_epi16(sums, 7);
        };
        int i = 0;
        for (; i + 4 <= n; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(two(i), two(i + 2)));
        if (i < n) Plain::across(plan, src, x0 + i, n - i, out + i);
    }
    static void down(const uint32_t* h0, const uint32_t* h1, uint32_t weight, int n, uint32_t* out) {
        const __m128i w0 = _mm_set1_epi16(short(weight & 0xffff)), w1 = _mm_set1_epi16(short(weight >> 16));
        const auto four = [&](int i) {
            return weigh(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + i)),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + i)), w0, w1);
        };
        // Written past the caches, as the AVX2 loop does (scale_avx2.cpp).
        int i = 0;
        const int head = int((16 - (reinterpret_cast<uintptr_t>(out) & 15)) & 15) / 4;
        if ((reinterpret_cast<uintptr_t>(out) & 3) == 0 && head + 4 <= n) {
            if (head) Plain::down(h0, h1, weight, head, out);
            for (i = head; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), four(i));
        }
        for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four(i));
        if (i < n) Plain::down(h0 + i, h1 + i, weight, n - i, out + i);
    }
};
#endif

}  // namespace

LinearScale planLinearScale(int srcW, int srcH, int dstW, int dstH) {
    LinearScale plan;
    plan.srcW = srcW, plan.srcH = srcH, plan.dstW = dstW, plan.dstH = dstH;
    if (srcW < 2 || srcH < 2 || dstW < 1 || dstH < 1) return LinearScale{};
    plan.cols = planAxis(srcW, dstW);
    plan.rows = planAxis(srcH, dstH);
    plan.groups = planGroups(plan.cols, srcW);
    // A row before the first pair or past the last is that row alone.
    for (int y = 0; y < dstH; ++y) {
        const uint32_t w = plan.rows.weight[size_t(y)];
        if ((w & 0xffff) == 0) plan.rows.at[size_t(y)] += 1, plan.rows.weight[size_t(y)] = kFracOne;
    }
    return plan;
}

const ScaleLoops& plainScaleLoops() {
    static const ScaleLoops loops{"plain", Plain::across, Plain::down};
    return loops;
}

const std::vector<const ScaleLoops*>& scaleLoopsHere() {
    static const std::vector<const ScaleLoops*> here = [] {
        std::vector<const ScaleLoops*> sets;
        if (const ScaleLoops* avx2 = avx2ScaleLoops()) sets.push_back(avx2);
#if defined(__SSE2__)
        static const ScaleLoops sse2{"sse2", Sse2::across, Sse2::down};
        sets.push_back(&sse2);
#endif
        sets.push_back(&plainScaleLoops());
        return sets;
    }();
    return here;
}

void scaleLinear(const LinearScale& plan, const ScaleLoops& loops, const uint32_t* src, int srcPitch,
                 uint32_t* dst, int dstPitch, ScaleRegion r, std::vector<uint32_t>* rows) {
    r.x0 = std::max(r.x0, 0), r.y0 = std::max(r.y0, 0);
    r.x1 = std::min(r.x1, plan.dstW), r.y1 = std::min(r.y1, plan.dstH);
    const int n = r.x1 - r.x0;
    if (n <= 0 || r.y1 <= r.y0) return;
    // Two source rows scaled across, kept while the rows below use them.
    rows->resize(size_t(n) * 2);
    uint32_t* row[2] = {rows->data(), rows->data() + size_t(n)};
    int held[2] = {-1, -1};
    const auto across = [&](int sy) -> const uint32_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == sy) return row[k];
        // The row not needed next goes: the lower of the two.
        const int k = held[0] < held[1] ? 0 : 1;
        held[k] = sy;
        loops.across(plan, src + size_t(sy) * srcPitch, r.x0, n, row[k]);
        return row[k];
    };
    for (int y = r.y0; y < r.y1; ++y) {
        const int sy = plan.rows.at[size_t(y)];
        const uint32_t w = plan.rows.weight[size_t(y)];
        const uint32_t* h0 = across(sy);
        // A row weighted wholly on its first source row reads only that one.
        const uint32_t* h1 = (w >> 16) ? across(sy + 1) : h0;
        loops.down(h0, h1, w, n, dst + size_t(y) * dstPitch + r.x0);
    }
#if defined(__SSE2__)
    // The rows' streaming stores, once, before anyone reads the window.
    _mm_sfence();
#endif
}

void scaleNearest(int k, const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, ScaleRegion r) {
    for (int y = r.y0; y < r.y1; ++y) {
        const uint32_t* s = src + size_t(y / k) * srcPitch;
        uint32_t* d = dst + size_t(y) * dstPitch;
        if (y % k != 0 && y > r.y0) {
            std::copy(d - dstPitch + r.x0, d - dstPitch + r.x1, d + r.x0);
            continue;
        }
        if (k == 1) std::copy(s + r.x0, s + r.x1, d + r.x0);
        else for (int x = r.x0; x < r.x1; ++x) d[x] = s[x / k];
    }
}

ScaleRegion scaledReach(const LinearScale& plan, int x0, int y0, int x1, int y1) {
    // Each destination pixel reads `at` and `at + 1`: the first and last
    // destination pixels whose pair meets the range.
    const auto reach = [](const ScaleAxis& axis, int from, int to, int* out0, int* out1) {
        const int n = int(axis.at.size());
        int a = 0;
        while (a < n && axis.at[size_t(a)] + 1 < from) ++a;
        int b = a;
        while (b < n && axis.at[size_t(b)] < to) ++b;
        *out0 = a, *out1 = b;
    };
    ScaleRegion r;
    reach(plan.cols, x0, x1, &r.x0, &r.x1);
    reach(plan.rows, y0, y1, &r.y0, &r.y1);
    return r;
}
