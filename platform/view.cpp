/*
 * Fits a fixed-size game screen into a window and maps window coordinates back to screen pixels.
 * It also picks a first window size and finds which screen pixels changed. changedRects bounds
 * dirty boxes per horizontal band of rows. differingRows narrows those bounds to the pixels that
 * really differ and copies them into shown, so each call compares against the pixels copied in
 * earlier calls.
 */
#include "platform/view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

ViewRect fitView(int outputW, int outputH, int screenW, int screenH) {
    ViewRect v;
    if (outputW <= 0 || outputH <= 0 || screenW <= 0 || screenH <= 0) return v;
    // Aspect ratios are compared by cross-multiplying in 64 bits. For output 1920x1200 and screen
    // 640x480, 921600 > 768000, so the height limits: h=1200, w=1600, x=160, y=0.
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
    if (screenW <= 0 || screenH <= 0 || view.w <= 0 || view.h <= 0) return true;
    // Sharp means the same whole factor on both axes, e.g. 1280x960 over 640x480 is 2x. Degenerate
    // sizes count as sharp.
    return view.w % screenW == 0 && view.h % screenH == 0 && view.w / screenW == view.h / screenH;
}

void windowToScreen(int wx, int wy, int windowW, int windowH, int outputW, int outputH,
                    const ViewRect& view, int screenW, int screenH, int* sx, int* sy) {
    // Window coordinates are first scaled to output pixels, which differ when the output is
    // high-DPI, then offset by the view and scaled to the screen.
    double px = windowW > 0 ? double(wx) * outputW / windowW : wx;
    double py = windowH > 0 ? double(wy) * outputH / windowH : wy;
    double x = view.w > 0 ? (px - view.x) * screenW / view.w : px;
    double y = view.h > 0 ? (py - view.y) * screenH / view.h : py;
    // floor rather than truncation, so a point just left of the view gives -1 and not 0, which
    // onScreen then rejects.
    if (sx) *sx = static_cast<int>(std::floor(x));
    if (sy) *sy = static_cast<int>(std::floor(y));
}

std::vector<ViewRect> changedRects(const std::vector<ViewRect>& boxes, int screenW, int screenH,
                                   int band) {
    std::vector<ViewRect> rects;
    if (band <= 0 || screenW <= 0 || screenH <= 0) return rects;
    // The band count rounds up: height 480 with band 64 gives 8 bands, the last one 32 rows tall.
    const int bands = (screenH + band - 1) / band;
    std::vector<int> left(size_t(bands), screenW), right(size_t(bands), 0);
    for (const ViewRect& b : boxes) {
        // Boxes are clipped to the screen. The 64-bit sums keep x+w from overflowing.
        const int x0 = std::max(b.x, 0), y0 = std::max(b.y, 0);
        const int x1 = static_cast<int>(std::min<int64_t>(int64_t(b.x) + b.w, screenW));
        const int y1 = static_cast<int>(std::min<int64_t>(int64_t(b.y) + b.h, screenH));
        if (x1 <= x0 || y1 <= y0) continue;
        // Each band a box touches widens to the box's horizontal span.
        for (int k = y0 / band; k <= (y1 - 1) / band; ++k) {
            left[size_t(k)] = std::min(left[size_t(k)], x0);
            right[size_t(k)] = std::max(right[size_t(k)], x1);
        }
    }
    for (int k = 0; k < bands; ++k) {
        if (right[size_t(k)] <= left[size_t(k)]) continue;
        const int y = k * band, h = std::min(band, screenH - y);
        ViewRect* last = rects.empty() ? nullptr : &rects.back();
        // Consecutive bands with the same span merge into one taller rectangle.
        if (last && last->y + last->h == y && last->x == left[size_t(k)] &&
            last->x + last->w == right[size_t(k)]) {
            last->h += h;
        } else {
            rects.push_back(ViewRect{left[size_t(k)], y, right[size_t(k)] - left[size_t(k)], h});
        }
    }
    return rects;
}

std::vector<ViewRect> differingRows(const uint32_t* frame, int pitch, uint32_t* shown, int w, int h,
                                    const std::vector<ViewRect>& within) {
    // Equal runs are passed over a chunk at a time by memcmp, the chunk
    // that differs then pixel by pixel.
    constexpr int kChunk = 32;
    std::vector<ViewRect> rows;
    for (const ViewRect& r : within) {
        const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
        const int x1 = static_cast<int>(std::min<int64_t>(int64_t(r.x) + r.w, w));
        const int y1 = static_cast<int>(std::min<int64_t>(int64_t(r.y) + r.h, h));
        for (int y = y0; y < y1 && x0 < x1; ++y) {
            const uint32_t* a = frame + size_t(y) * size_t(pitch);
            uint32_t* b = shown + size_t(y) * size_t(w);
            int first = x0;
            while (first < x1) {
                const int n = std::min(kChunk, x1 - first);
                // Stops at the first chunk that differs.
                if (std::memcmp(a + first, b + first, size_t(n) * 4) != 0) break;
                first += n;
            }
            if (first >= x1) continue;
            while (a[first] == b[first]) ++first;
            int last = x1;  // one past
            // The pixel at first differs, so last never moves below first+1.
            while (last - first > kChunk && std::memcmp(a + last - kChunk, b + last - kChunk, kChunk * 4) == 0)
                last -= kChunk;
            while (a[last - 1] == b[last - 1]) --last;
            // shown takes the new pixels, so the next call compares against this frame.
            std::memcpy(b + first, a + first, size_t(last - first) * 4);
            rows.push_back(ViewRect{first, y, last - first, 1});
        }
    }
    return rows;
}

bool onScreen(int sx, int sy, int screenW, int screenH) {
    return sx >= 0 && sy >= 0 && sx < screenW && sy < screenH;
}

WindowSize firstWindowSize(int spaceW, int spaceH, WindowSize remembered, int pictureW,
                           int pictureH) {
    // A remembered size is kept only when it fits the space.
    if (remembered.w > 0 && remembered.h > 0 && remembered.w <= spaceW && remembered.h <= spaceH)
        return remembered;
    if (pictureW <= 0 || pictureH <= 0) return WindowSize{};
    // No room known at all: the picture as it is.
    if (spaceW <= 0 || spaceH <= 0) return WindowSize{pictureW, pictureH};
    // The largest whole scale that fits. For space 1920x1080 and picture 640x480, min(3,2)=2 gives
    // 1280x960.
    const int scale = std::min(spaceW / pictureW, spaceH / pictureH);
    if (scale >= 1) return WindowSize{pictureW * scale, pictureH * scale};
    // A picture larger than the space shrinks with its aspect kept, to at least 1x1.
    const ViewRect fit = fitView(spaceW, spaceH, pictureW, pictureH);
    return WindowSize{std::max(fit.w, 1), std::max(fit.h, 1)};
}
