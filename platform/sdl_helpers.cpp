/*
 * Pure helpers for the SDL backend. Shift-JIS text is decoded through one iconv converter shared
 * by every call and reset before use. The view rect from fitView feeds sharpScale and
 * windowToScreen. planTurn builds a plan that turnRange and turnRow both read, and they must walk
 * the source the same way, so the general case of both starts each row from turnRowStart. Window
 * settings text round-trips between formatWindowSettings and parseWindowSettings. The text cache
 * keeps its recency list and key index in step, and hands evicted textures back for the caller to
 * release.
 */
#include "platform/sdl_helpers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <iconv.h>

namespace {

const char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One converter for the whole run. CP932 first: plain Shift-JIS decodes
// 0x5C as a yen sign, 0x8160 as a wave dash instead of the full-width tilde
// the text was typed with, and lacks the NEC and IBM extensions.
iconv_t sjisConverter() {
    // A function-local static, so the converter is opened once on the first call and every later
    // call shares it, which is why cp932ToUtf8 resets its state before converting.
    static iconv_t cd = [] {
        iconv_t c = iconv_open("UTF-8", "CP932");
        // When both opens fail, the result stays (iconv_t)-1, and cp932ToUtf8 then falls back to
        // keeping only ASCII.
        if (c == reinterpret_cast<iconv_t>(-1)) c = iconv_open("UTF-8", "SHIFT_JIS");
        return c;
    }();
    return cd;
}

}  // namespace

std::string cp932ToUtf8(const std::string& sjis, bool escapeBadBytes) {
    std::string out;
    // Appends one bad byte as the three UTF-8 bytes of U+FFFD, or as a four-character escape such
    // as "\x81" for byte 0x81; the 8-byte buffer holds those four characters and the terminator.
    auto markBad = [&](unsigned char ch) {
        if (!escapeBadBytes) {
            out += kReplacement;
            return;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", ch);
        out += escape;
    };
    iconv_t cd = sjisConverter();
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        // No converter at all: keep what is ASCII.
        for (unsigned char ch : sjis) {
            if (ch < 0x80) out.push_back(static_cast<char>(ch));
            else markBad(ch);
        }
        return out;
    }
    // Clears any shift state left by an earlier call on the shared converter.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // iconv's signature takes char** for its input but only reads through it, so casting away
    // const leaves the string unchanged.
    char* in = const_cast<char*>(sjis.data());
    size_t inLeft = sjis.size();
    // Output is produced in 256-byte chunks, and each chunk is appended whatever iconv returned,
    // so text converted before an error or a full buffer is kept.
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        // A return other than -1 means all the remaining input was converted, so inLeft is 0 here.
        if (r != static_cast<size_t>(-1)) break;
        // E2BIG only means the chunk filled; it was already flushed above, so conversion resumes
        // at the same input position.
        if (errno == E2BIG) continue;
        // EILSEQ: a byte that starts no character here; EINVAL: a lead byte
        // cut off at the end. Either way, mark it and go on after it.
        markBad(static_cast<unsigned char>(*in));
        // Only the offending byte is skipped, so the byte after it is tried again as the start of
        // a character.
        ++in;
        --inLeft;
        // The failed call may have left partial state behind, so the converter is reset before
        // resuming.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

int scaleVolume(int volume, int maxVolume) {
    int v = std::clamp(volume, 0, 255);
    // Adding 127 rounds to the nearest step: with maxVolume 128, volume 255 gives (32640 + 127) /
    // 255 = 128, volume 1 gives 255 / 255 = 1, and volume 0 gives 0.
    return (v * maxVolume + 127) / 255;
}

void seedRandomSource(RandomSource& source, uint32_t seed) { source.engine.seed(seed); }

int randomUpTo(RandomSource& source, int max) {
    if (max <= 0) return 0;
    // Computed in 64 bits so that max = INT_MAX still gives a range of 2^31 without overflow.
    const uint64_t range = static_cast<uint64_t>(max) + 1;
    const uint64_t span = uint64_t(1) << 32;  // mt19937 gives 32 bits a call
    // Drawing below a multiple of the range keeps every value equally likely.
    const uint64_t limit = span - span % range;
    uint64_t r;
    // mt19937 returns values in 0..2^32-1. For max 5, range is 6 and limit is 4294967292, so only
    // the four top values are redrawn and each of 0..5 covers the same number of raw values.
    do {
        r = source.engine();
    } while (r >= limit);
    return static_cast<int>(r % range);
}

void pacerStart(FramePacer& pacer, uint64_t frequency, uint64_t now, int fps) {
    pacer.frequency = frequency;
    // Falling back to 60 keeps fps positive, so pacerNextDeadline never divides by zero.
    pacer.fps = fps > 0 ? static_cast<uint64_t>(fps) : 60;
    pacer.deadline = now;
    pacer.carry = 0;
}

uint64_t pacerNextDeadline(FramePacer& pacer, uint64_t now) {
    // The step is a whole number of ticks and the remainder builds up in carry. At frequency 1000
    // and fps 60, the step is 16 and each frame adds 40 to carry, so the deadlines advance by 16,
    // 17 and 17 ticks: 50 ticks every three frames, 1000 every sixty.
    const uint64_t step = pacer.frequency / pacer.fps;
    pacer.carry += pacer.frequency % pacer.fps;
    pacer.deadline += step + pacer.carry / pacer.fps;
    pacer.carry %= pacer.fps;
    // The reset happens only when now is more than a full step past the new deadline; a smaller
    // lag keeps the schedule, so the following frames simply come sooner.
    if (now > pacer.deadline + step) {
        // Far behind (a stall, a dragged window): show at once and count
        // from here rather than racing through the missed frames.
        pacer.deadline = now;
        pacer.carry = 0;
    }
    return pacer.deadline;
}

ViewRect fitView(int outputW, int outputH, int screenW, int screenH) {
    ViewRect v;
    // Any non-positive size yields the empty rect at 0, 0.
    if (outputW <= 0 || outputH <= 0 || screenW <= 0 || screenH <= 0) return v;
    // Compares the aspect ratios by cross-multiplying in 64 bits. For output 1920x1080 and screen
    // 1024x768, 1474560 > 1105920, so the height binds: h = 1080, w = 1440, x = 240, y = 0.
    if (int64_t(outputW) * screenH <= int64_t(outputH) * screenW) {
        v.w = outputW;
        v.h = static_cast<int>(int64_t(outputW) * screenH / screenW);
    } else {
        v.h = outputH;
        v.w = static_cast<int>(int64_t(outputH) * screenW / screenH);
    }
    v.x = (outputW - v.w) / 2;
    v.y = (outputH - v.h) / 2;
    return v;
}

bool sharpScale(const ViewRect& view, int screenW, int screenH) {
    // Degenerate sizes choose nearest filtering.
    if (screenW <= 0 || screenH <= 0 || view.w <= 0 || view.h <= 0) return true;
    // The scale must be the same whole factor on both axes: 2048x1536 over 1024x768 passes,
    // 2048x1535 does not.
    return view.w % screenW == 0 && view.h % screenH == 0 && view.w / screenW == view.h / screenH;
}

void windowToScreen(int wx, int wy, int windowW, int windowH, int outputW, int outputH,
                    const ViewRect& view, int screenW, int screenH, int* sx, int* sy) {
    // Window points are first scaled to drawable pixels. With window 960x540, drawable 1920x1080
    // and view {240, 0, 1440, 1080}, the point (480, 270) becomes (960, 540) and then screen (512,
    // 384). floor rather than truncation sends points in the left bar to negative values, which
    // onScreen rejects.
    double px = windowW > 0 ? double(wx) * outputW / windowW : wx;
    double py = windowH > 0 ? double(wy) * outputH / windowH : wy;
    double x = view.w > 0 ? (px - view.x) * screenW / view.w : px;
    double y = view.h > 0 ? (py - view.y) * screenH / view.h : py;
    if (sx) *sx = static_cast<int>(std::floor(x));
    if (sy) *sy = static_cast<int>(std::floor(y));
}

std::vector<ViewRect> changedRects(const std::vector<ViewRect>& boxes, int screenW, int screenH,
                                   int band) {
    std::vector<ViewRect> rects;
    if (band <= 0 || screenW <= 0 || screenH <= 0) return rects;
    // The band count rounds up so a final partial band is included; left = screenW with right = 0
    // marks a band as untouched.
    const int bands = (screenH + band - 1) / band;
    std::vector<int> left(size_t(bands), screenW), right(size_t(bands), 0);
    for (const ViewRect& b : boxes) {
        const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
        // The sums are done in 64 bits so that a large x + w cannot overflow before clipping.
        const int x1 = static_cast<int>(std::min<int64_t>(int64_t(b.x) + b.w, screenW));
        const int y1 = static_cast<int>(std::min<int64_t>(int64_t(b.y) + b.h, screenH));
        if (x1 <= x0 || y1 <= y0) continue;
        // y1 is exclusive, so the last band touched is the one holding row y1 - 1.
        for (int k = y0 / band; k <= (y1 - 1) / band; ++k) {
            left[size_t(k)] = std::min(left[size_t(k)], x0);
            right[size_t(k)] = std::max(right[size_t(k)], x1);
        }
    }
    for (int k = 0; k < bands; ++k) {
        if (right[size_t(k)] <= left[size_t(k)]) continue;
        // The last band is cut at the screen's bottom edge.
        const int y = k * band, h = std::min(band, screenH - y);
        ViewRect* last = rects.empty() ? nullptr : &rects.back();
        // Joins a band onto the previous rect only when it directly follows it and has the same
        // span. With band 32, box {10, 5, 20, 50} touches bands 0 and 1 with span 10..30, which
        // join into {10, 0, 20, 64}.
        if (last && last->y + last->h == y && last->x == left[size_t(k)] &&
            last->x + last->w == right[size_t(k)]) {
            last->h += h;
        } else {
            rects.push_back(ViewRect{left[size_t(k)], y, right[size_t(k)] - left[size_t(k)], h});
        }
    }
    return rects;
}

// SDL's own steps, rounding and all: the rect from the corner pixels'
// centres turned about the centre, a 16.16 walk through the source a row
// at a time, quarter turns as plain moves.
TurnPlan planTurn(int w, int h, double degrees) {
    TurnPlan p;
    // Returns the default plan (w = h = 0, quarter -1).
    if (!std::isfinite(degrees) || w <= 0 || h <= 0) return p;
    // Far beyond any turn the game makes, kept where the whole-quarter test
    // below stays defined.
    if (std::fabs(degrees) > 1e9) degrees = std::fmod(degrees, 360.0);
    // The centre as the renderer holds it, a float.
    const float cxf = float(w) / 2.0f, cyf = float(h) / 2.0f;
    p.centreX = cxf;
    p.centreY = cyf;
    const double rad = degrees * (M_PI / 180.0);
    const double sine = std::sin(rad), cosine = std::cos(rad);
    const auto turnX = [&](double sx, double sy) { return cosine * (sx - cxf) - sine * (sy - cyf) + cxf; };
    const auto turnY = [&](double sx, double sy) { return sine * (sx - cxf) + cosine * (sy - cyf) + cyf; };
    // The bounding box is taken over the turned centres of the four corner pixels. For w 4, h 2 at
    // 90 degrees about (2, 1), the x values are about 2.5, 2.5, 1.5, 1.5 and the y values -0.5,
    // 2.5, -0.5, 2.5, giving x 1, y -1, w 2, h 4.
    const double xs[4] = {turnX(0.5, 0.5), turnX(w - 0.5, 0.5), turnX(0.5, h - 0.5), turnX(w - 0.5, h - 0.5)};
    const double ys[4] = {turnY(0.5, 0.5), turnY(w - 0.5, 0.5), turnY(0.5, h - 0.5), turnY(w - 0.5, h - 0.5)};
    const int minX = static_cast<int>(std::floor(std::min(std::min(xs[0], xs[1]), std::min(xs[2], xs[3]))));
    const int maxX = static_cast<int>(std::ceil(std::max(std::max(xs[0], xs[1]), std::max(xs[2], xs[3]))));
    const int minY = static_cast<int>(std::floor(std::min(std::min(ys[0], ys[1]), std::min(ys[2], ys[3]))));
    const int maxY = static_cast<int>(std::ceil(std::max(std::max(ys[0], ys[1]), std::max(ys[2], ys[3]))));
    p.x = minX;
    p.y = minY;
    p.w = maxX - minX;
    p.h = maxY - minY;
    // Clockwise on screen: the source walk turns the other way.
    p.isin = static_cast<int>(-sine * 65536.0);
    p.icos = static_cast<int>(cosine * 65536.0);
    // A whole number of quarter turns is detected when the truncated quotient equals the exact
    // one. -90 gives -1, and ((-1 % 4) + 4) % 4 = 3; 450 gives 5, which maps to 1.
    const int quarters = static_cast<int>(degrees / 90);
    if (quarters == degrees / 90) {
        p.quarter = ((quarters % 4) + 4) % 4;
        // For quarter turns the sizes are exactly the source sides, swapped on odd quarters, and
        // they replace the bounding-box sizes; x and y stay from the box.
        p.w = p.quarter % 2 ? h : w;
        p.h = p.quarter % 2 ? w : h;
    }
    return p;
}

bool onScreen(int sx, int sy, int screenW, int screenH) {
    return sx >= 0 && sy >= 0 && sx < screenW && sy < screenH;
}

WindowSize firstWindowSize(int spaceW, int spaceH, WindowSize remembered, int pictureW,
                           int pictureH) {
    // A remembered size is used only when both sides are set and it fits the space.
    if (remembered.w > 0 && remembered.h > 0 && remembered.w <= spaceW && remembered.h <= spaceH)
        return remembered;
    if (pictureW <= 0 || pictureH <= 0) return WindowSize{};
    // No room known at all: the picture as it is.
    if (spaceW <= 0 || spaceH <= 0) return WindowSize{pictureW, pictureH};
    // The largest whole scale that fits. Space 1200x700 for 1024x768 gives 1 and 0, so scale 0,
    // and fitView shrinks the picture to 933x700.
    const int scale = std::min(spaceW / pictureW, spaceH / pictureH);
    if (scale >= 1) return WindowSize{pictureW * scale, pictureH * scale};
    const ViewRect fit = fitView(spaceW, spaceH, pictureW, pictureH);
    // Never returns a side of 0 for a tiny space.
    return WindowSize{std::max(fit.w, 1), std::max(fit.h, 1)};
}

namespace {

// Where row `row` starts in the source, 16.16, as SDL computes it.
void turnRowStart(const TurnPlan& p, int row, int64_t* sdx, int64_t* sdy) {
    // The row's first pixel centre relative to the turn centre. It is turned by the 16.16 steps
    // and moved back by the centre in 16.16, less half a pixel (32768).
    const double srcX = double(p.x) + 0.5 - p.centreX;
    const double srcY = double(p.y) + row + 0.5 - p.centreY;
    const int64_t cx = static_cast<int64_t>(p.centreX * 65536.0), cy = static_cast<int64_t>(p.centreY * 65536.0);
    const double ic = double(p.icos), is = double(p.isin);
    *sdx = static_cast<int64_t>((ic * srcX - is * srcY) + double(cx) - 32768.0);
    *sdy = static_cast<int64_t>((is * srcX + ic * srcY) + double(cy) - 32768.0);
}

// C++ division truncates toward zero, so 1 is subtracted when there is a remainder and the signs
// differ: -7 / 2 gives -3 - 1 = -4.
int64_t floorDiv(int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }

// The x of [*from, *to) with lo <= (start + x * step) >> 16 < hi.
void keepWhereInside(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t* from, int64_t* to) {
    const int64_t low = lo * 65536, high = hi * 65536;
    // With no movement along this axis the whole range is kept or dropped at once.
    if (step == 0) {
        if (start < low || start >= high) *to = *from;
        return;
    }
    // low <= start + x * step < high, solved for x.
    int64_t first, last;  // inclusive
    // For a positive step, first is the ceiling of (low - start) / step. For start 0, step 65536,
    // lo 2, hi 5, first is 2 and last is 4, so the range is 2..5 exclusive.
    if (step > 0) {
        first = -floorDiv(start - low, step);
        last = floorDiv(high - 1 - start, step);
    } else {
        first = floorDiv(start - high, -step) + 1;
        last = floorDiv(start - low, -step);
    }
    *from = std::max(*from, first);
    *to = std::min(*to, last + 1);
}

constexpr int kMaxWindowSide = 32768;

// A whole number in lo..hi, nothing else on the line.
bool parseSetting(const std::string& text, int lo, int hi, int* value) {
    // At most six digits keeps v below 1000000, so the sum cannot overflow. Signs and spaces are
    // rejected, and leading zeros are accepted.
    if (text.empty() || text.size() > 6) return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (v < lo || v > hi) return false;
    *value = v;
    return true;
}

}  // namespace

void turnRange(const TurnPlan& p, int row, int x0, int y0, int x1, int y1, int* from, int* to) {
    int64_t a = 0, b = p.w;
    // Rows outside the plan and empty boxes give an empty range.
    if (row < 0 || row >= p.h || x1 <= x0 || y1 <= y0) {
        *from = *to = 0;
        return;
    }
    if (p.quarter >= 0) {
        // Each quarter turn walks one source row or column along the row.
        const int64_t w = p.quarter % 2 ? p.h : p.w, h = p.quarter % 2 ? p.w : p.h;
        int64_t sx0 = 0, sdxStep = 0, sy0 = 0, sdyStep = 0;
        switch (p.quarter) {
        // Each case matches the index mapping in turnRow; quarter 1, for example, holds sx at row
        // and steps sy down from h - 1. The whole-pixel steps are scaled to 16.16 so that
        // keepWhereInside handles them like the general case.
        case 0: sx0 = 0, sdxStep = 1, sy0 = row, sdyStep = 0; break;
        case 1: sx0 = row, sdxStep = 0, sy0 = h - 1, sdyStep = -1; break;
        case 2: sx0 = w - 1, sdxStep = -1, sy0 = h - 1 - row, sdyStep = 0; break;
        default: sx0 = w - 1 - row, sdxStep = 0, sy0 = 0, sdyStep = 1; break;
        }
        keepWhereInside(sx0 * 65536, sdxStep * 65536, x0, x1, &a, &b);
        keepWhereInside(sy0 * 65536, sdyStep * 65536, y0, y1, &a, &b);
    } else {
        int64_t sdx, sdy;
        turnRowStart(p, row, &sdx, &sdy);
        // Uses the same row start and steps that turnRow walks, so the range agrees with the
        // pixels turnRow reads.
        keepWhereInside(sdx, p.icos, x0, x1, &a, &b);
        keepWhereInside(sdy, p.isin, y0, y1, &a, &b);
    }
    *from = static_cast<int>(a);
    *to = static_cast<int>(std::max(a, b));
}

void turnRow(const uint32_t* src, int w, int h, const TurnPlan& p, int row, int from, int to,
             uint32_t* out) {
    // Quarter turns index the source directly, with no fixed-point rounding.
    if (p.quarter >= 0) {
        for (int x = from; x < to; ++x) {
            int sx = x, sy = row;
            switch (p.quarter) {
            case 1: sx = row, sy = h - 1 - x; break;
            case 2: sx = w - 1 - x, sy = h - 1 - row; break;
            case 3: sx = w - 1 - row, sy = x; break;
            default: break;
            }
            *out++ = src[size_t(sy) * w + sx];
        }
        return;
    }
    int64_t sdx, sdy;
    turnRowStart(p, row, &sdx, &sdy);
    // Advances the row start by `from` steps, so a partial row reads the same source pixels as a
    // full row would at those x.
    sdx += from * p.icos;
    sdy += from * p.isin;
    for (int x = from; x < to; ++x, sdx += p.icos, sdy += p.isin) {
        // The shift drops the fraction. Positions outside 0..w-1 by 0..h-1 give 0 rather than a
        // read.
        const int64_t dx = sdx >> 16, dy = sdy >> 16;
        *out++ = dx >= 0 && dx < w && dy >= 0 && dy < h ? src[size_t(dy) * w + size_t(dx)] : 0;
    }
}

std::string formatWindowSettings(const WindowSettings& s) {
    // Writes every key in the "key value" form that parseWindowSettings reads back.
    return "width " + std::to_string(s.width) + "\nheight " + std::to_string(s.height) +
           "\nfullscreen " + std::to_string(s.fullscreen) + "\ndisplay " +
           std::to_string(s.display) + "\n";
}

bool parseWindowSettings(const std::string& text, WindowSettings* settings) {
    WindowSettings s;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Accepts CRLF line endings.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and lines starting with '#' are skipped.
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        // Splits at the first space only, so any further space lands in the value, where
        // parseSetting rejects it.
        if (space == std::string::npos) {
            *settings = WindowSettings{};
            return false;
        }
        const std::string key = line.substr(0, space);
        const std::string value = line.substr(space + 1);
        bool ok = false;
        // A repeated key takes its last value; a key that never appears keeps its default.
        if (key == "width") ok = parseSetting(value, 0, kMaxWindowSide, &s.width);
        else if (key == "height") ok = parseSetting(value, 0, kMaxWindowSide, &s.height);
        else if (key == "fullscreen") ok = parseSetting(value, 0, 1, &s.fullscreen);
        else if (key == "display") ok = parseSetting(value, 0, 255, &s.display);
        if (!ok) {
            *settings = WindowSettings{};
            return false;
        }
    }
    // A size is both sides or none.
    if ((s.width == 0) != (s.height == 0)) {
        *settings = WindowSettings{};
        return false;
    }
    *settings = s;
    return true;
}

std::string displayDriverList(const std::vector<std::string>& available, bool waylandSession) {
    std::string list;
    for (const std::string& name : available) {
        // The order of `available` is kept, and nothing left gives an empty string.
        if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
        if (name == "wayland" && !waylandSession) continue;
        list += (list.empty() ? "" : ",") + name;
    }
    return list;
}

int stickPadBits(int x, int y, int deadZone) {
    int bits = 0;
    // Each test is strict, so a position exactly at deadZone sets no bit. x -20000, y 20000 with
    // dead zone 8000 gives 0x1 | 0x2 = 3.
    if (y > deadZone) bits |= 0x1;
    if (x < -deadZone) bits |= 0x2;
    if (x > deadZone) bits |= 0x4;
    if (y < -deadZone) bits |= 0x8;
    return bits;
}

size_t sjisPrefixBytes(const std::string& sjis, size_t maxChars) {
    size_t i = 0;
    for (size_t n = 0; n < maxChars && i < sjis.size(); ++n) {
        const unsigned char b = static_cast<unsigned char>(sjis[i]);
        // The lead-byte ranges are 0x81..0x9F and 0xE0..0xFC. The trail byte is not checked, only
        // whether one remains.
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        i += lead && i + 1 < sjis.size() ? 2 : 1;
    }
    return i;
}

size_t utf8PrefixBytes(const std::string& utf8, size_t maxChars) {
    size_t i = 0;
    for (size_t n = 0; n < maxChars && i < utf8.size(); ++n) {
        // Each code point consumes one byte, then every continuation byte (10xxxxxx) after it. "a"
        // followed by the two-byte é counts 1 + 2 bytes.
        ++i;
        while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::string textCacheKey(int font, uint32_t colour, uint32_t edgeColour, const std::string& text) {
    // Fields are joined with '|', with the font first, which gives the prefix textCacheDropFont
    // matches.
    return std::to_string(font) + '|' + std::to_string(colour) + '|' +
           std::to_string(edgeColour) + '|' + text;
}

const TextCacheEntry* textCacheFind(TextCache& cache, const std::string& key) {
    auto it = cache.index.find(key);
    if (it == cache.index.end()) return nullptr;
    // splice moves the node to the front without invalidating iterators, so the index entries stay
    // valid. The returned pointer lasts until the entry is removed.
    cache.order.splice(cache.order.begin(), cache.order, it->second);
    return &it->second->second;
}

std::vector<void*> textCacheInsert(TextCache& cache, const std::string& key,
                                   const TextCacheEntry& entry) {
    std::vector<void*> gone;
    auto old = cache.index.find(key);
    if (old != cache.index.end()) {
        // A replaced key's old texture is returned for release, and its bytes leave the total
        // before the new entry is added.
        gone.push_back(old->second->second.texture);
        cache.bytes -= old->second->second.bytes;
        cache.order.erase(old->second);
        cache.index.erase(old);
    }
    cache.order.emplace_front(key, entry);
    cache.index[key] = cache.order.begin();
    cache.bytes += entry.bytes;
    // A capacity of 0 counts as 1.
    const size_t capacity = std::max<size_t>(cache.capacity, 1);
    // Eviction stops at one entry, so an entry larger than byteCapacity still stays, alone.
    while (cache.order.size() > 1 &&
           (cache.order.size() > capacity || cache.bytes > cache.byteCapacity)) {
        gone.push_back(cache.order.back().second.texture);
        cache.bytes -= cache.order.back().second.bytes;
        // The index entry is erased before pop_back, while the key is still reachable through the
        // list.
        cache.index.erase(cache.order.back().first);
        cache.order.pop_back();
    }
    return gone;
}

std::vector<void*> textCacheDropFont(TextCache& cache, int font) {
    // The trailing '|' keeps font 1 from matching the keys of font 12.
    const std::string prefix = std::to_string(font) + '|';
    std::vector<void*> gone;
    for (auto it = cache.order.begin(); it != cache.order.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0) {
            gone.push_back(it->second.texture);
            cache.bytes -= it->second.bytes;
            cache.index.erase(it->first);
            // erase returns the next node, so the walk continues without touching the removed one.
            it = cache.order.erase(it);
        } else {
            ++it;
        }
    }
    return gone;
}

std::vector<void*> textCacheClear(TextCache& cache) {
    std::vector<void*> gone;
    // The textures are collected before the list is cleared; the byte total is reset to match.
    for (auto& e : cache.order) gone.push_back(e.second.texture);
    cache.order.clear();
    cache.index.clear();
    cache.bytes = 0;
    return gone;
}
