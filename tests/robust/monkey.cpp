// The monkey run: the real game, headless on the SDL backend, fed random
// keys, pad buttons and mouse moves and clicks through every scene. After
// every frame the game's state must be sane (sanity.h, on the game's own
// content), the game must still be running, and over the run the memory
// must not grow.
//
//   tollavine_monkey --bin DIR [--frames N] [--seed S]
//
// Prints a line of figures every 10 000 frames and at the end; exits 1 on
// the first broken rule, with the frame and the scene.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "shell/game.h"
#include "tests/robust/sanity.h"
#include "tools/tollavine-tool/tool.h"

#if defined(__SANITIZE_ADDRESS__)
#define MONKEY_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MONKEY_UNDER_ASAN 1
#endif
#endif

namespace {

// Resident and peak resident memory of this process, in kB.
struct Memory {
    long rss = 0, peak = 0;
};

Memory memoryNow() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string key;
    long value;
    while (status >> key) {
        if (key == "VmRSS:" && status >> value) m.rss = value;
        else if (key == "VmHWM:" && status >> value) m.peak = value;
    }
    return m;
}

// Keys held for a while, like a player's: taps, long holds, pauses, the
// mouse moved and clicked now and then.
struct Monkey {
    std::mt19937 random;
    InputRun held;
    int framesLeft = 0;
    bool releaseNext = false;

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    void choose() {
        held = InputRun{};
        const int roll = pick(0, 99);
        if (roll < 15) {
            framesLeft = pick(1, 20);  // nothing
        } else if (roll < 45) {
            held.padBits = 0x10;  // decide: a tap
            framesLeft = pick(1, 3);
        } else if (roll < 53) {
            held.padBits = 0x20;  // cancel
            framesLeft = pick(1, 3);
        } else if (roll < 75) {
            static const int kArrows[] = {0x1, 0x2, 0x4, 0x8, 0x9, 0x6, 0xa, 0x5};
            held.padBits = kArrows[pick(0, 7)] | (pick(0, 3) == 0 ? 0x10 : 0);
            framesLeft = pick(1, 60);
        } else if (roll < 80) {
            held.padBits = 0x40;  // hide the window
            framesLeft = pick(1, 3);
        } else if (roll < 83) {
            held.padBits = 0x80;  // skip
            framesLeft = pick(1, 3);
        } else {
            held.hasMouse = 1;
            held.mouseX = pick(0, 1023);
            held.mouseY = pick(0, 767);
            const int button = pick(0, 9);
            held.mouseButtons = button < 6 ? 1 : button < 8 ? 2 : 0;
            framesLeft = pick(1, 3);
        }
    }

    // The input of the next frame; a release between holds makes edges.
    InputRun next() {
        if (framesLeft == 0) {
            if (releaseNext) {
                releaseNext = false;
                InputRun none;
                return none;
            }
            choose();
        }
        --framesLeft;
        if (framesLeft == 0) releaseNext = true;
        return held;
    }
};

// The title's quit item would end the run: the monkey never chooses it.
void keepOffQuit(const Game& game, InputRun& keys) {
    if (game.session.scene != Title || !(keys.padBits & 0x10)) return;
    // Where this frame's move may put the cursor before the decide is read.
    const int top = game.menu.titleContinueShown == 1 ? 0 : 1;
    const int cursor = game.menu.titleCursor;
    int moved = cursor;
    if (keys.padBits & 0x8) moved = cursor == top ? 4 : cursor - 1;
    else if (keys.padBits & 0x1) moved = cursor == 4 ? top : cursor + 1;
    if (cursor == 4 || moved == 4) keys.padBits &= ~0x10;
}

}  // namespace

int main(int argc, char** argv) {
    std::string bin;
    long long frames = 20000;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--bin")) bin = argv[i + 1];
        else if (!std::strcmp(argv[i], "--frames")) frames = std::atoll(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    }
    if (bin.empty() || frames <= 0) {
        std::fprintf(stderr, "usage: tollavine_monkey --bin DIR [--frames N] [--seed S]\n");
        return 2;
    }

    HeadlessRun run;
    if (startHeadless(run, bin, "", seed, "tollavine_monkey") != 0) return 1;
    Monkey monkey;
    monkey.random.seed(seed);
    long long scenes[10] = {};
    long long pausedFrames = 0;
    // Memory is measured from a warm-up on: the first scenes load what
    // stays loaded.
    const long long warmUp = frames / 10 < 5000 ? frames / 10 : 5000;
    Memory atWarmUp;
    const auto begin = std::chrono::steady_clock::now();
    const auto report = [&](const char* when, long long frame) {
        const Memory m = memoryNow();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        std::printf("monkey %s: %lld frames in %.0f s (seed %u); frames by scene", when, frame,
                    seconds, seed);
        for (long long n : scenes) std::printf(" %lld", n);
        std::printf(", paused %lld; memory at warm-up %ld kB (peak %ld kB), now %ld kB (peak %ld kB)\n",
                    pausedFrames, atWarmUp.rss, atWarmUp.peak, m.rss, m.peak);
        std::fflush(stdout);
    };

    int status = 0;
    for (long long frame = 1; frame <= frames; ++frame) {
        InputRun keys = monkey.next();
        keepOffQuit(*run.game, keys);
        stepHeadless(run, keys);
        if (run.code != -1) {
            std::fprintf(stderr, "monkey: frame %lld: the game ended (code %d)\n", frame, run.code);
            status = 1;
            break;
        }
        const Game& game = *run.game;
        const std::string broken = checkGameSane(game, true);
        if (!broken.empty()) {
            std::fprintf(stderr, "monkey: frame %lld, scene %d, map %d: %s\n", frame,
                         game.session.scene, game.player.mapNumber, broken.c_str());
            status = 1;
            break;
        }
        ++scenes[game.session.scene];
        pausedFrames += game.session.scene == Play && game.play.paused == 1;
        presentHeadless(run);
        if (frame == warmUp) atWarmUp = memoryNow();
        if (frame % 10000 == 0 && frame < frames) report("so far", frame);
    }
    if (status == 0) {
        report("done", frames);
        for (int scene = Boot; scene <= Event; ++scene) {
            if (scenes[scene] == 0) {
                std::fprintf(stderr, "monkey: scene %d was never reached\n", scene);
                status = 1;
            }
        }
        if (pausedFrames == 0) {
            std::fprintf(stderr, "monkey: the pause menu was never opened\n");
            status = 1;
        }
        // Under AddressSanitizer freed memory is held back in quarantine
        // (up to 256 MB): there only leaks count, which it reports itself.
#ifndef MONKEY_UNDER_ASAN
        const long growth = memoryNow().rss - atWarmUp.rss;
        if (growth > 64 * 1024) {
            std::fprintf(stderr, "monkey: memory grew by %ld kB after the warm-up\n", growth);
            status = 1;
        }
#endif
    }
    stopHeadless(run);
    return status;
}
