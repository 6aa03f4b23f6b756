// `bench`: what a frame of each scene costs on the real SDL backend, run
// headless. Each scene gets a fresh start with save files made for it, a
// short fixed way into the scene, then N measured frames on a fixed input
// pattern. Every frame is drawn whole unless --skip-repeats asks for the
// game's own way, where a frame that repeats the last is left on the screen
// (a menu waiting for a key costs next to nothing then, which says nothing
// about what drawing a frame costs). It measures and judges nothing: the
// figures are for people and scripts comparing builds.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/compositor/blend.h"
#include "platform/window_settings.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace fs = std::filesystem;

namespace {

double threadCpuMs() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double wallMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Which save files a scene's start gets.
enum SaveSet { kNoSave, kAllUnlocked, kAtMapOneExit, kOutOfAir };

struct BenchScene {
    const char* name;
    SaveSet saves;
    const char* route;    // recording that leads from the first title frame into the scene
    const char* pattern;  // recording repeated while measuring
};

// The ways in start on the title's first frame, its cursor on "new game"
// (or on "continue" where there is a save).
const BenchScene kScenes[] = {
    {"title", kNoSave, "", "1 -"},
    {"options", kNoSave, "1 down\n1 -\n1 down\n1 -\n1 z\n3 -", "1 -"},
    {"gallery", kAllUnlocked, "1 down\n1 -\n1 z\n3 -", "1 -"},
    {"event", kNoSave, "1 z\n3 -", "1 -"},
    // Continue at the exit: the first frame of play takes it. Then a stroke
    // right and one back left, each to its end (180 frames, the facing
    // locked through most of it): the view moves nearly every frame, in
    // open water, for as long as the air lasts.
    {"play", kAtMapOneExit, "1 z\n2 -", "1 right\n1 z\n179 -\n1 left\n1 z\n179 -"},
    {"pause", kAtMapOneExit, "1 z\n40 -\n1 x\n2 -", "1 -"},
    // A stroke spends the last breath; the scene is then paged to its end.
    {"gameover", kOutOfAir, "1 z\n3 -\n1 z\n3 -", "1 -"},
};

// A stream opens the path as the system names it (UTF-16 on Windows).
bool writeRecord(const fs::path& file, const void* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return static_cast<bool>(out);
}

bool writeSaves(const fs::path& dat, SaveSet set) {
    const OptionData options{55, 55, 255};
    if (!writeRecord(dat / "option.dat", &options, sizeof options)) return false;
    GalleryData gallery;
    if (set == kAllUnlocked)
        for (int32_t& u : gallery.unlocked) u = 1;
    if (!writeRecord(dat / "galary.dat", &gallery, sizeof gallery)) return false;
    if (set != kAtMapOneExit && set != kOutOfAir) return true;
    SaveData save;
    resetSaveForNewGame(save);
    if (set == kAtMapOneExit) {
        // The swimmer on map 1's exit to map 2, cell (27, 11); the play
        // scene's way in checks that it led to map 2.
        save.x = 27 * 200 + 100 - 512;
        save.y = 11 * 200 + 100 - 384;
    } else {
        save.oxygen = 1;
    }
    save.hasSave = 1;
    save.checkValue = computeCheckValue(save);
    return writeRecord(dat / "data.dat", &save, sizeof save);
}

const BenchScene* sceneNamed(const std::string& name) {
    for (const BenchScene& sc : kScenes)
        if (name == sc.name) return &sc;
    return nullptr;
}

std::vector<InputRun> framesOf(const char* text) {
    std::vector<InputRun> runs, frames;
    if (!parseInputRecording(text, "bench", &runs)) return frames;
    for (const InputRun& r : runs)
        for (long long i = 0; i < r.count; ++i) frames.push_back(r);
    return frames;
}

void step(HeadlessRun& run, const InputRun& keys) {
    stepHeadless(run, keys);
    presentHeadless(run);
}

// The game-over scene: pages on with decide until its picture slides in.
void pageToTheEnd(HeadlessRun& run) {
    InputRun decide, none;
    decide.padBits = 0x10;
    for (int i = 0; i < 400 && run.code == -1 && run.game->eventScene.endOverlayTimer == 0; ++i)
        step(run, i % 2 == 0 ? decide : none);
}

// Start-up and the frames that begin a scene: what a player waits through.
struct EntryFigures {
    double startupMs = 0;      // processor time to the first title frame
    double startupWallMs = 0;  // and wall time
    // The slowest frame of the way in and of the scene's first ten (wall
    // time: a stall is what a player sees, whichever thread does the work).
    double worstFirstMs = 0;
};

// A frame on the way in or among the scene's first, timed: a scene's
// pictures may be taken on any of its first frames.
void stepTimed(HeadlessRun& run, const InputRun& keys, EntryFigures* entry) {
    const double t0 = wallMs();
    step(run, keys);
    if (entry) entry->worstFirstMs = std::max(entry->worstFirstMs, wallMs() - t0);
}

// Up to the first title frame shown (timed), then the way into the scene.
int enterScene(HeadlessRun& run, const BenchScene& sc, const std::string& binDir, long long titleWait,
               EntryFigures* entry) {
    const double start = threadCpuMs(), wallStart = wallMs();
    if (startHeadless(run, binDir, "", 1, "tollavine-tool bench") != 0) return 1;
    // Boot reads the saves on the first frame.
    if (!writeSaves(fs::u8path(run.tempDat), sc.saves)) {
        std::fprintf(stderr, "tollavine-tool bench: cannot write the save files\n");
        return 1;
    }
    const InputRun none;
    for (int i = 0; i < 10 && run.code == -1 && run.game->session.scene != Title; ++i) step(run, none);
    step(run, none);
    if (entry) {
        entry->startupMs = threadCpuMs() - start;
        entry->startupWallMs = wallMs() - wallStart;
    }
    // A player who looks at the title a while before choosing: the pictures
    // loaded at start are decoded meanwhile.
    for (long long i = 0; i < titleWait && run.code == -1; ++i) step(run, none);
    for (const InputRun& keys : framesOf(sc.route)) {
        if (run.code != -1) break;
        stepTimed(run, keys, entry);
    }
    if (std::string(sc.name) == "gameover") pageToTheEnd(run);
    if (run.code != -1 || !inBenchScene(sc.name, *run.game)) {
        std::fprintf(stderr, "tollavine-tool bench: the way into the %s scene did not lead there\n",
                     sc.name);
        return 1;
    }
    return 0;
}

struct SceneFigures {
    std::vector<double> frameMs;
    EntryFigures entry;
    // With a window: wall times between frames shown, and the program's
    // processor time over the whole.
    std::vector<double> intervalMs;
    double wallMs = 0, processMs = 0;
};

double processCpuMs() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The least a frame of the game's size can cost on this processor, for
// the scenes' figures to be read against: one whole frame copied (the
// back picture) and one whole frame blended, every pixel half seen, with
// the widest loops the compositor draws with. Measured a few times every
// second of frames, so that it meets the machine as the frames do.
struct Limit {
    std::vector<uint32_t> back, over, frame;
    std::vector<double> ms;
};

// Runs it `times` after a first run that warms the caches (the frames
// find theirs warm too); the processor time it all took.
double measureLimit(Limit& limit, int times) {
    constexpr int kScreenW = 1024, kScreenH = 768;  // the game's picture
    const size_t n = size_t(kScreenW) * kScreenH;
    if (limit.frame.empty()) {
        limit.back.resize(n), limit.over.resize(n), limit.frame.resize(n);
        for (size_t i = 0; i < n; ++i) {
            limit.back[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
            limit.over[i] = (uint32_t(1 + i % 254) << 24) | uint32_t(i * 40503u & 0xffffff);
        }
    }
    const BlendLoops& loops = *blendLoopsHere().front();
    double spent = 0;
    for (int k = -1; k < times; ++k) {
        const double t0 = threadCpuMs();
        std::memcpy(limit.frame.data(), limit.back.data(), n * sizeof(uint32_t));
        for (int y = 0; y < kScreenH; ++y)
            loops.blend(limit.frame.data() + size_t(y) * kScreenW, limit.over.data() + size_t(y) * kScreenW,
                        kScreenW, kBlendPng, 255);
        const double ms = threadCpuMs() - t0;
        if (k >= 0) limit.ms.push_back(ms);
        spent += ms;
    }
    return spent;
}

int runScene(const BenchScene& sc, const std::string& binDir, long long frames, long long titleWait,
             bool skipRepeats, bool windowed, const std::string& windowSettings, Limit* limit,
             SceneFigures* out) {
    HeadlessRun run;
    run.fullFrames = skipRepeats ? 0 : 1;
    run.windowed = windowed ? 1 : 0;
    run.windowSettings = windowSettings;
    int status = enterScene(run, sc, binDir, titleWait, &out->entry);
    const std::vector<InputRun> pattern = framesOf(sc.pattern);
    const double wall0 = wallMs(), process0 = processCpuMs();
    double shown = wall0, limitSpent = 0;
    for (long long i = 0; i < frames && status == 0; ++i) {
        if (run.code != -1 || !inBenchScene(sc.name, *run.game)) {
            std::fprintf(stderr, "tollavine-tool bench: not in the %s scene at frame %lld\n",
                         sc.name, i);
            status = 1;
            break;
        }
        const double t0 = threadCpuMs();
        stepTimed(run, pattern[static_cast<size_t>(i) % pattern.size()], i < 10 ? &out->entry : nullptr);
        out->frameMs.push_back(threadCpuMs() - t0);
        const double now = wallMs();
        out->intervalMs.push_back(now - shown);
        shown = now;
        if (i % 60 == 59) limitSpent += measureLimit(*limit, 3);
    }
    out->wallMs = wallMs() - wall0;
    out->processMs = processCpuMs() - process0 - limitSpent;
    if (run.game) stopHeadless(run);
    return status;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    if (p == 50 && v.size() % 2 == 0) return (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    size_t rank = static_cast<size_t>(p / 100.0 * static_cast<double>(v.size()) + 0.999999);
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}

// Decoding alone of what start-up loads whole: every catalogue image but
// those on demand, and every sound effect (the two tracks are streamed).
double bareDecodeMs(const std::string& binDir, int* files) {
    PlatformConfig config;
    config.contentRoot = contentRootFor(binDir);
    config.headless = 1;
    if (platInit(config) != 0) return -1;
    Game g;
    const double start = threadCpuMs();
    *files = 0;
    for (const CatalogueEntry& e : catalogueEntries(g.images)) {
        if (e.onDemand) continue;
        if (SDL_Surface* s = IMG_Load(platResolvePath(e.path).c_str())) {
            SDL_FreeSurface(s);
            ++*files;
        }
    }
    for (const SoundEntry& e : soundEntries(g.sound)) {
        if (&*e.handle == &g.sound.bgmTitle || &*e.handle == &g.sound.bgmEvent) continue;
        if (Mix_Chunk* c = Mix_LoadWAV(platResolvePath(e.path).c_str())) {
            Mix_FreeChunk(c);
            ++*files;
        }
    }
    const double ms = threadCpuMs() - start;
    platShutdown();
    return ms;
}

}  // namespace

std::vector<std::string> benchSceneNames() {
    std::vector<std::string> names;
    for (const BenchScene& sc : kScenes) names.push_back(sc.name);
    return names;
}

int enterBenchScene(HeadlessRun& run, const std::string& scene, const std::string& binDir) {
    const BenchScene* sc = sceneNamed(scene);
    return sc ? enterScene(run, *sc, binDir, 0, nullptr) : 1;
}

InputRun benchSceneInput(const std::string& scene, long long frame) {
    const BenchScene* sc = sceneNamed(scene);
    const std::vector<InputRun> pattern = sc ? framesOf(sc->pattern) : std::vector<InputRun>{};
    return pattern.empty() ? InputRun{} : pattern[static_cast<size_t>(frame) % pattern.size()];
}

bool inBenchScene(const std::string& name, const Game& g) {
    const int32_t scene = g.session.scene;
    if (name == "title") return scene == Title;
    if (name == "options") return scene == Options;
    if (name == "gallery") return scene == Gallery;
    if (name == "event") return scene == Event && g.eventScene.endOverlayTimer == 0;
    if (name == "play") return scene == Play && g.play.paused == 0 && g.player.mapNumber == 2;
    if (name == "pause") return scene == Play && g.play.paused == 1;
    return name == "gameover" && scene == Event && g.eventScene.endOverlayTimer > 0;
}

int runBench(const ToolArgs& args) {
    long long frames = 600, titleWait = 0;
    bool skipRepeats = false, windowed = false, fullscreen = false;
    long long sizeW = 0, sizeH = 0;
    std::vector<const BenchScene*> scenes;
    const std::vector<std::string>& a = args.rest;
    for (size_t i = 0; i < a.size(); ++i) {
        // --full, every frame whole, is what bench does unless told otherwise.
        if (a[i] == "--full" || a[i] == "--skip-repeats") {
            skipRepeats = a[i] == "--skip-repeats";
            continue;
        }
        if (a[i] == "--window") {
            windowed = true;
            continue;
        }
        if (a[i] == "--fullscreen") {
            fullscreen = true;
            continue;
        }
        if (a[i] == "--size" && i + 1 < a.size()) {
            const std::string size = a[++i];
            const size_t x = size.find('x');
            if (x == std::string::npos || !parseWholeNumber(size.substr(0, x), &sizeW) ||
                !parseWholeNumber(size.substr(x + 1), &sizeH) || sizeW < 256 || sizeH < 192 ||
                sizeW > 16384 || sizeH > 16384)
                return badUsage("bench", "--size takes WIDTHxHEIGHT, 256x192..16384x16384, not '" + size + "'");
            continue;
        }
        if (a[i] == "--frames" && i + 1 < a.size()) {
            if (!parseWholeNumber(a[++i], &frames) || frames < 1 || frames > 1000000)
                return badUsage("bench", "--frames takes a whole number 1..1000000, not '" + a[i] + "'");
            continue;
        }
        if (a[i] == "--title-wait" && i + 1 < a.size()) {
            if (!parseWholeNumber(a[++i], &titleWait) || titleWait < 0 || titleWait > 36000)
                return badUsage("bench", "--title-wait takes a whole number 0..36000, not '" + a[i] + "'");
            continue;
        }
        if (a[i] == "--scene" && i + 1 < a.size()) {
            const BenchScene* sc = sceneNamed(a[++i]);
            if (!sc)
                return badUsage("bench", "no scene '" + a[i] +
                                             "' (title options gallery event play pause gameover)");
            scenes.push_back(sc);
            continue;
        }
        return badUsage("bench", "unknown argument '" + a[i] + "'");
    }
    if (scenes.empty())
        for (const BenchScene& sc : kScenes) scenes.push_back(&sc);
    if ((fullscreen || sizeW) && !windowed) return badUsage("bench", "--size and --fullscreen need --window");
    // The window starts as the player's settings say: this size, or the
    // display's whole (desktop fullscreen).
    std::string settings;
    if (fullscreen || sizeW) {
        WindowSettings ws;
        ws.width = int(sizeW), ws.height = int(sizeH), ws.fullscreen = fullscreen ? 1 : 0;
        settings = formatWindowSettings(ws);
    }

    std::vector<double> startups, startupWalls;
    Limit limit;
    for (const BenchScene* scene : scenes) {
        const BenchScene& sc = *scene;
        SceneFigures f;
        if (runScene(sc, args.binDir, frames, titleWait, skipRepeats, windowed, settings, &limit, &f) != 0)
            return 1;
        if (windowed) {
            // The first interval runs from the way in; it is no frame's.
            const size_t n = f.intervalMs.size() > 1 ? f.intervalMs.size() - 1 : 0;
            const long late = std::count_if(f.intervalMs.begin() + (n ? 1 : 0), f.intervalMs.end(),
                                            [](double ms) { return ms > 20.0; });
            double span = 0;
            for (size_t k = 1; k < f.intervalMs.size(); ++k) span += f.intervalMs[k];
            std::printf("%s %zu %.2f %.2f %.1f %.3f %.3f %.2f\n", sc.name, n, span > 0 ? n * 1000.0 / span : 0.0,
                        n ? 100.0 * late / n : 0.0, f.wallMs > 0 ? 100.0 * f.processMs / f.wallMs : 0.0,
                        percentile(f.frameMs, 50), f.frameMs.empty() ? 0.0 : f.processMs / f.frameMs.size(),
                        f.entry.worstFirstMs);
        } else {
            std::printf("%s %zu %.3f %.3f %.2f\n", sc.name, f.frameMs.size(), percentile(f.frameMs, 50),
                        percentile(f.frameMs, 90), f.entry.worstFirstMs);
        }
        std::fflush(stdout);
        startups.push_back(f.entry.startupMs);
        startupWalls.push_back(f.entry.startupWallMs);
    }
    // Short runs still get a few.
    if (limit.ms.size() < 11) measureLimit(limit, int(11 - limit.ms.size()));
    std::printf("limit %.3f\n", percentile(limit.ms, 50));
    std::printf("startup %.1f %.1f\n", percentile(startups, 50), percentile(startupWalls, 50));
    int files = 0;
    std::vector<double> decodes;
    for (int i = 0; i < 3; ++i) decodes.push_back(bareDecodeMs(args.binDir, &files));
    if (decodes[0] >= 0)
        std::fprintf(stderr, "bench: bare decode of the %d files loaded whole at start: %.1f ms\n",
                     files, percentile(decodes, 50));
    return 0;
}
