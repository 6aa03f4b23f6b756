// The software compositor: the frame drawn on the processor, straight into
// the window's own pixels, where no GPU draws it (headless runs, Xvfb, a
// machine without a GPU driver). SDL's renderer spends most of such a frame
// in its general blitters; this draws each image by the runs of its rows
// that the image itself decides at load: transparent runs skipped, opaque
// runs copied, the rest blended by the widest vector loops the processor
// runs (compositor/blend.h). Full-screen washes wait for the next draw, so a wash under the light
// mask costs no pass of its own, and a clear under a full-screen picture
// costs nothing. Turned pictures are turned here as SDL turns them, a row
// at a time straight onto the frame, only where the image has pixels.
// Quads and lines, few and small, go through SDL's software renderer on the
// same pixels.
//
// The arithmetic is that of SDL's software renderer, rounding included, so
// a frame comes out as the renderer path draws it there.
#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <list>
#include <map>
#include <set>
#include <vector>

#include "platform/compositor/blend.h"
#include "platform/compositor/scale.h"
#include "platform/compositor/turn.h"
#include "platform/sdl/internal.h"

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
    // A picture in one colour with many alphas (a light mask, a shade) keeps
    // the alphas of its runs alone, a quarter of the room, in place of
    // `pixels`; its runs are made whole as they are drawn.
    std::vector<uint8_t> alphas;
    uint32_t colour = 0;             // with `alphas`: every pixel's red, green, blue
    std::vector<Span> spans;
    std::vector<uint32_t> rows;      // row y's spans: rows[y] .. rows[y + 1]
    bool opaque = false;             // every pixel alpha 255
    bool whole = false;              // `pixels` is the whole picture, row after row
    SDL_Rect box{0, 0, 0, 0};        // the smallest rect that holds every run
    SDL_Rect holes{0, 0, 0, 0};      // the smallest rect that holds every pixel not opaque
    bool text = false;               // blended as SDL blends its own ARGB surfaces
    SDL_Texture* helperTexture = nullptr;  // on the helper renderer, for quads, made on first use
};

namespace {

// The whole picture of an image with runs, kept for turning it, with the
// frame that last turned it.
struct Unpacked {
    const SoftImage* image = nullptr;
    std::vector<uint32_t> pixels;
    uint64_t frame = 0;
};

// Bound of the whole pictures kept: the swimmer's layers of a few moves.
constexpr size_t kUnpackedBytes = 4u << 20;

struct Soft {
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;   // this frame's pixels
    SDL_Surface* canvas = nullptr;   // own pixels when the window's cannot be drawn into
    SDL_Surface* alias = nullptr;    // the target's pixels as the helper renderer's surface
    SDL_Renderer* helper = nullptr;  // SDL's software renderer on `alias`
    uint64_t frame = 0;              // counts frames begun
    // A clear or a wash waiting for the next draw.
    bool clearPending = false;
    Uint32 clearColour = 0;
    bool washPending = false;
    Uint8 washR = 0, washG = 0, washB = 0, washInva = 255;  // colour already times alpha
    std::set<SoftImage*> images;
    std::list<Unpacked> unpacked;    // most recent first
    size_t unpackedBytes = 0;
    std::vector<uint32_t> packing;   // an image's runs while it is loaded
    std::vector<uint32_t> turnRow;   // a turned row before it is blended
    std::vector<uint32_t> runRoom;   // a one-colour picture's run, made whole
    // Under a full-screen picture drawn later in the frame, only where it
    // lets what is under it show is drawn: clears, washes and boxes are cut
    // to its holes.
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    // Where opaque pictures drawn later in the frame cover the picture
    // being drawn: its pixels there would only be drawn over.
    std::vector<SDL_Rect> over;
    std::vector<size_t> opaqueDraws;  // the frame's list's opaque pictures, room kept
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
    bool lastHeld = false;       // the target holds the picture of `last`, drawn whole
    bool broken = false;         // an image went while this frame was listed: keep nothing
    SDL_Surface* lastTarget = nullptr;
    bool unchanged = false;      // this frame is the last one again
    bool fullFrames = false;     // keep nothing: every frame drawn whole
    bool windowShown = false;    // the window shows what the target holds
};

FrameList gList;
SoftShown gShown;  // what the last present showed

// The frame scaled into a window of another size: the plan for the view it
// was made for, and whether the window's bars are black already.
struct Scaled {
    ViewRect view;
    LinearScale plan;
    std::vector<uint32_t> rows;
    bool barsFilled = false;
    // The frame as the window shows it scaled: a pixel that equals its copy
    // here is scaled already. Good only while `kept` (the window's view
    // holds it, shown whole once and kept since).
    std::vector<uint32_t> shown;
    bool kept = false;
};

Scaled gScaled;

// --- pixel arithmetic ------------------------------------------------------

// The widest blend loops the processor runs.
const BlendLoops& loops() {
    static const BlendLoops* best = blendLoopsHere().front();
    return *best;
}

void washRow(uint32_t* d, int n, uint32_t colour, uint32_t inva) {
    if (n > 0) loops().wash(d, n, colour, inva);
}

// One run of an image's pixels over the frame, blended as SDL blends the
// image's format (or with a blend alpha `m`).
void blendRun(uint32_t* d, const uint32_t* s, int n, Uint8 m, bool text) {
    loops().blend(d, s, n, m != 255 ? kBlendAlpha : text ? kBlendText : kBlendPng, m);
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

uint32_t washColour() {
    return (uint32_t(gSoft.washR) << 16) | (uint32_t(gSoft.washG) << 8) | gSoft.washB;
}

// The part of the frame a fill or a wash still shows in: all of it, or the
// holes of the picture over it.
SDL_Rect shownPart() { return gSoft.clipped ? gSoft.clip : SDL_Rect{0, 0, kScreenW, kScreenH}; }

void flushClear() {
    if (!gSoft.clearPending || !gSoft.target) return;
    gSoft.clearPending = false;
    const SDL_Rect r = shownPart();
    if (r.w > 0 && r.h > 0) SDL_FillRect(gSoft.target, &r, gSoft.clearColour);
}

void flushWash() {
    if (!gSoft.washPending || !gSoft.target) return;
    gSoft.washPending = false;
    const SDL_Rect r = shownPart();
    for (int y = r.y; y < r.y + r.h; ++y) washRow(rowOf(gSoft.target, y) + r.x, r.w, washColour(), gSoft.washInva);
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

// Every surface the compositor has drawn into or shown carries this mark. A
// window surface SDL made anew (the window resized, turned full screen,
// its pixels given up) comes without it, at whatever address, so nothing
// kept from the old one is trusted.
char gSeen;

// True the first time the surface is seen.
bool fresh(SDL_Surface* s) {
    if (s->userdata == &gSeen) return false;
    s->userdata = &gSeen;
    return true;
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

// The smallest rect that holds every run.
void findBox(SoftImage& img) {
    int x0 = img.w, x1 = 0, y0 = img.h, y1 = 0;
    for (int y = 0; y < img.h; ++y) {
        if (img.rows[y] == img.rows[y + 1]) continue;
        y0 = std::min(y0, y);
        y1 = y + 1;
        for (uint32_t k = img.rows[y]; k < img.rows[y + 1]; ++k) {
            x0 = std::min(x0, int(img.spans[k].x));
            x1 = std::max(x1, int(img.spans[k].x) + img.spans[k].len);
        }
    }
    img.box = y1 > y0 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
}

// A picture without alpha (RGB24, as decoded from an RGB PNG): one copied
// run a row.
void buildOpaque(SoftImage& img, const SDL_Surface* s) {
    img.w = s->w;
    img.h = s->h;
    img.opaque = s->w > 0 && s->h > 0;
    img.whole = true;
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
    findBox(img);
}

// Pictures whose runs hold this many pixels or more, all of one colour, keep
// their alphas alone: the saving matters, and the making whole is nothing
// beside the blend.
constexpr size_t kOneColourPixels = 64 * 1024;

// `s` is ARGB8888, or ABGR8888 (a decoded PNG with alpha) turned as it is
// copied; `packed` is room kept from one load to the next.
void buildSpans(SoftImage& img, const SDL_Surface* s, std::vector<uint32_t>& packed) {
    img.w = s->w;
    img.h = s->h;
    img.spans.clear();
    img.pixels.clear();
    // The alpha byte is the top one in both layouts.
    img.rows.assign(size_t(s->h) + 1, 0);
    // The runs' pixels go to a buffer kept for every load, then to room of
    // exactly their size.
    packed.clear();
    packed.reserve(size_t(s->w) * s->h);
    const bool swap = s->format->format == SDL_PIXELFORMAT_ABGR8888;
    bool opaque = true;
    int hx0 = s->w, hx1 = 0, hy0 = s->h, hy1 = 0;
    std::vector<Span> row;
    for (int y = 0; y < s->h; ++y) {
        img.rows[y] = static_cast<uint32_t>(img.spans.size());
        const uint32_t* p = rowOf(s, y);
        row.clear();
        for (int x = 0; x < s->w;) {
            const uint32_t a = p[x] >> 24;
            if (a != 255) {
                opaque = false;
                hx0 = std::min(hx0, x), hy0 = std::min(hy0, y), hy1 = y + 1;
            }
            int end = x + 1;
            if (a == 0 || a == 255) {
                while (end < s->w && (p[end] >> 24) == a) ++end;
            } else {
                while (end < s->w && (p[end] >> 24) != 0 && (p[end] >> 24) != 255) ++end;
            }
            if (a != 255) hx1 = std::max(hx1, end);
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
    img.alphas.clear();
    if (packed.size() >= kOneColourPixels &&
        std::all_of(packed.begin(), packed.end(),
                    [&](uint32_t p) { return ((p ^ packed[0]) & 0xFFFFFF) == 0; })) {
        img.colour = packed[0] & 0xFFFFFF;
        img.alphas.resize(packed.size());
        for (size_t i = 0; i < packed.size(); ++i) img.alphas[i] = uint8_t(packed[i] >> 24);
        img.pixels.clear();
        img.pixels.shrink_to_fit();
    } else {
        img.pixels.assign(packed.begin(), packed.end());
    }
    img.opaque = opaque && s->w > 0 && s->h > 0;
    img.holes = hy1 > hy0 ? SDL_Rect{hx0, hy0, hx1 - hx0, hy1 - hy0} : SDL_Rect{0, 0, 0, 0};
    findBox(img);
}


// What a full-screen image draws under itself as it goes, where its own
// opaque runs do not cover the frame anyway: nothing, the wash, or the
// clear still waiting.
enum Under : uint8_t { kNothingUnder, kWashUnder, kClearUnder };

void underRow(uint32_t* d, int n, Under under) {
    if (n <= 0) return;
    if (under == kWashUnder) washRow(d, n, washColour(), gSoft.washInva);
    else std::fill(d, d + n, gSoft.clearColour);
}

// The `n` pixels of the image's runs from `at` on: its own, or a one-colour
// picture's made whole (valid until the next call).
const uint32_t* runPixels(const SoftImage& img, uint32_t at, int n) {
    if (img.alphas.empty()) return img.pixels.data() + at;
    if (gSoft.runRoom.size() < size_t(n)) gSoft.runRoom.resize(size_t(n));
    loops().widen(gSoft.runRoom.data(), img.alphas.data() + at, n, img.colour);
    return gSoft.runRoom.data();
}

// Columns x0..x1 (exclusive) of a frame row.
struct Columns {
    int x0, x1;
};

// The columns of frame row `fy` that pictures drawn later cover, in order
// and merged; at most `room` of them (fewer covered is only less saved).
// `*until` is the first row below where that may change.
int coveredColumns(int fy, Columns* out, int room, int* until) {
    int n = 0;
    *until = INT_MAX;
    for (const SDL_Rect& r : gSoft.over) {
        if (fy >= r.y && fy < r.y + r.h && n < room) out[n++] = Columns{r.x, r.x + r.w};
        *until = std::min(*until, fy < r.y ? r.y : fy < r.y + r.h ? r.y + r.h : INT_MAX);
    }
    std::sort(out, out + n, [](const Columns& a, const Columns& b) { return a.x0 < b.x0; });
    int merged = 0;
    for (int i = 0; i < n; ++i) {
        if (merged && out[i].x0 <= out[merged - 1].x1) out[merged - 1].x1 = std::max(out[merged - 1].x1, out[i].x1);
        else out[merged++] = out[i];
    }
    return merged;
}

// Draws the image's rows clipped to the frame, with what waits under it
// laid under each row as the row is drawn.
void drawSpans(const SoftImage& img, int x, int y, Uint8 m, Under under) {
    SDL_Surface* t = gSoft.target;
    const int y0 = std::max(0, -y), y1 = std::min(img.h, t->h - y);
    // Cut only where nothing waits to be laid under.
    const bool cut = under == kNothingUnder && !gSoft.over.empty();
    Columns covered[16];
    int nCovered = 0, coveredUntil = cut ? INT_MIN : INT_MAX;
    for (int sy = y0; sy < y1; ++sy) {
        uint32_t* d = rowOf(t, sy + y);
        if (sy + y >= coveredUntil) nCovered = coveredColumns(sy + y, covered, 16, &coveredUntil);
        int done = 0;  // frame pixels of the row laid under or covered so far
        for (uint32_t k = img.rows[sy]; k < img.rows[sy + 1]; ++k) {
            const Span& sp = img.spans[k];
            int sx0 = sp.x, sx1 = sp.x + sp.len;
            sx0 = std::max(sx0, -x);
            sx1 = std::min(sx1, t->w - x);
            if (sx1 <= sx0) continue;
            const bool copy = sp.kind == kCopy && m == 255;
            if (under != kNothingUnder) {
                underRow(d + done, sx0 + x - done, under);
                done = sx1 + x;
                if (under == kWashUnder && !copy && !img.alphas.empty() && m == 255 && !img.text) {
                    // A light mask's run over the tint: one pass.
                    loops().washThenBlendOne(d + sx0 + x, img.alphas.data() + sp.at + (sx0 - sp.x), sx1 - sx0,
                                             img.colour, washColour(), gSoft.washInva);
                    continue;
                }
                if (!copy) underRow(d + sx0 + x, sx1 - sx0, under);
            }
            // The run's pieces between the covered columns.
            for (int c = 0, from = sx0; from < sx1; ++c) {
                int to = sx1;
                if (c < nCovered) {
                    if (covered[c].x1 - x <= from) continue;
                    to = std::min(sx1, covered[c].x0 - x);
                }
                if (to > from) {
                    const int n = to - from;
                    const uint32_t* sp0 = runPixels(img, sp.at + uint32_t(from - sp.x), n);
                    if (copy) std::memcpy(d + from + x, sp0, size_t(n) * 4);
                    else blendRun(d + from + x, sp0, n, m, img.text);
                }
                if (c >= nCovered) break;
                from = std::max(from, covered[c].x1 - x);
            }
        }
        if (under != kNothingUnder) underRow(d + done, t->w - done, under);
    }
}

void freeImage(SoftImage* img);

// The whole picture again (transparent where no run is), row after row.
void unpackInto(const SoftImage& img, uint32_t* out) {
    std::fill(out, out + size_t(img.w) * img.h, 0u);
    for (int y = 0; y < img.h; ++y)
        for (uint32_t k = img.rows[y]; k < img.rows[y + 1]; ++k) {
            const Span& sp = img.spans[k];
            std::memcpy(out + size_t(y) * img.w + sp.x, runPixels(img, sp.at, sp.len), size_t(sp.len) * 4);
        }
}

// The same as an SDL surface, for SDL to draw.
SDL_Surface* unpack(const SoftImage& img) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    std::vector<uint32_t> whole(size_t(img.w) * img.h);
    unpackInto(img, whole.data());
    for (int y = 0; y < img.h; ++y) std::memcpy(rowOf(s, y), whole.data() + size_t(y) * img.w, size_t(img.w) * 4);
    return s;
}

size_t imageBytes(const SoftImage* img) {
    return img ? img->pixels.size() * 4 + img->alphas.size() + img->spans.size() * sizeof(Span) +
                     img->rows.size() * 4
               : 0;
}

void dropUnpackedOf(const SoftImage* img) {
    for (auto it = gSoft.unpacked.begin(); it != gSoft.unpacked.end();) {
        if (it->image == img) {
            gSoft.unpackedBytes -= it->pixels.size() * 4;
            it = gSoft.unpacked.erase(it);
        } else {
            ++it;
        }
    }
}

// The whole source of a turn: the image's own pixels where they are whole,
// else unpacked and kept a while (the least recently turned go first, but
// none the frame being drawn turned).
const uint32_t* wholeSource(const SoftImage& img) {
    if (img.whole) return img.pixels.data();
    auto it = std::find_if(gSoft.unpacked.begin(), gSoft.unpacked.end(),
                           [&](const Unpacked& u) { return u.image == &img; });
    if (it == gSoft.unpacked.end()) {
        gSoft.unpacked.emplace_front();
        Unpacked& u = gSoft.unpacked.front();
        u.image = &img;
        u.pixels.resize(size_t(img.w) * img.h);
        unpackInto(img, u.pixels.data());
        gSoft.unpackedBytes += u.pixels.size() * 4;
    } else {
        gSoft.unpacked.splice(gSoft.unpacked.begin(), gSoft.unpacked, it);
    }
    gSoft.unpacked.front().frame = gSoft.frame;
    while (gSoft.unpackedBytes > kUnpackedBytes && gSoft.unpacked.back().frame != gSoft.frame) {
        gSoft.unpackedBytes -= gSoft.unpacked.back().pixels.size() * 4;
        gSoft.unpacked.pop_back();
    }
    return gSoft.unpacked.front().pixels.data();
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
    if (gSoft.canvas) SDL_FreeSurface(gSoft.canvas);
    gSoft = Soft{};
    gList = FrameList{};
    gShown = SoftShown{};
}

SoftImage* softImagePack(SDL_Surface* loaded, Uint32 loadedFormat, bool text, std::vector<uint32_t>* packing) {
    // Runs keep their place and length in 16 bits: a picture wider than that
    // (only a damaged or foreign file) is refused like one that cannot be read.
    if (!loaded || loaded->w <= 0 || loaded->w > 65535) return nullptr;
    const Uint32 format = loaded->format->format;
    if (format == SDL_PIXELFORMAT_RGB24 && !SDL_MUSTLOCK(loaded)) {
        SoftImage* img = new SoftImage;
        img->loadedFormat = loadedFormat;
        img->text = text;
        buildOpaque(*img, loaded);
        return img;
    }
    const bool direct = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* argb = direct ? loaded : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SoftImage* img = new SoftImage;
    img->loadedFormat = loadedFormat;
    img->text = text;
    buildSpans(*img, argb, *packing);
    if (argb != loaded) SDL_FreeSurface(argb);
    return img;
}

void softImageAdopt(SoftImage* img) {
    if (img) gSoft.images.insert(img);
}

SoftImage* softImageFromSurface(SDL_Surface* loaded, Uint32 loadedFormat, bool text) {
    SoftImage* img = softImagePack(loaded, loadedFormat, text, &gSoft.packing);
    softImageAdopt(img);
    return img;
}

namespace {

void freeImage(SoftImage* img) {
    dropUnpackedOf(img);
    gSoft.images.erase(img);
    if (img->helperTexture) SDL_DestroyTexture(img->helperTexture);
    delete img;
}

}  // namespace

size_t softImageBytes(const SoftImage* img) { return imageBytes(img); }

namespace {

// --- the frame's draws -------------------------------------------------------

void execClear(SDL_Color c) {
    gSoft.clearPending = true;
    gSoft.clearColour = SDL_MapRGB(gSoft.target->format, c.r, c.g, c.b);
    gSoft.washPending = false;
}

void execImage(const SoftImage* img, int x, int y, Uint8 alpha) {
    if (!img || alpha == 0) return;
    const int w = img->w, h = img->h;
    if (x >= kScreenW || y >= kScreenH || x + w <= 0 || y + h <= 0) return;
    const bool whole = x <= 0 && y <= 0 && x + w >= kScreenW && y + h >= kScreenH;
    if (whole && img->opaque && alpha == 255) {
        prepare(true);
    } else if (whole && alpha == 255 && gSoft.washPending && x == 0 && y == 0) {
        // The light mask over the blue wash: one pass for both.
        flushClear();
        gSoft.washPending = false;
        drawSpans(*img, x, y, alpha, kWashUnder);
        return;
    } else if (whole && alpha == 255 && gSoft.clearPending && x == 0 && y == 0) {
        // A picture with a few holes over the clear: cleared only where the
        // picture lets it show.
        gSoft.clearPending = false;
        drawSpans(*img, x, y, alpha, kClearUnder);
        return;
    } else {
        prepare(false);
    }
    drawSpans(*img, x, y, alpha, kNothingUnder);
}

// The image turned by the plan with its top-left corner at x, y: each row
// of the frame it covers takes the source pixels that land there, blended
// as the image's own pixels would be; only the part of the row that takes
// a pixel of the image's runs is touched.
void drawTurn(const SoftImage& img, const TurnPlan& plan, int x, int y, Uint8 alpha) {
    const int y0 = std::max(y, 0), y1 = std::min(y + plan.h, kScreenH);
    if (y1 <= y0 || x >= kScreenW || x + plan.w <= 0 || img.spans.empty()) return;
    prepare(false);
    const uint32_t* source = wholeSource(img);
    gSoft.turnRow.resize(size_t(plan.w));
    for (int row = y0; row < y1; ++row) {
        int from = 0, to = 0;
        turnRange(plan, row - y, img.box.x, img.box.y, img.box.x + img.box.w, img.box.y + img.box.h, &from, &to);
        from = std::max(from, -x);
        to = std::min(to, kScreenW - x);
        if (to <= from) continue;
        turnRow(source, img.w, img.h, plan, row - y, from, to, gSoft.turnRow.data());
        blendRun(rowOf(gSoft.target, row) + x + from, gSoft.turnRow.data(), to - from, alpha, img.text);
    }
}

// The image turned about cx, cy, placed as SDL's renderer places it (the
// float corner truncated): false where it is drawn nowhere.
bool placeTurn(const SoftImage& img, int cx, int cy, double angle, TurnPlan* plan, int* x, int* y) {
    *plan = planTurn(img.w, img.h, angle * 180.0 / M_PI);
    const float fx = cx - img.w / 2.0f, fy = cy - img.h / 2.0f;
    if (plan->w <= 0 || plan->h <= 0 || std::fabs(fx) > 1e8f || std::fabs(fy) > 1e8f) return false;
    *x = static_cast<int>(fx) + plan->x;
    *y = static_cast<int>(fy) + plan->y;
    return true;
}

void execRotated(const SoftImage* img, int cx, int cy, double angle, Uint8 alpha) {
    TurnPlan plan;
    int x = 0, y = 0;
    if (!img || alpha == 0 || !placeTurn(*img, cx, cy, angle, &plan, &x, &y)) return;
    // No turn at all (the swimmer level): the image as it is.
    if (plan.quarter == 0) execImage(img, x, y, alpha);
    else drawTurn(*img, plan, x, y, alpha);
}

// Rows x1..x2 by y1..y2 (exclusive, on the frame): filled, or blended as
// SDL blends a filled rect.
void fillRect(int x1, int y1, int x2, int y2, SDL_Color c, bool blend) {
    const SDL_Rect shown = shownPart();
    x1 = std::max(x1, shown.x), y1 = std::max(y1, shown.y);
    x2 = std::min(x2, shown.x + shown.w), y2 = std::min(y2, shown.y + shown.h);
    if (x2 <= x1 || y2 <= y1) return;
    if (!blend || c.a == 255) {
        SDL_Rect r{x1, y1, x2 - x1, y2 - y1};
        SDL_FillRect(gSoft.target, &r, SDL_MapRGB(gSoft.target->format, c.r, c.g, c.b));
        return;
    }
    const auto times = [&](Uint8 v) { return uint32_t(div255(uint32_t(v) * c.a)); };
    const uint32_t colour = (times(c.r) << 16) | (times(c.g) << 8) | times(c.b);
    for (int y = y1; y < y2; ++y) washRow(rowOf(gSoft.target, y) + x1, x2 - x1, colour, 255u - c.a);
}

void execBox(int x1, int y1, int x2, int y2, SDL_Color c, bool blend) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, kScreenW);
    y2 = std::min(y2, kScreenH);
    if (x2 <= x1 || y2 <= y1) return;
    if (blend && c.a == 0) return;
    const bool whole = x1 == 0 && y1 == 0 && x2 == kScreenW && y2 == kScreenH;
    if (whole && blend && c.a != 255) {
        // Waits for the next draw: the light mask takes it in its own pass.
        flushClear();
        flushWash();
        gSoft.washPending = true;
        const auto times = [&](Uint8 v) { return Uint8(div255(uint32_t(v) * c.a)); };
        gSoft.washR = times(c.r);
        gSoft.washG = times(c.g);
        gSoft.washB = times(c.b);
        gSoft.washInva = Uint8(255 - c.a);
        return;
    }
    prepare(whole);
    fillRect(x1, y1, x2, y2, c, blend);
}

// A circle as SDL's renderer fills it: one rect a row.
void execCircle(int x, int y, int radius, SDL_Color c, bool blend) {
    if (blend && c.a == 0) return;
    prepare(false);
    for (const SDL_Rect& r : circleRows(x, y, radius)) {
        const int x1 = std::max(r.x, 0), x2 = std::min(r.x + r.w, kScreenW);
        if (r.y >= 0 && r.y < kScreenH && x1 < x2) fillRect(x1, r.y, x2, r.y + 1, c, blend);
    }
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

// The frame pixels a draw may touch, a pixel wider all round than it needs.
ViewRect reach(const Op& op) {
    ViewRect r{0, 0, kScreenW, kScreenH};
    const auto span = [&](int x0, int y0, int x1, int y1) {  // inclusive corners
        r = ViewRect{x0 - 1, y0 - 1, x1 - x0 + 3, y1 - y0 + 3};
    };
    switch (op.kind) {
    case kOpClear: break;
    case kOpImage:
        if (op.image) r = ViewRect{op.v[0] - 1, op.v[1] - 1, op.image->w + 2, op.image->h + 2};
        break;
    case kOpRotated: {
        TurnPlan plan;
        int x = 0, y = 0;
        if (op.image && placeTurn(*op.image, op.v[0], op.v[1], op.angle, &plan, &x, &y))
            r = ViewRect{x - 1, y - 1, plan.w + 2, plan.h + 2};
        break;
    }
    case kOpQuad: {
        int x0 = op.v[0], x1 = op.v[0], y0 = op.v[1], y1 = op.v[1];
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, op.v[2 * i]), x1 = std::max(x1, op.v[2 * i]);
            y0 = std::min(y0, op.v[2 * i + 1]), y1 = std::max(y1, op.v[2 * i + 1]);
        }
        span(x0, y0, x1, y1);
        break;
    }
    case kOpBox: span(op.v[0], op.v[1], op.v[2], op.v[3]); break;
    case kOpCircle: span(op.v[0] - op.v[2], op.v[1] - op.v[2], op.v[0] + op.v[2], op.v[1] + op.v[2]); break;
    case kOpLine:
        span(std::min(op.v[0], op.v[2]), std::min(op.v[1], op.v[3]), std::max(op.v[0], op.v[2]),
             std::max(op.v[1], op.v[3]));
        break;
    }
    return r;
}

// Where this frame's picture can differ from the last one's: under every
// draw that is not the last frame's draw at the same place in the list. A
// pixel no such draw touches went through the same draws in both frames.
std::vector<ViewRect> changedSinceLast() {
    std::vector<ViewRect> boxes;
    for (size_t i = 0; i < gList.ops.size(); ++i) {
        if (gList.ops[i] == gList.last[i]) continue;
        boxes.push_back(reach(gList.ops[i]));
        boxes.push_back(reach(gList.last[i]));
    }
    return changedRects(boxes, kScreenW, kScreenH, 32);
}

// Draws what the list holds so far. A list that does not start from a
// clear draws over whatever the picture holds, so it is never skipped.
void drawList() {
    if (gList.done == 0 && gList.lastHeld && gList.lastTarget == gSoft.target && !gList.ops.empty() &&
        gList.ops.front().kind == kOpClear && gList.ops == gList.last) {
        gList.unchanged = true;
        gList.done = gList.ops.size();
        return;
    }
    if (gList.done < gList.ops.size()) gList.unchanged = false;
    // The last picture that covers the whole frame, drawn plainly: what comes
    // before it shows only through its holes.
    // Opaque pictures drawn plainly, too: what is drawn before them under
    // them is not drawn at all.
    size_t cover = gList.done;
    std::vector<size_t>& opaque = gSoft.opaqueDraws;
    opaque.clear();
    for (size_t i = gList.done; i < gList.ops.size(); ++i) {
        const Op& op = gList.ops[i];
        if (op.kind != kOpImage || !op.image || op.alpha != 255) continue;
        if (op.v[0] == 0 && op.v[1] == 0 && op.image->w >= kScreenW && op.image->h >= kScreenH) cover = i;
        if (op.image->opaque) opaque.push_back(i);
    }
    for (; gList.done < gList.ops.size(); ++gList.done) {
        const Op& op = gList.ops[gList.done];
        gSoft.clipped = gList.done < cover;
        if (gSoft.clipped) gSoft.clip = gList.ops[cover].image->holes;
        gSoft.over.clear();
        if (op.kind == kOpImage && op.image) {
            const SDL_Rect at{op.v[0], op.v[1], op.image->w, op.image->h};
            // The list's opaque pictures are in drawing order: those after this one.
            for (auto j = std::upper_bound(opaque.begin(), opaque.end(), gList.done); j != opaque.end(); ++j) {
                const Op& later = gList.ops[*j];
                const SDL_Rect above{later.v[0], later.v[1], later.image->w, later.image->h};
                SDL_Rect both;
                if (SDL_IntersectRect(&at, &above, &both)) gSoft.over.push_back(both);
            }
        }
        execute(op);
    }
    gSoft.over.clear();
    gSoft.clipped = false;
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

// The parts of the window that show the frame's pixels under `changed`
// (all of the view when nothing is said), scaled into the view.
std::vector<ScaleRegion> scaledRegions(const ViewRect& v, int k, const std::vector<ViewRect>& changed,
                                       bool whole) {
    std::vector<ScaleRegion> regions;
    if (whole) {
        regions.push_back(ScaleRegion{0, 0, v.w, v.h});
        return regions;
    }
    for (const ViewRect& r : changed) {
        if (k > 0) regions.push_back(ScaleRegion{r.x * k, r.y * k, (r.x + r.w) * k, (r.y + r.h) * k});
        else regions.push_back(scaledReach(gScaled.plan, r.x, r.y, r.x + r.w, r.y + r.h));
    }
    return regions;
}

// The window is not 1024 x 768 (resized, full screen, high density): the
// picture scaled into the largest rect that fits, black around. The bars are
// filled when the window or its view changes; after that only what changed
// is scaled and shown: the pixels that differ from the frame shown last,
// looked for under the draws that changed (or everywhere when the list
// changed its length). A moving view redraws nearly all of the frame, yet
// only about a third of its pixels change (the water behind and the HUD
// stay put): comparing costs far less than the scaling it saves.
int showScaled(SDL_Surface* frame, SDL_Surface* window, bool partly, std::vector<ViewRect> changed) {
    const ViewRect v = fitView(window->w, window->h, kScreenW, kScreenH);
    const bool sharp = sharpScale(v, kScreenW, kScreenH);
    if (frame->format->format != window->format->format || v.w <= 0 || v.h <= 0) {
        // A window format the compositor does not draw in: SDL converts.
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        SDL_Rect dst{v.x, v.y, v.w, v.h};
        SDL_BlitScaled(frame, nullptr, window, &dst);
        gScaled.barsFilled = false;
        gScaled.kept = false;
        gShown.whole = true;
        gList.windowShown = SDL_UpdateWindowSurface(gSoft.window) == 0;
        return gList.windowShown ? 0 : -1;
    }
    const bool sameView = gScaled.view.x == v.x && gScaled.view.y == v.y && gScaled.view.w == v.w &&
                          gScaled.view.h == v.h;
    if (!gScaled.barsFilled || !sameView) {
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
        gScaled.barsFilled = true;
        gScaled.kept = false;
        partly = false;
    }
    if (!sameView) {
        gScaled.view = v;
        gScaled.plan = sharp ? LinearScale{} : planLinearScale(kScreenW, kScreenH, v.w, v.h);
    }
    const int k = sharp ? v.w / kScreenW : 0;
    const int srcPitch = frame->pitch / 4, dstPitch = window->pitch / 4;
    const uint32_t* src = static_cast<const uint32_t*>(frame->pixels);
    const bool screenSized = frame->w == kScreenW && frame->h == kScreenH;
    if (gScaled.kept && screenSized) {
        // Bands of 16 rows, not the draws' 32: the pixels that differ follow
        // the rock's edge and the swimmer closely, and a moving view's frame
        // is 44 % such bands where it is 50 % of 32-row ones.
        if (!partly) changed.assign(1, ViewRect{0, 0, kScreenW, kScreenH});
        changed = changedRects(differingRows(src, srcPitch, gScaled.shown.data(), kScreenW, kScreenH, changed),
                               kScreenW, kScreenH, 16);
        partly = true;
    } else {
        // Shown whole, and kept from here on.
        partly = false;
        if (screenSized) {
            gScaled.shown.resize(size_t(kScreenW) * kScreenH);
            for (int y = 0; y < kScreenH; ++y)
                std::memcpy(gScaled.shown.data() + size_t(y) * kScreenW, src + size_t(y) * srcPitch, kScreenW * 4);
        }
    }
    uint32_t* dst = static_cast<uint32_t*>(window->pixels) + size_t(v.y) * dstPitch + v.x;
    static const ScaleLoops& loops = *scaleLoopsHere().front();
    gShown = SoftShown{};
    gShown.whole = !partly;
    for (const ScaleRegion& r : scaledRegions(v, k, changed, !partly)) {
        if (k > 0) scaleNearest(k, src, srcPitch, dst, dstPitch, r);
        else scaleLinear(gScaled.plan, loops, src, srcPitch, dst, dstPitch, r, &gScaled.rows);
        if (r.x1 > r.x0 && r.y1 > r.y0)
            gShown.rects.push_back(SDL_Rect{v.x + r.x0, v.y + r.y0, r.x1 - r.x0, r.y1 - r.y0});
    }
    if (partly && gShown.rects.empty()) return 0;
    gList.windowShown = (partly ? SDL_UpdateWindowSurfaceRects(gSoft.window, gShown.rects.data(),
                                                               int(gShown.rects.size()))
                                : SDL_UpdateWindowSurface(gSoft.window)) == 0;
    gScaled.kept = gList.windowShown && screenSized;
    return gList.windowShown ? 0 : -1;
}

}  // namespace

void softImageFree(SoftImage* img) {
    if (!img) return;
    // A listed draw may name it: done now, and no list names it afterwards.
    if (gSoft.target && gList.done < gList.ops.size()) drawList();
    gList.broken = true;
    gList.lastHeld = false;
    gList.last.clear();
    freeImage(img);
}

void softBeginFrame(Uint8 r, Uint8 g, Uint8 b) {
    SDL_Surface* window = SDL_GetWindowSurface(gSoft.window);
    if (window && fresh(window)) softWindowLost();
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
            if (gSoft.canvas) {
                SDL_SetSurfaceBlendMode(gSoft.canvas, SDL_BLENDMODE_NONE);
                fresh(gSoft.canvas);
                softWindowLost();
            }
        }
        gSoft.target = gSoft.canvas;
    }
    ++gSoft.frame;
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

void softWindowLost() {
    gList.lastHeld = false;
    gList.windowShown = false;
    gScaled.barsFilled = false;
    gScaled.kept = false;
}

SDL_Surface* softFrame() {
    if (gSoft.target) drawList();
    return gSoft.target;
}

const SoftShown& softLastShown() { return gShown; }

int softPresent() {
    gShown = SoftShown{};
    SDL_Surface* frame = softFrame();
    SDL_Surface* window = SDL_GetWindowSurface(gSoft.window);
    if (!frame || !window) return -1;
    if (fresh(window)) {
        // The window's pixels were made anew since the frame began (a
        // resize between): the next frame is drawn whole, and one drawn
        // into the old pixels is gone with them.
        softWindowLost();
        if (frame != gSoft.canvas) {
            gList.ops.clear();
            gList.done = 0;
            gSoft.target = nullptr;
            return 0;
        }
    }
    // The window shows the last frame's picture and this one draws over
    // it the same list but for a few draws: only what those touch is shown
    // again.
    std::vector<ViewRect> changed;
    const bool partly = gList.windowShown && !gList.broken &&
                        gList.lastTarget == frame && !gList.unchanged &&
                        gList.ops.size() == gList.last.size();
    if (partly) changed = changedSinceLast();
    // The list kept for the next frame's comparison.
    gList.last.swap(gList.ops);
    gList.ops.clear();
    gList.done = 0;
    gList.lastHeld = !gList.broken && !gList.fullFrames;
    gList.lastTarget = frame;
    const bool unchanged = gList.unchanged;
    gList.unchanged = false;
    // Nothing new to show.
    if (unchanged && gList.windowShown) return 0;
    if (frame != window) return showScaled(frame, window, partly, changed);
    gShown.whole = !partly;
    for (const ViewRect& r : changed) gShown.rects.push_back(SDL_Rect{r.x, r.y, r.w, r.h});
    if (partly && changed.empty()) return 0;
    gList.windowShown = (partly ? SDL_UpdateWindowSurfaceRects(gSoft.window, gShown.rects.data(),
                                                               int(gShown.rects.size()))
                                : SDL_UpdateWindowSurface(gSoft.window)) == 0;
    return gList.windowShown ? 0 : -1;
}
