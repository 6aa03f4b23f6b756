// The sound device opened on a thread of its own. Opening asks the sound
// server or the driver, which takes a tenth of a second where there is
// none to ask and can hang where one does not answer; the game's first
// frame and its frames after never wait for it (sound.cpp polls).
#include <atomic>
#include <thread>

#include "platform/sdl/internal.h"

namespace {

struct Opener {
    std::thread thread;
    std::atomic<int> result{-1};  // -1 while opening, 0 failed, 1 open
};

Opener gOpener;

}  // namespace

void soundOpenStart() {
    gOpener.result = -1;
    gOpener.thread = std::thread([] { gOpener.result = soundOpenDevice() ? 1 : 0; });
}

int soundOpenResult() {
    const int result = gOpener.result;
    if (result != -1 && gOpener.thread.joinable()) gOpener.thread.join();
    return result;
}

bool soundOpenAbandon() {
    if (soundOpenResult() != -1) return false;
    // Still inside the driver: it is left there; the process ends around it.
    gOpener.thread.detach();
    return true;
}
