// Build step: the game's icon (bin/pic/icon.png) at the sizes of the
// desktop's hicolor icon theme, written as OUTDIR/NxN/apps/NAME.png.
// The icon is drawn at the largest size; each smaller one averages the
// pixels it covers, in premultiplied alpha so that transparent pixels lend
// no colour to edges. A size larger than the drawing is refused: a blurred
// upscale is no icon.
//
//   tollavine-icon-sizes SOURCE.png OUTDIR NAME SIZE...
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Weights of the source pixels behind each of `out` pixels along one axis.
struct Tap {
    int index;
    double weight;
};
std::vector<std::vector<Tap>> axisWeights(int in, int out) {
    std::vector<std::vector<Tap>> taps(out);
    const double scale = double(in) / out;
    for (int o = 0; o < out; ++o) {
        // Each source pixel by how much of it the output covers.
        const double from = o * scale, to = from + scale;
        for (int i = int(from); i < in && i < to; ++i) {
            const double w = std::min<double>(i + 1, to) - std::max<double>(i, from);
            if (w > 0) taps[o].push_back({i, w / scale});
        }
    }
    return taps;
}

SDL_Surface* resample(SDL_Surface* src, int size) {
    const int w = src->w, h = src->h;
    std::vector<double> premul(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
        for (int x = 0; x < w; ++x) {
            const Uint8* p = row + x * 4;
            const double a = p[3] / 255.0;
            double* q = &premul[(size_t(y) * w + x) * 4];
            q[0] = p[0] * a;
            q[1] = p[1] * a;
            q[2] = p[2] * a;
            q[3] = p[3];
        }
    }
    const auto xs = axisWeights(w, size), ys = axisWeights(h, size);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int oy = 0; oy < size; ++oy) {
        Uint8* row = static_cast<Uint8*>(out->pixels) + oy * out->pitch;
        for (int ox = 0; ox < size; ++ox) {
            double sum[4] = {0, 0, 0, 0};
            for (const Tap& ty : ys[oy])
                for (const Tap& tx : xs[ox]) {
                    const double* q = &premul[(size_t(ty.index) * w + tx.index) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += q[c] * tx.weight * ty.weight;
                }
            Uint8* p = row + ox * 4;
            const double a = sum[3];
            for (int c = 0; c < 3; ++c)
                p[c] = Uint8(std::clamp(a > 0 ? std::lround(sum[c] * 255.0 / a) : 0L, 0L, 255L));
            p[3] = Uint8(std::clamp(std::lround(a), 0L, 255L));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s SOURCE.png OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    SDL_Surface* loaded = IMG_Load(argv[1]);
    if (!loaded) {
        std::fprintf(stderr, "%s:0: error: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    SDL_Surface* src = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!src) return 1;
    int failed = 0;
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || size > src->w || size > src->h) {
            std::fprintf(stderr, "%s: error: bad size '%s': the icon is drawn at %d x %d and "
                         "is never scaled up\n", argv[1], argv[i], src->w, src->h);
            failed = 1;
            continue;
        }
        const std::string side = std::to_string(size);
        const fs::path folder = fs::path(argv[2]) / (side + "x" + side) / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        SDL_Surface* icon = resample(src, size);
        const std::string file = (folder / (std::string(argv[3]) + ".png")).string();
        if (!icon || IMG_SavePNG(icon, file.c_str()) != 0) {
            std::fprintf(stderr, "%s:0: error: cannot write\n", file.c_str());
            failed = 1;
        }
        if (icon) SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(src);
    return failed;
}
