// The game on a web page. The browser owns the loop: it calls frame() at
// its display's rate, and the game's own frames are counted out of it at
// 60 a second, whatever the display's rate. The content is preloaded at
// /tollavine/bin and the saves live in the browser's storage at its
// bin/dat. Quitting ends the loop and hands the page over to its "ended"
// notice; nothing is left frozen on the canvas.
#include <emscripten.h>

#include <memory>

#include "platform/platform.h"
#include "platform/web/web.h"
#include "shell/game.h"
#include "shell/shell.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60.0;
// A display frame that comes this early still runs the game's frame: the
// browser's clock jitters by a millisecond or two around 60 Hz.
constexpr double kEarlyMs = 4.0;
// Behind by more than this (a hidden tab, a long start-up) the game does
// not race to catch up: it goes on from now.
constexpr double kBehindMs = 100.0;

struct WebRun {
    std::unique_ptr<Game> game;
    bool started = false;
    double due = 0;  // when the next game frame is due, ms
};

void end(WebRun& run, int code) {
    emscripten_cancel_main_loop();
    if (run.started) {
        shutDown(*run.game);
        platShutdown();
    }
    webPageGameEnded(code);
}

void frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    if (!run.started) {
        if (!webSavesReady()) return;
        PlatformConfig config;
        config.contentRoot = "/tollavine";
        config.datDir = "/tollavine/bin/dat";
        // The browser paces the frames; waiting in here would only stall it.
        config.unpaced = 1;
        const int code = startGame(*run.game, config);
        // 1: the platform did not start and has said why on standard
        // error, which the page shows.
        run.started = code != 1;
        if (code != -1) {
            end(run, code);
            return;
        }
        run.due = emscripten_get_now();
    }
    const double now = emscripten_get_now();
    if (now < run.due - kEarlyMs) return;
    run.due = now - run.due > kBehindMs ? now + kFrameMs : run.due + kFrameMs;
    const int code = runFrame(*run.game);
    if (code != -1) end(run, code);
}

}  // namespace

int main() {
    static WebRun run;
    // The records are large (the map grid alone is 40 KB): keep them off the
    // stack.
    run.game = std::make_unique<Game>();
    webSavesStart("/tollavine/bin/dat");
    emscripten_set_main_loop_arg(frame, &run, 0, 1);
    return 0;
}
