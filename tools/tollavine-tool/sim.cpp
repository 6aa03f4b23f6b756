// `sim`: the real game, headless and unpaced, fed from an input recording.
#include <cstdio>

#include "platform/files/files.h"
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
        const bool takesValue = a[i] == "--input" || a[i] == "--dat" || a[i] == "--frames" ||
                                a[i] == "--seed" || a[i] == "--shot";
        if (takesValue && i + 1 >= a.size()) return badUsage("sim", a[i] + " needs a value");
        if (a[i] == "--trace") {
            trace = true;
        } else if (a[i] == "--input") {
            inputFile = a[++i];
        } else if (a[i] == "--dat") {
            datDir = a[++i];
        } else if (a[i] == "--frames" || a[i] == "--seed") {
            const bool isFrames = a[i] == "--frames";
            const std::string& v = a[++i];
            long long n;
            if (!parseWholeNumber(v, &n) || n < 0 || (!isFrames && n > 0xffffffffLL))
                return badUsage("sim", a[i - 1] + " takes a whole number >= 0, not '" + v + "'");
            (isFrames ? frames : seed) = n;
        } else if (a[i] == "--shot") {
            const std::string& v = a[++i];
            size_t colon = v.find(':');
            long long frame;
            if (colon == std::string::npos || !parseWholeNumber(v.substr(0, colon), &frame) ||
                frame < 1 || colon + 1 == v.size())
                return badUsage("sim", "--shot takes FRAME:FILE, not '" + v + "'");
            shots.push_back({frame, v.substr(colon + 1)});
        } else {
            return badUsage("sim", "unknown argument '" + a[i] + "'");
        }
    }

    std::vector<InputRun> runs;
    if (!inputFile.empty()) {
        std::string text;
        FILE* f = sysOpenFile(inputFile, "rb");
        if (!f) {
            toolError(inputFile, 0, "cannot open the input recording");
            return 1;
        }
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
        if (!parseInputRecording(text, inputFile, &runs)) return 1;
    }
    // The recording's counts add up without overflow: its parser refuses a
    // total past the largest frame number.
    long long recorded = 0;
    for (const InputRun& r : runs) recorded += r.count;
    // Without --frames the run ends with the recording (one frame at least).
    if (frames < 0) frames = recorded > 0 ? recorded : 1;
    for (const Shot& shot : shots) {
        if (shot.frame > frames)
            return badUsage("sim", "--shot " + std::to_string(shot.frame) + ":" + shot.file +
                                       " is past the run's end: it has " + std::to_string(frames) +
                                       " frames (--frames, else the recording's length)");
    }

    HeadlessRun run;
    if (startHeadless(run, args.binDir, datDir, static_cast<uint32_t>(seed), "tollavine-tool sim") != 0)
        return 1;
    if (trace) printTraceHeader();
    size_t runIndex = 0;
    long long leftInRun = runs.empty() ? 0 : runs[0].count;
    int status = 0;
    const InputRun nothing;
    long long frame = 1;
    for (; frame <= frames && run.code == -1; ++frame) {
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
                toolError(shot.file, 0, "cannot write the screenshot");
                status = 1;
            }
        }
        presentHeadless(run);
    }
    stopHeadless(run);
    // The game can end before the frames asked for (Escape, the window).
    for (const Shot& shot : shots) {
        if (shot.frame >= frame) {
            toolError(shot.file, 0,
                      "no screenshot: the game ended after frame " + std::to_string(frame - 1) +
                          ", before frame " + std::to_string(shot.frame));
            status = 1;
        }
    }
    return status;
}
