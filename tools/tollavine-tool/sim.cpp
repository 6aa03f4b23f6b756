// `sim`: the real game, headless and unpaced, fed from an input recording.
#include <cstdio>

#include "platform/files/files.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "tools/tollavine-tool/tool.h"

namespace {

// A screenshot request from --shot FRAME:FILE; FRAME is at least 1 and no later than the run's
// last frame.
struct Shot {
    long long frame;
    std::string file;
};

void printTraceHeader() { std::printf("%s\n", kTraceColumns); }

// Same order as kTraceColumns, which also opens each world trace line.
void printTrace(long long frame, const Game& g) {
    std::printf("%lld %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\n", frame, g.session.scene,
                g.player.mapNumber, g.player.x, g.player.y, g.player.oxygen, g.player.light,
                g.play.tilt, g.play.facing, g.play.strokeTimer, g.play.surfaceTimer,
                g.play.fadeCounter, g.play.frameCounter, g.play.paused, g.session.currentEventId,
                g.session.eventPage);
}

// A trace written to a file, or to standard output for "-"; kept in a
// buffer and written a block at a time.
struct TraceOutput {
    std::string file;  // "" when not asked for
    // Stays null when no file was asked for, when opening failed, and after closing; flushTrace
    // and closeTrace then do nothing.
    FILE* f = nullptr;
    // Text not yet written: the header first, then each frame's lines.
    std::string pending;
};

// True with nothing to do when no file was asked for; "-" reuses standard output rather than
// opening a file.
bool openTrace(TraceOutput& t, const char* what) {
    if (t.file.empty()) return true;
    t.f = t.file == "-" ? stdout : std::fopen(t.file.c_str(), "wb");
    if (!t.f) toolError(t.file, 0, std::string("cannot write the ") + what);
    return t.f != nullptr;
}

// Writes what is pending once it is a block, or all of it when `all`.
void flushTrace(TraceOutput& t, bool all) {
    // A block is 65536 bytes; smaller remainders wait unless `all` is set.
    if (!t.f || (!all && t.pending.size() < (1 << 16))) return;
    std::fwrite(t.pending.data(), 1, t.pending.size(), t.f);
    t.pending.clear();
}

// 0, or 1 after saying that the file could not be written whole.
int closeTrace(TraceOutput& t, const char* what) {
    if (!t.f) return 0;
    flushTrace(t, true);
    // ferror catches failures of earlier fwrite calls. Standard output is only flushed, so it
    // stays open for other output, while a real file is closed and a failed close also counts.
    const bool failed = std::ferror(t.f) != 0 || (t.f == stdout ? std::fflush(t.f) : std::fclose(t.f)) != 0;
    t.f = nullptr;
    if (failed) toolError(t.file, 0, std::string("cannot write the ") + what);
    return failed ? 1 : 0;
}

// The whole file, or false after saying that the `what` cannot be opened.
bool readInputFile(const std::string& file, const char* what, std::string* text) {
    FILE* f = sysOpenFile(file, "rb");
    bool failed = f == nullptr;
    if (f) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
        // A read error after a successful open counts as failure, just like a file that cannot be
        // opened.
        failed = std::ferror(f) != 0;
        std::fclose(f);
    }
    if (failed) toolError(file, 0, std::string("cannot open the ") + what);
    return !failed;
}

// After a frame (0: the start) of a run fed by --random: true, after naming
// the line, when the file could not answer one of its draws.
bool drawRefused(const RandomTape& tape, const GivenDraws& given, const std::string& file,
                 long long frame) {
    // Only a tape that refused a draw stops the run; otherwise nothing is reported.
    if (!tape.refusing) return false;
    const RandomDraw& asked = tape.refused;
    const std::string when = frame == 0 ? "the start (frame 0)" : "frame " + std::to_string(frame);
    const std::string draw = "a draw 0.." + std::to_string(asked.max) + " (" +
                             randomReasonName(asked.reason) + ")";
    const size_t k = tape.next;
    if (k >= given.draws.size()) {
        toolError(file, given.lineCount + 1,
                  when + " asks for " + draw + ", but the file's " +
                      std::to_string(given.draws.size()) + " draws have run out");
    } else {
        const RandomDraw& d = given.draws[k];
        // Otherwise the draw at that index did not fit what was asked, and its own line and
        // recorded frame are named.
        toolError(file, given.lines[k],
                  when + " asks for " + draw + ", but this line gives a draw 0.." +
                      std::to_string(d.max) + " (" + randomReasonName(d.reason) +
                      ", recorded at frame " + std::to_string(given.frames[k]) + ")");
    }
    return true;
}

}  // namespace

// Parses the options, reads the input recording and the random draws, then checks shots against
// the run's length. It opens the traces, starts the headless game and steps it frame by frame
// until the frame count, the game's own exit or a refused draw. Exit code 2 is a bad command line;
// 1 is any failure after that.
int runSim(const ToolArgs& args) {
    std::string inputFile, datDir;
    long long frames = -1;
    long long seed = 1;
    bool trace = false;
    TraceOutput world, draws;
    std::string randomFile;
    std::vector<Shot> shots;
    const std::vector<std::string>& a = args.rest;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool takesValue = a[i] == "--input" || a[i] == "--dat" || a[i] == "--frames" ||
                                a[i] == "--seed" || a[i] == "--shot" || a[i] == "--trace-world" ||
                                a[i] == "--trace-random" || a[i] == "--random";
        // Checked before the value is taken, so an option given last reports a missing value
        // instead of reading past the list.
        if (takesValue && i + 1 >= a.size()) return badUsage("sim", a[i] + " needs a value");
        if (a[i] == "--trace") {
            trace = true;
        } else if (a[i] == "--trace-world") {
            world.file = a[++i];
        } else if (a[i] == "--trace-random") {
            draws.file = a[++i];
        } else if (a[i] == "--random") {
            randomFile = a[++i];
        } else if (a[i] == "--input") {
            inputFile = a[++i];
        } else if (a[i] == "--dat") {
            datDir = a[++i];
        } else if (a[i] == "--frames" || a[i] == "--seed") {
            const bool isFrames = a[i] == "--frames";
            const std::string& v = a[++i];
            long long n;
            // The seed is capped at 0xffffffff because it is passed on as uint32_t; --frames has
            // no upper bound.
            if (!parseWholeNumber(v, &n) || n < 0 || (!isFrames && n > 0xffffffffLL))
                return badUsage("sim", a[i - 1] + " takes a whole number >= 0, not '" + v + "'");
            (isFrames ? frames : seed) = n;
        } else if (a[i] == "--shot") {
            const std::string& v = a[++i];
            size_t colon = v.find(':');
            long long frame;
            // Splits at the first colon, so "30:a.png" gives frame 30 and file "a.png". Frame 0 is
            // refused because the start steps no frame, and an empty file name is refused.
            if (colon == std::string::npos || !parseWholeNumber(v.substr(0, colon), &frame) ||
                frame < 1 || colon + 1 == v.size())
                return badUsage("sim", "--shot takes FRAME:FILE, not '" + v + "'");
            shots.push_back({frame, v.substr(colon + 1)});
        } else {
            return badUsage("sim", "unknown argument '" + a[i] + "'");
        }
    }

    // Two traces on standard output would interleave their lines.
    if ((trace ? 1 : 0) + (world.file == "-" ? 1 : 0) + (draws.file == "-" ? 1 : 0) > 1)
        return badUsage("sim", "only one trace can go to standard output");

    std::vector<InputRun> runs;
    if (!inputFile.empty()) {
        std::string text;
        if (!readInputFile(inputFile, "input recording", &text) ||
            !parseInputRecording(text, inputFile, &runs))
            return 1;
    }
    RandomTape tape;
    GivenDraws given;
    if (!randomFile.empty()) {
        std::string text;
        if (!readInputFile(randomFile, "random draws", &text) ||
            !parseRandomDraws(text, randomFile, &given))
            return 1;
        // From here the tape answers the game's draws from the file's list, in order.
        tape.replay = 1;
        tape.given = given.draws;
    }
    // The recording's counts add up without overflow: its parser refuses a
    // total past the largest frame number.
    long long recorded = 0;
    for (const InputRun& r : runs) recorded += r.count;
    // Without --frames the run ends with the recording (one frame at least).
    if (frames < 0) frames = recorded > 0 ? recorded : 1;
    // Rejected before the game starts, so no run is wasted on a shot that cannot be taken.
    for (const Shot& shot : shots) {
        if (shot.frame > frames)
            return badUsage("sim", "--shot " + std::to_string(shot.frame) + ":" + shot.file +
                                       " is past the run's end: it has " + std::to_string(frames) +
                                       " frames (--frames, else the recording's length)");
    }

    // If the world trace opened but the draws trace did not, the world file is closed; if the
    // world trace itself failed, its f is null and closeTrace does nothing.
    if (!openTrace(world, "world trace") || !openTrace(draws, "trace of the random draws")) {
        closeTrace(world, "world trace");
        return 1;
    }
    // The header goes into the buffer, so it is written together with the first block.
    if (!world.file.empty()) world.pending = worldTraceHeader();
    if (!draws.file.empty()) draws.pending = randomTraceHeader();

    HeadlessRun run;
    run.language = args.language;
    // Without a tape the game's draws are neither recorded nor answered from a file.
    if (!draws.file.empty() || !randomFile.empty()) run.randomTape = &tape;
    if (startHeadless(run, args.binDir, datDir, static_cast<uint32_t>(seed), "tollavine-tool sim") != 0) {
        closeTrace(world, "world trace");
        closeTrace(draws, "trace of the random draws");
        return 1;
    }
    if (trace) printTraceHeader();
    size_t runIndex = 0;
    long long leftInRun = runs.empty() ? 0 : runs[0].count;
    int status = 0;
    // The frame at which the random draws' file stopped the run, or -1.
    long long stoppedAt = drawRefused(tape, given, randomFile, 0) ? 0 : -1;
    appendRandomTraceLines(draws.pending, 0, tape.drawn);
    // Cleared after each frame so that every trace line names only its own frame's draws.
    tape.drawn.clear();
    // All zero: no keys and no mouse, used once the recording has run out.
    const InputRun nothing;
    long long frame = 1;
    for (; frame <= frames && run.code == -1 && stoppedAt < 0; ++frame) {
        // Skips runs of count 0. With counts {2, 0, 3}, frames 1 and 2 use the first run and frame
        // 3 moves straight to the third.
        while (runIndex < runs.size() && leftInRun == 0) {
            if (++runIndex < runs.size()) leftInRun = runs[runIndex].count;
        }
        const InputRun* keys = &nothing;
        if (runIndex < runs.size()) {
            keys = &runs[runIndex];
            --leftInRun;
        }
        stepHeadless(run, *keys);
        // A refused frame gets no trace line and no screenshot; the break also leaves `frame` at
        // that frame.
        if (drawRefused(tape, given, randomFile, frame)) {
            stoppedAt = frame;
            break;
        }
        if (trace) printTrace(frame, *run.game);
        if (world.f) {
            appendWorldTraceLine(world.pending, frame, *run.game);
            flushTrace(world, false);
        }
        if (draws.f) {
            appendRandomTraceLines(draws.pending, frame, tape.drawn);
            flushTrace(draws, false);
        }
        tape.drawn.clear();
        for (const Shot& shot : shots) {
            // Taken after the step and before presenting, which shows this frame. A failed save
            // keeps the run going but makes the exit code 1.
            if (shot.frame == frame && platSaveScreenshot(shot.file.c_str()) != 0) {
                toolError(shot.file, 0, "cannot write the screenshot");
                status = 1;
            }
        }
        presentHeadless(run);
    }
    stopHeadless(run);
    if (stoppedAt >= 0) status = 1;
    // Both traces are closed even if the first fails; any failure makes the status 1.
    status |= closeTrace(world, "world trace");
    status |= closeTrace(draws, "trace of the random draws");
    // The game can end before the frames asked for (Escape, the window).
    for (const Shot& shot : shots) {
        // `frame` is one past the last completed frame. Example: 100 frames asked, game ends
        // during frame 40, so frame is 41 and a shot at 50 is reported. After a refusal at frame 7
        // it stays 7, so a shot at 7 counts as missed too.
        if (shot.frame >= frame) {
            toolError(shot.file, 0,
                      stoppedAt >= 0 ? "no screenshot of frame " + std::to_string(shot.frame) +
                                           ": the random draws stopped the run at frame " +
                                           std::to_string(stoppedAt)
                              : "no screenshot: the game ended after frame " +
                                    std::to_string(frame - 1) + ", before frame " +
                                    std::to_string(shot.frame));
            status = 1;
        }
    }
    return status;
}
