// Random numbers whose sequence depends only on the seed, not on the
// standard library's distributions: the same run on every system.
#pragma once

#include <cstdint>
#include <random>

#include "platform/platform.h"

// A generator whose results depend only on the seed, not on the standard
// library's distributions.
struct RandomSource {
    std::mt19937 engine;
};
void seedRandomSource(RandomSource& source, uint32_t seed);
// Uniform 0..max inclusive; 0 for max <= 0.
int randomUpTo(RandomSource& source, int max);

// A tape's answer to a draw (platSetRandomTape): true with *value set when it
// replays and the next given draw asks the same range for the same reason.
// False without a tape, when it does not replay, or when it refuses.
bool answerFromTape(RandomTape* tape, int max, RandomReason reason, int* value);
// Appends the draw to the tape's record, when there is a tape.
void recordOnTape(RandomTape* tape, int max, RandomReason reason, int value);
