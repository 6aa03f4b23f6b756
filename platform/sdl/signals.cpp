// SIGTERM and SIGINT: SDL turns them into a quit event that the next frame
// sees. While the game is still starting (decoding pictures, waiting for the
// window to show) no frame looks for a while, so the signal is also noted
// here: what is left of the start-up is skipped and the first frame ends
// the game as closing the window would, its settings written.
#include <SDL.h>

#include <csignal>
#include <utility>

#include "platform/sdl/internal.h"

namespace {

volatile std::sig_atomic_t gSignalled = 0;
struct sigaction gSdlTerm {};
struct sigaction gSdlInt {};

void passOn(int sig, const struct sigaction& to) {
    if (to.sa_flags & SA_SIGINFO) return;  // SDL's handlers are plain ones
    if (to.sa_handler != SIG_DFL && to.sa_handler != SIG_IGN && to.sa_handler)
        to.sa_handler(sig);
}

void noteSignal(int sig) {
    gSignalled = 1;
    passOn(sig, sig == SIGTERM ? gSdlTerm : gSdlInt);
}

void wrap(int sig, struct sigaction& previous) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0) return;
    // Only SDL's handler is wrapped: an ignored or default signal stays as
    // the player's shell set it.
    if (now.sa_handler == SIG_DFL || now.sa_handler == SIG_IGN || now.sa_handler == noteSignal ||
        (now.sa_flags & SA_SIGINFO))
        return;
    previous = now;
    struct sigaction ours = now;
    ours.sa_handler = noteSignal;
    sigaction(sig, &ours, nullptr);
}

}  // namespace

void signalsInit() {
    gSignalled = 0;
    wrap(SIGTERM, gSdlTerm);
    wrap(SIGINT, gSdlInt);
}

void signalsShutdown() {
    // SDL's own handlers back, for SDL to take down as it quits.
    for (auto [sig, previous] : {std::pair<int, struct sigaction*>{SIGTERM, &gSdlTerm},
                                 std::pair<int, struct sigaction*>{SIGINT, &gSdlInt}}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == noteSignal)
            sigaction(sig, previous, nullptr);
        *previous = {};
    }
}

bool quitSignalled() { return gSignalled != 0; }
