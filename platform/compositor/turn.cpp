#include "platform/compositor/turn.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// SDL's own steps, rounding and all: the rect from the corner pixels'
// centres turned about the centre, a 16.16 walk through the source a row
// at a time, quarter turns as plain moves.
TurnPlan planTurn(int w, int h, double degrees) {
    TurnPlan p;
    if (!std::isfinite(degrees) || w <= 0 || h <= 0) return p;
    // Far beyond any turn the game makes, kept where the whole-quarter test
    // below stays defined.
    if (std::fabs(degrees) > 1e9) degrees = std::fmod(degrees, 360.0);
    // The centre as the renderer holds it, a float.
    const float cxf = float(w) / 2.0f, cyf = float(h) / 2.0f;
    p.centreX = cxf;
    p.centreY = cyf;
    const double rad = degrees * (kPi / 180.0);
    const double sine = std::sin(rad), cosine = std::cos(rad);
    const auto turnX = [&](double sx, double sy) { return cosine * (sx - cxf) - sine * (sy - cyf) + cxf; };
    const auto turnY = [&](double sx, double sy) { return sine * (sx - cxf) + cosine * (sy - cyf) + cyf; };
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
    const int quarters = static_cast<int>(degrees / 90);
    if (quarters == degrees / 90) {
        p.quarter = ((quarters % 4) + 4) % 4;
        p.w = p.quarter % 2 ? h : w;
        p.h = p.quarter % 2 ? w : h;
    }
    return p;
}

namespace {

// Where row `row` starts in the source, 16.16, as SDL computes it.
void turnRowStart(const TurnPlan& p, int row, int64_t* sdx, int64_t* sdy) {
    const double srcX = double(p.x) + 0.5 - p.centreX;
    const double srcY = double(p.y) + row + 0.5 - p.centreY;
    const int64_t cx = static_cast<int64_t>(p.centreX * 65536.0), cy = static_cast<int64_t>(p.centreY * 65536.0);
    const double ic = double(p.icos), is = double(p.isin);
    *sdx = static_cast<int64_t>((ic * srcX - is * srcY) + double(cx) - 32768.0);
    *sdy = static_cast<int64_t>((is * srcX + ic * srcY) + double(cy) - 32768.0);
}

int64_t floorDiv(int64_t n, int64_t d) { return n / d - ((n % d != 0) && ((n < 0) != (d < 0))); }

// The x of [*from, *to) with lo <= (start + x * step) >> 16 < hi.
void keepWhereInside(int64_t start, int64_t step, int64_t lo, int64_t hi, int64_t* from, int64_t* to) {
    const int64_t low = lo * 65536, high = hi * 65536;
    if (step == 0) {
        if (start < low || start >= high) *to = *from;
        return;
    }
    // low <= start + x * step < high, solved for x.
    int64_t first, last;  // inclusive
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

}  // namespace

void turnRange(const TurnPlan& p, int row, int x0, int y0, int x1, int y1, int* from, int* to) {
    int64_t a = 0, b = p.w;
    if (row < 0 || row >= p.h || x1 <= x0 || y1 <= y0) {
        *from = *to = 0;
        return;
    }
    if (p.quarter >= 0) {
        // Each quarter turn walks one source row or column along the row.
        const int64_t w = p.quarter % 2 ? p.h : p.w, h = p.quarter % 2 ? p.w : p.h;
        int64_t sx0 = 0, sdxStep = 0, sy0 = 0, sdyStep = 0;
        switch (p.quarter) {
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
        keepWhereInside(sdx, p.icos, x0, x1, &a, &b);
        keepWhereInside(sdy, p.isin, y0, y1, &a, &b);
    }
    *from = static_cast<int>(a);
    *to = static_cast<int>(std::max(a, b));
}

void turnRow(const uint32_t* src, int w, int h, const TurnPlan& p, int row, int from, int to,
             uint32_t* out) {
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
    sdx += from * p.icos;
    sdy += from * p.isin;
    for (int x = from; x < to; ++x, sdx += p.icos, sdy += p.isin) {
        const int64_t dx = sdx >> 16, dy = sdy >> 16;
        *out++ = dx >= 0 && dx < w && dy >= 0 && dy < h ? src[size_t(dy) * w + size_t(dx)] : 0;
    }
}
