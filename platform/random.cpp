#include "platform/random.h"

#include <algorithm>

void seedRandomSource(RandomSource& source, uint32_t seed) { source.engine.seed(seed); }

int randomUpTo(RandomSource& source, int max) {
    if (max <= 0) return 0;
    const uint64_t range = static_cast<uint64_t>(max) + 1;
    const uint64_t span = uint64_t(1) << 32;  // mt19937 gives 32 bits a call
    // Drawing below a multiple of the range keeps every value equally likely.
    const uint64_t limit = span - span % range;
    uint64_t r;
    do {
        r = source.engine();
    } while (r >= limit);
    return static_cast<int>(r % range);
}

bool answerFromTape(RandomTape* tape, int max, RandomReason reason, int* value) {
    if (!tape || !tape->replay || tape->refusing) return false;
    const RandomDraw asked{reason, max, 0};
    if (tape->next >= tape->given.size() || tape->given[tape->next].max != max ||
        tape->given[tape->next].reason != reason) {
        tape->refusing = 1;
        tape->refused = asked;
        return false;
    }
    // Whoever filled the tape, the game gets what it asked for.
    *value = std::clamp(tape->given[tape->next++].value, 0, std::max(max, 0));
    return true;
}

void recordOnTape(RandomTape* tape, int max, RandomReason reason, int value) {
    if (tape) tape->drawn.push_back({reason, max, value});
}
