// The software compositor: the frame drawn on the processor, straight into
// the window's own pixels, where no GPU draws it (headless runs, Xvfb, a
// machine without a GPU driver). SDL's renderer spends most of such a frame
// in its general blitters; this draws each image by the runs of its rows
// that the image itself decides at load: transparent runs skipped, opaque
// runs copied, the rest blended by an SSE2 loop. Full-screen washes wait
// for the next draw, so a wash under the light mask costs no pass of its
// own, and a clear under a full-screen picture costs nothing. Turned
// pictures are made once per image and angle by SDL's own rotation and
// kept. Quads, lines and circles, few and small, go through SDL's software
// renderer on the same pixels.
//
// The arithmetic is that of SDL's software renderer, rounding included, so
// a frame comes out as the renderer path draws it there.
#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/sdl_internal.h"

namespace {

enum SpanKind : uint8_t { kCopy, kBlend };

struct Span {
    uint32_t at;  // first pixel in SoftImage::pixels
    uint16_t x, len;
    uint8_t kind;
};

}  // namespace

// The pixels of the runs alone (ARGB8888): a transparent run takes no room.
struct SoftImage {
    int w = 0, h = 0;
    Uint32 loadedFormat = 0;         // the decoded file's format, for SDL's renderer
    std::vector<uint32_t> pixels;
    std::vector<Span> spans;
    std::vector<uint32_t> rows;      // row y's spans: rows[y] .. rows[y + 1]
    bool opaque = false;             // every pixel alpha 255
    bool text = false;               // blended as SDL blends its own ARGB surfaces
    SDL_Texture* helperTexture = nullptr;  // on the helper renderer, for quads, made on first use
};

namespace {

// A turned picture, placed relative to the truncated top-left corner of
// the unturned one.
struct Turned {
    SoftImage* image = nullptr;
    int dx = 0, dy = 0;
};

struct TurnKey {
    const SoftImage* image;
    double angle;
    bool operator<(const TurnKey& o) const {
        return image != o.image ? image < o.image : angle < o.angle;
    }
};

constexpr size_t kTurnedBytes = 8u << 20;  // bound of the turned pictures kept

struct Soft {
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;   // this frame's pixels
    SDL_Surface* canvas = nullptr;   // own pixels when the window's cannot be drawn into
    SDL_Surface* alias = nullptr;    // the target's pixels as the helper renderer's surface
    SDL_Renderer* helper = nullptr;  // SDL's software renderer on `alias`
    bool clearPending = false;
    Uint32 clearColour = 0;
    bool washPending = false;
    Uint8 washR = 0, washG = 0, washB = 0, washInva = 255;  // colour already times alpha
    std::set<SoftImage*> images;
    std::map<TurnKey, std::list<std::pair<TurnKey, Turned>>::iterator> turnedIndex;
    std::list<std::pair<TurnKey, Turned>> turned;  // most recent first
    size_t turnedBytes = 0;
    std::vector<uint32_t> packing;  // an image's runs while it is loaded
    // Angles drawn this frame and the last without a kept picture.
    std::set<TurnKey> turnsNow, turnsBefore;
};

Soft gSoft;

// The frame's draws, kept in order (see "the frame's list" below).
enum OpKind : uint8_t { kOpClear, kOpImage, kOpRotated, kOpQuad, kOpBox, kOpCircle, kOpLine };

struct Op {
    OpKind kind;
    bool blend = false;
    Uint8 alpha = 255;
    SDL_Color colour{0, 0, 0, 0};
    SoftImage* image = nullptr;
    double angle = 0;
    int v[8] = {};
    bool operator==(const Op& o) const {
        return kind == o.kind && blend == o.blend && alpha == o.alpha && colour.r == o.colour.r &&
               colour.g == o.colour.g && colour.b == o.colour.b && colour.a == o.colour.a &&
               image == o.image && angle == o.angle && std::equal(v, v + 8, o.v);
    }
};

struct FrameList {
    std::vector<Op> ops, last;
    size_t done = 0;             // ops already drawn this frame
    bool lastShown = false;      // `last` is what the target holds
    bool broken = false;         // this frame was drawn in parts: keep nothing
    SDL_Surface* lastTarget = nullptr;
    bool unchanged = false;      // this frame is the last one again
    bool fullFrames = false;     // keep nothing: every frame drawn whole
};

FrameList gList;

// --- pixel arithmetic ------------------------------------------------------
// dst, src: ARGB8888 words. Only the colour channels of the frame matter.

inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }  // floor(x / 255), x < 65536

// Each colour channel of the source and the frame through f; the frame's
// alpha byte is kept.
template <typename F>
inline uint32_t perChannel(uint32_t d, uint32_t s, F f) {
    uint32_t out = d & 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (uint32_t(f(int((s >> shift) & 255), int((d >> shift) & 255))) & 255u) << shift;
    return out;
}

// Per-pixel alpha the way SDL's renderer blends a decoded PNG (RGBA bytes):
// d + floor((s - d) * a / 256), opaque pixels copied.
inline uint32_t blendShift(uint32_t d, uint32_t s) {
    const int a = int(s >> 24);
    if (a == 255) return s;
    if (a == 0) return d;
    return perChannel(d, s, [a](int sc, int dc) { return dc + (((sc - dc) * a) >> 8); });
}

// SDL's own ARGB surfaces (text): s * a / 256 + d * (255 - a) / 256, each
// floored; opaque pixels copied, transparent ones left.
inline uint32_t blendText(uint32_t d, uint32_t s) {
    const int a = int(s >> 24);
    if (a == 255) return s;
    if (a == 0) return d;
    return perChannel(d, s, [a](int sc, int dc) { return ((sc * a) >> 8) + ((dc * (255 - a)) >> 8); });
}

// With a blend alpha m: a = A * m / 255, then s * a / 255 + d * (255 - a) / 255,
// each product floored.
inline uint32_t blendMod(uint32_t d, uint32_t s, uint32_t m) {
    const uint32_t a = div255((s >> 24) * m);
    return perChannel(d, s, [a](int sc, int dc) {
        return int(div255(uint32_t(sc) * a) + div255(uint32_t(dc) * (255 - a)));
    });
}

// A box blended over: c + d * (255 - a) / 255 with c already times a.
inline uint32_t washPixel(uint32_t d, uint32_t c, uint32_t inva) {
    return perChannel(d, c, [inva](int cc, int dc) { return int(uint32_t(cc) + div255(uint32_t(dc) * inva)); });
}

#if defined(__SSE2__)
inline __m128i div255v(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}
inline __m128i alphaOf(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, 0xFF), 0xFF);
}
#endif

// The loop every blend shares: four pixels at a time in 16-bit lanes, the
// rest one by one. K gives `lanes` (two pixels' channels blended), `keep`
// (whole pixels taken over from the source or the frame) and `pixel` (one
// pixel, the same arithmetic in plain integers).
template <typename K>
void blendRow(uint32_t* d, const uint32_t* s, int n, const K& k) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = k.lanes(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = k.lanes(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), k.keep(sv, dv, _mm_packus_epi16(lo, hi)));
    }
#endif
    for (; i < n; ++i) d[i] = k.pixel(d[i], s[i]);
}

#if defined(__SSE2__)
// Where the source is opaque it is taken whole; where it is transparent
// (with `clear`) the frame stays.
inline __m128i keepWhole(__m128i sv, __m128i dv, __m128i blended, bool clear) {
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    const __m128i sa = _mm_and_si128(sv, alpha);
    const __m128i opaque = _mm_cmpeq_epi32(sa, alpha);
    __m128i out = _mm_or_si128(_mm_and_si128(opaque, sv), _mm_andnot_si128(opaque, blended));
    if (!clear) return out;
    const __m128i none = _mm_cmpeq_epi32(sa, _mm_setzero_si128());
    return _mm_or_si128(_mm_and_si128(none, dv), _mm_andnot_si128(none, out));
}
#endif

struct ShiftBlend {
#if defined(__SSE2__)
    __m128i lanes(__m128i s16, __m128i d16) const {
        const __m128i a = alphaOf(s16);
        const __m128i up = _mm_srli_epi16(_mm_mullo_epi16(_mm_subs_epu16(s16, d16), a), 8);
        const __m128i down = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_subs_epu16(d16, s16), a), _mm_set1_epi16(255)), 8);
        return _mm_sub_epi16(_mm_add_epi16(d16, up), down);
    }
    __m128i keep(__m128i sv, __m128i dv, __m128i blended) const { return keepWhole(sv, dv, blended, false); }
#endif
    uint32_t pixel(uint32_t d, uint32_t s) const { return blendShift(d, s); }
};

struct TextBlend {
#if defined(__SSE2__)
    __m128i lanes(__m128i s16, __m128i d16) const {
        const __m128i a = alphaOf(s16);
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, a), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    }
    __m128i keep(__m128i sv, __m128i dv, __m128i blended) const { return keepWhole(sv, dv, blended, true); }
#endif
    uint32_t pixel(uint32_t d, uint32_t s) const { return blendText(d, s); }
};

struct ModBlend {
    uint32_t m;
#if defined(__SSE2__)
    __m128i lanes(__m128i s16, __m128i d16) const {
        const __m128i a = div255v(_mm_mullo_epi16(alphaOf(s16), _mm_set1_epi16(short(m))));
        return _mm_add_epi16(div255v(_mm_mullo_epi16(s16, a)),
                             div255v(_mm_mullo_epi16(d16, _mm_sub_epi16(_mm_set1_epi16(255), a))));
    }
    __m128i keep(__m128i, __m128i, __m128i blended) const { return blended; }
#endif
    uint32_t pixel(uint32_t d, uint32_t s) const { return blendMod(d, s, m); }
};

void washRow(uint32_t* d, int n, uint32_t colour, uint32_t inva) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour)), zero);
    const __m128i iv = _mm_set1_epi16(short(inva));
    for (; i + 4 <= n; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo = _mm_add_epi16(c, div255v(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), iv)));
        const __m128i hi = _mm_add_epi16(c, div255v(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), iv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) d[i] = washPixel(d[i], colour, inva);
}

uint32_t* rowOf(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + size_t(y) * s->pitch);
}
const uint32_t* rowOf(const SDL_Surface* s, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(s->pixels) +
                                             size_t(y) * s->pitch);
}

// --- the frame -------------------------------------------------------------

void dropHelper() {
    for (SoftImage* img : gSoft.images) img->helperTexture = nullptr;  // went with the renderer
    if (gSoft.helper) SDL_DestroyRenderer(gSoft.helper);
    if (gSoft.alias) SDL_FreeSurface(gSoft.alias);
    gSoft.helper = nullptr;
    gSoft.alias = nullptr;
}

// SDL's software renderer over this frame's pixels, made again when the
// pixels moved (the window was resized).
SDL_Renderer* helper() {
    SDL_Surface* t = gSoft.target;
    if (!t) return nullptr;
    if (gSoft.helper && gSoft.alias->pixels == t->pixels && gSoft.alias->w == t->w) return gSoft.helper;
    dropHelper();
    gSoft.alias = SDL_CreateRGBSurfaceWithFormatFrom(t->pixels, t->w, t->h, 32, t->pitch,
                                                     SDL_PIXELFORMAT_ARGB8888);
    if (gSoft.alias) gSoft.helper = SDL_CreateSoftwareRenderer(gSoft.alias);
    return gSoft.helper;
}

void flushClear() {
    if (!gSoft.clearPending || !gSoft.target) return;
    gSoft.clearPending = false;
    SDL_FillRect(gSoft.target, nullptr, gSoft.clearColour);
}

void flushWash() {
    if (!gSoft.washPending || !gSoft.target) return;
    gSoft.washPending = false;
    const uint32_t c = (uint32_t(gSoft.washR) << 16) | (uint32_t(gSoft.washG) << 8) | gSoft.washB;
    for (int y = 0; y < kScreenH; ++y) washRow(rowOf(gSoft.target, y), kScreenW, c, gSoft.washInva);
}

// Before a draw: what waits is done first, unless the draw covers it all.
void prepare(bool coversScreen) {
    if (coversScreen) {
        gSoft.clearPending = false;
        gSoft.washPending = false;
        return;
    }
    flushClear();
    flushWash();
}

bool isWindowPixels(const SDL_Surface* s) {
    return s && s->w == kScreenW && s->h == kScreenH && s->format->BytesPerPixel == 4 &&
           (s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
            s->format->format == SDL_PIXELFORMAT_RGB888);
}

// --- images ----------------------------------------------------------------

inline uint32_t abgrToArgb(uint32_t p) {
    return (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
}

// A picture without alpha (RGB24, as decoded from an RGB PNG): one copied
// run a row.
void buildOpaque(SoftImage& img, const SDL_Surface* s) {
    img.w = s->w;
    img.h = s->h;
    img.opaque = s->w > 0 && s->h > 0;
    img.spans.clear();
    img.rows.assign(size_t(s->h) + 1, 0);
    img.pixels.resize(size_t(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        img.rows[y] = static_cast<uint32_t>(y);
        img.spans.push_back(Span{uint32_t(y) * uint32_t(s->w), 0, uint16_t(s->w), kCopy});
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + size_t(y) * s->pitch;
        uint32_t* out = img.pixels.data() + size_t(y) * s->w;
        for (int x = 0; x < s->w; ++x, p += 3)
            out[x] = 0xff000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    img.rows[s->h] = static_cast<uint32_t>(s->h);
}

// `s` is ARGB8888, or ABGR8888 (a decoded PNG with alpha) turned as it is
// copied.
void buildSpans(SoftImage& img, const SDL_Surface* s) {
    img.w = s->w;
    img.h = s->h;
    img.spans.clear();
    img.pixels.clear();
    // The alpha byte is the top one in both layouts.
    img.rows.assign(size_t(s->h) + 1, 0);
    // The runs' pixels go to a buffer kept for every load, then to room of
    // exactly their size.
    std::vector<uint32_t>& packed = gSoft.packing;
    packed.clear();
    packed.reserve(size_t(s->w) * s->h);
    const bool swap = s->format->format == SDL_PIXELFORMAT_ABGR8888;
    bool opaque = true;
    std::vector<Span> row;
    for (int y = 0; y < s->h; ++y) {
        img.rows[y] = static_cast<uint32_t>(img.spans.size());
        const uint32_t* p = rowOf(s, y);
        row.clear();
        for (int x = 0; x < s->w;) {
            const uint32_t a = p[x] >> 24;
            if (a != 255) opaque = false;
            int end = x + 1;
            if (a == 0 || a == 255) {
                while (end < s->w && (p[end] >> 24) == a) ++end;
            } else {
                while (end < s->w && (p[end] >> 24) != 0 && (p[end] >> 24) != 255) ++end;
            }
            if (a != 0) {
                const uint8_t kind = a == 255 ? kCopy : kBlend;
                // Short runs join a blended neighbour: the blend loop is
                // exact for transparent and opaque pixels too.
                if (!row.empty() && row.back().x + row.back().len == x &&
                    (kind == kBlend || row.back().kind == kBlend) && (end - x < 8 || row.back().len < 8)) {
                    row.back().len = static_cast<uint16_t>(end - row.back().x);
                    row.back().kind = kBlend;
                } else {
                    row.push_back(Span{0, uint16_t(x), uint16_t(end - x), kind});
                }
            } else if (end - x < 4 && !row.empty() && row.back().x + row.back().len == x &&
                       end < s->w) {
                row.back().len = static_cast<uint16_t>(end - row.back().x);
                row.back().kind = kBlend;
            }
            x = end;
        }
        // The row's pixels copied while they are at hand.
        for (Span& sp : row) {
            sp.at = static_cast<uint32_t>(packed.size());
            const uint32_t* from = p + sp.x;
            if (!swap) {
                packed.insert(packed.end(), from, from + sp.len);
            } else {
                for (int i = 0; i < sp.len; ++i) packed.push_back(abgrToArgb(from[i]));
            }
        }
        img.spans.insert(img.spans.end(), row.begin(), row.end());
    }
    img.rows[s->h] = static_cast<uint32_t>(img.spans.size());
    img.spans.shrink_to_fit();
    img.pixels.assign(packed.begin(), packed.end());
    img.opaque = opaque && s->w > 0 && s->h > 0;
}

// Draws the image's rows clipped to the frame. A wash still waiting is laid
// under each row of a full-screen image just before the row is drawn.
void drawSpans(const SoftImage& img, int x, int y, Uint8 m, bool washUnder) {
    SDL_Surface* t = gSoft.target;
    const int y0 = std::max(0, -y), y1 = std::min(img.h, t->h - y);
    const uint32_t wash = (uint32_t(gSoft.washR) << 16) | (uint32_t(gSoft.washG) << 8) | gSoft.washB;
    for (int sy = y0; sy < y1; ++sy) {
        uint32_t* d = rowOf(t, sy + y);
        if (washUnder) washRow(d, t->w, wash, gSoft.washInva);
        for (uint32_t k = img.rows[sy]; k < img.rows[sy + 1]; ++k) {
            const Span& sp = img.spans[k];
            int sx0 = sp.x, sx1 = sp.x + sp.len;
            sx0 = std::max(sx0, -x);
            sx1 = std::min(sx1, t->w - x);
            if (sx1 <= sx0) continue;
            uint32_t* dp = d + sx0 + x;
            const uint32_t* sp0 = img.pixels.data() + sp.at + (sx0 - sp.x);
            const int n = sx1 - sx0;
            if (sp.kind == kCopy && m == 255) std::memcpy(dp, sp0, size_t(n) * 4);
            else if (m != 255) blendRow(dp, sp0, n, ModBlend{m});
            else if (img.text) blendRow(dp, sp0, n, TextBlend{});
            else blendRow(dp, sp0, n, ShiftBlend{});
        }
    }
}

void freeImage(SoftImage* img);

// The whole picture again (transparent where no run is), for SDL to draw.
SDL_Surface* unpack(const SoftImage& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < img.h; ++y)
        for (uint32_t k = img.rows[y]; k < img.rows[y + 1]; ++k) {
            const Span& sp = img.spans[k];
            std::memcpy(rowOf(s, y) + sp.x, img.pixels.data() + sp.at, size_t(sp.len) * 4);
        }
    return s;
}

void freeTurned(Turned& t) {
    if (t.image) freeImage(t.image);
    t.image = nullptr;
}

size_t imageBytes(const SoftImage* img) {
    return img ? img->pixels.size() * 4 + img->spans.size() * sizeof(Span) + img->rows.size() * 4 : 0;
}

void dropTurnedOf(const SoftImage* img) {
    for (auto it = gSoft.turned.begin(); it != gSoft.turned.end();) {
        if (it->first.image == img) {
            gSoft.turnedBytes -= imageBytes(it->second.image);
            freeTurned(it->second);
            gSoft.turnedIndex.erase(it->first);
            it = gSoft.turned.erase(it);
        } else {
            ++it;
        }
    }
}

// The image turned by SDL's software renderer exactly as it turns it on
// screen (an unblended copy onto transparent pixels keeps every colour and
// alpha), cut to what it covers.
Turned turnImage(const SoftImage& img, double degrees) {
    Turned out;
    const int w = img.w, h = img.h;
    // A turned picture stays within the circle through its corners.
    const int diagonal = static_cast<int>(std::ceil(std::sqrt(double(w) * w + double(h) * h)));
    const int margin = (diagonal - std::min(w, h)) / 2 + 2;
    SDL_Surface* scratch =
        SDL_CreateRGBSurfaceWithFormat(0, w + 2 * margin, h + 2 * margin, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!scratch) return out;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(scratch);
    SDL_Surface* whole = unpack(img);
    SDL_Texture* t = r && whole ? SDL_CreateTextureFromSurface(r, whole) : nullptr;
    if (whole) SDL_FreeSurface(whole);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_FRect dst{float(margin), float(margin), float(w), float(h)};
        SDL_RenderCopyExF(r, t, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(r);
        int x0 = scratch->w, y0 = scratch->h, x1 = -1, y1 = -1;
        for (int y = 0; y < scratch->h; ++y) {
            const uint32_t* p = rowOf(scratch, y);
            for (int x = 0; x < scratch->w; ++x) {
                if (!(p[x] >> 24)) continue;
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
        if (x1 >= x0) {
            SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0 + 1, y1 - y0 + 1, 32,
                                                              SDL_PIXELFORMAT_ARGB8888);
            if (cut) {
                for (int y = y0; y <= y1; ++y)
                    std::memcpy(rowOf(cut, y - y0), rowOf(scratch, y) + x0, size_t(cut->w) * 4);
                out.image = softImageFromSurface(cut, img.loadedFormat, img.text);
                SDL_FreeSurface(cut);
                out.dx = x0 - margin;
                out.dy = y0 - margin;
            }
        }
    }
    if (t) SDL_DestroyTexture(t);
    if (r) SDL_DestroyRenderer(r);
    SDL_FreeSurface(scratch);
    return out;
}

const Turned& turned(SoftImage* img, double degrees) {
    const TurnKey key{img, degrees};
    auto hit = gSoft.turnedIndex.find(key);
    if (hit != gSoft.turnedIndex.end()) {
        gSoft.turned.splice(gSoft.turned.begin(), gSoft.turned, hit->second);
        return hit->second->second;
    }
    gSoft.turned.emplace_front(key, turnImage(*img, degrees));
    gSoft.turnedIndex[key] = gSoft.turned.begin();
    gSoft.turnedBytes += imageBytes(gSoft.turned.front().second.image);
    while (gSoft.turnedBytes > kTurnedBytes && gSoft.turned.size() > 1) {
        auto& last = gSoft.turned.back();
        gSoft.turnedBytes -= imageBytes(last.second.image);
        freeTurned(last.second);
        gSoft.turnedIndex.erase(last.first);
        gSoft.turned.pop_back();
    }
    return gSoft.turned.front().second;
}

// The image as a texture of SDL's software renderer, in the decoded file's
// format as the renderer path holds it: SDL blends by the texture's format.
SDL_Texture* helperTexture(SDL_Renderer* r, const SoftImage& img) {
    SDL_Surface* whole = unpack(img);
    SDL_Surface* as = whole ? SDL_ConvertSurfaceFormat(whole, img.loadedFormat, 0) : nullptr;
    if (whole) SDL_FreeSurface(whole);
    if (!as) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, as);
    SDL_FreeSurface(as);
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

// --- the compositor's interface ----------------------------------------------

bool softStart(SDL_Window* window, bool fullFrames) {
    gSoft = Soft{};
    gList = FrameList{};
    gList.fullFrames = fullFrames;
    gSoft.window = window;
    return window != nullptr;
}

void softStop() {
    dropHelper();
    for (auto& entry : gSoft.turned) freeTurned(entry.second);
    gSoft.turned.clear();
    gSoft.turnedIndex.clear();
    if (gSoft.canvas) SDL_FreeSurface(gSoft.canvas);
    gSoft = Soft{};
    gList = FrameList{};
}

SoftImage* softImageFromSurface(SDL_Surface* loaded, Uint32 loadedFormat, bool text) {
    if (!loaded) return nullptr;
    const Uint32 format = loaded->format->format;
    if (format == SDL_PIXELFORMAT_RGB24 && loaded->w > 0 && loaded->w <= 65535 && !SDL_MUSTLOCK(loaded)) {
        SoftImage* img = new SoftImage;
        img->loadedFormat = loadedFormat;
        img->text = text;
        buildOpaque(*img, loaded);
        gSoft.images.insert(img);
        return img;
    }
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* argb = direct ? loaded : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SoftImage* img = new SoftImage;
    img->loadedFormat = loadedFormat;
    img->text = text;
    buildSpans(*img, argb);
    if (argb != loaded) SDL_FreeSurface(argb);
    gSoft.images.insert(img);
    return img;
}

namespace {

void freeImage(SoftImage* img) {
    dropTurnedOf(img);
    gSoft.images.erase(img);
    if (img->helperTexture) SDL_DestroyTexture(img->helperTexture);
    delete img;
}

}  // namespace


size_t softImageBytes(const SoftImage* img) { return imageBytes(img); }

namespace {

void execClear(SDL_Color c) {
    gSoft.clearPending = true;
    gSoft.clearColour = SDL_MapRGB(gSoft.target->format, c.r, c.g, c.b);
    gSoft.washPending = false;
    gSoft.turnsBefore.swap(gSoft.turnsNow);
    gSoft.turnsNow.clear();
}

void execImage(SoftImage* img, int x, int y, Uint8 alpha) {
    if (!img || !gSoft.target || alpha == 0) return;
    const int w = img->w, h = img->h;
    if (x >= kScreenW || y >= kScreenH || x + w <= 0 || y + h <= 0) return;
    const bool whole = x <= 0 && y <= 0 && x + w >= kScreenW && y + h >= kScreenH;
    if (whole && img->opaque && alpha == 255) {
        prepare(true);
    } else if (whole && alpha == 255 && gSoft.washPending && x == 0 && y == 0) {
        // The light mask over the blue wash: one pass for both.
        flushClear();
        gSoft.washPending = false;
        drawSpans(*img, x, y, alpha, true);
        return;
    } else {
        prepare(false);
    }
    drawSpans(*img, x, y, alpha, false);
}

void execRotated(SoftImage* img, int cx, int cy, double angle, Uint8 alpha) {
    if (!img || !gSoft.target || alpha == 0) return;
    const int w = img->w, h = img->h;
    // Placed as SDL's renderer places it: the float corner truncated.
    const float fx = cx - w / 2.0f, fy = cy - h / 2.0f;
    const double degrees = angle * 180.0 / M_PI;
    const TurnKey key{img, degrees};
    // An angle seen for one frame only (the swimmer turning) is drawn as
    // SDL's renderer draws it; one that stays is turned once and kept.
    if (!gSoft.turnedIndex.count(key) && !gSoft.turnsBefore.count(key) && !gSoft.turnsNow.count(key)) {
        gSoft.turnsNow.insert(key);
        prepare(false);
        SDL_Renderer* r = helper();
        SDL_Texture* texture = r ? helperTexture(r, *img) : nullptr;
        if (!texture) return;
        SDL_SetTextureAlphaMod(texture, alpha);
        const SDL_FRect dst{fx, fy, float(w), float(h)};
        SDL_RenderCopyExF(r, texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(r);
        SDL_DestroyTexture(texture);
        return;
    }
    const Turned& t = turned(img, degrees);
    if (!t.image) return;
    execImage(t.image, static_cast<int>(fx) + t.dx, static_cast<int>(fy) + t.dy, alpha);
}

void execQuad(SoftImage* img, const int* corners, Uint8 alpha) {
    if (!img || alpha == 0) return;
    prepare(false);
    SDL_Renderer* r = helper();
    if (!r) return;
    if (!img->helperTexture) img->helperTexture = helperTexture(r, *img);
    if (!img->helperTexture) return;
    const SDL_Color colour{255, 255, 255, alpha};
    SDL_Vertex copy[4];
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        copy[i] = SDL_Vertex{SDL_FPoint{float(corners[2 * i]), float(corners[2 * i + 1])}, colour,
                             SDL_FPoint{u[i], v[i]}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, img->helperTexture, copy, 4, indices, 6);
    SDL_RenderFlush(r);
}

void execBox(int x1, int y1, int x2, int y2, SDL_Color c, bool blend) {
    if (!gSoft.target) return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenW);
    y2 = std::min(y2, kScreenH);
    if (x2 <= x1 || y2 <= y1) return;
    if (blend && c.a == 0) return;
    const bool whole = x1 == 0 && y1 == 0 && x2 == kScreenW && y2 == kScreenH;
    if (!blend || c.a == 255) {
        prepare(whole);
        SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
        SDL_FillRect(gSoft.target, &r, SDL_MapRGB(gSoft.target->format, c.r, c.g, c.b));
        return;
    }
    const auto times = [&](Uint8 v) { return Uint8(div255(uint32_t(v) * c.a)); };
    if (whole) {
        // Waits for the next draw: the light mask takes it in its own pass.
        flushClear();
        flushWash();
        gSoft.washPending = true;
        gSoft.washR = times(c.r);
        gSoft.washG = times(c.g);
        gSoft.washB = times(c.b);
        gSoft.washInva = Uint8(255 - c.a);
        return;
    }
    prepare(false);
    const uint32_t colour = (uint32_t(times(c.r)) << 16) | (uint32_t(times(c.g)) << 8) | times(c.b);
    for (int y = y1; y < y2; ++y) washRow(rowOf(gSoft.target, y) + x1, x2 - x1, colour, 255u - c.a);
}

void execCircle(int x, int y, int radius, SDL_Color c, bool blend) {
    prepare(false);
    SDL_Renderer* r = helper();
    if (!r) return;
    SDL_SetRenderDrawBlendMode(r, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const std::vector<SDL_Rect> rows = circleRows(x, y, radius);
    SDL_RenderFillRects(r, rows.data(), static_cast<int>(rows.size()));
    SDL_RenderFlush(r);
}

void execLine(int x1, int y1, int x2, int y2, SDL_Color c, bool blend) {
    prepare(false);
    SDL_Renderer* r = helper();
    if (!r) return;
    SDL_SetRenderDrawBlendMode(r, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderDrawLine(r, x1, y1, x2, y2);
    SDL_RenderFlush(r);
}

// --- the frame's list -------------------------------------------------------
// Draws are kept in order and done when the frame is shown or read. A frame
// whose list is the last one's again (a menu waiting for a key, a paused
// game) is already in the window's pixels and costs nothing.


void execute(const Op& op) {
    switch (op.kind) {
    case kOpClear: execClear(op.colour); break;
    case kOpImage: execImage(op.image, op.v[0], op.v[1], op.alpha); break;
    case kOpRotated: execRotated(op.image, op.v[0], op.v[1], op.angle, op.alpha); break;
    case kOpQuad: execQuad(op.image, op.v, op.alpha); break;
    case kOpBox: execBox(op.v[0], op.v[1], op.v[2], op.v[3], op.colour, op.blend); break;
    case kOpCircle: execCircle(op.v[0], op.v[1], op.v[2], op.colour, op.blend); break;
    case kOpLine: execLine(op.v[0], op.v[1], op.v[2], op.v[3], op.colour, op.blend); break;
    }
}

// Draws what the list holds so far.
void drawList() {
    if (gList.done == 0 && gList.lastShown && gList.lastTarget == gSoft.target && gList.ops == gList.last) {
        gList.unchanged = true;
        gList.done = gList.ops.size();
        return;
    }
    if (gList.done < gList.ops.size()) gList.unchanged = false;
    for (; gList.done < gList.ops.size(); ++gList.done) execute(gList.ops[gList.done]);
    prepare(false);
}

void record(const Op& op) {
    if (!gSoft.target) return;
    gList.ops.push_back(op);
}

// A draw of an image, or of a shape in a colour, with its numbers.
Op listed(OpKind kind, SoftImage* image, Uint8 alpha, std::initializer_list<int> v) {
    Op op{kind};
    op.image = image;
    op.alpha = alpha;
    std::copy(v.begin(), v.end(), op.v);
    return op;
}
Op listed(OpKind kind, SDL_Color colour, bool blend, std::initializer_list<int> v) {
    Op op{kind};
    op.colour = colour;
    op.blend = blend;
    std::copy(v.begin(), v.end(), op.v);
    return op;
}

}  // namespace

void softImageFree(SoftImage* img) {
    if (!img) return;
    // A listed draw may name it: done now, and no list names it afterwards.
    if (gSoft.target && gList.done < gList.ops.size()) drawList();
    gList.broken = true;
    gList.lastShown = false;
    gList.last.clear();
    freeImage(img);
}

void softBeginFrame(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* window = SDL_GetWindowSurface(gSoft.window);
    if (isWindowPixels(window)) {
        gSoft.target = window;
    } else {
        // A picture of its own, made when first needed, in the window's
        // format where that is one the compositor draws in.
        const Uint32 format = window && window->format->format == SDL_PIXELFORMAT_RGB888
                                  ? SDL_PIXELFORMAT_RGB888
                                  : SDL_PIXELFORMAT_ARGB8888;
        if (gSoft.canvas && gSoft.canvas->format->format != format) {
            SDL_FreeSurface(gSoft.canvas);
            gSoft.canvas = nullptr;
        }
        if (!gSoft.canvas) {
            gSoft.canvas = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 32, format);
            if (gSoft.canvas) SDL_SetSurfaceBlendMode(gSoft.canvas, SDL_BLENDMODE_NONE);
        }
        gSoft.target = gSoft.canvas;
    }
    gList.ops.clear();
    gList.done = 0;
    gList.broken = false;
    gList.unchanged = false;
    Op op{kOpClear};
    op.colour = SDL_Color{r, g, b, 255};
    record(op);
}

void softDrawImage(SoftImage* img, int x, int y, Uint8 alpha) {
    if (img) record(listed(kOpImage, img, alpha, {x, y}));
}

void softDrawImageRotated(SoftImage* img, int cx, int cy, double angle, Uint8 alpha) {
    if (!img) return;
    Op op = listed(kOpRotated, img, alpha, {cx, cy});
    op.angle = angle;
    record(op);
}

void softDrawImageQuad(SoftImage* img, const int* corners, Uint8 alpha) {
    if (!img) return;
    Op op = listed(kOpQuad, img, alpha, {});
    std::copy(corners, corners + 8, op.v);
    record(op);
}

void softFillBox(int x1, int y1, int x2, int y2, SDL_Color colour, bool blend) {
    record(listed(kOpBox, colour, blend, {x1, y1, x2, y2}));
}

void softDrawCircle(int x, int y, int radius, SDL_Color colour, bool blend) {
    record(listed(kOpCircle, colour, blend, {x, y, radius}));
}

void softDrawLine(int x1, int y1, int x2, int y2, SDL_Color colour, bool blend) {
    record(listed(kOpLine, colour, blend, {x1, y1, x2, y2}));
}

void softInvalidate() { gList.lastShown = false; }

SDL_Surface* softFrame() {
    if (gSoft.target) drawList();
    return gSoft.target;
}

int softPresent() {
    SDL_Surface* frame = softFrame();
    SDL_Surface* window = SDL_GetWindowSurface(gSoft.window);
    if (!frame || !window) return -1;
    // The list kept for the next frame's comparison.
    gList.last.swap(gList.ops);
    gList.ops.clear();
    gList.done = 0;
    gList.lastShown = !gList.broken && !gList.fullFrames;
    gList.lastTarget = frame;
    const bool unchanged = gList.unchanged && frame == window;
    gList.unchanged = false;
    // Nothing new to show.
    if (unchanged) return 0;
    if (frame != window) {
        // The window is not 1024 x 768 (resized, full screen, high density):
        // the picture scaled into the largest rect that fits, black around.
        const ViewRect v = fitView(window->w, window->h, kScreenW, kScreenH);
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_Rect dst{v.x, v.y, v.w, v.h};
        if (v.w == kScreenW && v.h == kScreenH) SDL_BlitSurface(frame, nullptr, window, &dst);
        else if (sharpScale(v, kScreenW, kScreenH) || frame->format->format != window->format->format)
            SDL_BlitScaled(frame, nullptr, window, &dst);
        else SDL_SoftStretchLinear(frame, nullptr, window, &dst);
    }
    return SDL_UpdateWindowSurface(gSoft.window) == 0 ? 0 : -1;
}
