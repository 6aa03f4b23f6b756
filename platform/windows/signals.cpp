// Ctrl+C (SIGINT) and SIGTERM on Windows, where the C library has signal()
// and no sigaction, and SDL's handlers are set with it. As elsewhere the
// signal is noted, so that a game still starting skips the rest of it, and
// handed on to SDL's handler for its quit event. The C library sets a
// handler back to the default as it calls it: SDL puts its own back, and
// ours goes over it again.
#include <csignal>

#include "platform/sdl/internal.h"

namespace {

using Handler = void (*)(int);

volatile std::sig_atomic_t gSignalled = 0;
Handler gSdlTerm = nullptr;
Handler gSdlInt = nullptr;

Handler& sdlHandler(int sig) { return sig == SIGTERM ? gSdlTerm : gSdlInt; }

void noteSignal(int sig) {
    gSignalled = 1;
    if (const Handler sdl = sdlHandler(sig)) sdl(sig);
    std::signal(sig, noteSignal);
}

// signal() only tells the handler there was by setting another.
void wrap(int sig) {
    const Handler now = std::signal(sig, SIG_DFL);
    if (now == SIG_ERR) return;
    // Only SDL's handler is wrapped: an ignored or default signal stays so.
    if (now == SIG_DFL || now == SIG_IGN || now == noteSignal) {
        std::signal(sig, now);
        return;
    }
    sdlHandler(sig) = now;
    std::signal(sig, noteSignal);
}

}  // namespace

void signalsInit() {
    gSignalled = 0;
    wrap(SIGTERM);
    wrap(SIGINT);
}

void signalsShutdown() {
    // SDL's own handlers back, for SDL to take down as it quits.
    for (const int sig : {SIGTERM, SIGINT}) {
        const Handler now = std::signal(sig, SIG_DFL);
        if (now != SIG_ERR) std::signal(sig, now == noteSignal ? sdlHandler(sig) : now);
        sdlHandler(sig) = nullptr;
    }
}

bool quitSignalled() { return gSignalled != 0; }
