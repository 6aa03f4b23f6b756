// `sim`: the real game, headless and unpaced, fed from an input recording.
#include <cstdio>

#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

struct Shot {
    long long frame;
    std::string file;
};

void printTraceHeader() {
    std::printf("frame scene mapNumber x y oxygen light tilt facing strokeTimer surfaceTimer "
                "fadeCounter frameCounter paused currentEventId eventPage\n");
}

void printTrace(long long frame, const Game& g) {
    std::printf("%lld %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", frame, g.session.scene,
                g.player.mapNumber, g.player.x, g.player.y, g.player.oxygen, g.player.light,
                g.play.tilt, g.play.facing, g.play.strokeTimer, g.play.surfaceTimer,
                g.play.fadeCounter, g.play.frameCounter, g.play.paused, g.session.currentEventId,
                g.session.eventPage);
}

}  // namespace

int runSim(const ToolArgs& args) {
    std::string inputFile, datDir;
    long long frames = -1;
    long long seed = 1;
    bool trace = false;
    std::vector<Shot> shots;
    const std::vector<std::string>& a = args.rest;
    for (size_t i = 0; i < a.size(); ++i) {
        auto value = [&](const char* option) -> const std::string* {
            if (i + 1 >= a.size()) {
                std::fprintf(stderr, "tollavine-tool sim: %s needs a value\n", option);
                return nullptr;
            }
            return &a[++i];
        };
        const std::string* v = nullptr;
        if (a[i] == "--trace") {
            trace = true;
        } else if (a[i] == "--input") {
            if (!(v = value("--input"))) return 2;
            inputFile = *v;
        } else if (a[i] == "--dat") {
            if (!(v = value("--dat"))) return 2;
            datDir = *v;
        } else if (a[i] == "--frames" || a[i] == "--seed") {
            const bool isFrames = a[i] == "--frames";
            if (!(v = value(a[i].c_str()))) return 2;
            long long n;
            if (!parseWholeNumber(*v, &n) || n < 0 || (!isFrames && n > 0xffffffffLL)) {
                std::fprintf(stderr, "tollavine-tool sim: %s takes a whole number >= 0, not '%s'\n",
                             a[i].c_str(), v->c_str());
                return 2;
            }
            (isFrames ? frames : seed) = n;
        } else if (a[i] == "--shot") {
            if (!(v = value("--shot"))) return 2;
            size_t colon = v->find(':');
            long long frame;
            if (colon == std::string::npos || !parseWholeNumber(v->substr(0, colon), &frame) ||
                frame < 1 || colon + 1 == v->size()) {
                std::fprintf(stderr, "tollavine-tool sim: --shot takes FRAME:FILE, not '%s'\n",
                             v->c_str());
                return 2;
            }
            shots.push_back({frame, v->substr(colon + 1)});
        } else {
            std::fprintf(stderr, "tollavine-tool sim: unknown argument '%s'\n", a[i].c_str());
            return 2;
        }
    }

    std::vector<InputRun> runs;
    if (!inputFile.empty()) {
        std::string text;
        FILE* f = std::fopen(inputFile.c_str(), "rb");
        if (!f) {
            std::fprintf(stderr, "%s:0: error: cannot open the input recording\n", inputFile.c_str());
            return 1;
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
        if (!parseInputRecording(text, inputFile, &runs)) return 1;
    }
    long long recorded = 0;
    for (const InputRun& r : runs) recorded += r.count;
    // Without --frames the run ends with the recording (one frame at least).
    if (frames < 0) frames = recorded > 0 ? recorded : 1;

    HeadlessRun run;
    if (startHeadless(run, args.binDir, datDir, static_cast<uint32_t>(seed), "tollavine-tool sim") != 0)
        return 1;
    if (trace) printTraceHeader();
    size_t runIndex = 0;
    long long leftInRun = runs.empty() ? 0 : runs[0].count;
    int status = 0;
    const InputRun nothing;
    for (long long frame = 1; frame <= frames && run.code == -1; ++frame) {
        while (runIndex < runs.size() && leftInRun == 0) {
            if (++runIndex < runs.size()) leftInRun = runs[runIndex].count;
        }
        const InputRun* keys = &nothing;
        if (runIndex < runs.size()) {
            keys = &runs[runIndex];
            --leftInRun;
        }
        stepHeadless(run, *keys);
        if (trace) printTrace(frame, *run.game);
        for (const Shot& shot : shots) {
            if (shot.frame == frame && platSaveScreenshot(shot.file.c_str()) != 0) {
                std::fprintf(stderr, "%s:0: error: cannot write the screenshot\n", shot.file.c_str());
                status = 1;
            }
        }
        presentHeadless(run);
    }
    stopHeadless(run);
    return status;
}
